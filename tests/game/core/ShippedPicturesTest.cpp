// The pictures of the controls a first-time player meets, in the shipped content: each names a picture
// of its own that loads, and the logo carries the game's name.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/core/Localization.h"
#include "tests/support/HeadlessFixture.h"

namespace {

class ShippedPicturesTest : public test::HeadlessTest {};

TEST_F(ShippedPicturesTest, TheMenusArrowsTheLoadingSpinnerTheActionsHandAndTheUnderwaterDarkeningArePicturesThatLoad) {
    struct Case {
        const char* scene;    // the scene loaded, or null for a template
        const char* place;    // the template, or the object's path in the scene
        const char* object;   // the object's path under the template's root
        const char* picture;  // the sprite it shows
    };
    const Case cases[] = {
        {"UI_Menu", "Canvas/PanelMenu/SelectType/LeftArrow", nullptr, "ui/ArrowLeft"},
        {"UI_Menu", "Canvas/PanelMenu/SelectType/RightArrow", nullptr, "ui/ArrowRight"},
        {nullptr, "prefabs/ui/SceneLoading", "LoadingScreen/Loader", "ui/Spinner"},
        {nullptr, "prefabs/ui/HUD", "PanelInteraction/BtnAction/Icon", "ui/icons/Hand"},
        // Tinted white as it fades in: without its picture the sea would turn a milky grey.
        {nullptr, "prefabs/ui/HUD", "PanelUnderwater/DarkPanel", "ui/UnderwaterDark"},
    };
    ASSERT_TRUE(loadScene("UI_Menu"));
    eng::GameObject* canvas = eng::GameObject::Create("Canvas for templates");
    canvas->AddComponent<eng::Canvas>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.place) + (c.object ? std::string("/") + c.object : ""));
        eng::GameObject* found = nullptr;
        if (c.scene) {
            // Shown or not: the arrows' panel opens later.
            const std::string path = c.place;
            for (eng::GameObject* root : engine().scenes().GetSceneByName(c.scene)->GetRootGameObjects()) {
                if (root->name() == path.substr(0, path.find('/'))) {
                    found = root->findChild(path.substr(path.find('/') + 1));
                }
            }
        } else {
            eng::GameObject* root = eng::Instantiate(c.place, canvas->transform());
            ASSERT_NE(root, nullptr);
            eng::Transform* child = root->transform()->Find(c.object);
            found = child ? child->gameObject() : nullptr;
        }
        ASSERT_NE(found, nullptr);
        auto* image = found->GetComponent<eng::Image>();
        ASSERT_NE(image, nullptr);
        ASSERT_NE(image->sprite, nullptr) << "drawn as a plain block";
        EXPECT_EQ(image->sprite->path(), c.picture);
        EXPECT_FALSE(image->sprite->file().empty()) << "the picture does not load";
    }
}

TEST_F(ShippedPicturesTest, TheLogoCarriesTheGamesNameInThePlayersLanguage) {
    ASSERT_TRUE(loadScene("Logo"));
    frames(1);
    eng::GameObject* name = eng::GameObject::Find("Logo/Name");
    ASSERT_NE(name, nullptr);
    auto* text = name->GetComponent<eng::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), Localization::GetText("#MenuNormalWorld"));
    EXPECT_EQ(text->text(), "Island");
}

}  // namespace
