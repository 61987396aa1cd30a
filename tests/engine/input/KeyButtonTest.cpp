#include "engine/input/KeyButton.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "tests/engine/core/EngineProbe.h"
#include "tests/engine/ui/UiBuild.h"
#include "tests/support/UiDriver.h"

namespace probe {
namespace {

using KeyButtonTest = EngineTest;

constexpr const char* kScene = R"(<scene>
  <object name="Close">
    <component type="Probe"/>
    <component type="Button"><field name="onClick"><call component="Probe" method="Add" int="1"/></field></component>
    <component type="KeyButton"><field name="key" value="escape"/></component>
  </object>
</scene>)";

// The key clicks the button only while a player could: active and interactable.
TEST_F(KeyButtonTest, TheKeyClicksTheButtonWhileItCouldBePressed) {
    ASSERT_TRUE(loadSceneText(kScene));
    eng::GameObject* close = eng::GameObject::Find("Close");
    ASSERT_NE(close, nullptr);
    auto* probe = close->GetComponent<Probe>();
    auto* button = close->GetComponent<eng::Button>();
    frames(1);

    eng::Input::feedKey(eng::KeyCode::Space, true);
    frames(1);
    EXPECT_EQ(probe->count, 0) << "another key";
    eng::Input::feedKey(eng::KeyCode::Space, false);

    eng::Input::feedKey(eng::KeyCode::Escape, true);
    frames(2);  // held: one click, on the frame it went down
    EXPECT_EQ(probe->count, 1);
    eng::Input::feedKey(eng::KeyCode::Escape, false);
    frames(1);

    button->setInteractable(false);
    eng::Input::feedKey(eng::KeyCode::Escape, true);
    frames(1);
    eng::Input::feedKey(eng::KeyCode::Escape, false);
    frames(1);
    EXPECT_EQ(probe->count, 1) << "not interactable";

    button->setInteractable(true);
    button->setEnabled(false);
    eng::Input::feedKey(eng::KeyCode::Escape, true);
    frames(1);
    EXPECT_EQ(probe->count, 1) << "button disabled";
}

TEST_F(KeyButtonTest, AnUnknownKeyNameIsALoadError) {
    const std::string error = loadError(R"(<scene>
  <object name="Close"><component type="KeyButton"><field name="key" value="Esc"/></component></object>
</scene>)");
    EXPECT_NE(error.find("scenes/Broken.xml:2:"), std::string::npos) << error;
    EXPECT_NE(error.find("\"Esc\" is not a key name"), std::string::npos) << error;
}

// What a held control hears: the press and the lift, in order ("down", "up", "click").
class Holdable : public eng::Component {
    ENGINE_COMPONENT(Holdable)
public:
    static void reflect(eng::Reflector&) {}
    std::vector<std::string> heard;
    void OnPointerDown(eng::PointerEventData&) override { heard.emplace_back("down"); }
    void OnPointerUp(eng::PointerEventData&) override { heard.emplace_back("up"); }
};
ENGINE_REGISTER_COMPONENT(Holdable, Component)

using Heard = std::vector<std::string>;

// A held control at x 100..300, y 100..160 of an 800 x 600 screen, with E on it, and a window that
// can cover it.
class KeyHoldTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        eng::GameObject* canvas = uitest::canvas(engine());
        test::addSyntheticEventSystem();
        control = uitest::imageRect(canvas, "Action", {{0, 0}, {0, 0}, {0, 0}, {200, 60}, {100, 100}});
        holdable = control->AddComponent<Holdable>();
        button = control->AddComponent<eng::Button>();
        button->onClick.AddListener([this] { holdable->heard.emplace_back("click"); });
        keyButton = control->AddComponent<eng::KeyButton>();
        keyButton->key = eng::KeyCode::E;
        keyButton->hold = true;
        window = uitest::imageRect(canvas, "Window", uitest::kStretch);
        window->SetActive(false);
        frames(1);
    }
    void key(bool down) {
        eng::Input::feedKey(eng::KeyCode::E, down);
        frames(2);
    }
    void mouse(bool down) {
        eng::Input::feedMousePosition({150, 130});
        eng::Input::feedMouseButton(0, down);
        frames(2);
    }
    eng::GameObject* control = nullptr;
    eng::GameObject* window = nullptr;
    Holdable* holdable = nullptr;
    eng::Button* button = nullptr;
    eng::KeyButton* keyButton = nullptr;
};

