/*
 * Checks altars that hand out skills, signs that turn with the camera, and an image helper that
 * passes its size to a material. The altar tests press an altar through ActivateButton and then
 * compare three things: the events recorded by the fixture, the player's skills, and the state of
 * the altar's component, colliders and spiral. The sign and image tests need no region and run in
 * a bare headless scene. Altars and images are put together while inactive and then switched on,
 * so their components start with their settings in place.
 */
#include "game/world/AltarController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Shapes.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Events.h"
#include "game/core/WorldEvents.h"
#include "game/player/MyPlayer.h"
#include "game/world/LookAtCamera.h"
#include "game/world/LowEffectUpdateSize.h"
#include "tests/game/persistence/RegionFixture.h"

namespace {

// Altars in a region with its save manager; the messages and skill events they raise are recorded.
class AltarControllerTest : public test::RegionTest {
protected:
    // The listeners are added after the region is set up, so events raised by that setup are not
    // recorded.
    void SetUp() override {
        RegionTest::SetUp();
        Events::instance().AddListener(this, &AltarControllerTest::OnMessage);
        Events::instance().AddListener(this, &AltarControllerTest::OnNewSkill);
    }
    void TearDown() override {
        // The event system holds a pointer to this fixture, so it is taken out before the region
        // goes down and the fixture is destroyed.
        Events::instance().RemoveListener(this, &AltarControllerTest::OnMessage);
        Events::instance().RemoveListener(this, &AltarControllerTest::OnNewSkill);
        RegionTest::TearDown();
    }

