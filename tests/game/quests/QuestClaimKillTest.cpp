// A child process starts, completes and claims quests in a loop and is killed with SIGKILL at random
// moments; after every kill a fresh load of the slot must hold each claimed quest's reward exactly
// once, in the wallet and in the bag or still waiting in the reward queue, and no reward without its
// quest claimed.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/DataFolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/core/Balance.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/ParseObjects.h"
#include "game/economy/PendingRewards.h"
#include "game/persistence/SaveController.h"
#include "game/player/PlayerSound.h"
#include "game/quests/ActionEntityWhatItem.h"
#include "game/quests/AtomicActionChecker.h"
#include "game/quests/AtomicGet.h"
#include "game/quests/IncendentChecker.h"
#include "game/quests/IncendentConfigCollection.h"
#include "game/quests/QuestSave.h"
#include "game/quests/TimerChecker.h"
#include "tests/game/persistence/RegionFixture.h"
#include "tests/support/KillMidSave.h"
#include "tests/support/SoakCount.h"

namespace {

using namespace Veldrin::Incendent;

const int kKills = test::soakCount(200, 50);
constexpr int kQuests = 4;
// Seconds of network time between two kills' runs: far more steps than a child ever makes, so that
// every record of a later run is later than every record saved before.
constexpr int kRunSeconds = 1'000'000;

std::string questName(int k) {
    return "Chain" + std::to_string(k);
}
int goldOf(int k) {
    return 1 << k;
}
int woodOf(int k) {
    return k + 1;
}
int stonesOf(int k) {
    return 1 + k % 2;
}

// A chain: Chain0 starts at once, each next one when the player has got the reward of the one before.
// Quest k completes on stonesOf(k) stones got and pays goldOf(k) gold and woodOf(k) wood.
std::string chainDocument() {
    std::string text = R"(<?xml version="1.0" encoding="utf-8"?>
<incindent_collections xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
  <incindent_lists name="Chain">
)";
    for (int k = 0; k < kQuests; ++k) {
        text += "    <incendent name=\"" + questName(k) + "\">\n      <properties />\n";
        if (k > 0) {
            text +=
                R"(      <start><action xsi:type="get" accumulate="true"><what xsi:type="item" name="Wood" />)"
                R"(<wherefrom xsi:type="incendent" name=")" +
                questName(k - 1) + "\" /></action></start>\n";
        }
        text += R"(      <complete><action xsi:type="get" accumulate="true" amount=")" +
                std::to_string(stonesOf(k)) +
                R"("><what xsi:type="item" name="Stone" /></action></complete>)" +
                "\n      <aftermath><aftermath_item><add_item name=\"Wood\" amount=\"" +
                std::to_string(woodOf(k)) + R"(" /><add_money name="GOLD" currency="GOLD" amount=")" +
                std::to_string(goldOf(k)) + "\" /></aftermath_item></aftermath>\n    </incendent>\n";
    }
    return text + "  </incindent_lists>\n</incindent_collections>\n";
}

// Steps of play() from a new game to the last claim: one to start each quest, one for each stone.
int chainSteps() {
    int steps = 0;
    for (int k = 0; k < kQuests; ++k) {
        steps += 1 + stonesOf(k);
    }
    return steps;
}

enum Stage { kNone, kStarted, kCompleted, kClaimed };

// What a fresh load of the slot holds.
struct Loaded {
    std::array<int, kQuests> stage{};
    // The log's records of the reward got from each quest: what starts the next one.
    std::array<int, kQuests> rewardRecords{};
    // The rewards claimed and not yet taken from the reward panel.
    std::array<int, kQuests> queued{};
    float gold = 0;
    int wood = 0;
    float queuedGold = 0;
    int queuedWood = 0;
    // What cannot be in the quest state, and the errors of the load: empty when none.
    std::string broken;

    bool allClaimed() const {
        for (int s : stage) {
            if (s != kClaimed) {
                return false;
            }
        }
        return true;
    }
    std::string describe() const {
        std::string out = "stages";
        for (int k = 0; k < kQuests; ++k) {
            out += " " + std::to_string(stage[k]);
        }
        return out + ", gold " + std::to_string(gold) + ", wood " + std::to_string(wood) + ", queued gold " +
               std::to_string(queuedGold) + ", queued wood " + std::to_string(queuedWood);
    }
};

class QuestClaimKillTest : public test::RegionTest {
protected:
    static inline const plat::DateTime kNow{2026, 12, 18, 12, 0, 0, 0, plat::DateTimeKind::Utc};

