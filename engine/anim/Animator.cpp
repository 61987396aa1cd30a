/*
 * Plays animator controllers on game objects. One list of enabled animators per engine is advanced
 * from the fixed-step and animation frame hooks, and each update moves the state times, writes the
 * blended pose, moves the root and then calls event methods. ready() binds the controller first
 * and sizes values_, layers_ and bindings_ to its parameters, layers and bindings, so that one
 * index serves both sides. While times advance, root motion and due events collect in members that
 * the later steps of the same update use up. Scripts steer playback through parameters, which
 * transitions test, or by starting a state by name.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(Animator, Component)

using ParamType = AnimatorControllerParameterType;

// The enabled animators of one engine, advanced from its frame hooks. The hooks hold the only strong
// reference, so the list lives and dies with the engine.
class AnimatorSystem {
public:
    // Finds the running engine's system or creates it and hooks it into the frame; null when no
    // engine exists.
    static std::shared_ptr<AnimatorSystem> current() {
        if (!Engine::exists()) {
            return nullptr;
        }
        Engine& engine = Engine::instance();
        auto& list = slots();
        // Expired slots go first: a new engine may lie at the address of a destroyed one, and the
        // comparison below would then match a dead system.
        std::erase_if(list, [](const Slot& s) { return s.system.expired(); });
        for (const Slot& s : list) {
            if (s.engine == &engine) {
                return s.system.lock();
            }
        }
        auto system = std::make_shared<AnimatorSystem>();
        // Each lambda owns the system. The slot list keeps just a weak pointer, so that it does
        // not hold a system beyond its engine.
        engine.addPhaseHook(FramePhase::FixedStep, [system] { system->run(true); });
        engine.addPhaseHook(FramePhase::Animation, [system] { system->run(false); });
        list.push_back({&engine, system});
        return system;
    }

    void add(Animator& a) {
        // A second add is ignored, since a duplicate would be advanced twice in a pass.
        if (std::find(animators_.begin(), animators_.end(), &a) == animators_.end()) {
            animators_.push_back(&a);
        }
    }

    // An animator that is not listed is ignored, so OnDisable() and the destructor may both call
    // this.
    void remove(Animator& a) {
        auto it = std::find(animators_.begin(), animators_.end(), &a);
        if (it == animators_.end()) {
            return;
        }
        // Erasing during a pass would shift the later animators down and make the index loop in
        // run() skip one. The place is emptied instead and swept when the pass ends.
        if (running_ > 0) {
            *it = nullptr;  // the running pass keeps its places
        } else {
            animators_.erase(it);
        }
    }

private:
    // The engine pointer serves for comparison and is not dereferenced.
    struct Slot {
        Engine* engine;
        std::weak_ptr<AnimatorSystem> system;
    };
    static std::vector<Slot>& slots() {
        static std::vector<Slot> list;
        return list;
    }

    static float deltaFor(const Animator& a) {
        switch (a.updateMode) {
            case AnimatorUpdateMode::AnimatePhysics:
                return Time::fixedDeltaTime();
            case AnimatorUpdateMode::UnscaledTime:
                return Time::unscaledDeltaTime();
            case AnimatorUpdateMode::Normal:
                break;
        }
        return Time::deltaTime();
    }

    // Goes by index, not by iterator, because methods called from an update may enable animators
    // and make the vector reallocate.
    void run(bool fixedStep) {
        ++running_;
        // Animators enabled during the pass wait for the next one.
        for (std::size_t i = 0, count = animators_.size(); i < count; ++i) {
            Animator* a = animators_[i];
            // Animators in AnimatePhysics mode run in the fixed-step pass and the other modes in
            // the animation pass, so an animator is advanced by one of the two hooks, not both.
            if (a && (a->updateMode == AnimatorUpdateMode::AnimatePhysics) == fixedStep) {
                detail::guardedHook(*a, "the animator", [&] { a->Update(deltaFor(*a)); });
            }
        }
        // Counted rather than flagged, so that a pass started inside another leaves the emptied
        // places alone until the outermost one is done.
        if (--running_ == 0) {
            std::erase(animators_, nullptr);
        }
    }

    std::vector<Animator*> animators_;
    int running_ = 0;
};

namespace {

std::string describe(const Animator& a) {
    return "Animator on " + detail::objectPath(a.gameObject());
}

float fraction(float t) {
    // floor rounds down, so negative times wrap as well: -0.25 gives 0.75.
    return t - std::floor(t);
}

// Seconds into a clip at a normalised state time: loops wrap, others hold their last pose.
float clipTime(const AnimationClip& clip, float normalized) {
    // For a clip of 2 seconds at normalised time 1.25, a loop gives 0.5 s and a clip that does not
    // loop gives 2 s.
    return (clip.loop ? fraction(normalized) : Mathf::clamp01(normalized)) * clip.length;
}

// q and -q are the same rotation, but summed as they stand they would cancel out. Flipping one
// into the half of the reference makes them add up.
Quaternion alignedTo(Quaternion q, Quaternion reference) {
    return Quaternion::dot(q, reference) < 0 ? Quaternion{-q.x, -q.y, -q.z, -q.w} : q;
}

// Adds to a weighted sum that is not normalized; callers normalize once everything is in. An
// all-zero sum means nothing was added yet and gives no direction to align with, so identity
// stands in.
void addWeighted(Quaternion& sum, Quaternion q, float w) {
    q = alignedTo(q, sum.w == 0 && sum.x == 0 && sum.y == 0 && sum.z == 0 ? Quaternion::identity() : sum);
    sum = {sum.x + q.x * w, sum.y + q.y * w, sum.z + q.z * w, sum.w + q.w * w};
}

// How often an event at `at` seconds falls in the stretch of a looping clip from t0 to t1 (unwrapped
// seconds), the start included only when `fresh`: the loops k >= 0 with t0 < at + k * length <= t1.
long eventCount(float at, float t0, float t1, float length, bool fresh) {
    // A clip without length cannot be divided into loops: its event at 0 fires once, on entry.
    if (length <= 0) {
        return (fresh && at <= 0) ? 1 : 0;
    }
    // With length 2, an event at 0.5 and a stretch from 1 to 5, `from` is 0.25, first is 1 and
    // last is 2, so it counts 2: at 2.5 and 4.5 s. An event exactly at t0 is left out unless
    // fresh, because the previous stretch, which includes its end, already counted it.
    const double from = (static_cast<double>(t0) - at) / length;
    const double last = std::floor((static_cast<double>(t1) - at) / length);
    const double first = std::max(0.0, fresh ? std::ceil(from) : std::floor(from) + 1);
    // Clamped as a double: a huge speed would overflow the cast.
    const double count = last - first + 1;
    // At most 1000 firings per event and update; an infinite or NaN count gives none.
    return std::isfinite(count) ? static_cast<long>(std::clamp(count, 0.0, 1000.0)) : 0L;
}

// The root's move and turn from clip time a to b (no wrap between), the move in the root's own space
// at a, then turned by `turn` (what went before) and added.
void rootSegment(const AnimationClip& clip, float a, float b, Vector3& move, Quaternion& turn) {
    // The inverse of the rotation at `a` takes the move out of clip space into the space of the
    // root as it faces at `a`.
    const Quaternion from = clip.rootRotation(a);
    const Quaternion back = Quaternion::inverse(from);
    move += turn * (back * (clip.rootPosition(b) - clip.rootPosition(a)));
    // Updated after the move, which needs the turn as it was before this segment. Normalizing
    // keeps rounding errors from growing over many segments.
    turn = (turn * (back * clip.rootRotation(b))).normalized();
}

void rootDelta(const AnimationClip& clip, float t0, float t1, Vector3& move, Quaternion& turn) {
    const float length = clip.length;
    // Once a clip that does not loop is past its end, both times clamp to the length and the delta
    // is zero.
    if (!clip.loop || length <= 0) {
        rootSegment(clip, std::clamp(t0, 0.0f, length), std::clamp(t1, 0.0f, length), move, turn);
        return;
    }
    // Whole loops each add the clip's full move; a long update at a high speed may cross several.
    double loop = std::floor(t0 / length);
    // Splits the stretch at loop borders. With length 2, from 1.5 to 4.5, the segments are 1.5 to
    // 2, 0 to 2 and 0 to 0.5, each measured within the clip so that the jump back to its start is
    // never taken as a move.
    float at = t0 - static_cast<float>(loop * length);
    // Bounds the work at 1000 loops; motion beyond them is dropped.
    for (int guard = 0; guard < 1000; ++guard) {
        const float end = static_cast<float>((loop + 1) * length);
        if (t1 <= end) {
            rootSegment(clip, at, t1 - static_cast<float>(loop * length), move, turn);
            return;
        }
        rootSegment(clip, at, length, move, turn);
        loop += 1;
        at = 0;
    }
}

// A critically damped spring towards `target`: smooth, stopping at the target instead of passing it.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // The lower limit keeps the division below finite.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // True when the result has passed the target from either side: from 0 towards 10, a result of
    // 10.3 becomes 10. The velocity is cleared too, or the next call would carry on past the
    // target.
    if ((target - current > 0) == (result > target)) {
        result = target;
        velocity = 0;
    }
    return result;
}

}  // namespace

void Animator::reflect(Reflector& r) {
    r.field("controller", &Animator::controller)
        .field("applyRootMotion", &Animator::applyRootMotion)
        .field("speed", &Animator::speed)
        .field("updateMode", &Animator::updateMode);
}

Animator::~Animator() {
    // The system keeps plain pointers, so the animator must leave the list before it dies. If the
    // engine went first, the weak pointer is empty and there is nothing to leave.
    if (auto system = system_.lock()) {
        system->remove(*this);
    }
}

void Animator::OnEnable() {
    // Without an engine the animator joins no list and no frame hook advances it.
    if (auto system = AnimatorSystem::current()) {
        system->add(*this);
        system_ = system;
    }
}

void Animator::OnDisable() {
    if (auto system = system_.lock()) {
        system->remove(*this);
    }
}

int Animator::StringToHash(std::string_view name) {
    return detail::animatorHash(name);
}

bool AnimatorStateInfo::IsName(std::string_view stateName) const {
    // Matches the bare state name as well as the full path, by hash and not by text.
    const int hash = detail::animatorHash(stateName);
    return hash == shortNameHash || hash == fullPathHash;
}

// --- state ---

bool Animator::ready() {
    if (!controller) {
        return false;
    }
    // The arrays are rebuilt only when the controller has changed. Assigning another one therefore
    // resets parameters, layers and playback at the next call that comes through here.
    if (controller == bound_) {
        return true;
    }
    bound_ = controller;
    const AnimatorController& c = *controller;
    // Parameters start from their defaults; the index in values_ equals the index in the
    // controller's list.
    values_.assign(c.parameters.size(), {});
    for (std::size_t i = 0; i < c.parameters.size(); ++i) {
        values_[i].f = c.parameters[i].defaultFloat;
        values_[i].i = c.parameters[i].defaultInt;
        values_[i].b = c.parameters[i].defaultBool;
    }
    layers_.assign(c.layers.size(), {});
    for (std::size_t i = 0; i < c.layers.size(); ++i) {
        // -1 marks a layer without states; stateOf() turns it into null and the layer then plays
        // nothing.
        layers_[i].current.state = c.layers[i].states.empty() ? -1 : c.layers[i].defaultState;
        layers_[i].weight = c.layers[i].defaultWeight;
    }
    bindings_.assign(c.bindings.size(), {});
    for (std::size_t i = 0; i < c.bindings.size(); ++i) {
        const AnimatorBinding& b = c.bindings[i];
        GameObject* target = gameObject() ? gameObject()->findChild(b.path) : nullptr;
        // The entry stays in place with no target, so that later binding indices still fit;
        // writePose() skips it.
        if (!target) {
            warnOnce("path " + b.path, describe(*this) + ": no object \"" + b.path +
                                           "\" below it for the clips of " + c.path() + " to move");
            continue;
        }
        Bound& bound = bindings_[i];
        bound.target = target->transform();
        // The rest pose is the pose the object has at this moment. It fills in wherever clips give
        // less than full weight, and additive layers measure their difference from it.
        bound.restPosition = bound.target->localPosition();
        bound.restRotation = bound.target->localRotation();
        bound.restScale = bound.target->localScale();
    }
    // Events still waiting belong to the former binding and are dropped.
    firings_.clear();
    return true;
}

void Animator::Rebind() {
    // Forgetting the bound controller makes ready() rebuild everything, including the rest pose,
    // from the object as it stands now.
    bound_ = nullptr;
    ready();
}

void Animator::warnOnce(const std::string& key, const std::string& message) {
    // insert() reports whether the key is new, so a problem that recurs every frame is logged once
    // for this animator.
    if (warned_.insert(key).second) {
        Log::warning(message);
    }
}

// --- parameters ---

namespace {
const char* typeName(ParamType type) {
    switch (type) {
        case ParamType::Float:
            return "float";
        case ParamType::Int:
            return "int";
        case ParamType::Bool:
            return "bool";
        case ParamType::Trigger:
            return "trigger";
    }
    return "?";
}
}  // namespace

// Gives the index of a parameter that exists and has the wanted type, else -1 after a warning.
// Both warnings share one key per name.
int Animator::parameterIndex(std::string_view name, ParamType type) {
    const int index = ready() ? controller->findParameter(name) : -1;
    if (index < 0) {
        warnOnce("parameter " + std::string(name), describe(*this) + " has no parameter \"" +
                                                       std::string(name) + "\"" +
                                                       (controller ? "" : " (no controller)"));
        return -1;
    }
    if (controller->parameters[static_cast<std::size_t>(index)].type != type) {
        warnOnce("parameter " + std::string(name),
                 describe(*this) + ": parameter \"" + std::string(name) + "\" is not a " + typeName(type));
        return -1;
    }
    return index;
}

int Animator::parameterIndex(int id, ParamType type) {
    const int index = ready() ? controller->findParameter(id) : -1;
    if (index < 0) {
        warnOnce("parameter #" + std::to_string(id),
                 describe(*this) + " has no parameter of hash " + std::to_string(id));
        return -1;
    }
    // Goes on by name, so that the type check and its warning are the same for both kinds of
    // lookup.
    return parameterIndex(controller->parameters[static_cast<std::size_t>(index)].name, type);
}

// Null for a missing parameter or one of another type; setters and getters test for that. The
// pointer goes into values_, which a rebind refills, so it must not be kept.
Animator::ParameterValue* Animator::valueOf(std::string_view name, ParamType type) {
    const int i = parameterIndex(name, type);
    return i >= 0 ? &values_[static_cast<std::size_t>(i)] : nullptr;
}

Animator::ParameterValue* Animator::valueOf(int id, ParamType type) {
    const int i = parameterIndex(id, type);
    return i >= 0 ? &values_[static_cast<std::size_t>(i)] : nullptr;
}

namespace {
void setFloat(Animator::ParameterValue* v, float value) {
    if (v) {
        v->f = value;
        // A direct set ends any damping under way; a left-over velocity would give the next damped
        // set a push.
        v->velocity = 0;
    }
}

void dampFloat(Animator::ParameterValue* v, float value, float dampTime, float deltaTime) {
    if (!v) {
        return;
    }
    // Written as a negation so that NaN is caught too. Without a usable damping time the value
    // jumps to its target.
    if (!(dampTime > 0) || !std::isfinite(dampTime)) {
        setFloat(v, value);
    } else if (deltaTime > 0 && std::isfinite(deltaTime)) {
        // Moves the value one step towards the target, so the caller has to repeat the call each
        // frame. A zero, negative or non-finite deltaTime leaves it unchanged.
        v->f = smoothDamp(v->f, value, v->velocity, dampTime, deltaTime);
    }
}

// The member pointer picks the field, so one helper serves integers (i) as well as bools and
// triggers (b).
template <class T>
void setIf(Animator::ParameterValue* v, T Animator::ParameterValue::*member, T value) {
    if (v) {
        v->*member = value;
    }
}
}  // namespace

void Animator::SetFloat(std::string_view name, float value) {
    setFloat(valueOf(name, ParamType::Float), value);
}
void Animator::SetFloat(int id, float value) {
    setFloat(valueOf(id, ParamType::Float), value);
}
void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    dampFloat(valueOf(name, ParamType::Float), value, dampTime, deltaTime);
}
void Animator::SetFloat(int id, float value, float dampTime, float deltaTime) {
    dampFloat(valueOf(id, ParamType::Float), value, dampTime, deltaTime);
}
// Not const, because the lookup may bind the controller first; a read before the first update thus
// returns the parameter's default. Missing parameters read as 0.
float Animator::GetFloat(std::string_view name) {
    const ParameterValue* v = valueOf(name, ParamType::Float);
    return v ? v->f : 0.0f;
}
float Animator::GetFloat(int id) {
    const ParameterValue* v = valueOf(id, ParamType::Float);
    return v ? v->f : 0.0f;
}
void Animator::SetBool(std::string_view name, bool value) {
    setIf(valueOf(name, ParamType::Bool), &ParameterValue::b, value);
}
void Animator::SetBool(int id, bool value) {
    setIf(valueOf(id, ParamType::Bool), &ParameterValue::b, value);
}
bool Animator::GetBool(std::string_view name) {
    const ParameterValue* v = valueOf(name, ParamType::Bool);
    return v && v->b;
}
bool Animator::GetBool(int id) {
    const ParameterValue* v = valueOf(id, ParamType::Bool);
    return v && v->b;
}
void Animator::SetInteger(std::string_view name, int value) {
    setIf(valueOf(name, ParamType::Int), &ParameterValue::i, value);
}
void Animator::SetInteger(int id, int value) {
    setIf(valueOf(id, ParamType::Int), &ParameterValue::i, value);
}
int Animator::GetInteger(std::string_view name) {
    const ParameterValue* v = valueOf(name, ParamType::Int);
    return v ? v->i : 0;
}
int Animator::GetInteger(int id) {
    const ParameterValue* v = valueOf(id, ParamType::Int);
    return v ? v->i : 0;
}
// A trigger is a bool that stays set until a transition that tests it is taken or ResetTrigger()
// clears it.
void Animator::SetTrigger(std::string_view name) {
    setIf(valueOf(name, ParamType::Trigger), &ParameterValue::b, true);
}
void Animator::SetTrigger(int id) {
    setIf(valueOf(id, ParamType::Trigger), &ParameterValue::b, true);
}
void Animator::ResetTrigger(std::string_view name) {
    setIf(valueOf(name, ParamType::Trigger), &ParameterValue::b, false);
}
void Animator::ResetTrigger(int id) {
    setIf(valueOf(id, ParamType::Trigger), &ParameterValue::b, false);
}

// --- motions ---

std::vector<std::pair<int, float>> Animator::motionWeights(const AnimatorMotion& m) const {
    // Pairs of clip index and weight for a motion at the current parameter values. The weights add
    // up to 1, or the list is empty when there is no clip to play.
    std::vector<std::pair<int, float>> weights;
    switch (m.kind) {
        case AnimatorMotion::Kind::None:
            break;
        case AnimatorMotion::Kind::Clip:
            if (m.clip >= 0) {
                weights.emplace_back(m.clip, 1.0f);
            }
            break;
        case AnimatorMotion::Kind::Blend1D: {
            if (m.children.empty()) {
                break;
            }
            const float p = m.parameter >= 0 ? values_[static_cast<std::size_t>(m.parameter)].f : 0.0f;
            const auto& c = m.children;
            // Below the first or above the last threshold the outer clip plays alone. This and the
            // search below rely on children sorted by threshold.
            if (p <= c.front().threshold) {
                weights.emplace_back(c.front().clip, 1.0f);
                break;
            }
            if (p >= c.back().threshold) {
                weights.emplace_back(c.back().clip, 1.0f);
                break;
            }
            for (std::size_t i = 0; i + 1 < c.size(); ++i) {
                if (p >= c[i].threshold && p <= c[i + 1].threshold) {
                    // With thresholds 0, 2 and 6 and a parameter of 3, t is 0.25: the clip at 2
                    // gets 0.75 and the clip at 6 gets 0.25.
                    const float t = Mathf::inverseLerp(c[i].threshold, c[i + 1].threshold, p);
                    weights.emplace_back(c[i].clip, 1.0f - t);
                    weights.emplace_back(c[i + 1].clip, t);
                    break;
                }
            }
            // A parameter exactly on an inner threshold gives one neighbour weight 0; it is
            // removed so that later steps do not evaluate it.
            std::erase_if(weights, [](const auto& w) { return w.second <= 0; });
            break;
        }
        case AnimatorMotion::Kind::Blend2D: {
            // Gradient bands: each child's weight falls to 0 along the way to every other child.
            const Vector2 p{m.parameter >= 0 ? values_[static_cast<std::size_t>(m.parameter)].f : 0.0f,
                            m.parameterY >= 0 ? values_[static_cast<std::size_t>(m.parameterY)].f : 0.0f};
            float total = 0;
            for (std::size_t i = 0; i < m.children.size(); ++i) {
                const Vector2 pi = m.children[i].position;
                float w = 1;
                for (std::size_t j = 0; j < m.children.size(); ++j) {
                    const Vector2 ij{m.children[j].position.x - pi.x, m.children[j].position.y - pi.y};
                    const float span = ij.sqrMagnitude();
                    // Skips the child itself and children at the same position, for which the
                    // division by span would fail.
                    if (j == i || span <= 0) {
                        continue;
                    }
                    const Vector2 ip{p.x - pi.x, p.y - pi.y};
                    // Takes the smallest result over all other children. With children at (0,0)
                    // and (1,0) and the point at (0.25,0), the first gets 0.75 and the second
                    // 0.25.
                    w = std::min(w, Mathf::clamp01(1.0f - Vector2::dot(ip, ij) / span));
                }
                weights.emplace_back(m.children[i].clip, w);
                total += w;
            }
            for (auto& [clip, w] : weights) {
                // Scales the weights to a sum of 1. If each one fell to 0, all children share
                // equally rather than leaving the state without a pose.
                w = total > 0 ? w / total : 1.0f / static_cast<float>(weights.size());
            }
            std::erase_if(weights, [](const auto& w) { return w.second <= 0; });
            break;
        }
    }
    return weights;
}

// The weighted mean of the clip lengths: 0.75 of a 1 s clip and 0.25 of a 2 s clip give 1.25 s.
// Clips of a blend share one normalised time, so they stay in step while their real speeds adapt.
float Animator::motionLength(const AnimatorMotion& m) const {
    float length = 0;
    for (const auto& [clip, w] : motionWeights(m)) {
        length += w * bound_->clips[static_cast<std::size_t>(clip)].clip->length;
    }
    return length > 0 ? length : 1.0f;  // an empty state, or an instant pose, lasts a second
}

bool Animator::motionLoops(const AnimatorMotion& m) const {
    if (m.kind == AnimatorMotion::Kind::Clip) {
        return m.clip >= 0 && bound_->clips[static_cast<std::size_t>(m.clip)].clip->loop;
    }
    // A blend counts as looping as soon as one child loops, whatever its present weight.
    return std::any_of(m.children.begin(), m.children.end(), [&](const AnimatorMotion::Child& c) {
        return bound_->clips[static_cast<std::size_t>(c.clip)].clip->loop;
    });
}

float Animator::stateSpeed(const AnimatorState& state) const {
    const float multiplier =
        state.speedParameter >= 0 ? values_[static_cast<std::size_t>(state.speedParameter)].f : 1.0f;
    return state.speed * multiplier;
}

// Null for -1 or an index outside the layer's states; callers treat that as nothing playing.
const AnimatorState* Animator::stateOf(int layer, const Playback& p) const {
    const auto& states = bound_->layers[static_cast<std::size_t>(layer)].states;
    return p.state >= 0 && static_cast<std::size_t>(p.state) < states.size()
               ? &states[static_cast<std::size_t>(p.state)]
               : nullptr;
}

// --- advancing ---

float Animator::blendOf(const LayerRun& run) const {
    // The share of the next state, from 0 to 1; the current state has the rest. A duration of 0
    // counts as complete.
    if (!run.inTransition) {
        return 0;
    }
    return run.duration > 0 ? Mathf::clamp01(run.elapsed / run.duration) : 1.0f;
}

void Animator::advance(int layer, Playback& p, float deltaTime, float weight) {
    const AnimatorState* state = stateOf(layer, p);
    if (!state) {
        return;
    }
    // `fresh` marks the first advance after entering a state, when an event right at the entry
    // time still has to fire. It is cleared at once so that this happens a single time.
    const bool fresh = p.fresh;
    p.fresh = false;
    p.previous = p.time;
    const float step = deltaTime * stateSpeed(*state);
    // Time counts in plays of the motion, not seconds: a step of 0.5 s in a 2 s motion adds 0.25.
    // It is not wrapped here, so 2.5 means halfway through the third play.
    p.time += step / motionLength(state->motion);
    // Root motion comes from the base layer alone. It is taken before the exit below, so playing
    // backwards still moves the root.
    if (layer == 0) {
        accumulateRootMotion(p, weight);
    }
    // A state without weight, or one played backwards, fires no events.
    if (weight <= 0 || step < 0) {
        return;
    }
    // In a blend the heaviest clip speaks for the state, so that its footsteps are heard once.
    const auto weights = motionWeights(state->motion);
    auto heaviest = std::max_element(weights.begin(), weights.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
    if (heaviest == weights.end()) {
        return;
    }
    const std::shared_ptr<const AnimationClip>& clip =
        bound_->clips[static_cast<std::size_t>(heaviest->first)].clip;
    const float length = clip->length;
    for (std::size_t e = 0; e < clip->events.size(); ++e) {
        const float at = clip->events[e].time;
        long count = 0;
        if (clip->loop) {
            count = eventCount(at, p.previous * length, p.time * length, length, fresh);
        } else {
            // Clamping makes an event at the very end fire once: the update that reaches the end
            // includes it, and afterwards t0 equals the event time and excludes it.
            const float t0 = Mathf::clamp01(p.previous) * length;
            const float t1 = Mathf::clamp01(p.time) * length;
            count = ((fresh ? t0 <= at : t0 < at) && at <= t1) ? 1 : 0;
        }
        // Events are queued, not called, because a called method could change the layers while
        // they are being advanced. The queue shares ownership of the clip.
        for (long k = 0; k < count; ++k) {
            firings_.push_back({clip, e});
        }
    }
}

// All conditions must hold, and a transition without conditions holds at once.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const ParameterValue& v = values_[static_cast<std::size_t>(c.parameter)];
        const bool isInt = bound_->parameters[static_cast<std::size_t>(c.parameter)].type == ParamType::Int;
        // Greater and Less compare integers as floats, so a threshold of 2.5 works for them too.
        const float number = isInt ? static_cast<float>(v.i) : v.f;
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                holds = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                holds = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                holds = number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = number < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // The threshold is cut to an integer, so 2.9 compares as 2. Equals and NotEqual
                // read the integer field.
                holds = v.i == static_cast<int>(c.threshold);
                break;
            case AnimatorConditionMode::NotEqual:
                holds = v.i != static_cast<int>(c.threshold);
                break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

bool Animator::exitTimePassed(const AnimatorTransition& t, const Playback& p,
                              const AnimatorState& state) const {
    if (!t.hasExitTime) {
        return true;
    }
    // Without a loop, or with an exit time of at least 1, the condition stays true once reached: 2
    // waits for two full plays. Otherwise the exit time must be crossed in this very update: at
    // 0.75, going from 1.7 to 1.8 takes the floor from 0 to 1 and passes.
    if (!motionLoops(state.motion) || t.exitTime >= 1) {
        return p.time >= t.exitTime;
    }
    // A looping state passes its exit time once in every loop.
    return std::floor(p.time - t.exitTime) > std::floor(p.previous - t.exitTime) ||
           (p.previous == p.time && fraction(p.time) == t.exitTime);
}

// Runs for the transition actually chosen, so a trigger tested by one that did not hold stays set
// for later updates.
void Animator::consumeTriggers(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions) {
        if (c.consume ||
            bound_->parameters[static_cast<std::size_t>(c.parameter)].type == ParamType::Trigger) {
            values_[static_cast<std::size_t>(c.parameter)].b = false;
        }
    }
}

// Picks at most one transition: the first that holds among the any-state ones, then the first
// among those of the current state. Their order in the controller is their priority.
void Animator::evaluateTransitions(int layer) {
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    const AnimatorControllerLayer& def = bound_->layers[static_cast<std::size_t>(layer)];
    const AnimatorState* state = stateOf(layer, run.current);
    const AnimatorTransition* chosen = nullptr;
    for (const AnimatorTransition& t : def.anyStateTransitions) {
        // Unless it allows a transition to itself, an any-state transition is skipped while its
        // target is playing; otherwise a lasting condition would restart the state again and
        // again. Exit times are not looked at here.
        if ((t.to != run.current.state || t.canTransitionToSelf) && conditionsHold(t)) {
            chosen = &t;
            break;
        }
    }
    if (!chosen && state) {
        for (const AnimatorTransition& t : state->transitions) {
            if (exitTimePassed(t, run.current, *state) && conditionsHold(t)) {
                chosen = &t;
                break;
            }
        }
    }
    if (!chosen) {
        return;
    }
    consumeTriggers(*chosen);
    // A duration that is not fixed is a share of the current state's length: 0.25 of a 2 s state
    // blends for 0.5 s. With no current state the length counts as 1 s.
    const float seconds = chosen->fixedDuration
                              ? chosen->duration
                              : chosen->duration * (state ? motionLength(state->motion) : 1.0f);
    startTransition(layer, chosen->to, seconds, chosen->offset);
}

void Animator::startTransition(int layer, int state, float seconds, float normalizedTime) {
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    // Time and previous time start equal, so the entry offset itself yields neither root motion
    // nor skipped events. A transition already running has its target replaced, while the current
    // state stays the source.
    run.next = {state, normalizedTime, normalizedTime, true};
    // Zero, negative and NaN durations switch at once.
    if (!(seconds > 0)) {
        run.current = run.next;
        run.inTransition = false;
        return;
    }
    run.inTransition = true;
    run.elapsed = 0;
    run.duration = seconds;
}

// Advances one layer in a fixed order: blend time, states, end of the transition, then the choice
// of a new one.
void Animator::advanceLayer(int layer, float deltaTime) {
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    if (run.inTransition) {
        run.elapsed += deltaTime;
    }
    const float blend = blendOf(run);
    // Both states keep moving during a transition and share the weight. The blend already includes
    // this step, so in the last one the old state has weight 0 and fires no events.
    advance(layer, run.current, deltaTime, 1.0f - blend);
    if (run.inTransition) {
        advance(layer, run.next, deltaTime, blend);
        if (run.elapsed >= run.duration) {
            // The next state is taken over with the time it has reached, so the pose does not
            // jump.
            run.current = run.next;
            run.inTransition = false;
        }
    }
    // Transitions are not looked for while one is running, so only Play() or the CrossFade calls
    // can interrupt it. In the update that ends one, a new one may already start.
    if (!run.inTransition) {
        evaluateTransitions(layer);
    }
}

void Animator::Update(float deltaTime) {
    if (!ready() || !std::isfinite(deltaTime)) {
        return;
    }
    // Scaled once here, so the animator's speed applies to transitions as well as to states.
    deltaTime *= speed;
    rootPosition_ = Vector3::zero();
    // All zeros, not identity, is what addWeighted() takes as an empty sum.
    rootRotation_ = {0, 0, 0, 0};
    rootWeight_ = 0;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        advanceLayer(static_cast<int>(i), deltaTime);
    }
    // The pose and the root come first, so event methods find the object where this update put it.
    // Events come last because they may start states, rebind or destroy the object.
    writePose();
    moveRoot();
    fireEvents();
}

// --- pose ---

void Animator::accumulateLayer(const LayerRun& run, std::vector<Accumulated>& into) const {
    // The buffer is reused for each layer, so the former layer's sums must be cleared.
    std::fill(into.begin(), into.end(), Accumulated{});
    // The index comes from the position within layers_, so `run` must be an element of that vector
    // and not a copy.
    const int layer = static_cast<int>(&run - layers_.data());
    const float blend = blendOf(run);
    const std::pair<const Playback*, float> playing[] = {{&run.current, 1.0f - blend},
                                                         {&run.next, run.inTransition ? blend : 0.0f}};
    for (const auto& [p, stateWeight] : playing) {
        const AnimatorState* state = stateOf(layer, *p);
        if (!state || stateWeight <= 0) {
            continue;
        }
        for (const auto& [clipIndex, clipWeight] : motionWeights(state->motion)) {
            const ControllerClip& entry = bound_->clips[static_cast<std::size_t>(clipIndex)];
            const float w = stateWeight * clipWeight;
            const float t = clipTime(*entry.clip, p->time);
            for (std::size_t c = 0; c < entry.clip->curves.size(); ++c) {
                const int b = entry.bindings[c];
                // Curves without a binding in the controller move nothing.
                if (b < 0) {
                    continue;
                }
                const AnimationCurve& curve = entry.clip->curves[c];
                Accumulated& a = into[static_cast<std::size_t>(b)];
                const Vector3 v = curve.evaluate(t);
                if (curve.property == AnimatedProperty::Rotation) {
                    addWeighted(a.rotation, Quaternion::euler(v), w);
                } else {
                    a.value += w * v;
                }
                // The weight is summed per binding, not per layer. If only one of two equally
                // blended states moves an arm, the arm ends with 0.5 and writePose() fills in the
                // rest.
                a.weight += w;
            }
        }
    }
}

// Builds the pose from the rest pose up, layer by layer, and touches the transforms once at the
// end.
void Animator::writePose() {
    const std::size_t count = bindings_.size();
    if (count == 0) {
        return;
    }
    const auto& defs = bound_->bindings;
    layerPose_.resize(count);
    poseValue_.resize(count);
    poseRotation_.resize(count);
    for (std::size_t b = 0; b < count; ++b) {
        const Bound& bound = bindings_[b];
        // Each update starts again from the rest pose, so a property that no playing clip moves
        // returns to it instead of keeping its last animated value.
        poseValue_[b] = defs[b].property == AnimatedProperty::Scale ? bound.restScale : bound.restPosition;
        poseRotation_[b] = bound.restRotation;
    }
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        // The base layer counts in full whatever weight is stored for it.
        const float layerWeight = l == 0 ? 1.0f : layers_[l].weight;
        if (layerWeight <= 0) {
            continue;
        }
        accumulateLayer(layers_[l], layerPose_);
        const bool additive = l > 0 && bound_->layers[l].blending == AnimatorLayerBlending::Additive;
        for (std::size_t b = 0; b < count; ++b) {
            const Accumulated& a = layerPose_[b];
            if (a.weight <= 0) {
                continue;
            }
            const Bound& bound = bindings_[b];
            // What the clips leave open: a weight of 0.4 leaves 0.6 to be taken from underneath.
            const float fill = std::max(0.0f, 1.0f - a.weight);
            if (defs[b].property == AnimatedProperty::Rotation) {
                Quaternion sum = a.rotation;
                // An additive layer fills up with the rest rotation, so the open part adds no
                // difference; an override layer fills up with what the layers below produced.
                const Quaternion under = additive ? bound.restRotation : poseRotation_[b];
                addWeighted(sum, under, fill);
                const Quaternion layerRotation = sum.normalized();
                // Additive takes the rotation from rest to the layer's pose, scales it by the
                // layer weight and applies it on top of the pose so far. Override moves the pose
                // towards the layer's rotation by that weight.
                poseRotation_[b] =
                    additive ? (poseRotation_[b] *
                                Quaternion::slerp(Quaternion::identity(),
                                                  Quaternion::inverse(under) * layerRotation, layerWeight))
                                   .normalized()
                             : Quaternion::slerp(poseRotation_[b], layerRotation, layerWeight);
            } else {
                const Vector3 rest =
                    defs[b].property == AnimatedProperty::Scale ? bound.restScale : bound.restPosition;
                if (additive) {
                    // Only the difference from rest is added: with a rest value of 1, a clip value
                    // of 1.5 and a layer weight of 0.5, the pose gains 0.25. Rest is scaled by
                    // a.weight because a.value is a weighted sum too.
                    poseValue_[b] += layerWeight * (a.value - a.weight * rest);
                } else {
                    const Vector3 layerValue = a.value + fill * poseValue_[b];
                    poseValue_[b] = Vector3::lerpUnclamped(poseValue_[b], layerValue, layerWeight);
                }
            }
        }
    }
    for (std::size_t b = 0; b < count; ++b) {
        Transform* target = bindings_[b].target;
        if (!target) {
            continue;
        }
        switch (defs[b].property) {
            case AnimatedProperty::Position:
                target->setLocalPosition(poseValue_[b]);
                break;
            case AnimatedProperty::Rotation:
                target->setLocalRotation(poseRotation_[b]);
                break;
            case AnimatedProperty::Scale:
                target->setLocalScale(poseValue_[b]);
                break;
        }
    }
}

// --- root motion ---

void Animator::accumulateRootMotion(const Playback& p, float weight) {
    // Uses the stretch from `previous` to `time`, so advance() has to set both first.
    const AnimatorState* state = stateOf(0, p);
    if (!state || weight <= 0) {
        return;
    }
    for (const auto& [clipIndex, clipWeight] : motionWeights(state->motion)) {
        const AnimationClip& clip = *bound_->clips[static_cast<std::size_t>(clipIndex)].clip;
        if (!clip.hasRootMotion()) {
            continue;
        }
        Vector3 move;
        Quaternion turn = Quaternion::identity();
        rootDelta(clip, p.previous * clip.length, p.time * clip.length, move, turn);
        // The state's share times the clip's share; rootWeight_ collects how much of the whole has
        // root motion.
        const float w = weight * clipWeight;
        rootPosition_ += w * move;
        addWeighted(rootRotation_, turn, w);
        rootWeight_ += w;
    }
}

void Animator::moveRoot() {
    Quaternion turn = rootRotation_;
    // Clips without root motion count as standing still: if half the weight turns by 90 degrees,
    // the root turns by about 45. The position needs no such step, since a missing share simply
    // adds nothing.
    addWeighted(turn, Quaternion::identity(), std::max(0.0f, 1.0f - rootWeight_));
    deltaRotation_ = turn.normalized();
    Transform* self = transform();
    // The collected move is in the root's own space; this turns it into the world direction the
    // object faces now.
    deltaPosition_ = self ? self->rotation() * rootPosition_ : rootPosition_;
    if (!gameObject()) {
        return;
    }
    // Collected before the calls, because a hook may add or remove components while the list is
    // being walked.
    std::vector<Ref<Component>> takers;
    for (const auto& c : gameObject()->components()) {
        const TypeInfo& info = c->typeInfo();
        const Component& component = *c;
        // A subclass that did not register itself may declare the hook.
        const bool declares = (info.cppType && *info.cppType != typeid(component)) ||
                              (info.animatorHooks & animatorHookBit(AnimatorHook::OnAnimatorMove)) != 0;
        if (declares && c.get() != this && c->isActiveAndEnabled()) {
            takers.emplace_back(c.get());
        }
    }
    // Components with OnAnimatorMove replace the automatic motion: if there is one, the animator
    // does not move the object itself, even with applyRootMotion set.
    if (takers.empty()) {
        if (applyRootMotion && self) {
            self->setPosition(self->position() + deltaPosition_);
            self->setRotation(self->rotation() * deltaRotation_);
        }
        return;
    }
    for (Ref<Component>& ref : takers) {
        // An earlier hook may have destroyed this component, in which case its reference is null.
        if (Component* c = ref.get()) {
            detail::guardedHook(*c, "OnAnimatorMove", [c] { c->OnAnimatorMove(); });
        }
    }
}

// --- events ---

void Animator::fireEvents() {
    if (firings_.empty()) {
        return;
    }
    // The queue is taken over first, since a called method may rebind or update the animator and
    // change firings_ during the loop. The clear() gives the moved-from vector a known state.
    std::vector<Firing> due = std::move(firings_);
    firings_.clear();
    Ref<Animator> self(this);
    for (const Firing& f : due) {
        // An event method may destroy the animator or its object; the remaining events are then
        // dropped before any member is used.
        if (!self || !gameObject()) {
            return;
        }
        const AnimationEvent& event = f.clip->events[f.event];
        std::vector<Ref<Component>> receivers;
        // Each component with a method of that name receives the event, and its enabled state is
        // not tested here. They are collected as references because a call may change the
        // component list.
        for (const auto& c : gameObject()->components()) {
            if (c->typeInfo().findMethod(event.functionName)) {
                receivers.emplace_back(c.get());
            }
        }
        if (receivers.empty()) {
            warnOnce("event " + f.clip->path() + " " + event.functionName,
                     describe(*this) + ": clip " + f.clip->name() + " calls " + event.functionName +
                         ", which no component of the object has");
            continue;
        }
        for (Ref<Component>& ref : receivers) {
            if (Component* c = ref.get()) {
                const MethodInfo* m = c->typeInfo().findMethod(event.functionName);
                detail::guardedHook(*c, event.functionName.c_str(), [&] { m->call(*c, event.argument); });
            }
        }
    }
}

// --- playing by name ---

Animator::LayerRun* Animator::layerRun(int layer, const char* verb) {
    // Common entry for calls that name a layer: binds if needed and checks the range. Null comes
    // with one warning per calling method, or per method and layer for a bad index.
    if (!ready()) {
        warnOnce(std::string("no controller ") + verb,
                 describe(*this) + ": " + verb + " without a controller");
        return nullptr;
    }
    if (layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) {
        warnOnce(std::string("layer ") + verb + std::to_string(layer),
                 describe(*this) + ": " + verb + " of layer " + std::to_string(layer) +
                     ", which it does not have");
        return nullptr;
    }
    return &layers_[static_cast<std::size_t>(layer)];
}

// Gives layer and state index, or -1 for both after a warning. A negative layer searches all of
// them and the first that has the state wins.
std::pair<int, int> Animator::findState(std::string_view stateName, int layer, const char* verb) {
    if (ready()) {
        for (std::size_t l = 0; l < bound_->layers.size(); ++l) {
            if (layer >= 0 && static_cast<std::size_t>(layer) != l) {
                continue;
            }
            const AnimatorControllerLayer& def = bound_->layers[l];
            std::string_view name = stateName;
            // Accepts "Layer.State": in a layer named Base, "Base.Run" is looked up as "Run". The
            // size test comes first so that reading the character after the prefix stays in range.
            if (name.size() > def.name.size() && name.substr(0, def.name.size()) == def.name &&
                name[def.name.size()] == '.') {
                name.remove_prefix(def.name.size() + 1);
            }
            if (int s = def.findState(name); s >= 0) {
                return {static_cast<int>(l), s};
            }
        }
    }
    warnOnce("state " + std::string(stateName),
             describe(*this) + ": " + verb + " of unknown state \"" + std::string(stateName) + "\"");
    return {-1, -1};
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    const auto [l, s] = findState(stateName, layer, "Play");
    if (l < 0) {
        return;
    }
    LayerRun& run = layers_[static_cast<std::size_t>(l)];
    // A normalizedTime that is not finite means none was asked for. A state already playing alone
    // then goes on undisturbed, so Play() may be called every frame; any other case starts at 0.
    const bool same = run.current.state == s && !run.inTransition;
    // Play() cuts a running transition short, even when the requested state was its source.
    run.inTransition = false;
    if (std::isfinite(normalizedTime)) {
        run.current = {s, normalizedTime, normalizedTime, true};
    } else if (!same) {
        run.current = {s, 0, 0, true};
    }
}

void Animator::CrossFade(std::string_view stateName, float normalizedDuration, int layer,
                         float normalizedTime) {
    const auto [l, s] = findState(stateName, layer, "CrossFade");
    if (l < 0) {
        return;
    }
    const LayerRun& run = layers_[static_cast<std::size_t>(l)];
    const AnimatorState* from = stateOf(l, run.current);
    // The duration is a share of the state being left: 0.25 from a 2 s state blends for 0.5 s.
    const float seconds = normalizedDuration * (from ? motionLength(from->motion) : 1.0f);
    if (!std::isfinite(normalizedTime)) {
        // Without an explicit time, a repeated call does not restart the blend. With one, it
        // starts over.
        if ((run.inTransition && run.next.state == s) || (!run.inTransition && run.current.state == s)) {
            return;  // already there or on the way
        }
        normalizedTime = 0;
    }
    startTransition(l, s, seconds, normalizedTime);
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer, float fixedTime) {
    const auto [l, s] = findState(stateName, layer, "CrossFadeInFixedTime");
    if (l < 0) {
        return;
    }
    const AnimatorState& to = bound_->layers[static_cast<std::size_t>(l)].states[static_cast<std::size_t>(s)];
    // fixedTime is in seconds and is divided by the target's length: 0.5 s into a 2 s state gives
    // 0.25. Unlike CrossFade(), this restarts the blend even if the state is already playing.
    startTransition(l, s, seconds, std::isfinite(fixedTime) ? fixedTime / motionLength(to.motion) : 0.0f);
}

// --- reading back ---

AnimatorStateInfo Animator::stateInfo(int layer, const Playback& p) const {
    AnimatorStateInfo info;
    const AnimatorState* state = stateOf(layer, p);
    // With nothing playing, the caller gets a default-built info, not an error.
    if (!state) {
        return info;
    }
    info.fullPathHash = state->fullPathHash;
    info.shortNameHash = state->nameHash;
    info.name = state->name;
    info.normalizedTime = p.time;
    info.length = motionLength(state->motion);
    // The state's own speed, with the parameter's factor reported separately; the animator's
    // overall speed is in neither.
    info.speed = state->speed;
    info.speedMultiplier =
        state->speedParameter >= 0 ? values_[static_cast<std::size_t>(state->speedParameter)].f : 1.0f;
    info.loop = motionLoops(state->motion);
    return info;
}

std::vector<AnimatorClipInfo> Animator::clipInfo(int layer, const Playback& p, float weight) const {
    std::vector<AnimatorClipInfo> list;
    const AnimatorState* state = stateOf(layer, p);
    if (!state) {
        return list;
    }
    for (const auto& [clip, w] : motionWeights(state->motion)) {
        // The clip's share within the state times the state's share in the transition, so the
        // current and next lists together add up to 1 when both states have clips.
        list.push_back({bound_->clips[static_cast<std::size_t>(clip)].clip, w * weight});
    }
    return list;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) {
    const LayerRun* run = layerRun(layer, "GetCurrentAnimatorStateInfo");
    return run ? stateInfo(layer, run->current) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) {
    const LayerRun* run = layerRun(layer, "GetNextAnimatorStateInfo");
    // `next` keeps its old contents after a transition ends, so it is read only while one is
    // running.
    return run && run->inTransition ? stateInfo(layer, run->next) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) {
    const LayerRun* run = layerRun(layer, "IsInTransition");
    return run && run->inTransition;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) {
    const LayerRun* run = layerRun(layer, "GetCurrentAnimatorClipInfo");
    return run ? clipInfo(layer, run->current, 1.0f - blendOf(*run)) : std::vector<AnimatorClipInfo>{};
}

std::vector<AnimatorClipInfo> Animator::GetNextAnimatorClipInfo(int layer) {
    const LayerRun* run = layerRun(layer, "GetNextAnimatorClipInfo");
    return run && run->inTransition ? clipInfo(layer, run->next, blendOf(*run))
                                    : std::vector<AnimatorClipInfo>{};
}

float Animator::GetLayerWeight(int layer) {
    const LayerRun* run = layerRun(layer, "GetLayerWeight");
    // The base layer reports 1, matching what writePose() applies; a layer that does not exist
    // reports 0.
    return run ? (layer == 0 ? 1.0f : run->weight) : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    // The base layer's weight is fixed, so a call for layer 0 changes nothing and gives no
    // warning.
    if (LayerRun* run = layerRun(layer, "SetLayerWeight"); run && layer > 0) {
        run->weight = Mathf::clamp01(weight);
    }
}

int Animator::layerCount() const {
    // Being const, this cannot bind; before the first binding it counts the layers of the assigned
    // controller, or gives 0 without one.
    return bound_ ? static_cast<int>(bound_->layers.size())
                  : (controller ? static_cast<int>(controller->layers.size()) : 0);
}

}  // namespace eng
