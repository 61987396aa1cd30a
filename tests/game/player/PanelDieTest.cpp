/*
 * Takes the death window through its life on a headless engine: opened by Show or a raised
 * EventPlayerDie, animated as a falling grave, sliding side panels and fading texts, and cut short
 * by Hide or a second death. The fixture builds a fresh window for each test and holds two checks,
 * for the states before and after the animation. Tests move time on by stepping the engine, so the
 * moments they look at depend on the animation's durations, above all the 1.2 s fall.
 */
#include "game/player/PanelDie.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/fx/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Events.h"
#include "game/core/WorldEvents.h"
#include "game/player/MyPlayer.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/UiDriver.h"

namespace {

using Veldrin::Interface::Game::Die::DeathAnswers;
using Veldrin::Interface::Game::Die::PanelDie;

// The real window template, placed hidden and initialised as the HUD does, on a 1280 x 720 screen.
class PanelDieTest : public test::HeadlessTest {
protected:
    // The height of 720 set here is what the grave's start position is later measured against. A
    // fatal failure in SetUp keeps the test body from running, so the tests use panel without a
    // null check.
    void SetUp() override {
        HeadlessTest::SetUp();
        engine().scenes().CreateScene("UI_Controller");
        test::addSyntheticEventSystem();
        engine().device().setScreenSize(1280, 720);
        eng::GameObject* hud = eng::GameObject::Create("Canvas");
        hud->AddComponent<eng::Canvas>();
        eng::GameObject* made = eng::Instantiate("prefabs/ui/PanelDie");
        ASSERT_NE(made, nullptr);
        made->transform()->SetParent(hud->transform());
        panel = made->GetComponent<PanelDie>();
        ASSERT_NE(panel, nullptr);
        panel->Init();
        // The menu flag lives in the player singleton, not in the window, so it is put into a
        // known state for the tests that read it.
        MyPlayer::instance().inMenu(false);
    }

    eng::Vector2 at(eng::Component* widget) {
        return widget->GetComponent<eng::RectTransform>()->anchoredPosition();
    }

    // The images are held to zero alpha only, the texts to white with zero alpha. The side panels
    // are compared with the start positions the window itself keeps.
    void expectResetState() {
        EXPECT_EQ(panel->GraveImage->color.a, 0);
        EXPECT_EQ(panel->BackGraveImage->color.a, 0);
        EXPECT_EQ(panel->FrontGraveImage->color.a, 0);
        EXPECT_EQ(panel->LeftSide->anchoredPosition(), panel->_startPositionLeft);
        EXPECT_EQ(panel->RightSide->anchoredPosition(), panel->_startPositionRight);
        for (eng::Text* text : {panel->LeftSideText.get(), panel->RightSideText.get(),
                                panel->LeftSideTextHardcore.get(), panel->RightSideTextHardcore.get()}) {
            EXPECT_EQ(text->color, eng::Color(1, 1, 1, 0)) << text->gameObject()->name();
        }
    }

    // The alpha and x values are compared exactly, so the tweens have to finish on their targets.
    // The panels slide along x alone: x ends at 0 while the left one keeps the y it started with.
    void expectEndState() {
        EXPECT_EQ(panel->GraveImage->color, eng::Color::white());
        EXPECT_EQ(panel->BackGraveImage->color, eng::Color::white());
        EXPECT_EQ(panel->FrontGraveImage->color, eng::Color::white());
        EXPECT_EQ(at(panel->GraveImage.get()), gravePlace);
        EXPECT_EQ(panel->BackGraveImage->transform()->localScale(), eng::Vector3::one());
        EXPECT_EQ(panel->LeftSide->anchoredPosition().x, 0);
        EXPECT_EQ(panel->RightSide->anchoredPosition().x, 0);
        EXPECT_EQ(panel->LeftSide->anchoredPosition().y, panel->_startPositionLeft.y);
        EXPECT_EQ(at(panel->LeftSideText.get()), textPlace);
        for (eng::Text* text : {panel->LeftSideText.get(), panel->RightSideText.get(),
                                panel->LeftSideTextHardcore.get(), panel->RightSideTextHardcore.get()}) {
            EXPECT_EQ(text->color.a, 1) << text->gameObject()->name();
        }
        EXPECT_FALSE(panel->DustImage->gameObject()->activeSelf());
        EXPECT_FALSE(eng::Tweens::IsTweening(panel->GraveImage.get()));
    }

