#include "engine/input/KeyButton.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "tests/engine/core/EngineProbe.h"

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

}  // namespace
}  // namespace probe
