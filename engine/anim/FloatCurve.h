#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflection.h"

namespace eng {

// A number over time for a component to sample (a flicker, a fade): keys of time and value, linear
// or smooth between them, holding the first and last value outside them; 0 without keys.
struct FloatCurve {
    struct Key {
        float time = 0;
        float value = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };
    enum class Tangents { Linear, Smooth };

    Tangents tangents = Tangents::Linear;
    std::vector<Key> keys;  // sorted by time

    float evaluate(float time) const;

    // Content's text of a curve: keys "time, value" separated by ';', optionally led by "linear" or
    // "smooth" ("smooth; 0, 0.6; 0.5, 1; 1, 0.6"). Keys may come in any order; they are sorted. False,
    // with the fault in `error`, for any other text.
    static bool parse(std::string_view text, FloatCurve& out, std::string& error);
    std::string format() const;
};

template <>
struct FieldTraits<FloatCurve> {
    static constexpr const char* typeName = "curve";
    static bool parse(const FieldInput& in, FloatCurve& out, const RefResolver&, std::string& error) {
        return FloatCurve::parse(in.value, out, error);
    }
    static std::string format(const FloatCurve& curve) { return curve.format(); }
};

}  // namespace eng