    PanelDie* panel = nullptr;
    const eng::Vector2 gravePlace{0, 0};
    const eng::Vector2 textPlace{0, 60};
};

TEST_F(PanelDieTest, TheHardcoreObjectsShowOnlyOnTheHardDifficulty) {
    const struct {
        Difficult difficulty;
        bool shown;
    } cases[] = {{Difficult::EASY, false}, {Difficult::HARD, true}, {Difficult::EASY, false}};
    // The easy case comes again after the hard one, to show that Show sets the objects anew and
    // keeps nothing from the opening before.
    for (const auto& c : cases) {
        MyPlayer::instance().difficult->difficult = c.difficulty;
        panel->Show();
        for (const auto& object : panel->objHide) {
            EXPECT_EQ(object->activeSelf(), c.shown) << object->name();
        }
        panel->Hide();
    }
}

TEST_F(PanelDieTest, TheDeathOpensTheWindowInTheMenuStateAndHideLeavesBoth) {
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    Events::instance().Raise(EventPlayerDie{});
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_TRUE(MyPlayer::instance().inMenu());
    // Half a second is well inside the 1.2 s fall, so Hide meets an animation that is still
    // running.
    step(0.5f);

    panel->Hide();
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_FALSE(MyPlayer::instance().inMenu());
    // Nothing of the cut-off animation moves the hidden window any more.
    EXPECT_FALSE(eng::Tweens::IsTweening(panel->GraveImage.get()));
    EXPECT_FALSE(panel->DustImage->gameObject()->activeSelf());
}

TEST_F(PanelDieTest, TheAnimationEndsWithTheGraveInPlaceThePanelsInAndTheTextsShown) {
    panel->Show();
    expectResetState();
    // The grave starts two screens up.
    EXPECT_EQ(at(panel->GraveImage.get()).y, gravePlace.y + 2 * 720);
    step(3);
    expectEndState();
}

TEST_F(PanelDieTest, TheGraveAnimationRunsOnRealTimeAndTheTextsOnGameTime) {
    eng::Time::setTimeScale(0);
    panel->Show();
    // With the time scale at 0 these three seconds pass in real time only: the grave lands and the
    // panels slide in, while the texts stay at zero alpha.
    step(3);
    EXPECT_EQ(panel->GraveImage->color, eng::Color::white());
    EXPECT_EQ(panel->LeftSide->anchoredPosition().x, 0);
    EXPECT_EQ(panel->LeftSideText->color.a, 0);
    eng::Time::setTimeScale(1);
    step(1);
    expectEndState();
}

TEST_F(PanelDieTest, TheDustShowsOneFramePerPhysicsStepAfterTheLandingThenHides) {
    for (int i = 0; i < 3; ++i) {
        panel->DustSprites.push_back(eng::Sprite::create(4, 4));
    }
    panel->Show();
    const float fixed = eng::Time::fixedDeltaTime();
    int steps = 0;
    // Each engine frame is as long as one physics step, so the counted steps give the landing
    // time. The limit of 200 ends the loop if the dust never appears.
    while (!panel->DustImage->gameObject()->activeSelf() && steps < 200) {
        engine().StepFrames(1, fixed);
        ++steps;
    }
    ASSERT_TRUE(panel->DustImage->gameObject()->activeSelf()) << "the grave never landed";
    // One step of slack is allowed: with a step of 0.02 s, for instance, the dust may show from
    // 1.18 s on, which is 59 steps.
    EXPECT_GE(steps * fixed, 1.2f - fixed);  // the fall ends 1.2 s in
    for (const auto& frame : panel->DustSprites) {
        // The object becomes active one step before the first sprite is checked; each further step
        // brings the next one.
        engine().StepFrames(1, fixed);
        EXPECT_EQ(panel->DustImage->sprite, frame);
    }
    engine().StepFrames(1, fixed);
    EXPECT_FALSE(panel->DustImage->gameObject()->activeSelf());
}

TEST_F(PanelDieTest, ASecondDeathWhileOpenRestartsFromTheResetState) {
    panel->Show();
    step(2.0f);  // the grave has landed and the panels are sliding
    ASSERT_NE(panel->LeftSide->anchoredPosition(), panel->_startPositionLeft);

    Events::instance().Raise(EventPlayerDie{});
    expectResetState();
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    // The first run's landing callback is gone: the panels wait for the second landing.
    step(1.0f);
    // One second into the second run is still before its landing at 1.2 s, so only a callback left
    // from the first run could have moved the panel.
    EXPECT_EQ(panel->LeftSide->anchoredPosition(), panel->_startPositionLeft);
    step(3);
    expectEndState();
}

TEST_F(PanelDieTest, TheButtonsAskTheSaveManagerAndWaitWithoutOne) {
    panel->Show();
    step(3);  // the panels have slid in
    ASSERT_TRUE(test::clickButton("Canvas/PanelDie(Clone)/RightSide/BtnResurrect"));
    EXPECT_TRUE(panel->gameObject()->activeSelf());

    std::string asked;
    PanelDie::setDeathAnswers(DeathAnswers{[&] { asked += "resurrect;"; }, [&] { asked += "bed;"; }});
    ASSERT_TRUE(test::clickButton("Canvas/PanelDie(Clone)/RightSide/BtnResurrect"));
    ASSERT_TRUE(test::clickButton("Canvas/PanelDie(Clone)/LeftSide/BtnMoveToPoint"));
    // Each click appends its own word, so the string shows that both buttons reached their own
    // answer once and in order. The earlier click, made without answers, was not kept for later.
    EXPECT_EQ(asked, "resurrect;bed;");
}

}  // namespace