TEST_F(KeyHoldTest, TheKeyHoldsTheControlWhileItIsHeld) {
    key(true);
    EXPECT_EQ(holdable->heard, Heard{"down"}) << "one press however long it is held";
    EXPECT_TRUE(keyButton->isHeld());
    key(false);
    EXPECT_EQ(holdable->heard, (Heard{"down", "up", "click"}));
    EXPECT_FALSE(keyButton->isHeld());
}

// The mouse and the key on one control are one press: it goes down with the first and up with the last.
TEST_F(KeyHoldTest, TheKeyAndTheMouseOnOneControlAreOnePress) {
    mouse(true);
    key(true);
    key(false);
    EXPECT_EQ(holdable->heard, Heard{"down"}) << "the mouse still holds it";
    mouse(false);
    EXPECT_EQ(holdable->heard, (Heard{"down", "up", "click"}));

    holdable->heard.clear();
    key(true);
    mouse(true);
    mouse(false);  // the mouse's lift lets go; the key still holds, so the control is pressed again
    EXPECT_EQ(holdable->heard, (Heard{"down", "down", "up", "click", "down"}));
    key(false);
    EXPECT_EQ(holdable->heard.back(), "click");
    EXPECT_EQ(std::count(holdable->heard.begin(), holdable->heard.end(), "up"), 2);
}

// A hidden control, one a window covers and one that cannot be pressed take no key; a control hidden
// while held is let go of.
TEST_F(KeyHoldTest, TheKeyReachesOnlyAControlAClickCouldReach) {
    window->SetActive(true);
    key(true);
    key(false);
    EXPECT_TRUE(holdable->heard.empty()) << "behind a window";
    window->SetActive(false);

    button->setInteractable(false);
    key(true);
    key(false);
    EXPECT_TRUE(holdable->heard.empty()) << "not interactable";
    button->setInteractable(true);

    control->SetActive(false);
    key(true);
    key(false);
    EXPECT_TRUE(holdable->heard.empty()) << "hidden";
    control->SetActive(true);

    key(true);
    control->SetActive(false);
    frames(1);
    EXPECT_FALSE(keyButton->isHeld());
    control->SetActive(true);
    key(false);
    EXPECT_EQ(holdable->heard, Heard{"down"}) << "a shown-again control does not hear the old key's lift";
}

// One press of a key reaches one control: Escape on a menu's opener and on the menu's close button
// toggles the menu, even where the close button hears the key first and uncovers the opener.
TEST_F(KeyHoldTest, OnePressOfAKeyReachesOneControl) {
    int opened = 0;
    int closed = 0;
    eng::GameObject* menu =
        uitest::imageRect(uitest::canvas(engine(), "MenuCanvas", 800, 600, 10), "Menu", uitest::kStretch);
    menu->AddComponent<eng::KeyButton>();
    menu->AddComponent<eng::Button>()->onClick.AddListener([&] {
        ++closed;
        menu->SetActive(false);
    });
    eng::GameObject* opener = uitest::imageRect(eng::GameObject::Find("Canvas"), "Open",
                                                {{0, 0}, {0, 0}, {0, 0}, {60, 60}, {500, 400}});
    opener->AddComponent<eng::KeyButton>();
    opener->AddComponent<eng::Button>()->onClick.AddListener([&] {
        ++opened;
        menu->SetActive(true);
    });
    frames(1);
    auto escape = [&] {
        eng::Input::feedKey(eng::KeyCode::Escape, true);
        frames(1);
        eng::Input::feedKey(eng::KeyCode::Escape, false);
        frames(1);
    };
    escape();
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(opened, 0) << "closed, not closed and opened again";
    escape();
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1) << "opened, not opened and closed at once";
}

}  // namespace
}  // namespace probe