    // The shipped content with this document for its quests: the region and the avatar need the
    // rest of it, which is linked, not copied.
    QuestClaimKillTest() {
        for (const auto& entry : std::filesystem::directory_iterator(eng::Resources::contentRoot())) {
            const std::filesystem::path to = content_.path() / entry.path().filename();
            if (entry.path().filename() == "data") {
                std::filesystem::copy(entry.path(), to, std::filesystem::copy_options::recursive);
            } else {
                std::filesystem::create_directory_symlink(entry.path(), to);
            }
        }
        std::ofstream(content_.path() / "data/incendent.xml", std::ios::binary) << chainDocument();
    }
    std::optional<std::filesystem::path> contentDir() const override { return content_.path(); }

    void SetUp() override {
        RegionTest::SetUp();
        RegisterXmlKinds();
        openQuests();
        manager->NewGame(0);
        ASSERT_EQ(ParseObjects::instance().incendent()->Incindents.size(), 1u);
    }

    // The quest scene beside the region, as the interface brings it: the log holder and the timers
    // with what they load as they start, and the engine, whose once-a-second pass the test calls.
    void openQuests() {
        // The avatar's pick-up sound would be the child's only call into the sound device, whose
        // mixer threads are gone after the fork.
        eng::DestroyImmediate(PlayerSound::instance());
        MyNetworkTime::useForTests(kNow);
        eng::GameObject* root = eng::GameObject::Create("Quest", region);
        atomic = root->AddComponent<AtomicActionChecker>();
        AtomicActionChecker::Instance = atomic;
        timers = root->AddComponent<Veldrin::Timer::TimerChecker>();
        eng::GameObject* engineObject = eng::GameObject::Create("Checker", region);
        engineObject->SetActive(false);
        checker = engineObject->AddComponent<IncendentChecker>();
        checker->Init(atomic, nullptr, nullptr, timers, nullptr, nullptr);
        timers->LoarTimers();
        atomic->LoadActions();
    }

    // One second of play at `n` seconds: the player gets a stone for each started quest, the pass
    // starts and completes, and every completed reward is claimed.
    void play(int n) {
        MyNetworkTime::useForTests(kNow.addSeconds(n));
        IncendentSlotList& started = (*ParseObjects::instance().CurrentUserIncendents()->Started)[0];
        for (int i = 0; i < started.count(); ++i) {
            auto stone = AtomicActionChecker::Make<AtomicGet>();
            stone->What = std::make_shared<ActionEntityWhatItem>("Stone");
            AtomicActionChecker::AddAction(stone);
        }
        checker->PeriodicCheck();
        const std::vector<std::shared_ptr<Incendent>> completed =
            (*ParseObjects::instance().CurrentUserIncendents()->Completed)[0].items();
        for (const auto& quest : completed) {
            if (!quest->Quest || !quest->Quest->Claimed) {
                checker->ClaimReward(quest);
            }
        }
        // The player presses the reward panel's claim for each reward that waits.
        while (PendingRewards::instance().ClaimHead()) {
        }
    }

    // A new process continuing the slot: nothing of the first one's memory survives.
    Loaded load() {
        log.clear();
        restartEngine();
        openRegion();
        openQuests();
        SaveController::SetCurrentSlot(0);
        manager->LoadGame(false);
        ParseObjects& registry = ParseObjects::instance();
        Loaded out;
        const auto state = registry.CurrentUserIncendents();
        const auto note = [&](const std::shared_ptr<Incendent>& quest, int stage) {
            for (int k = 0; k < kQuests; ++k) {
                if (quest && quest->Name == questName(k)) {
                    if (out.stage[k] != kNone) {
                        out.broken += quest->Name + " is in two lists; ";
                    }
                    out.stage[k] = stage;
                    return;
                }
            }
            out.broken += "a quest not in the document; ";
        };
        for (const auto& quest : (*state->Started)[0]) {
            note(quest, kStarted);
            if (quest && quest->Quest && quest->Quest->Claimed) {
                out.broken += quest->Name + " is running and claimed; ";
            }
        }
        for (const auto& quest : (*state->Completed)[0]) {
            note(quest, quest && quest->Quest && quest->Quest->Claimed ? kClaimed : kCompleted);
        }
        if ((*state->Failed)[0].count() != 0) {
            out.broken += "a quest failed; ";
        }
        for (const auto& record : (*atomic->Log->AtomicActionsSlot)[0]) {
            for (int k = 0; k < kQuests; ++k) {
                const ActionEntityWhereFrom* from = record ? record->from() : nullptr;
                out.rewardRecords[k] += from && from->Name == questName(k) ? 1 : 0;
            }
        }
        // A record set aside or put back from its older copy: the kill damaged the save.
        for (const eng::Log::Line& line : log.lines()) {
            if (line.level == eng::Log::Level::Error) {
                out.broken += line.text + "; ";
            }
        }
        for (const PendingReward& reward : PendingRewards::instance().Rewards) {
            for (int k = 0; k < kQuests; ++k) {
                out.queued[k] += reward.from && reward.from->Name == questName(k) ? 1 : 0;
            }
            for (const auto& line : reward.moneys) {
                out.queuedGold += line->currency == Currency::GOLD ? static_cast<float>(line->amount) : 0.0f;
            }
            for (const auto& line : reward.items) {
                out.queuedWood += line->name == "Wood" ? line->amount : 0;
            }
        }
        out.gold = Balance::golds();
        for (const auto& stack : player().items.Items) {
            out.wood += stack->itemInfo && stack->itemInfo->itemName == "Wood" ? stack->itemCount : 0;
        }
        return out;
    }
    static MyPlayer& player() { return MyPlayer::instance(); }

