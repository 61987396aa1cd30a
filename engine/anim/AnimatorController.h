#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Asset.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/math/Vector2.h"

namespace eng {

namespace detail {
// The number names of parameters and states are known by (Animator::StringToHash).
int animatorHash(std::string_view text);
}  // namespace detail

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
    std::string name;
    int nameHash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = -1;  // index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
    // A bool the transition sets back to false when it fires, as it does a trigger: for a request
    // that the code raises and never lowers.
    bool consume = false;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;  // state index in the layer
    int to = 0;
    float duration = 0.25f;
    bool fixedDuration = true;  // seconds; otherwise a fraction of the source state's length
    float offset = 0;           // where the destination starts, normalised
    bool hasExitTime = false;
    float exitTime = 0.75f;
    // An Any State transition into the state already playing restarts it only when this is set.
    bool canTransitionToSelf = false;
    std::vector<AnimatorCondition> conditions;
};

// A clip of the controller with the index of the binding each of its curves drives.
struct ControllerClip {
    std::shared_ptr<const AnimationClip> clip;
    std::vector<int> bindings;  // per curve; -1 for a root curve
};

// What a state plays: one clip, or a blend of clips by one parameter (thresholds) or by two (freeform
// cartesian: gradient bands between the children's positions).
struct AnimatorMotion {
    enum class Kind { None, Clip, Blend1D, Blend2D };
    struct Child {
        int clip = -1;  // index into the controller's clips
        float threshold = 0;
        Vector2 position;
    };
    Kind kind = Kind::None;
    int clip = -1;
    int parameter = -1;
    int parameterY = -1;
    std::vector<Child> children;  // Blend1D: sorted by threshold
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    int fullPathHash = 0;
    AnimatorMotion motion;
    float speed = 1;
    int speedParameter = -1;  // a float parameter the speed is multiplied by, or none
    std::vector<AnimatorTransition> transitions;
};

enum class AnimatorLayerBlending { Override, Additive };

struct AnimatorControllerLayer {
    std::string name;
    float defaultWeight = 1;
    AnimatorLayerBlending blending = AnimatorLayerBlending::Override;
    std::vector<AnimatorState> states;
    int defaultState = 0;
    std::vector<AnimatorTransition> anyStateTransitions;

    int findState(std::string_view stateName) const;
};

// An object below the animator's one whose property some clip drives.
struct AnimatorBinding {
    std::string path;
    AnimatedProperty property = AnimatedProperty::Position;
};

// Parameters, layers of state machines and the clips they play: content/animators/<Name>.controller.xml,
// loaded as "animators/<Name>". Its format is described at the top of AnimatorController.cpp.
class AnimatorController : public Asset {
public:
    static std::vector<std::string> extensions() { return {".controller.xml"}; }
    static std::shared_ptr<AnimatorController> loadFile(const std::filesystem::path& file,
                                                        std::string_view path, std::string& error);
    // Null, with the file, line and fault in `error`, only for a document that does not read at all;
    // any other fault is logged with its file and line and what is sound still loads.
    static std::shared_ptr<AnimatorController> parse(const std::string& file, const std::string& text,
                                                     std::string& error);

    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;
    std::vector<ControllerClip> clips;
    std::vector<AnimatorBinding> bindings;
    // What was wrong with the document, each "file:line: message".
    std::vector<std::string> faults;

    int findParameter(std::string_view name) const;
    int findParameter(int nameHash) const;
    bool hasRootMotion() const;
};

// Content names a controller by its resource path ("animators/Hero"). One that does not load leaves the
// field empty (the loader logged why): the object keeps its pose.
template <>
struct FieldTraits<std::shared_ptr<AnimatorController>> {
    static constexpr const char* typeName = "animator controller";
    static bool parse(const FieldInput& in, std::shared_ptr<AnimatorController>& out, const RefResolver&,
                      std::string&) {
        const std::string_view path = detail::trim(in.value);
        out = path.empty() ? nullptr : Resources::Load<AnimatorController>(path);
        return true;
    }
    static std::string format(const std::shared_ptr<AnimatorController>& controller) {
        return controller ? controller->path() : std::string();
    }
};

}  // namespace eng
