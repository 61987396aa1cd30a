// The resurrection timers in the shipped game: where the checker lives, and a dead pet brought back
// by its timer across many quits and starts, with the network clock set by the test.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/SceneContext.h"
#include "engine/ui/Text.h"
#include "game/animals/AnimalEventRecords.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/PanelPet.h"
#include "game/animals/PanelPetResTimerPanel.h"
#include "game/animals/PetTimerChecker.h"
#include "game/core/Events.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/ParseObjects.h"
#include "game/core/WorldEvents.h"
#include "game/persistence/PetResurrectionTimersCollection.h"
#include "game/persistence/PetsData.h"
#include "game/persistence/SaveManager.h"
#include "game/persistence/SavePlayerPetCollection.h"
#include "game/player/MyPlayer.h"
#include "game/services/Settings.h"
#include "tests/support/NewGameFixture.h"
#include "tests/support/SoakCount.h"

namespace {

using Veldrin::Interface::Game::Pet::PanelPetResTimerPanel;
using Veldrin::Interface::Game::Pet::PetTimerChecker;

constexpr const char* kSpecies = "Dodo";

// Counts the revivals of the test's species.
struct Revivals {
    Revivals() { Events::instance().AddListener(this, &Revivals::On); }
    ~Revivals() { Events::instance().RemoveListener(this, &Revivals::On); }
    Revivals(const Revivals&) = delete;
    Revivals& operator=(const Revivals&) = delete;
    void On(EventTamePetResurrect& e) {
        if (e.Template && e.Template->name == kSpecies) {
            ++count;
        }
    }
    int count = 0;
};

class PetTimersInTheGameTest : public test::NewGameTest {
protected:
    static plat::DateTime now() { return MyNetworkTime::Instance().GetTimeUTC(); }
    static PlayerPetCollection& tamed() { return MyPlayer::instance().petCollection; }
    static std::shared_ptr<NPCTemplate> dodo() {
        return ParseObjects::instance().npcs()->GetTemplateByName(kSpecies);
    }
    static double seconds(plat::TimeSpan s) { return s.totalSeconds(); }

    // The normal world's game continued from the menu after a start of the game.
    void continueGame() {
        ASSERT_TRUE(loadScene("Logo"));
        ASSERT_TRUE(waitFor("UI_Menu"));
        frames(2);
        ASSERT_TRUE(test::clickButton("Canvas/PanelMenu/SelectType/BtnNormal"));
        ASSERT_TRUE(test::clickButton("Canvas/PanelMenu/NormalType/BtnContinue"));
        ASSERT_TRUE(waitFor("UI_RewardedChest"));
        for (int i = 0; i < 120 && !(SaveManager::instance() && SaveManager::instance()->isLoaded()); ++i) {
            frames(1);
        }
        ASSERT_TRUE(SaveManager::instance() && SaveManager::instance()->isLoaded());
    }
};

TEST_F(PetTimersInTheGameTest, TheCheckerLivesInTheMenusSceneAndItsContextHandsItOn) {
    MyNetworkTime::useForTests(plat::DateTime(2031, 5, 6, 7, 0, 0, 0, plat::DateTimeKind::Utc));
    startNewGame();
    PetTimerChecker* checker = PetTimerChecker::instance;
    ASSERT_NE(checker, nullptr);
    EXPECT_EQ(checker->gameObject()->scene()->name(), "UI_Option");
    auto* context = checker->gameObject()->GetComponent<eng::SceneContext>();
    ASSERT_TRUE(context && context->container());
    EXPECT_EQ(context->container()->TryResolve<PetTimerChecker>(), checker);
    ASSERT_TRUE(checker->Timers && checker->Timers->Timers);
    EXPECT_EQ(checker->Timers->Timers->size(), 3u);
    // The pet window's countdown was given this checker, and has its text.
    // The menu is closed, so its pages are found below the menu's root.
    eng::Transform* found =
        checker->gameObject()->transform()->parent()->Find("PanelOption/Pages/PagePet/Tame/Window/ResTimer");
    eng::GameObject* countdown = found ? found->gameObject() : nullptr;
    ASSERT_NE(countdown, nullptr);
    auto* panel = countdown->GetComponent<PanelPetResTimerPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->timerChecker.get(), checker);
    EXPECT_TRUE(panel->TimerText);
    EXPECT_TRUE(panel->panelPet);
}

