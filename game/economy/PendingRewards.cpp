#include "game/economy/PendingRewards.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/QualityManager.h"
#include "game/economy/BuyHelper.h"
#include "game/persistence/LoadSaveHelper.h"
#include "game/persistence/SaveGeneration.h"
#include "game/player/MyPlayer.h"
#include "game/quests/ActionEntityWhereFrom.h"
#include "game/quests/AtomicActionChecker.h"
#include "game/quests/IncendentConfigCollection.h"

using Veldrin::Encipher;
using Veldrin::LoadSaveHelper;

namespace {

std::unique_ptr<PendingRewards>& held() {
    static std::unique_ptr<PendingRewards> queue;
    return queue;
}

[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { PendingRewards::forget(); }), true);

void writeEmpty(const std::filesystem::path& path) {
    LoadSaveHelper::Save(path, PendingRewards{}, PendingRewards::xmlType);
}

}  // namespace

void PendingReward::xml(plat::XmlMap<PendingReward>& m) {
    m.attribute("currency", &PendingReward::currency)
        .element("wherefrom", &PendingReward::from)
        .flatList("add_item", &PendingReward::items)
        .flatList("add_money", &PendingReward::moneys)
        .flatList("add_pet", &PendingReward::pets);
}

std::string PendingRewards::Path() {
    return "data" + QualityManager::prefixScene() + "/pendingRewards";
}

PendingRewards& PendingRewards::instance() {
    std::unique_ptr<PendingRewards>& queue = held();
    const std::string path = Path();
    if (!queue || queue->path_ != path) {
        // The source kinds are read by their xsi:type names.
        Veldrin::Incendent::RegisterXmlKinds();
        std::shared_ptr<PendingRewards> read =
            LoadSaveHelper::LoadOrDefault<PendingRewards>(path, Encipher::Yes, &writeEmpty);
        queue = std::make_unique<PendingRewards>(read ? std::move(*read) : PendingRewards{});
        queue->path_ = path;
        std::erase_if(queue->Rewards, [](const PendingReward& reward) { return reward.empty(); });
    }
    return *queue;
}

void PendingRewards::forget() {
    held().reset();
}

void PendingRewards::Push(PendingReward reward) {
    if (reward.empty()) {
        return;
    }
    // A reward whose save did not commit must not stay claimable: a store receipt delivered again
    // would be granted a second time. The queue is read again from what is on disk.
    Veldrin::SaveGeneration generation;
    Veldrin::SaveGeneration::onClose([](bool committed) {
        if (!committed) {
            eng::Log::error("pending rewards: the queue's save failed; the reward just queued is dropped");
            PendingRewards::forget();
        }
    });
    Rewards.push_back(std::move(reward));
    save();
}

const PendingReward* PendingRewards::Head() const {
    return Rewards.empty() ? nullptr : &Rewards.front();
}

bool PendingRewards::ClaimHead() {
    if (Rewards.empty()) {
        return false;
    }
    Veldrin::SaveGeneration generation;
    const PendingReward head = std::move(Rewards.front());
    Rewards.erase(Rewards.begin());
    BuyHelper::Buy(&head.items, &head.moneys, &head.pets, head.currency, head.from.get());
    save();
    MyPlayer::instance().SaveAllInGame();
    // The quest log's records of what came in commit with it: a quest waiting for this reward must
    // find it after a kill.
    if (Veldrin::Incendent::AtomicActionChecker* log = Veldrin::Incendent::AtomicActionChecker::Instance) {
        log->SaveLog();
    }
    return true;
}

bool PendingRewards::ClaimMoney() {
    const auto found = std::find_if(Rewards.begin(), Rewards.end(),
                                    [](const PendingReward& reward) { return !reward.moneys.empty(); });
    if (found == Rewards.end()) {
        return false;
    }
    Veldrin::SaveGeneration generation;
    const std::vector<std::shared_ptr<ShopTemplateActionsMoney>> moneys = std::move(found->moneys);
    found->moneys.clear();
    BuyHelper::Buy(nullptr, &moneys, nullptr, found->currency, found->from.get());
    if (found->empty()) {
        Rewards.erase(found);
    }
    save();
    return true;
}

void PendingRewards::save() const {
    LoadSaveHelper::SaveWithBackup(path_.empty() ? Path() : path_, *this, xmlType, Encipher::Yes);
}
