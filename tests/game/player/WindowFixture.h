#pragma once

#include <string>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "tests/game/player/PlayerFixture.h"
#include "tests/support/UiDriver.h"

namespace test {

// Counts the closes of the loot and chest windows (on which a chest lets its lid down).
class LootCloses {
public:
    LootCloses() { Events::instance().AddListener(this, &LootCloses::On); }
    ~LootCloses() { Events::instance().RemoveListener(this, &LootCloses::On); }
    LootCloses(const LootCloses&) = delete;
    LootCloses& operator=(const LootCloses&) = delete;
    int count = 0;

private:
    void On(EventLootClose&) { ++count; }
};

// A shipped window template placed under a canvas on a 1280 x 720 screen, in a scene of the name the
// game loads it in, and renamed so that its paths read "Canvas/<name>/...".
template <class Window>
class WindowTest : public PlayerTest {
protected:
    void placeWindow(const std::string& templatePath, const std::string& name, const std::string& scene) {
        engine().scenes().CreateScene(scene);
        engine().device().setScreenSize(1280, 720);
        addSyntheticEventSystem();
        eng::GameObject* canvas = eng::GameObject::Create("Canvas");
        canvas->AddComponent<eng::Canvas>();
        eng::GameObject* made = eng::Instantiate(templatePath);
        ASSERT_NE(made, nullptr);
        made->setName(name);
        made->transform()->SetParent(canvas->transform());
        window = made->GetComponent<Window>();
        ASSERT_NE(window, nullptr);
    }

    Window* window = nullptr;
};

}  // namespace test
