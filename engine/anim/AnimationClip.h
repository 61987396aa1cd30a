#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Value.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace eng {

// A method called by name on the animator's object when playback passes `time` (seconds).
struct AnimationEvent {
    float time = 0;
    std::string functionName;
    float floatParameter = 0;
    int intParameter = 0;
    std::string stringParameter;
    Value argument;  // the one parameter the content gave, or none
};

enum class AnimatedProperty { Position, Rotation, Scale };

// Keys of one property of one object below the animator's, or of the animator's own object (path "")
// whose curves are root motion. Rotations are Euler degrees, interpolated per angle.
struct AnimationCurve {
    struct Key {
        float time = 0;
        Vector3 value;
    };
    enum class Tangents { Linear, Smooth };

    std::string path;
    AnimatedProperty property = AnimatedProperty::Position;
    Tangents tangents = Tangents::Linear;
    std::vector<Key> keys;  // sorted by time

    // Holds the first and last key's value outside them.
    Vector3 evaluate(float time) const;
};

// A keyframed motion: content/animators/clips/<Name>.clip.xml, loaded as "animators/clips/<Name>".
class AnimationClip : public Asset {
public:
    static std::vector<std::string> extensions() { return {".clip.xml"}; }
    static std::shared_ptr<AnimationClip> loadFile(const std::filesystem::path& file, std::string_view path,
                                                   std::string& error);
    // Reads a clip document; null, with the file, line and fault in `error`, when it is refused.
    // Faults that leave the clip usable (an unknown element, a bad key) are logged and skipped.
    static std::shared_ptr<AnimationClip> parse(const std::string& file, const std::string& text,
                                                std::string& error);

    float length = 1;
    bool loop = false;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;  // sorted by time

    bool hasRootMotion() const;
    // The root's pose at a time within the clip, in the object's own space.
    Vector3 rootPosition(float time) const;
    Quaternion rootRotation(float time) const;

private:
    const AnimationCurve* rootCurve(AnimatedProperty property) const;
};

// Content names a clip by its resource path ("animators/clips/DoorClose"). One that does not load
// leaves the field empty (the loader logged why): the scene still loads.
template <>
struct FieldTraits<std::shared_ptr<AnimationClip>> {
    static constexpr const char* typeName = "animation clip";
    static bool parse(const FieldInput& in, std::shared_ptr<AnimationClip>& out, const RefResolver&,
                      std::string&) {
        const std::string_view path = detail::trim(in.value);
        out = path.empty() ? nullptr : Resources::Load<AnimationClip>(path);
        return true;
    }
    static std::string format(const std::shared_ptr<AnimationClip>& clip) {
        return clip ? clip->path() : std::string();
    }
};

}  // namespace eng
