/*
 * Loads, saves and resets the quest state of the save slots. Loading hands QuestFile the initial
 * state as text to fall back on, and the result may still lack whole collections or slots.
 * CompleteSlots fills those gaps and must run before slots are indexed. Loading and resetting take
 * a folder, while saving and deleting work on "data".
 */
#include "game/quests/CurrentIncendentsCollection.h"

#include <algorithm>

#include "game/persistence/LoadSaveHelper.h"
#include "game/quests/IncendentConfigCollection.h"
#include "game/quests/QuestFile.h"

namespace Veldrin::Incendent {

namespace {

constexpr std::size_t kSlots = 3;

std::string relOf(std::string_view folder) {
    return std::string(folder) + "/" + CurrentIncendentsCollection::kFile;
}

// The state of a first start: the three started slots as null entries, nothing else.
struct InitialState {
    std::vector<std::shared_ptr<IncendentSlotList>> Started =
        std::vector<std::shared_ptr<IncendentSlotList>>(kSlots);

    // The same root name as the real collection, so the text reads back as one, with Completed and
    // Failed absent.
    [[maybe_unused]] static constexpr const char* xmlType = CurrentIncendentsCollection::xmlType;
    static void xml(plat::XmlMap<InitialState>& m) { m.element("started", &InitialState::Started); }
};

std::string initialText() {
    return plat::XmlSerializer::write(InitialState{}, CurrentIncendentsCollection::xmlType);
}

// An absent collection becomes three empty lists and one with two lists gains a third, while one
// with five keeps all five.
void complete(std::optional<std::vector<IncendentSlotList>>& lists) {
    if (!lists) {
        lists.emplace();
    }
    if (lists->size() < kSlots) {
        lists->resize(kSlots);
    }
    for (IncendentSlotList& list : *lists) {
        // The call is repeated until it finds nothing more to remove, as a list may hold several
        // nulls.
        while (list.Remove(nullptr)) {
        }
    }
}

}  // namespace

void IncendentSlotList::writeXml(pugi::xml_node& node) const {
    for (const std::shared_ptr<Incendent>& incident : items()) {
        plat::XmlSerializer::writeNode(incident, node.append_child(Incendent::xmlType));
    }
}

bool IncendentSlotList::readXml(const pugi::xml_node& node, std::string& error) {
    // Entries are gathered aside first, so a failed read returns with the current list unchanged.
    std::vector<std::shared_ptr<Incendent>> read;
    for (pugi::xml_node child : node.children(Incendent::xmlType)) {
        std::shared_ptr<Incendent> incident;
        if (!plat::XmlSerializer::readNode(child, incident, error)) {
            return false;
        }
        read.push_back(std::move(incident));
    }
    Clear();
    for (auto& incident : read) {
        Add(std::move(incident));
    }
    return true;
}

std::shared_ptr<CurrentIncendentsCollection> CurrentIncendentsCollection::LoadFromPersistentData(
    std::string_view folder) {
    // Comes before reading, as it does before saving; NewTestCollections manages without it
    // because its text holds no incidents.
    RegisterXmlKinds();
    return QuestFile::Load<CurrentIncendentsCollection>(relOf(folder), initialText(), "quest state");
}

void CurrentIncendentsCollection::NewTestCollections(std::string_view folder) {
    QuestFile::WriteInitial(relOf(folder), initialText());
}

void CurrentIncendentsCollection::SaveCurrentIncendents(const CurrentIncendentsCollection& state) {
    RegisterXmlKinds();
    LoadSaveHelper::SaveWithBackup(relOf("data"), state, xmlType, Encipher::No);
}

void CurrentIncendentsCollection::DeleteCurrentIncendents() {
    LoadSaveHelper::DeleteFile(LoadSaveHelper::currentFile(relOf("data")));
}

void CurrentIncendentsCollection::CompleteSlots() {
    complete(Started);
    complete(Completed);
    complete(Failed);
}

}  // namespace Veldrin::Incendent
