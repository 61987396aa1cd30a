#include "tests/support/UiDriver.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace test {

namespace {
// Like GameObject::Find, but inactive objects below an active root count too, as a test reads them.
eng::GameObject* findByPath(std::string_view path) {
    if (eng::GameObject* o = eng::GameObject::Find(path)) {
        return o;
    }
    const std::size_t slash = path.find('/');
    if (slash == std::string_view::npos) {
        return nullptr;
    }
    eng::GameObject* root = eng::GameObject::Find(path.substr(0, slash));
    return root ? root->findChild(path.substr(slash + 1)) : nullptr;
}

bool isWithin(const eng::GameObject* object, const eng::GameObject* ancestor) {
    for (const eng::GameObject* o = object; o; o = o->parent()) {
        if (o == ancestor) {
            return true;
        }
    }
    return false;
}

bool clickPath(std::string_view path) {
    eng::GameObject* object = findByPath(path);
    if (!object) {
        ADD_FAILURE() << "no UI object at " << path;
        return false;
    }
    eng::Canvas::ForceUpdateCanvases();
    const auto centre = centreOf(*object);
    if (!centre) {
        ADD_FAILURE() << path << " has no RectTransform";
        return false;
    }
    return tapAt(*centre, object);
}
}  // namespace

eng::EventSystem& eventSystem() {
    if (eng::EventSystem* es = eng::EventSystem::current()) {
        return *es;
    }
    return *eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
}

std::optional<eng::Vector2> centreOf(const eng::GameObject& object) {
    const eng::RectTransform* rt = eng::rectOf(&object);
    if (!rt) {
        return std::nullopt;
    }
    return rt->worldRect().center();
}

bool tapAt(eng::Vector2 screen, const eng::GameObject* expected, int pointerId) {
    eng::EventSystem& es = eventSystem();
    const auto hits = es.RaycastAll(screen);
    const bool reached = expected ? !hits.empty() && isWithin(hits.front().gameObject.get(), expected) : !hits.empty();
    es.processPointer(pointerId, screen, eng::PointerPhase::Down);
    es.processPointer(pointerId, screen, eng::PointerPhase::Up);
    return reached;
}

bool clickButton(std::string_view path) {
    return clickPath(path);
}

bool clickToggle(std::string_view path) {
    eng::GameObject* object = findByPath(path);
    if (object && !object->GetComponent<eng::Toggle>()) {
        ADD_FAILURE() << path << " has no Toggle";
        return false;
    }
    return clickPath(path);
}

void dragBetween(eng::Vector2 from, eng::Vector2 to, int steps, int pointerId) {
    eng::EventSystem& es = eventSystem();
    es.processPointer(pointerId, from, eng::PointerPhase::Down);
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        es.processPointer(pointerId, from + (to - from) * t, eng::PointerPhase::Moved);
    }
    es.processPointer(pointerId, to, eng::PointerPhase::Up);
}

std::optional<std::string> readText(std::string_view path) {
    eng::GameObject* object = findByPath(path);
    const eng::Text* text = object ? object->GetComponent<eng::Text>() : nullptr;
    if (!text) {
        return std::nullopt;
    }
    return text->text();
}

}  // namespace test