// Each cycle plays a while and quits; the clock goes on while the game is closed. The pet must come
// back within a second of its due time (or of the start, when it fell due while the game was closed),
// never early, never twice, and never stay at 0 HP after its time.
TEST_F(PetTimersInTheGameTest, TimersExactAcrossRestartsSoak) {
    const int cycles = test::soakCount(100, 4);
    std::mt19937 random(20310506);
    MyNetworkTime::useForTests(plat::DateTime(2031, 5, 6, 7, 0, 0, 0, plat::DateTimeKind::Utc));
    startNewGame();
    tamed().BuyPet(dodo(), NPCColorEnum::NORMAL);
    const double res = dodo()->tame.ResTime;
    ASSERT_GT(res, 1);

    plat::DateTime due;
    bool dead = false;
    int revivedThisDeath = 0;
    int deaths = 0, revivals = 0;
    auto die = [&] {
        tamed().SetHP(kSpecies, 0);
        // The death as the game writes it: the tamed table at 0 HP, the countdown with it.
        auto record = std::make_shared<Veldrin::Save::PetsData>();
        record->PetCollection = std::make_shared<SavePlayerPetCollection>(tamed().pets);
        ParseObjects::instance().Pets(record);
        WorldEvents::TamePetDie(dodo());
        due = now() + plat::TimeSpan::fromSeconds(static_cast<std::int64_t>(res));
        dead = true;
        revivedThisDeath = 0;
        ++deaths;
    };
    die();
    auto heard = std::make_unique<Revivals>();
    for (int cycle = 0; cycle < cycles; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        {
            const plat::DateTime started = now();
            // Play a while, in half seconds, watching the pet against its due time.
            const int halves = std::uniform_int_distribution<int>(4, 2 * static_cast<int>(res) / 3)(random);
            for (int h = 0; h < halves; ++h) {
                step(0.5f);
                revivedThisDeath += heard->count;
                revivals += heard->count;
                heard->count = 0;
                const bool isDead = tamed().isDie(kSpecies);
                const plat::DateTime t = now();
                if (dead && !isDead) {
                    ASSERT_GT(t, due) << "back early, " << seconds(due - t) << " s before its time";
                    const plat::DateTime latest = (due > started ? due : started);
                    ASSERT_LE(seconds(t - latest), 1.5) << "back late";
                    dead = false;
                }
                ASSERT_LE(revivedThisDeath, 1) << "brought back twice";
                if (dead) {
                    const plat::DateTime latest = (due > started ? due : started);
                    ASSERT_LE(seconds(t - latest), 1.5) << "still dead after its time";
                } else {
                    ASSERT_FALSE(isDead);
                }
                if (!dead && std::uniform_int_distribution<int>(0, 9)(random) == 0) {
                    ASSERT_EQ(revivedThisDeath, 1);
                    die();
                }
            }
        }
        engine().notifyQuit();
        // Closed for a while: sometimes past the due time, sometimes not.
        const plat::DateTime closedAt = now();
        const auto gap = std::uniform_int_distribution<int>(0, static_cast<int>(res) / 2)(random);
        heard.reset();
        restartEngine();
        heard = std::make_unique<Revivals>();
        MyNetworkTime::useForTests(closedAt + plat::TimeSpan::fromSeconds(gap));
        continueGame();
        // A revival while the game loaded counts for this death.
        revivedThisDeath += heard->count;
        revivals += heard->count;
        heard->count = 0;
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(tamed().isTame(kSpecies));
    }
    RecordProperty("deaths", deaths);
    RecordProperty("revivals", revivals);
    EXPECT_GE(revivals, deaths - 1);
}

}  // namespace
