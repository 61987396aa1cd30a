/*
 * Builds a quest scene in code for the engine tests and gives them helpers to define quests, feed
 * the log and read the state back. A test fills definitions through list(), and publish() sends
 * them as XML into a temporary copy of the data folder, from which the registry reads them again.
 * The test then adds records with logged(), moves the timers with countSeconds(), runs the
 * checker's passes itself and looks at started(), completed() and failed(). SetUp() has to come
 * first, since it fixes the time and the slot and creates the components the helpers reach
 * through.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "game/core/Events.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/ParseObjects.h"
#include "game/core/WorldEvents.h"
#include "game/economy/GoToShop.h"
#include "game/economy/PendingRewards.h"
#include "game/economy/RewardPanel.h"
#include "game/persistence/SaveController.h"
#include "game/quests/ActionEntityWhatItem.h"
#include "game/quests/AtomicActionChecker.h"
#include "game/quests/AtomicActionsLog.h"
#include "game/quests/Get.h"
#include "game/quests/IncendentChecker.h"
#include "game/quests/IncendentConfigCollection.h"
#include "game/quests/MenuQuestContainer.h"
#include "game/quests/PanelQuest.h"
#include "game/quests/QuestInfoPanel.h"
#include "game/quests/TimerChecker.h"
#include "platform/xml/XmlSerializer.h"
#include "tests/support/HeadlessFixture.h"

namespace test {

// A quest with a card and its icon that never completes by itself: it waits for nothing in the game.
inline std::shared_ptr<Veldrin::Incendent::Incendent> waitingQuest(const std::string& name) {
    auto q = std::make_shared<Veldrin::Incendent::Incendent>();
    q->Name = name;
    q->Properties.emplace();
    q->Quest.emplace().Properties.emplace().Icon = "Wood";
    // The quest stays open until 1000 of this item are got, so records a test logs about other
    // items leave it waiting.
    auto never = std::make_shared<Veldrin::Incendent::Get>();
    never->Amount = 1000;
    never->Whats.emplace().push_back(
        std::make_shared<Veldrin::Incendent::ActionEntityWhatItem>("NoSuchThing"));
    Veldrin::Incendent::Condition c;
    c.Actions = {never};
    q->Completes = {c};
    return q;
}

// Counts the quest events raised.
class QuestEvents {
public:
    // The listeners are registered under this object's address, so the destructor has to remove
    // the same two pairs; otherwise a later event would call into a destroyed counter.
    QuestEvents() {
        Events::instance().AddListener(this, &QuestEvents::OnComplete);
        Events::instance().AddListener(this, &QuestEvents::OnClaim);
    }
    ~QuestEvents() {
        Events::instance().RemoveListener(this, &QuestEvents::OnComplete);
        Events::instance().RemoveListener(this, &QuestEvents::OnClaim);
    }
    // A copy would not be registered, yet its destructor would still ask to remove listeners under
    // its own address.
    QuestEvents(const QuestEvents&) = delete;
    QuestEvents& operator=(const QuestEvents&) = delete;

    int completes = 0;
    int claims = 0;

private:
    void OnComplete(EventCompleteQuest&) { ++completes; }
    void OnClaim(EventClaimQuest&) { ++claims; }
};

// The quest scene built in code, playing slot 0 with network time and its game-start timer: the
// engine (inactive, its passes called by the test), the log holder, the timers and the windows. The
// definitions are built in code and read by the registry from a copy of the content's data folder.
class QuestEngineTest : public HeadlessTest {
protected:
    // SetUp() hands this moment to the network time and logged() offsets its record times from it,
    // so the two agree.
    static inline const plat::DateTime kNow{2026, 12, 18, 12, 0, 0, 0, plat::DateTimeKind::Utc};

    // publish() overwrites data/incendent.xml, so working on a copy leaves the shared content
    // folder as it was. Members are built before this body runs, so content_ already has its path
    // here.
    QuestEngineTest() {
        std::filesystem::copy(eng::Resources::contentRoot() / "data", content_.path() / "data",
                              std::filesystem::copy_options::recursive);
    }
    std::optional<std::filesystem::path> contentDir() const override { return content_.path(); }

    void SetUp() override {
        HeadlessTest::SetUp();
        Veldrin::Incendent::RegisterXmlKinds();
        MyNetworkTime::useForTests(kNow);
        // Chosen before AddGameStartTimer() below, which takes no slot argument. The state and log
        // helpers index slot 0 to match.
        SaveController::SetCurrentSlot(0);
        eng::GameObject* root = eng::GameObject::Create("Quest");
        atomic = root->AddComponent<Veldrin::Incendent::AtomicActionChecker>();
        atomic->Log = ParseObjects::instance().ActionsLog();
        Veldrin::Incendent::AtomicActionChecker::Instance = atomic;
        timers = root->AddComponent<Veldrin::Timer::TimerChecker>();
        window = child(root, "PanelQuest")->AddComponent<Veldrin::Incendent::PanelQuest>();
        hud = child(root, "MenuQuestContainer")->AddComponent<Veldrin::Incendent::MenuQuestContainer>();
        window->QuestContainer = eng::Ref<Veldrin::Incendent::MenuQuestContainer>(hud);
        info = child(root, "QuestInfoPanel")->AddComponent<Veldrin::Incendent::QuestInfoPanel>();
        shop = child(root, "GoToShop")->AddComponent<GoToShop>();
        shop->gameObject()->SetActive(false);
        eng::GameObject* engineObject = child(root, "Checker");
        // Deactivated before the component is added, so the frame below does not run the checker's
        // passes; a test calls PeriodicCheck() when it wants one.
        engineObject->SetActive(false);
        checker = engineObject->AddComponent<Veldrin::Incendent::IncendentChecker>();
        // Init() is handed the other components, so the checker is created after them.
        checker->Init(atomic, nullptr, info, timers, shop, window);
        checker->Panel = eng::Ref<Veldrin::Incendent::PanelQuest>(window);
        checker->Commit = [this] { ++commits; };
        // The active components get their first frame before the timer component is asked to add a
        // timer.
        frames(1);
        timers->AddGameStartTimer();
    }

    static eng::GameObject* child(eng::GameObject* parent, const char* name) {
        eng::GameObject* made = eng::GameObject::Create(name);
        made->transform()->SetParent(parent->transform());
        return made;
    }

    // --- Definitions ---

    // A list of the definitions, in order; publish() makes them the registry's.
    Veldrin::Incendent::IncendentList& list(const std::string& name) {
        // The returned reference points into the container that the next call grows, so fill one
        // list before asking for another.
        Veldrin::Incendent::IncendentList& made = definitions_.Incindents.emplace_back();
        made.Name = name;
        return made;
    }
    // The engine's claim, then the player's press on the reward panel's claim button: the reward
    // waits in the queue until then.
    void claim(const std::shared_ptr<Veldrin::Incendent::Incendent>& quest) {
        checker->ClaimReward(quest);
        // The press acts on the head of the queue, so this counts on no earlier reward still
        // waiting there.
        PendingRewards::instance().ClaimHead();
    }
    void publish() {
        // The order matters: the file is written, the loaded assets are dropped, the registry's
        // parsed copy is reset, and the last call reads the new text. Skipping a reset could leave
        // the earlier definitions in use.
        const std::string text =
            plat::XmlSerializer::write(definitions_, Veldrin::Incendent::IncendentConfigCollection::kRoot);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the registry reads the file.
        std::ofstream(content_.path() / "data/incendent.xml", std::ios::binary) << text;
        eng::Resources::UnloadUnusedAssets();
        ParseObjects::instance().incendent(nullptr);
        ASSERT_NE(ParseObjects::instance().incendent(), nullptr);
    }
    // The registry's definition of that name.
    static std::shared_ptr<Veldrin::Incendent::Incendent> def(const std::string& name) {
        // Searches the lists in document order and returns the first match, or null when the name
        // is absent. Fetch the quest again after another publish(), because the registry is read
        // anew.
        for (auto& l : ParseObjects::instance().incendent()->Incindents) {
            for (auto& d : l.Incindents) {
                if (d->Name == name) {
                    return d;
                }
            }
        }
        return nullptr;
    }

    // It carries no conditions, so the engine can complete it with nothing logged; add to
    // Completes to make it wait.
    static std::shared_ptr<Veldrin::Incendent::Incendent> quest(const std::string& name) {
        auto made = std::make_shared<Veldrin::Incendent::Incendent>();
        made->Name = name;
        made->Properties.emplace();
        made->Quest.emplace();
        return made;
    }
    template <class A>
    static std::shared_ptr<A> action(float amount) {
        auto made = std::make_shared<A>();
        made->Amount = amount;
        return made;
    }
    // An accumulating get of `amount` items named `item`.
    static std::shared_ptr<Veldrin::Incendent::Get> gets(const std::string& item, float amount) {
        auto made = action<Veldrin::Incendent::Get>(amount);
        made->Accumulate = true;
        made->Whats.emplace().push_back(std::make_shared<Veldrin::Incendent::ActionEntityWhatItem>(item));
        return made;
    }
    static Veldrin::Incendent::Condition condition(
        std::vector<std::shared_ptr<Veldrin::Incendent::Action>> actions, int choice = 0) {
        Veldrin::Incendent::Condition made;
        made.Choice = choice;
        made.Actions = std::move(actions);
        return made;
    }

    // --- The slot's state and log ---

    static Veldrin::Incendent::IncendentSlotList& started() {
        // This is the live list, so a test can also add a record to it to set up a quest already
        // under way. The index stays 0 even if a test switches slots.
        return (*ParseObjects::instance().CurrentUserIncendents()->Started)[0];
    }
    static Veldrin::Incendent::IncendentSlotList& completed() {
        return (*ParseObjects::instance().CurrentUserIncendents()->Completed)[0];
    }
    static Veldrin::Incendent::IncendentSlotList& failed() {
        return (*ParseObjects::instance().CurrentUserIncendents()->Failed)[0];
    }
    static bool holds(const Veldrin::Incendent::IncendentSlotList& list, const std::string& name) {
        for (const auto& i : list) {
            if (i->Name == name) {
                return true;
            }
        }
        return false;
    }
    Veldrin::Incendent::AtomicList& slotLog() { return (*atomic->Log->AtomicActionsSlot)[0]; }
    // A record of kind T about `what` (an item) at the network time plus `seconds`, at (x, z).
    template <class T>
    std::shared_ptr<T> logged(const std::string& what, float amount = 1, int seconds = 0, float x = 0,
                              float z = 0) {
        // The amount goes on the entity, not on the record. With seconds = 90 the record is
        // stamped 12:01:30, and a negative value puts it before kNow.
        auto record = std::make_shared<T>();
        auto entity = std::make_shared<Veldrin::Incendent::ActionEntityWhatItem>(what);
        entity->Amount = amount;
        record->What = entity;
        record->Time = kNow.addSeconds(seconds);
        record->Position = {x, z};
        // Appended directly, without calling the checker, so the log keeps the order of the calls
        // even when the times run the other way.
        slotLog().push_back(record);
        return record;
    }

    // One second of play: every timer of the slot counts it, as the timers' own interval does.
    void countSeconds(float seconds) {
        // Changes Ticks alone: a timer at 40 counted on by 20 stands at 60, while its StartTime
        // and the network time stay put.
        for (auto& timer : (*timers->Timers->Timers)[0]) {
            timer.Ticks += seconds;
        }
    }

    // These pointers are null until SetUp() fills them, and they refer to components held by the
    // scene's objects.
    Veldrin::Incendent::AtomicActionChecker* atomic = nullptr;
    Veldrin::Timer::TimerChecker* timers = nullptr;
    Veldrin::Incendent::PanelQuest* window = nullptr;
    Veldrin::Incendent::MenuQuestContainer* hud = nullptr;
    Veldrin::Incendent::QuestInfoPanel* info = nullptr;
    GoToShop* shop = nullptr;
    Veldrin::Incendent::IncendentChecker* checker = nullptr;
    int commits = 0;

private:
    TempDir content_;
    // Lists pile up here for the whole test, so a second publish() writes the earlier ones again
    // along with the new.
    Veldrin::Incendent::IncendentConfigCollection definitions_;
};

}  // namespace test
