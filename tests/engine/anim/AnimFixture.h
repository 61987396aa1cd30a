#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "tests/engine/core/EngineProbe.h"

namespace animtest {

// Takes clip events and root motion on the animator's object.
class Listener : public eng::Component {
    ENGINE_COMPONENT(Listener)
    static void reflect(eng::Reflector& r);

    std::vector<std::string> heard;  // "Step", "Hit 2", ...
    bool throwOnStep = false;
    void Step() {
        heard.push_back("Step");
        if (throwOnStep) {
            throw std::runtime_error("a broken foot");
        }
    }
    void Hit(int n) { heard.push_back("Hit " + std::to_string(n)); }
    void Weigh(float f) { heard.push_back("Weigh " + std::to_string(f)); }
    void Say(const std::string& s) { heard.push_back("Say " + s); }
};

// Takes the root motion instead of the animator.
class Mover : public eng::Component {
    ENGINE_COMPONENT(Mover)
    static void reflect(eng::Reflector&) {}

    eng::Vector3 taken;
    int moves = 0;
    void OnAnimatorMove() override {
        ++moves;
        taken += GetComponent<eng::Animator>()->deltaPosition();
    }
};

// A headless engine whose content folder the test fills with clips and controllers.
class AnimTest : public probe::EngineTest {
protected:
    void writeClip(std::string_view name, std::string_view xml) const {
        content_.write("animators/clips/" + std::string(name) + ".clip.xml", xml);
    }
    void writeController(std::string_view name, std::string_view xml) const {
        content_.write("animators/" + std::string(name) + ".controller.xml", xml);
    }
    // A clip moving Body along x from `from` to `to`, with optional extra elements (events, curves).
    void writeSlide(std::string_view name, float length, bool loop, float from, float to,
                    std::string_view extra = "") const {
        writeClip(name,
                  "<clip length=\"" + num(length) + "\" loop=\"" + (loop ? "true" : "false") +
                      "\">\n  <curve path=\"Body\" property=\"position\">\n    <key time=\"0\" value=\"" +
                      num(from) + ",0,0\"/><key time=\"" + num(length) + "\" value=\"" + num(to) +
                      ",0,0\"/>\n  </curve>\n" + std::string(extra) + "</clip>\n");
    }
    // An object "Hero" with a child "Body", playing the controller.
    eng::Animator& hero(std::string_view controllerName) {
        eng::GameObject* o = eng::GameObject::Create("Hero");
        eng::GameObject* body = eng::GameObject::Create("Body");
        body->transform()->SetParent(o->transform(), false);
        eng::Animator* a = o->AddComponent<eng::Animator>();
        a->controller =
            eng::Resources::Load<eng::AnimatorController>("animators/" + std::string(controllerName));
        return *a;
    }
    static eng::Transform& body(eng::Animator& a) { return *a.transform()->Find("Body"); }
    static std::string state(eng::Animator& a, int layer = 0) {
        return a.GetCurrentAnimatorStateInfo(layer).name;
    }
    static std::string num(float f) { return eng::detail::formatFloat(f); }
};

}  // namespace animtest
