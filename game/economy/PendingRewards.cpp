#include "game/economy/PendingRewards.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>

#include <pugixml.hpp>

#include "engine/core/AtomicWrite.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/animals/NPCCollection.h"
#include "game/core/ItemCollection.h"
#include "game/core/ParseObjects.h"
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

bool isLine(const pugi::xml_node& node) {
    const std::string_view name = node.name();
    return name == "add_item" || name == "add_money" || name == "add_pet";
}

// What a damaged queue file keeps: the rewards (and the lines of rewards) that read, and the text of
// those that do not.
struct Salvage {
    std::vector<PendingReward> rewards;
    std::string damaged;
    int bad = 0;

    void setAside(const pugi::xml_node& node, const std::string& why) {
        std::ostringstream text;
        node.print(text, "  ");
        damaged += "<!-- " + plat::XmlDocument::where(node) + why + " -->\n" + text.str();
        ++bad;
        eng::Log::error("pending rewards: " + plat::XmlDocument::where(node) + "<" + node.name() +
                        "> does not read (" + why + "); it is set aside, the rest of the queue is kept");
    }

    // A reward whose lines do not all read keeps those that do; one whose own attributes do not read
    // is set aside whole.
    void take(const pugi::xml_node& reward) {
        PendingReward read;
        std::string error;
        if (plat::XmlSerializer::readNode(reward, read, error)) {
            rewards.push_back(std::move(read));
            return;
        }
        pugi::xml_document scratch;
        pugi::xml_node shell = scratch.append_copy(reward);
        for (pugi::xml_node child = shell.first_child(); child;) {
            pugi::xml_node next = child.next_sibling();
            if (isLine(child)) {
                shell.remove_child(child);
            }
            child = next;
        }
        if (!plat::XmlSerializer::readNode(shell, read, error)) {
            setAside(reward, error);
            return;
        }
        for (pugi::xml_node line : reward.children()) {
            if (!isLine(line)) {
                continue;
            }
            pugi::xml_document probeDoc;
            pugi::xml_node probe = probeDoc.append_copy(shell);
            probe.append_copy(line);
            PendingReward one;
            std::string lineError;
            if (plat::XmlSerializer::readNode(probe, one, lineError)) {
                shell.append_copy(line);
            } else {
                setAside(line, lineError);
            }
        }
        PendingReward kept;
        if (plat::XmlSerializer::readNode(shell, kept, error) && !kept.empty()) {
            rewards.push_back(std::move(kept));
        }
    }
};

// A queue file that deciphers and parses but holds rewards that do not read: the good ones, with the
// bad ones' text kept beside the file. None when the file reads whole, or is not a queue at all (then
// the save layer's own fallback, the Old copy, is the best there is).
std::optional<std::vector<PendingReward>> salvage(const std::string& path) {
    const std::filesystem::path file = LoadSaveHelper::currentFile(path);
    Veldrin::SaveGeneration::prepareFolder(file.parent_path());
    std::error_code missing;
    if (!std::filesystem::is_regular_file(file, missing) ||
        LoadSaveHelper::CheckData(
            file, LoadSaveHelper::serializerFor<PendingRewards>(PendingRewards::xmlType), Encipher::Yes)) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string line;
    std::getline(in, line);
    const std::optional<std::string> xml = LoadSaveHelper::DecryptData(line);
    plat::XmlDocument doc;
    std::string error;
    if (!xml || !doc.load(*xml, file.filename().string(), error) ||
        std::string_view(doc.root().name()) != PendingRewards::xmlType) {
        return std::nullopt;
    }
    Salvage kept;
    for (const pugi::xml_node& reward : doc.root().children("reward")) {
        kept.take(reward);
    }
    if (kept.bad == 0) {
        return std::nullopt;
    }
    const std::filesystem::path aside = eng::firstFreeNumberedName(file, ".damaged-");
    if (!eng::writeFileAtomically(aside, kept.damaged)) {
        eng::Log::error("pending rewards: the damaged lines of " + file.string() + " could not be kept in " +
                        aside.string() + "; the file stays as it is");
        return std::nullopt;
    }
    eng::Log::error("pending rewards: " + file.string() + " held " + std::to_string(kept.bad) +
                    " damaged entries, kept in " + aside.filename().string() + "; " +
                    std::to_string(kept.rewards.size()) + " rewards read");
    return std::move(kept.rewards);
}

// A line of an item or a creature the content does not know stays queued: content put right grants it,
// and the claim skips it with a warning meanwhile. Said once when the queue is read.
void tellUnknown(const PendingRewards& queue, const std::string& path) {
    if (queue.Rewards.empty()) {
        return;
    }
    const std::shared_ptr<ItemCollection> items = ParseObjects::instance().items();
    const std::shared_ptr<NPCCollection> npcs = ParseObjects::instance().npcs();
    for (const PendingReward& reward : queue.Rewards) {
        for (const auto& item : reward.items) {
            if (items && !items->GetTemplate(item->name)) {
                eng::Log::warning("pending rewards: " + path + " queues the unknown item \"" + item->name +
                                  "\"; it stays queued, and its claim grants the rest");
            }
        }
        for (const auto& pet : reward.pets) {
            if (npcs && !npcs->GetTemplateByName(pet->name)) {
                eng::Log::warning("pending rewards: " + path + " queues the unknown creature \"" + pet->name +
                                  "\"; it stays queued, and its claim grants the rest");
            }
        }
    }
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
        std::optional<std::vector<PendingReward>> salvaged = salvage(path);
        if (salvaged) {
            queue = std::make_unique<PendingRewards>();
            queue->Rewards = std::move(*salvaged);
        } else {
            std::shared_ptr<PendingRewards> read =
                LoadSaveHelper::LoadOrDefault<PendingRewards>(path, Encipher::Yes, &writeEmpty);
            queue = std::make_unique<PendingRewards>(read ? std::move(*read) : PendingRewards{});
        }
        queue->path_ = path;
        std::erase_if(queue->Rewards, [](const PendingReward& reward) { return reward.empty(); });
        if (salvaged) {
            // The good rewards replace the damaged file, so the next start reads them whole.
            queue->save();
        }
        tellUnknown(*queue, path);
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
