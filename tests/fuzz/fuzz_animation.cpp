// Animation documents: clips (.clip.xml: curves of keys and timed events) and controllers
// (.controller.xml: parameters, layers of states and transitions, the clips they play, which load from
// the content's animators/clips). The first byte's low bit picks a controller, else a clip. What must
// hold: a document refused says where; a clip that reads has a finite, non-negative length, keys and
// events in time order and finite values; a controller that reads refers only to its own states,
// parameters, clips and bindings, so that an animator may index them as they are.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "tests/fuzz/support/FuzzEngine.h"

namespace {

bool finite(const eng::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

template <class T>
bool within(int index, const std::vector<T>& list) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size();
}

void checkClip(const eng::AnimationClip& clip) {
    if (!std::isfinite(clip.length) || clip.length < 0) {
        fuzz::fail("a clip with a length that is not a finite number from 0");
    }
    for (const auto& curve : clip.curves) {
        for (std::size_t i = 0; i < curve.keys.size(); ++i) {
            if (!std::isfinite(curve.keys[i].time) || !finite(curve.keys[i].value)) {
                fuzz::fail("a key that is not finite");
            }
            if (i > 0 && curve.keys[i].time < curve.keys[i - 1].time) {
                fuzz::fail("keys out of time order");
            }
        }
        for (float t : {0.0f, clip.length * 0.5f, clip.length}) {
            if (!curve.keys.empty() && !finite(curve.evaluate(t))) {
                fuzz::fail("a curve of finite keys evaluates to a value that is not finite");
            }
        }
    }
    for (std::size_t i = 1; i < clip.events.size(); ++i) {
        if (clip.events[i].time < clip.events[i - 1].time) {
            fuzz::fail("events out of time order");
        }
    }
    (void)clip.rootPosition(clip.length * 0.5f);
    (void)clip.rootRotation(clip.length * 0.5f);
}

void checkTransition(const eng::AnimatorController& c, const eng::AnimatorControllerLayer& layer,
                     const eng::AnimatorTransition& t, bool fromAny) {
    if (!within(t.to, layer.states) ||
        (fromAny ? t.from != eng::AnimatorTransition::kAnyState : !within(t.from, layer.states))) {
        fuzz::fail("a transition from or to a state its layer does not have");
    }
    for (const auto& condition : t.conditions) {
        if (!within(condition.parameter, c.parameters)) {
            fuzz::fail("a condition on a parameter the controller does not have");
        }
    }
}

void checkMotion(const eng::AnimatorController& c, const eng::AnimatorMotion& m) {
    using Kind = eng::AnimatorMotion::Kind;
    // -1: the state's clip did not load, and the state plays nothing.
    if (m.kind == Kind::Clip && m.clip != -1 && !within(m.clip, c.clips)) {
        fuzz::fail("a state plays a clip the controller does not have");
    }
    // -1: the blend's parameter is unknown, and the blend reads 0 for it.
    for (int parameter : {m.parameter, m.parameterY}) {
        if (m.kind != Kind::None && m.kind != Kind::Clip && parameter != -1 &&
            !within(parameter, c.parameters)) {
            fuzz::fail("a blend by a parameter the controller does not have");
        }
    }
    for (std::size_t i = 0; i < m.children.size(); ++i) {
        if (!within(m.children[i].clip, c.clips)) {
            fuzz::fail("a blend child plays a clip the controller does not have");
        }
        if (m.kind == Kind::Blend1D && i > 0 && m.children[i].threshold < m.children[i - 1].threshold) {
            fuzz::fail("blend children out of threshold order");
        }
    }
}

void checkController(const eng::AnimatorController& c) {
    for (const auto& clip : c.clips) {
        if (!clip.clip || clip.bindings.size() != clip.clip->curves.size()) {
            fuzz::fail("a controller clip without a binding per curve");
        }
        for (int binding : clip.bindings) {
            if (binding != -1 && !within(binding, c.bindings)) {
                fuzz::fail("a curve bound to a binding the controller does not have");
            }
        }
    }
    for (const auto& layer : c.layers) {
        if (!layer.states.empty() && !within(layer.defaultState, layer.states)) {
            fuzz::fail("a layer whose default state it does not have");
        }
        for (const auto& t : layer.anyStateTransitions) {
            checkTransition(c, layer, t, true);
        }
        for (const auto& state : layer.states) {
            if (state.speedParameter != -1 && !within(state.speedParameter, c.parameters)) {
                fuzz::fail("a state's speed by a parameter the controller does not have");
            }
            checkMotion(c, state.motion);
            for (const auto& t : state.transitions) {
                checkTransition(c, layer, t, false);
            }
        }
    }
}

void checkRefusal(const std::string& file, const std::string& error) {
    if (!error.starts_with(file + ":")) {
        std::fprintf(stderr, "a refused animation document does not say where: %s\n", error.c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (fuzz::engine(), true);
    (void)ready;
    const bool isController = (fuzz::takeSelector(data, size) & 1) != 0;
    const std::string text(fuzz::text(data, size));
    std::string error;
    if (isController) {
        const std::string file = "animators/Fuzz.controller.xml";
        const auto controller = eng::AnimatorController::parse(file, text, error);
        if (controller) {
            checkController(*controller);
        } else {
            checkRefusal(file, error);
        }
        return 0;
    }
    const std::string file = "animators/clips/Fuzz.clip.xml";
    const auto clip = eng::AnimationClip::parse(file, text, error);
    if (clip) {
        checkClip(*clip);
    } else {
        checkRefusal(file, error);
    }
    return 0;
}