    // The slot played afresh from the first quest (a new game in it), with what the player owns kept.
    Loaded startOver() {
        // A reward the last kill left queued is taken first: it belongs to the round that ends.
        while (PendingRewards::instance().ClaimHead()) {
        }
        QuestSave::StartOver(0);
        return load();
    }

    // The claims that are the loaded ones: each claimed quest's reward once on top of `base`, either
    // received with the log's record of it or waiting in the queue, and nothing for a quest not claimed.
    static void expectPaidOnce(const Loaded& base, const Loaded& got) {
        float gold = base.gold;
        int wood = base.wood;
        for (int k = 0; k < kQuests; ++k) {
            const bool claimed = got.stage[k] == kClaimed;
            gold += claimed ? static_cast<float>(goldOf(k)) : 0.0f;
            wood += claimed ? woodOf(k) : 0;
            EXPECT_EQ(got.rewardRecords[k] + got.queued[k], claimed ? 1 : 0)
                << questName(k) << ": the log's record of its reward or its place in the queue, "
                << got.describe();
        }
        EXPECT_EQ(got.gold + got.queuedGold, gold)
            << "gold paid twice, or without its claim: " << got.describe();
        EXPECT_EQ(got.wood + got.queuedWood, wood)
            << "wood paid twice, or without its claim: " << got.describe();
    }

    AtomicActionChecker* atomic = nullptr;
    Veldrin::Timer::TimerChecker* timers = nullptr;
    IncendentChecker* checker = nullptr;

private:
    test::TempDir content_;
};

// A seed given in the environment plays that run again; any other run takes a new one.
std::uint32_t runSeed() {
    if (const char* given = std::getenv("QUEST_KILL_SEED")) {
        return static_cast<std::uint32_t>(std::strtoul(given, nullptr, 10));
    }
    return std::random_device{}();
}

TEST_F(QuestClaimKillTest, AClaimedRewardIsPaidOnceAndOnlyWithItsClaim) {
    // The whole chain played here first: it must end with every reward paid, and it times the
    // longest step, over which the kills are spread.
    Loaded base = load();
    std::chrono::microseconds longest{0};
    for (int n = 1; n <= chainSteps(); ++n) {
        const auto begin = std::chrono::steady_clock::now();
        play(n);
        longest = std::max(longest, std::chrono::duration_cast<std::chrono::microseconds>(
                                        std::chrono::steady_clock::now() - begin));
    }
    Loaded got = load();
    ASSERT_TRUE(got.allClaimed()) << got.describe();
    expectPaidOnce(base, got);
    base = startOver();
    ASSERT_TRUE(base.broken.empty()) << base.broken;

    const std::uint32_t seed = runSeed();
    std::mt19937 random(seed);
    Loaded last = base;
    int advanced = 0;
    int rounds = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("QUEST_KILL_SEED=" + std::to_string(seed) + ", kill " + std::to_string(kill));
        // After zero to two whole steps, anywhere in a step of up to two commits: before, inside or
        // after one.
        test::killMidSave(random, longest, kill * kRunSeconds, [this](int n) { play(n); });
        if (HasFatalFailure()) {
            return;
        }
        got = load();
        ASSERT_TRUE(got.broken.empty()) << got.broken << got.describe();
        for (int k = 0; k < kQuests; ++k) {
            ASSERT_GE(got.stage[k], last.stage[k]) << questName(k) << " went back: " << got.describe();
        }
        expectPaidOnce(base, got);
        if (HasFailure()) {
            return;
        }
        advanced += got.stage != last.stage ? 1 : 0;
        last = got;
        if (got.allClaimed()) {
            base = last = startOver();
            ++rounds;
        }
    }
    EXPECT_GT(advanced, kKills / 4) << "the child hardly ever got a step saved before it was killed";
    EXPECT_GT(rounds, 0) << "the chain was never played to its end";
    for (const auto& entry :
         std::filesystem::directory_iterator(eng::DataFolder::persistentDataPath() / "data")) {
        EXPECT_EQ(entry.path().filename().string().find("Corrupt"), std::string::npos)
            << "a kill is no damage: " << entry.path();
    }
}

}  // namespace
