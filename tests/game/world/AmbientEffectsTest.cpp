// The small scene effects: the blinker, the texture scroller, the water rings, the spinner and the
// self-retiring particle effect.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/ReturnEffectsScript.h"
#include "game/world/Rotate.h"
#include "game/world/SatActiveObjectFromTime.h"
#include "game/world/TextureScroller.h"
#include "game/world/WaterCircle.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// Gives the tests an empty scene, so the objects they create are the ones at work. The scroller
// tests build on it too.
class AmbientEffectsTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine().scenes().CreateScene("Island_1");
    }
};

TEST_F(AmbientEffectsTest, TheBlinkerShowsItsTargetOneSecondInSixOnRealTime) {
    eng::GameObject* lamp = eng::GameObject::Create("Lamp");
    eng::GameObject* object = eng::GameObject::Create("Blinker");
    object->SetActive(false);
    auto* blinker = object->AddComponent<SatActiveObjectFromTime>();
    blinker->target = lamp;
    object->SetActive(true);
    // The cycle lasts six seconds, lit for the first one. The steps below land at about 1.1 s
    // (dark), 5.9 s (still dark) and 6.1 s (lit again), close to both edges.
    frames(1);
    EXPECT_TRUE(lamp->activeSelf());
    eng::Time::setTimeScale(0);  // real time: the pause does not hold it
    step(1.1f);
    EXPECT_FALSE(lamp->activeSelf());
    step(4.8f);
    EXPECT_FALSE(lamp->activeSelf());
    step(0.2f);
    EXPECT_TRUE(lamp->activeSelf());
    blinker->setEnabled(false);
    // Ten more seconds would bring a running blinker to about 16.1 s, that is 4.1 s into a cycle
    // and dark. A lit lamp shows that disabling stopped it.
    step(10);
    EXPECT_TRUE(lamp->activeSelf());  // left as it was
}

class TextureScrollerTest : public AmbientEffectsTest {
protected:
    // Builds a scroller on a renderer that uses the fixture's material directly, so the tests read
    // the results from that material. The textures are set before the object is switched on,
    // because the scroller checks which of its names exist. "_Missing" is not on the material,
    // which leaves the second layer off.
    TextureScroller* make(bool pingPong, bool tiling = false) {
        material->SetTexture("_MainTex", "textures/water");
        material->SetTexture("_Mask", "textures/water_mask");
        eng::GameObject* object = eng::GameObject::Create("Water");
        object->SetActive(false);
        object->AddComponent<eng::MeshRenderer>()->sharedMaterials = {material};
        auto* scroller = object->AddComponent<TextureScroller>();
        scroller->Order = 3;
        scroller->FirstTextureName = "_MainTex";
        scroller->FirstTextureAlphaName = "_Mask";
        // This is the base value that the moving shift is added to, whether it goes to the offset
        // or to the tiling.
        scroller->FirstTextureOffset = {0.5f, 0};
        scroller->FirstPingPong = pingPong;
        scroller->FirstUseTiling = tiling;
        scroller->SecondTextureName = "_Missing";
        object->SetActive(true);
        frames(1);
        return scroller;
    }
    std::shared_ptr<eng::Material> material = std::make_shared<eng::Material>();
};

TEST_F(TextureScrollerTest, ASwingPeaksAfterOneSecondAndIsHomeAfterTwo) {
    TextureScroller* scroller = make(true);
    scroller->FirstTextureShift = {0.25f, 0};
    EXPECT_TRUE(scroller->_firstTextureExist);
    EXPECT_FALSE(scroller->_secondTextureExist);
    EXPECT_EQ(scroller->GetComponent<eng::MeshRenderer>()->sortingOrder, 3);
    // The frame run in make() may already have moved the shift, so the swing is put back to its
    // start before it is timed.
    scroller->_shift1 = {};
    eng::Time::setFixedDeltaTime(0.25f);
    // A little over a second, so the fourth step of 0.25 s is sure to have run. The offset has
    // then gone from its base of 0.5 to 1.5, and four more steps bring it back.
    step(1.01f);  // four steps
    EXPECT_NEAR(material->GetTextureOffset("_MainTex").x, 1.5f, 1e-3f);
    EXPECT_NEAR(material->GetTextureOffset("_Mask").x, 1.5f, 1e-3f);  // the mask follows
    step(1);
    EXPECT_NEAR(material->GetTextureOffset("_MainTex").x, 0.5f, 1e-3f);
}

