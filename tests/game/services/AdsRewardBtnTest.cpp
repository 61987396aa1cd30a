/*
 * Builds a rewarded-video button and a video-not-loaded panel by hand and checks how they switch
 * their objects on and off. The button changes between waiting, with a countdown and no taps, and
 * ready; the panel answers its event only from Init() until it is destroyed.
 */
#include "game/services/AdsRewardBtn.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/Events.h"
#include "game/services/PanelRewardNotLoad.h"
#include "game/services/ServiceEventRecords.h"
#include "tests/support/HeadlessFixture.h"

namespace {

class AdsRewardBtnTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine().scenes().CreateScene("Main");
    }
};

TEST_F(AdsRewardBtnTest, WaitingShowsTheTimeAndTakesNoTapsUntilAVideoIsReady) {
    eng::GameObject* root = eng::GameObject::Create("BtnVideo");
    auto* button = root->AddComponent<AdsRewardBtn>();
    button->btn = eng::Ref<eng::Button>(root->AddComponent<eng::Button>());
    eng::GameObject* time = eng::GameObject::Create("Time");
    time->transform()->SetParent(root->transform());
    button->textTime = eng::Ref<eng::Text>(time->AddComponent<eng::Text>());
    eng::GameObject* icon = eng::GameObject::Create("Icon");
    icon->transform()->SetParent(root->transform());
    // The two lists are opposites: one is shown while waiting, the other once a video is ready.
    // The time object is both a list entry and the holder of the text.
    button->ItemForTimer = {eng::Ref<eng::GameObject>(time)};
    button->ItemForActive = {eng::Ref<eng::GameObject>(icon)};

    button->UpdateTimer("04:59");
    EXPECT_FALSE(button->btn->interactable());
    EXPECT_TRUE(time->activeSelf());
    EXPECT_FALSE(icon->activeSelf());
    EXPECT_EQ(button->textTime->text(), "04:59");

    // Hidden first, so AdsAvailable() must bring the whole button back and not merely unlock it.
    button->Hide();
    button->AdsAvailable();
    EXPECT_TRUE(root->activeSelf());
    EXPECT_TRUE(button->btn->interactable());
    EXPECT_FALSE(time->activeSelf());
    EXPECT_TRUE(icon->activeSelf());

    // Without a time text there is nothing to show while waiting.
    button->textTime = {};
    button->UpdateTimer("04:58");
    EXPECT_FALSE(root->activeSelf());
}

TEST_F(AdsRewardBtnTest, TheVideoNotLoadedPanelShowsOnItsEventOnlyOnceInitialised) {
    eng::GameObject* object = eng::GameObject::Create("PanelRewardNotLoad");
    auto* panel = object->AddComponent<PanelRewardNotLoad>();
    // Starting hidden makes the first event telling: if the panel listened before Init(), it would
    // show here.
    panel->Hide();
    Events::instance().Raise(EventVideoNotLoad{});
    EXPECT_FALSE(object->activeSelf());

    panel->Init();
    Events::instance().Raise(EventVideoNotLoad{});
    EXPECT_TRUE(object->activeSelf());

    // The object goes only once a frame has run. The panel must take its listener with it, or the
    // last Raise() would call into a destroyed panel.
    eng::Destroy(object);
    frames(1);
    EXPECT_EQ(Events::instance().ListenerCount<EventVideoNotLoad>(), 0u);
    Events::instance().Raise(EventVideoNotLoad{});
}

}  // namespace
