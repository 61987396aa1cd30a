// The quest definitions ("data/incendent") read by their collection, as the registry reads the
// document. What must hold: no crash or hang; a document either gives a collection or says why not;
// every quest kept is whole (each action and entity of a kind the serializer knows by name, no
// amount below 0, every reward item in the item catalogue); every quest left out is named in a line
// that says it is skipped.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "game/core/DesignDocument.h"
#include "game/core/ItemCollection.h"
#include "game/core/ParseObjects.h"
#include "game/quests/IncendentConfigCollection.h"
#include "tests/fuzz/support/FuzzEngine.h"

namespace {

using Veldrin::Incendent::Action;
using Veldrin::Incendent::Incendent;
using Veldrin::Incendent::IncendentConfigCollection;

constexpr const char* kSource = "data/incendent";

[[noreturn]] void faultIn(const Incendent& quest, const std::string& what) {
    std::fprintf(stderr, "kept quest \"%s\": %s\n", quest.Name.c_str(), what.c_str());
    std::abort();
}

// The serializer's name for the object's own kind; empty when it has none (it could not be saved).
template <class Base>
std::string kindOf(const Base& object) {
    const auto* entry = plat::XmlPolymorphic<Base>::find(typeid(object));
    return entry ? entry->name : std::string();
}

template <class List>
void checkEntities(const Incendent& quest, const List* list) {
    if (!list || !*list) {
        return;
    }
    for (const auto& entity : **list) {
        if (entity && kindOf(*entity).empty()) {
            faultIn(quest, "an entity of an unregistered kind");
        }
    }
}

void checkAction(const Incendent& quest, const Action& action) {
    if (kindOf(action) != action.kind()) {
        faultIn(quest, "an action of kind " + std::string(action.kind()) + " the serializer does not know");
    }
    if (!std::isfinite(action.Amount) || action.Amount < 0) {
        faultIn(quest, "an action with amount " + std::to_string(action.Amount));
    }
    if (action.MaxAmount && (!std::isfinite(*action.MaxAmount) || *action.MaxAmount < 0)) {
        faultIn(quest, "an action with max_amount " + std::to_string(*action.MaxAmount));
    }
    checkEntities(quest, action.whats());
    checkEntities(quest, action.froms());
    checkEntities(quest, action.withs());
}

void checkWhole(const Incendent& quest, const ItemCollection& catalogue) {
    for (const auto* conditions : {&quest.Starts, &quest.Completes}) {
        for (const auto& condition : *conditions) {
            for (const auto& action : condition.Actions) {
                if (action) {
                    checkAction(quest, *action);
                }
            }
        }
    }
    if (!quest.Aftermaths) {
        return;
    }
    for (const auto& aftermath : *quest.Aftermaths) {
        for (const auto& line : aftermath.Items) {
            if (line.amount < 0 || !catalogue.GetTemplate(line.name)) {
                faultIn(quest, "a reward of " + std::to_string(line.amount) + " \"" + line.name + "\"");
            }
        }
    }
}

bool saysSkipped(const std::vector<std::string>& errors, const std::string& name) {
    return std::ranges::any_of(errors, [&](const std::string& line) {
        return line.starts_with(std::string(kSource) + ":") && line.find("skipped") != std::string::npos &&
               line.find(name) != std::string::npos;
    });
}

// Walks the document's quests beside the ones kept, in order: a quest of the document that is not the
// next one kept was left out, and some line must name it.
void checkLeftOut(std::string_view text, const IncendentConfigCollection& collection,
                  const std::vector<std::string>& errors) {
    plat::XmlDocument doc;
    std::vector<std::string> ignored;
    const pugi::xml_node root =
        DesignDocument::Open(doc, text, kSource, IncendentConfigCollection::kRoot, ignored);
    std::size_t listIndex = 0;
    std::size_t leftOut = 0;
    for (pugi::xml_node listNode : root.children("incindent_lists")) {
        if (listIndex >= collection.Incindents.size()) {
            fuzz::fail("a list of the document is missing from the collection");
        }
        const auto& kept = collection.Incindents[listIndex++].Incindents;
        std::size_t next = 0;
        for (pugi::xml_node node : listNode.children("incendent")) {
            const char* name = node.attribute("name").value();
            if (next < kept.size() && kept[next]->Name == name) {
                ++next;
                continue;
            }
            ++leftOut;
            if (*name != '\0' && !saysSkipped(errors, "\"" + std::string(name) + "\"")) {
                std::fprintf(stderr, "quest \"%s\" was left out without a line naming it\n", name);
                std::abort();
            }
        }
        if (next != kept.size()) {
            fuzz::fail("a kept quest is not one of its list's in the document");
        }
    }
    if (listIndex != collection.Incindents.size()) {
        fuzz::fail("the collection has a list the document does not");
    }
    const auto skipLines = std::ranges::count_if(
        errors, [](const std::string& line) { return line.find("skipped") != std::string::npos; });
    if (static_cast<std::size_t>(skipLines) < leftOut) {
        fuzz::fail("fewer lines say a quest is skipped than quests were left out");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::engine();
    if (!ParseObjects::instance().items()) {
        fuzz::fail("the item catalogue of the content does not load");
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::text(data, size);
    std::vector<std::string> errors;
    const auto collection = IncendentConfigCollection::LoadFromText(text, kSource, errors);
    if (!collection) {
        if (errors.empty()) {
            fuzz::fail("the quest document did not read and gave no reason");
        }
        return 0;
    }
    const auto catalogue = ParseObjects::instance().items();
    for (const auto& list : collection->Incindents) {
        for (const auto& quest : list.Incindents) {
            if (!quest) {
                fuzz::fail("a list keeps a null quest");
            }
            checkWhole(*quest, *catalogue);
        }
    }
    checkLeftOut(text, *collection, errors);
    return 0;
}
