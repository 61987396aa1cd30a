/*
 * Fills the part of the pet window that shows a species' item icon, the owned and needed counts,
 * and one of two buttons with its caption. Set reads the player's pet collection and bag on each
 * call and stores nothing about the species, so it has to be called again after either changes.
 * Widgets left unassigned are skipped.
 */
#include "game/animals/PanelPetTameBuy.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/animals/NPCTemplate.h"
#include "game/core/ItemCollection.h"
#include "game/core/ItemTemplate.h"
#include "game/core/Localization.h"
#include "game/core/ParseObjects.h"
#include "game/player/MyPlayer.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Pet::PanelPetTameBuy, eng::Component,
                                "PanelPetTameBuy")

namespace Veldrin::Interface::Game::Pet {

namespace {
template <class T>
void show(const eng::Ref<T>& widget, bool on) {
    if (widget) {
        widget->gameObject()->SetActive(on);
    }
}

void setText(const eng::Ref<eng::Text>& text, std::string value) {
    if (text) {
        text->setText(std::move(value));
    }
}
}  // namespace

void PanelPetTameBuy::reflect(eng::Reflector& r) {
    r.field("btnBuy", &PanelPetTameBuy::btnBuy)
        .field("btnBuyWithoutEgg", &PanelPetTameBuy::btnBuyWithoutEgg)
        .field("textStatus", &PanelPetTameBuy::textStatus)
        .field("textStatus2", &PanelPetTameBuy::textStatus2)
        .field("textCount", &PanelPetTameBuy::textCount)
        .field("iconItem", &PanelPetTameBuy::iconItem)
        .method("Hide", &PanelPetTameBuy::Hide);
}

// Taming switches the amount from tame.count to tame.resurrect, so the result for one species can
// change between calls.
int PanelPetTameBuy::Needed(const NPCTemplate& species) {
    return MyPlayer::instance().petCollection.isTame(species.name) ? species.tame.resurrect
                                                                   : species.tame.count;
}

void PanelPetTameBuy::Set(const std::shared_ptr<NPCTemplate>& species) {
    if (!species) {
        return;
    }
    const bool tamed = MyPlayer::instance().petCollection.isTame(species->name);
    const int needed = Needed(*species);
    std::shared_ptr<ItemTemplate> item;
    // Without an item list the template stays null: the icon is cleared, but the count is still
    // written from the bag.
    if (auto items = ParseObjects::instance().items()) {
        item = items->GetTemplate(species->tame.item);
    }
    if (iconItem) {
        iconItem->setSprite(item ? item->GetIcon() : nullptr);
    }
    const int owned = MyPlayer::instance().items.GetItemCountByTemplateId(species->tame.item);
    setText(textCount, std::to_string(owned) + "/" + std::to_string(needed));
    if (needed > 0) {
        show(btnBuy, true);
        show(btnBuyWithoutEgg, false);
        // Too few items wins over both other captions: with 3 of 5 owned the count reads 3/5 and
        // the caption is #Get, tamed or not. At 5/5 it depends on tamed.
        const char* status = owned < needed ? "#Get" : tamed ? "#RessurectDino" : "#Tame";
        setText(textStatus, Localization::GetText(status));
    } else {
        show(btnBuy, false);
        show(btnBuyWithoutEgg, true);
        setText(textStatus2, Localization::GetText("#RessurectDino"));
    }
}

// Clears only the icon; texts and buttons stay as Set left them.
void PanelPetTameBuy::Hide() {
    if (iconItem) {
        iconItem->setSprite(nullptr);
    }
}

}  // namespace Veldrin::Interface::Game::Pet
