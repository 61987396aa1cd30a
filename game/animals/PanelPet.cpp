/*
 * Fills the pet tab with one row per tameable species and passes the chosen species to the detail
 * panel. The rows are created on the first enable and kept; later enables reload their icons and
 * refresh their data. Each refresh ends by selecting the remembered slot again, which also redraws
 * the detail panel, so other panels call UpdateAll or UpdateChild after a pet changes.
 */
#include "game/animals/PanelPet.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/NPCTemplate.h"
#include "game/animals/PanelPetTame.h"
#include "game/animals/PanelPetTemplate.h"
#include "game/core/ParseObjects.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Pet::PanelPet, eng::Component, "PanelPet")

namespace Veldrin::Interface::Game::Pet {

namespace {
// A sea creature of the beaches: it has a taming record, but it is no pet of the window.
constexpr const char* kNotListed = "WhistleCrab";
}  // namespace

void PanelPet::reflect(eng::Reflector& r) {
    r.field("content", &PanelPet::content)
        .field("rowTemplate", &PanelPet::rowTemplate)
        .field("panelPetTame", &PanelPet::panelPetTame)
        .field("selectSlot", &PanelPet::selectSlot)
        .method("UpdateAll", &PanelPet::UpdateAll)
        .method("UpdateChild", &PanelPet::UpdateChild)
        .method("SelectSlot", &PanelPet::SelectSlot)
        .method("SelectSlotByName", &PanelPet::SelectSlotByName);
}

// The part under isInit runs once per component; the icon loading and refresh below it run on each
// call.
void PanelPet::UpdateAll() {
    if (!isInit) {
        isInit = true;
        std::shared_ptr<NPCCollection> npcs = ParseObjects::instance().npcs();
        std::vector<std::shared_ptr<NPCTemplate>> species = npcs ? npcs->GetTame() : decltype(species){};
        for (auto it = species.begin(); it != species.end(); ++it) {
            if ((*it)->name == kNotListed) {
                species.erase(it);
                // erase invalidates the iterator, so the loop must stop here; one entry at most is
                // removed.
                break;
            }
        }
        if (content) {
            const eng::Vector2 size = content->sizeDelta();
            // The scroll area is made as tall as its rows: 12 species at 60 give 720. The width is
            // kept.
            content->setSizeDelta({size.x, static_cast<float>(species.size()) * TemplateHight});
        }
        if (!rowTemplate || !content) {
            eng::Log::warning("PanelPet: no row template or content area; the pet list stays empty");
        } else {
            for (std::size_t i = 0; i < species.size(); ++i) {
                eng::GameObject* made = eng::Instantiate(*rowTemplate, content->transform());
                if (!made) {
                    break;
                }
                made->SetActive(true);
                made->setName("Item_" + std::to_string(i));
                made->transform()->setLocalScale(eng::Vector3::one());
                auto* row = made->GetComponent<PanelPetTemplate>();
                if (!row) {
                    eng::Log::warning("PanelPet: the row template has no PanelPetTemplate");
                    break;
                }
                row->panelPet = this;
                // The row's number is its position after the unlisted species was taken out, and
                // SelectSlot matches against that number.
                row->Set(static_cast<int>(i), species[i]);
                childObject.emplace_back(row);
            }
        }
    }
    // Stays outside the one-time part because OnDisable releases the icons while the rows live on.
    for (const auto& row : childObject) {
        if (row) {
            row->LoadIcon();
        }
    }
    UpdateChild();
}

void PanelPet::UpdateChild() {
    for (const auto& row : childObject) {
        if (row) {
            row->UpdateData();
        }
    }
    // Selecting again, even with the slot unchanged, is what brings the detail panel up to date.
    SelectSlot(selectSlot);
}

// The index is remembered even if no row has it; then no row is marked and the detail panel keeps
// its species.
void PanelPet::SelectSlot(int index) {
    selectSlot = index;
    std::shared_ptr<NPCTemplate> shown;
    for (const auto& row : childObject) {
        if (!row) {
            continue;
        }
        row->Select(row->id == index);
        if (row->id == index) {
            shown = row->npc;
        }
    }
    if (shown && panelPetTame) {
        panelPetTame->Set(shown);
    }
}

// An unknown name leaves the selection as it was.
void PanelPet::SelectSlotByName(const std::string& speciesName) {
    for (const auto& row : childObject) {
        if (row && row->npc && row->npc->name == speciesName) {
            SelectSlot(row->id);
            return;
        }
    }
}

void PanelPet::OnEnable() {
    UpdateAll();
}

// Gives the icons back while the tab is closed; the rows and the selected slot stay for the next
// OnEnable.
void PanelPet::OnDisable() {
    for (const auto& row : childObject) {
        if (row) {
            row->ReleaseIcon();
        }
    }
}

}  // namespace Veldrin::Interface::Game::Pet