    // An altar with its stone's collider on a child and its spiral, started.
    AltarController* altar(SkillsEnum skill) {
        eng::GameObject* root = eng::GameObject::Create("Altar");
        // Kept inactive until the skill and the spiral are set, because the altar decides its
        // state when it starts.
        root->SetActive(false);
        root->AddComponent<eng::BoxCollider>();
        eng::GameObject* stone = eng::GameObject::Create("Stone");
        stone->transform()->SetParent(root->transform(), false);
        stone->AddComponent<eng::BoxCollider>();
        eng::GameObject* spiral = eng::GameObject::Create("Spiral");
        spiral->transform()->SetParent(root->transform(), false);
        auto* made = root->AddComponent<AltarController>();
        made->skill = skill;
        made->spiral = eng::Ref<eng::ParticleSystem>(spiral->AddComponent<eng::ParticleSystem>());
        // Asked to play from the outset, so a spiral found still on an unusable altar was stopped
        // by the altar.
        made->spiral->Play();
        root->SetActive(true);
        frames(1);
        return made;
    }
    // Usable: the component, every collider and the spiral agree.
    static bool usable(AltarController* a) {
        // The search includes inactive children, and one disabled collider is enough to make the
        // result false. The checks are non-fatal, so a disagreement is reported and the caller
        // still gets isUsable() to compare.
        bool collidersOn = true;
        for (eng::Collider* c : a->gameObject()->GetComponentsInChildren<eng::Collider>(true)) {
            collidersOn = collidersOn && c->enabled();
        }
        EXPECT_EQ(collidersOn, a->isUsable());
        EXPECT_EQ(a->spiral->isPlaying(), a->isUsable());
        EXPECT_EQ(a->enabled(), a->isUsable());
        return a->isUsable();
    }

public:
    std::vector<std::string> messages;
    std::vector<SkillsEnum> unlocked;
    void OnMessage(EventSystemMsg& e) { messages.push_back(e.msg); }
    void OnNewSkill(EventNewSkill& e) { unlocked.push_back(e.skill); }
};

TEST_F(AltarControllerTest, ASkillAltarStartsUsableOnlyWhileThePlayerLacksTheSkill) {
    // Set before the altar is made, since the altar reads the skills as it starts. Speed is left
    // locked for contrast, and OpenMap does not depend on the player's skills.
    MyPlayer::instance().skills.SetSkillActive(SkillsEnum::Heal, true);
    EXPECT_FALSE(usable(altar(SkillsEnum::Heal)));
    EXPECT_TRUE(usable(altar(SkillsEnum::Speed)));
    EXPECT_TRUE(usable(altar(SkillsEnum::OpenMap))) << "keeps the state it was placed with";
}

TEST_F(AltarControllerTest, UsingASkillAltarUnlocksTheSkillOnce) {
    AltarController* a = altar(SkillsEnum::Fireboll);
    a->ActivateButton();
    EXPECT_TRUE(MyPlayer::instance().skills.GetSkillActive(SkillsEnum::Fireboll));
    EXPECT_EQ(messages, std::vector<std::string>{"New skill unlocked!"});
    EXPECT_EQ(unlocked, std::vector<SkillsEnum>{SkillsEnum::Fireboll});
    EXPECT_FALSE(usable(a));

    // The second press must raise no second event, so the list still holds the one entry from the
    // first.
    a->ActivateButton();
    EXPECT_EQ(unlocked.size(), 1u) << "a used altar gives nothing more";
    // Load makes the altar work out its state again. Fireboll is now active for the player, so the
    // answer stays unusable.
    a->Load();
    EXPECT_FALSE(usable(a)) << "for good: the skill is unlocked";
}

TEST_F(AltarControllerTest, AMapAltarUnlocksNoSkillAndIsUsableAgainInANewlyLoadedRegion) {
    AltarController* a = altar(SkillsEnum::OpenMap);
    a->ActivateButton();
    EXPECT_EQ(messages, std::vector<std::string>{"A new part of the map is revealed!"});
    EXPECT_EQ(unlocked, std::vector<SkillsEnum>{SkillsEnum::OpenMap});
    // The event names OpenMap, yet no skill is recorded for the player. The used state therefore
    // cannot be read back from the skills as it is for a skill altar.
    EXPECT_EQ(MyPlayer::instance().skills.GetSkillActive(), 0);
    EXPECT_FALSE(usable(a));
    a->Load();
    EXPECT_FALSE(usable(a)) << "not while this region stays loaded";
    // A second altar object starts usable although the first was used, so the used state belongs
    // to the object and not to the player.
    EXPECT_TRUE(usable(altar(SkillsEnum::OpenMap))) << "the region's altar made again";
}

TEST_F(AltarControllerTest, AltarsReadTheSkillsAgainOnceTheSlotIsLoaded) {
    // The region starts with the menu's model, whose player had the skill.
    MyPlayer::instance().skills.SetSkillActive(SkillsEnum::Speed, true);
    AltarController* a = altar(SkillsEnum::Speed);
    ASSERT_FALSE(usable(a));
    // One altar object is followed throughout: unusable under the menu's player, usable after
    // NewGame, and unusable again after LoadGame with the skill set. It is never made anew, so the
    // state must be refreshed by the loading itself.
    manager->NewGame(0);  // a fresh player, placed in the region
    EXPECT_TRUE(usable(a));
    MyPlayer::instance().skills.SetSkillActive(SkillsEnum::Speed, true);
    manager->LoadGame(false);
    EXPECT_FALSE(usable(a));
}

// A billboard and a camera tilted down by 30 degrees and turned to 45 degrees.
class LookAtCameraTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine().scenes().CreateScene("Island_1");
        eng::GameObject* eye = eng::GameObject::Create("Main Camera");
        eye->setTag("MainCamera");
        eye->AddComponent<eng::Camera>();
        // With this rotation the camera's forward is about (0.61, -0.5, 0.61): the downward part
        // is sin 30, and the rest, cos 30, is split evenly between x and z.
        eye->transform()->setRotation(eng::Quaternion::euler(30, 45, 0));
        camera = eye->transform();
    }
    // FollowY is set after the component is added but before the first step, and that step gives
    // the sign time to turn before it is returned.
    LookAtCamera* sign(bool followY, eng::Quaternion own) {
        eng::GameObject* o = eng::GameObject::Create("Sign");
        o->transform()->setRotation(own);
        auto* made = o->AddComponent<LookAtCamera>();
        made->FollowY = followY;
        step(0.05f);
        return made;
    }
    static void expectNear(eng::Vector3 a, eng::Vector3 b) {
        EXPECT_NEAR(a.x, b.x, 1e-4f);
        EXPECT_NEAR(a.y, b.y, 1e-4f);
        EXPECT_NEAR(a.z, b.z, 1e-4f);
    }
    eng::Transform* camera = nullptr;
};