TEST_F(TextureScrollerTest, AScrollWrapsIntoZeroToOneAndDisablingPutsTheMaterialBack) {
    TextureScroller* scroller = make(false, true);
    scroller->FirstTextureShift = {3, -3};  // 0.1 a step of 1/30 s
    // Both edges are crossed in one step: 0.95 + 0.1 = 1.05 wraps to 0.05, and 0.05 - 0.1 = -0.05
    // wraps to 0.95.
    scroller->_shift1 = {0.95f, 0.05f};
    eng::Time::setFixedDeltaTime(1.0f / 30);  // one step a frame
    frames(1);
    EXPECT_NEAR(scroller->_shift1.x, 0.05f, 1e-4f);
    EXPECT_NEAR(scroller->_shift1.y, 0.95f, 1e-4f);
    EXPECT_NEAR(material->GetTextureScale("_MainTex").x, 0.55f, 1e-4f);  // base + shift on the tiling
    // The material is shared and outlives the scrolling, so the base value has to return to the
    // main texture and to its mask.
    scroller->setEnabled(false);
    EXPECT_EQ(material->GetTextureScale("_MainTex"), (eng::Vector2{0.5f, 0}));
    EXPECT_EQ(material->GetTextureScale("_Mask"), (eng::Vector2{0.5f, 0}));
}

TEST_F(AmbientEffectsTest, WaterRingsFollowThePlayerOnTheSurfaceWhileItSwims) {
    eng::GameObject* player = eng::GameObject::Create("Player");
    player->setTag("Player");
    player->transform()->setPosition({12, 36, -4});
    eng::GameObject* rings = eng::GameObject::Create("Rings");
    auto* ps = rings->AddComponent<eng::ParticleSystem>();
    // Kept from starting by itself, so if it plays later, WaterCircle started it.
    ps->playOnAwake = false;
    ps->Stop();
    rings->AddComponent<WaterCircle>();
    step(0.1f);
    // The rings take x and z from the player, while their height stays at 35 whatever the player's
    // is.
    EXPECT_EQ(rings->transform()->position(), (eng::Vector3{12, 35, -4}));
    EXPECT_TRUE(ps->isPlaying());
    player->transform()->setPosition({20, 40, 0});  // on the plateau
    step(0.1f);
    // At height 40 the rings stop but still follow, and at 39 they play again, so the limit for
    // swimming lies between the two.
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(rings->transform()->position(), (eng::Vector3{20, 35, 0}));
    player->transform()->setPosition({20, 39, 0});
    step(0.1f);
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(AmbientEffectsTest, TheSpinnerTurnsAHundredDegreesASecondOfGameTime) {
    eng::GameObject* fan = eng::GameObject::Create("Fan");
    fan->transform()->setEulerAngles({10, 20, 0});
    fan->AddComponent<Rotate>();
    frames(1);
    // Read after the first frame, which may already have turned the fan. Half a second then adds
    // 50 degrees, from about 20 to 70, so the angle does not wrap at 360 and can be subtracted
    // directly.
    const float start = fan->transform()->eulerAngles().y;
    step(0.5f);
    EXPECT_NEAR(fan->transform()->eulerAngles().y - start, 50, 0.5f);
    EXPECT_NEAR(fan->transform()->eulerAngles().x, 10, 1e-3f);
    // Unlike the blinker, the spinner runs on game time, so a time scale of zero holds it where it
    // is.
    eng::Time::setTimeScale(0);
    step(1);
    EXPECT_NEAR(fan->transform()->eulerAngles().y - start, 50, 0.5f);
}

TEST_F(AmbientEffectsTest, AnEffectRetiresOnceItsParticlesAreGone) {
    eng::GameObject* puff = eng::GameObject::Create("Puff");
    auto* ps = puff->AddComponent<eng::ParticleSystem>();
    ps->startLifetime = 0.3f;
    ps->rateOverTime = 100;
    puff->AddComponent<ReturnEffectsScript>();
    // Longer than one particle's life of 0.3 s, so the first ones are gone while new ones keep
    // coming. The effect must not retire while it still emits.
    step(0.5f);
    EXPECT_TRUE(puff->activeSelf());
    ps->Stop();
    // The last particles are born just before Stop. After 0.2 s they have about 0.1 s left, and
    // 0.3 s later none remain, so the object switches itself off. It is deactivated and not
    // destroyed, which is why puff can still be read.
    step(0.2f);
    EXPECT_TRUE(puff->activeSelf());  // the last particles still fly
    step(0.3f);
    EXPECT_FALSE(puff->activeSelf());
}

}  // namespace
