#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/ParseObjects.h"
#include "game/persistence/SaveController.h"
#include "game/player/MyPlayer.h"
#include "game/quests/ActionEntityWhatItem.h"
#include "game/quests/AtomicActionChecker.h"
#include "game/quests/AtomicActionsLog.h"
#include "game/quests/Get.h"
#include "game/quests/Incendent.h"
#include "game/quests/IncendentChecker.h"
#include "game/quests/TimerChecker.h"

namespace bench {

// The quest engine of a new game on slot 0 at a fixed network time, without the island: the action
// log's checker, the timers and the engine, the engine's object switched off so that it checks only
// when asked. The caller initialises the engine with the windows it makes.
struct QuestEngine {
    explicit QuestEngine(const plat::DateTime& now) {
        Veldrin::Incendent::RegisterXmlKinds();
        MyNetworkTime::useForTests(now);
        SaveController::SetCurrentSlot(0);
        MyPlayer::NewGame();
        eng::GameObject* root = eng::GameObject::Create("Quest");
        atomic = root->AddComponent<Veldrin::Incendent::AtomicActionChecker>();
        atomic->Log = ParseObjects::instance().ActionsLog();
        Veldrin::Incendent::AtomicActionChecker::Instance = atomic;
        timers = root->AddComponent<Veldrin::Timer::TimerChecker>();
        eng::GameObject* engineObject = eng::GameObject::Create("Checker");
        engineObject->SetActive(false);
        checker = engineObject->AddComponent<Veldrin::Incendent::IncendentChecker>();
    }

    // Quest `i`: gather 10 + i of wood (odd) or stone (even) for five wood, on a card with the icon
    // given; with a time limit of that many seconds when it is above 0.
    std::shared_ptr<Veldrin::Incendent::Incendent> gatheringQuest(int i, const std::string& icon,
                                                                  float limitSeconds) const {
        using namespace Veldrin::Incendent;
        auto q = std::make_shared<Incendent>();
        q->Name = "Quest" + std::to_string(i);
        q->Properties.emplace();
        q->Quest.emplace().Properties.emplace().Icon = icon;
        auto get = std::make_shared<Get>();
        get->Accumulate = true;
        get->Amount = static_cast<float>(10 + i);
        get->Whats.emplace().push_back(std::make_shared<ActionEntityWhatItem>(i % 2 ? "Wood" : "Stone"));
        Condition condition;
        condition.Actions = {get};
        q->Completes = {condition};
        q->Aftermaths.emplace().emplace_back().Items.emplace_back("Wood", 5);
        if (limitSeconds > 0) {
            IncendentTimerProperties& limit = q->Properties->Timer.emplace();
            limit.Timer = limitSeconds;
            limit.TimerGuid = timers->AddTimer();
        }
        return q;
    }

    Veldrin::Incendent::AtomicActionChecker* atomic = nullptr;
    Veldrin::Timer::TimerChecker* timers = nullptr;
    Veldrin::Incendent::IncendentChecker* checker = nullptr;
};

}  // namespace bench
