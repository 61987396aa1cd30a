#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace eng {

class AnimatorSystem;

// When an animator advances: every frame on game time (Normal), every fixed step before physics
// (AnimatePhysics), or every frame on real time, so that it plays on at time scale 0 (UnscaledTime).
enum class AnimatorUpdateMode { Normal, AnimatePhysics, UnscaledTime };

template <>
struct EnumNames<AnimatorUpdateMode> {
    static constexpr std::pair<std::string_view, AnimatorUpdateMode> entries[] = {
        {"Normal", AnimatorUpdateMode::Normal},
        {"AnimatePhysics", AnimatorUpdateMode::AnimatePhysics},
        {"UnscaledTime", AnimatorUpdateMode::UnscaledTime}};
};

// A state of a layer as it plays. normalizedTime counts whole loops (2.25 is a quarter into the third).
struct AnimatorStateInfo {
    int fullPathHash = 0;   // of "Layer.State"
    int shortNameHash = 0;  // of "State"
    std::string name;
    float normalizedTime = 0;
    float length = 0;  // seconds of one pass at speed 1
    float speed = 0;
    float speedMultiplier = 1;
    bool loop = false;

    // By the state's name or its "Layer.State" path.
    bool IsName(std::string_view stateName) const;
};

struct AnimatorClipInfo {
    std::shared_ptr<const AnimationClip> clip;
    float weight = 0;
};

// Plays an animator controller on its object: parameters drive the layers' state machines, the states'
// clips pose the objects below it, root motion moves the object itself, and clip events call methods by
// name on the object's components. Runs after the updates of the frame (or in the fixed step).
class Animator : public Component {
    ENGINE_COMPONENT(Animator)

public:
    static void reflect(Reflector& r);
    ~Animator() override;

    std::shared_ptr<AnimatorController> controller;
    bool applyRootMotion = false;
    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    static int StringToHash(std::string_view name);

    // Parameters by name or by StringToHash of the name. An unknown name (or one of another type) is
    // warned of once per animator and changes nothing; a Get of it reads 0 or false.
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    // Moves towards `value` as a critically damped spring taking about `dampTime` seconds (it covers
    // about 60 % of the gap in dampTime and never passes the value).
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    void SetFloat(int id, float value, float dampTime, float deltaTime);
    float GetFloat(std::string_view name);
    float GetFloat(int id);
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name);
    bool GetBool(int id);
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name);
    int GetInteger(int id);
    // A trigger stays set until a transition it conditions fires, or it is reset.
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);

    static constexpr float kUnsetTime = -std::numeric_limits<float>::infinity();
    // Switches to the state at once (layer -1: the first layer that has it). At kUnsetTime a state
    // already playing goes on where it is, any other starts at 0.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kUnsetTime);
    // Blends into the state over a fraction of the current state's length, or over seconds.
    void CrossFade(std::string_view stateName, float normalizedDuration, int layer = -1,
                   float normalizedTime = kUnsetTime);
    void CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer = -1, float fixedTime = 0);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer);
    // The state being blended in; empty when the layer is not in a transition.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer);
    bool IsInTransition(int layer);
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer);
    std::vector<AnimatorClipInfo> GetNextAnimatorClipInfo(int layer);
    float GetLayerWeight(int layer);
    // The first layer always plays at full weight.
    void SetLayerWeight(int layer, float weight);
    int layerCount() const;

    // The root motion of the last update: the move in world space and the turn in the object's own.
    Vector3 deltaPosition() const { return deltaPosition_; }
    Quaternion deltaRotation() const { return deltaRotation_; }
    bool hasRootMotion() const { return controller && controller->hasRootMotion(); }

    // Finds the animated objects again, takes their poses as the rest pose and starts over in the
    // default states with the parameters at their defaults.
    void Rebind();
    // Advances by `deltaTime` seconds (times speed) now; the engine calls it each frame or fixed step.
    using Component::Update;
    void Update(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Playback {
        int state = -1;
        float time = 0;      // normalised
        float previous = 0;  // normalised, before the last advance
        bool fresh = true;   // not advanced yet: an event at its very start fires
    };
    struct LayerRun {
        Playback current;
        Playback next;
        bool inTransition = false;
        float elapsed = 0;   // seconds into the transition
        float duration = 0;  // seconds
        float weight = 1;
    };
    struct ParameterValue {
        float f = 0;
        int i = 0;
        bool b = false;
        float velocity = 0;  // of damped floats
    };
    struct Bound {
        Transform* target = nullptr;
        Vector3 restPosition;
        Quaternion restRotation;
        Vector3 restScale = Vector3::one();
    };
    struct Firing {
        std::shared_ptr<const AnimationClip> clip;
        std::size_t event = 0;
    };
    // What one layer adds to the pose this update, per binding: the weighted values and their weight.
    struct Accumulated {
        Vector3 value;
        Quaternion rotation{0, 0, 0, 0};
        float weight = 0;
    };

    bool ready();
    int parameterIndex(std::string_view name, AnimatorControllerParameterType type);
    int parameterIndex(int id, AnimatorControllerParameterType type);
    void warnOnce(const std::string& key, const std::string& message);
    LayerRun* layerRun(int layer, const char* verb);
    const AnimatorState* stateOf(int layer, const Playback& p) const;
    std::pair<int, int> findState(std::string_view stateName, int layer, const char* verb);
    void startTransition(int layer, int state, float seconds, float normalizedTime);
    AnimatorStateInfo stateInfo(int layer, const Playback& p) const;
    std::vector<AnimatorClipInfo> clipInfo(int layer, const Playback& p, float weight) const;

    std::vector<std::pair<int, float>> motionWeights(const AnimatorMotion& motion) const;
    float motionLength(const AnimatorMotion& motion) const;
    bool motionLoops(const AnimatorMotion& motion) const;
    float stateSpeed(const AnimatorState& state) const;
    void advance(int layer, Playback& p, float deltaTime, float weight);
    void advanceLayer(int layer, float deltaTime);
    bool conditionsHold(const AnimatorTransition& t) const;
    bool exitTimePassed(const AnimatorTransition& t, const Playback& p, const AnimatorState& state) const;
    void consumeTriggers(const AnimatorTransition& t);
    void evaluateTransitions(int layer);
    float blendOf(const LayerRun& run) const;
    void accumulateLayer(const LayerRun& run, std::vector<Accumulated>& into) const;
    void writePose();
    void accumulateRootMotion(const Playback& p, float weight);
    void moveRoot();
    void fireEvents();

    std::shared_ptr<AnimatorController> bound_;  // the controller the state below was made for
    std::vector<ParameterValue> values_;
    std::vector<LayerRun> layers_;
    std::vector<Bound> bindings_;
    std::vector<Firing> firings_;
    std::vector<Accumulated> layerPose_;  // scratch, per binding
    std::vector<Vector3> poseValue_;      // scratch, per binding: position or scale
    std::vector<Quaternion> poseRotation_;
    Vector3 rootPosition_;  // root motion being gathered this update, in the object's own space
    Quaternion rootRotation_{0, 0, 0, 0};
    float rootWeight_ = 0;
    std::set<std::string> warned_;
    Vector3 deltaPosition_;
    Quaternion deltaRotation_;
    std::weak_ptr<AnimatorSystem> system_;
};

}  // namespace eng