TEST_F(LookAtCameraTest, TheObjectFacesTheCameraFullyOrKeepsItsOwnTilt) {
    const eng::Vector3 view = camera->forward();
    // The sign takes on the camera's own viewing direction. It does not point at the camera's
    // position, so where the two stand plays no part.
    expectNear(sign(true, eng::Quaternion::identity())->transform()->forward(), view);

    // Tilted up by 20 degrees: the heading follows the camera, the tilt stays step after step.
    LookAtCamera* flat = sign(false, eng::Quaternion::euler(-20, 0, 0));
    // Many more updates run here, so a tilt that changed a little with each one would show up.
    step(1);
    const float tilt = std::sin(20 * 3.14159265f / 180);
    const float across = std::cos(20 * 3.14159265f / 180);
    const eng::Vector3 heading = eng::Vector3(view.x, 0, view.z).normalized();
    // The expected direction is the camera's level heading, about (0.71, 0, 0.71), scaled by cos
    // 20 and raised by sin 20, which gives roughly (0.66, 0.34, 0.66).
    expectNear(flat->transform()->forward(), heading * across + eng::Vector3(0, tilt, 0));
}

TEST_F(LookAtCameraTest, WithoutACameraTheObjectStaysAsItIs) {
    // Removed at once, so the sign never sees a camera, not even in its first step. The camera
    // pointer must not be used after this line.
    eng::DestroyImmediate(camera->gameObject());
    LookAtCamera* made = sign(true, eng::Quaternion::euler(0, 10, 0));
    expectNear(made->transform()->forward(), eng::Quaternion::euler(0, 10, 0) * eng::Vector3::forward());
}

// An effect image of 200 x 80 whose material is shared with another image.
class LowEffectUpdateSizeTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine().scenes().CreateScene("UI_Controller");
        shared = std::make_shared<eng::Material>();
        eng::GameObject* o = eng::GameObject::Create("Effect");
        o->SetActive(false);
        rect = o->AddComponent<eng::RectTransform>();
        rect->setSizeDelta({200, 80});
        image = o->AddComponent<eng::Image>();
        // The image starts on the shared material, so a different one found later was put there by
        // the helper.
        image->material = shared;
        image->sprite = eng::Resources::Load<eng::Sprite>("ui/Circle");
        helper = o->AddComponent<LowEffectUpdateSize>();
        o->SetActive(true);
    }
    std::shared_ptr<eng::Material> shared;
    eng::RectTransform* rect = nullptr;
    eng::Image* image = nullptr;
    LowEffectUpdateSize* helper = nullptr;
};

TEST_F(LowEffectUpdateSizeTest, TheSizesGoToTheImagesOwnMaterialOncePerTexture) {
    // A missing sprite would leave the helper no texture to react to, so the test ends here. No
    // frame has run since the object was switched on: the material copy and the sizes are already
    // there after activation.
    ASSERT_NE(image->sprite, nullptr);
    ASSERT_NE(image->material, shared) << "a copy of its own";
    EXPECT_EQ(image->material->GetFloat("_SizeX"), 200);
    EXPECT_EQ(image->material->GetFloat("_SizeY"), 80);
    // The shared material must stay without the sizes, or another image using it would be drawn
    // with this one's.
    EXPECT_FALSE(shared->HasFloat("_SizeX"));

    // Resized with the same texture: not sent again.
    rect->setSizeDelta({50, 50});
    frames(2);
    EXPECT_EQ(image->material->GetFloat("_SizeX"), 200);

    // A new texture: the sizes of now.
    image->setSprite(eng::Resources::Load<eng::Sprite>("ui/Button"));
    frames(1);
    EXPECT_EQ(image->material->GetFloat("_SizeX"), 50);
    EXPECT_EQ(image->material->GetFloat("_SizeY"), 50);
}

}  // namespace
