/*
 * Turns the text of content fields into vectors, rotations and colours, and back into text,
 * through specialisations of FieldTraits. Each parse writes its result only once the whole input
 * is accepted; otherwise it leaves the target alone, puts a message in error and returns false.
 * The reference resolver goes unused, since none of these types refers to an object.
 */
#pragma once

#include "engine/core/Reflection.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace eng {

// Vectors are written "x,y,z"; rotations as Euler degrees "x,y,z"; colours "#RRGGBB[AA]" or "r,g,b[,a]".
template <>
struct FieldTraits<Vector2> {
    static constexpr const char* typeName = "vector2";
    static bool parse(const FieldInput& in, Vector2& out, const RefResolver&, std::string& error) {
        float v[2] = {0, 0};
        int found = 0;
        // The count must match exactly: "5" alone is refused and not read as 5,0.
        if (!detail::parseFloats(in.value, v, 2, found) || found != 2) {
            error = "expected \"x,y\", got \"" + in.value + "\"";
            return false;
        }
        out = Vector2{v[0], v[1]};
        return true;
    }
    static std::string format(const Vector2& v) {
        return detail::formatFloat(v.x) + "," + detail::formatFloat(v.y);
    }
};

template <>
struct FieldTraits<Vector3> {
    static constexpr const char* typeName = "vector3";
    static bool parse(const FieldInput& in, Vector3& out, const RefResolver&, std::string& error) {
        float v[3] = {0, 0, 0};
        int found = 0;
        if (!detail::parseFloats(in.value, v, 3, found) || found != 3) {
            error = "expected \"x,y,z\", got \"" + in.value + "\"";
            return false;
        }
        out = Vector3{v[0], v[1], v[2]};
        return true;
    }
    static std::string format(const Vector3& v) {
        return detail::formatFloat(v.x) + "," + detail::formatFloat(v.y) + "," + detail::formatFloat(v.z);
    }
};

template <>
struct FieldTraits<Quaternion> {
    static constexpr const char* typeName = "rotation";
    static bool parse(const FieldInput& in, Quaternion& out, const RefResolver&, std::string& error) {
        float v[4] = {0, 0, 0, 0};
        int found = 0;
        // Three numbers are Euler angles, four are the quaternion's own components. The four are
        // normalised because typed values need not have unit length: 0,0,0,2 becomes 0,0,0,1.
        if (!detail::parseFloats(in.value, v, 4, found) || (found != 3 && found != 4)) {
            error = "expected Euler angles \"x,y,z\", got \"" + in.value + "\"";
            return false;
        }
        out = found == 3 ? Quaternion::euler(v[0], v[1], v[2])
                         : Quaternion{v[0], v[1], v[2], v[3]}.normalized();
        return true;
    }
    // The text is always the three-angle form, even for a rotation that was read from four
    // numbers.
    static std::string format(const Quaternion& q) { return FieldTraits<Vector3>::format(q.eulerAngles()); }
};

template <>
struct FieldTraits<Color> {
    static constexpr const char* typeName = "colour";
    static bool parse(const FieldInput& in, Color& out, const RefResolver&, std::string& error) {
        // Trimmed first, so that blanks before a '#' do not send a hex colour to the number
        // branch.
        std::string_view t = detail::trim(in.value);
        if (!t.empty() && t.front() == '#') {
            // A bad hex colour falls to the error below and is never tried as numbers.
            if (auto c = Color::fromHex(t)) {
                out = *c;
                return true;
            }
        } else {
            float v[4] = {0, 0, 0, 1};
            int found = 0;
            if (detail::parseFloats(t, v, 4, found) && (found == 3 || found == 4)) {
                // Without a fourth number the colour is opaque: "1,0,0" gives alpha 1.
                out = Color(v[0], v[1], v[2], found == 4 ? v[3] : 1.0f);
                return true;
            }
        }
        error = "expected a colour \"#RRGGBB\" or \"r,g,b,a\", got \"" + in.value + "\"";
        return false;
    }
    static std::string format(const Color& c) { return c.toHex(); }
};

}  // namespace eng
