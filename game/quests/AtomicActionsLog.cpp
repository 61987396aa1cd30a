#include "game/quests/AtomicActionsLog.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "game/persistence/LoadSaveHelper.h"
#include "game/quests/AtomicTime.h"
#include "game/quests/IncendentConfigCollection.h"
#include "game/quests/QuestFile.h"

namespace Veldrin::Incendent {

namespace {

constexpr std::size_t kSlots = 3;

std::string relOf(std::string_view folder) {
    return std::string(folder) + "/" + AtomicActionsLog::kFile;
}

std::string initialText() {
    AtomicActionsLog empty;
    empty.AtomicActionsSlot.emplace(kSlots);
    return plat::XmlSerializer::write(empty, AtomicActionsLog::xmlType);
}

}  // namespace

std::shared_ptr<AtomicActionsLog> AtomicActionsLog::LoadFromPersistentData(std::string_view folder) {
    RegisterXmlKinds();
    const std::string rel = relOf(folder);
    std::shared_ptr<AtomicActionsLog> log =
        QuestFile::Load<AtomicActionsLog>(rel, initialText(), "action log");
    if (!log) {
        return nullptr;
    }
    auto& slots = log->AtomicActionsSlot;
    if (!slots || slots->size() < kSlots) {
        eng::Log::warning("action log: " + LoadSaveHelper::currentFile(rel).string() + " holds " +
                          std::to_string(slots ? slots->size() : 0) +
                          " slot lists; the missing ones start empty");
        if (!slots) {
            slots.emplace();
        }
        slots->resize(kSlots);
    }
    for (auto& list : *slots) {
        std::erase(list, nullptr);
    }
    return log;
}

void AtomicActionsLog::NewTestCollections(std::string_view folder) {
    QuestFile::WriteInitial(relOf(folder), initialText());
}

void AtomicActionsLog::SaveCurrentIncendents(AtomicActionsLog& log) {
    RegisterXmlKinds();
    if (log.AtomicActionsSlot) {
        for (auto& list : *log.AtomicActionsSlot) {
            std::erase_if(list, [](const std::shared_ptr<AtomicAction>& record) {
                return dynamic_cast<const AtomicTime*>(record.get()) != nullptr;
            });
        }
    }
    LoadSaveHelper::SaveWithBackup(relOf("data"), log, xmlType, Encipher::No);
}

void AtomicActionsLog::DeleteCurrentLog() {
    LoadSaveHelper::DeleteFile(LoadSaveHelper::currentFile(relOf("data")));
}

}  // namespace Veldrin::Incendent
