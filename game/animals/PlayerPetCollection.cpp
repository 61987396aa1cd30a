#include "game/animals/PlayerPetCollection.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/animals/NPCTemplate.h"
#include "game/animals/TamePetsInfo.h"
#include "game/core/ParseObjects.h"
#include "game/persistence/PetsData.h"
#include "game/services/MyAnalytics.h"

void PlayerPetCollection::BuyPet(const std::shared_ptr<NPCTemplate>& t, NPCColorEnum color) {
    if (!t) {
        eng::Log::warning("PlayerPetCollection: BuyPet without a creature definition; nothing tamed");
        return;
    }
    if (isTame(t->name)) {
        return;
    }
    if (!pets) {
        pets = std::make_shared<SavePlayerPetCollection::Table>();
    }
    MyAnalytics::DinoTame(t->name);
    auto info = std::make_shared<TamePetsInfo>();
    info->HP = static_cast<float>(t->stats.max_hp);
    info->buyColor = {color};
    if (auto* slot = pets->Find(t->name)) {
        *slot = std::move(info);  // an entry read as nothing from a damaged save
    } else {
        pets->Add(t->name, std::move(info));
    }
    auto record = std::make_shared<Veldrin::Save::PetsData>();
    record->PetCollection = std::make_shared<SavePlayerPetCollection>(pets);
    ParseObjects::instance().Pets(record);
}

TamePetsInfo* PlayerPetCollection::find(const std::string& name) const {
    auto* entry = pets ? pets->Find(name) : nullptr;
    return entry ? entry->get() : nullptr;
}

bool PlayerPetCollection::isTame(const std::string& name) const {
    return find(name) != nullptr;
}

bool PlayerPetCollection::isDie(const std::string& name) const {
    const TamePetsInfo* info = find(name);
    return info && info->HP <= 0;
}

float PlayerPetCollection::GetHP(const std::string& name) const {
    const TamePetsInfo* info = find(name);
    return info ? info->HP : 0.0f;
}

void PlayerPetCollection::SetHP(const std::string& name, float hp) {
    if (TamePetsInfo* info = find(name)) {
        info->HP = hp;
    }
}

bool PlayerPetCollection::isBuyColor(const std::string& name, NPCColorEnum color) const {
    const TamePetsInfo* info = find(name);
    return info && std::find(info->buyColor.begin(), info->buyColor.end(), color) != info->buyColor.end();
}

void PlayerPetCollection::BuyColor(const std::string& name, NPCColorEnum color) {
    TamePetsInfo* info = find(name);
    if (info && !isBuyColor(name, color)) {
        info->buyColor.push_back(color);
    }
}

void PlayerPetCollection::Buy(const std::vector<ShopTemplateActionsPet>*) {}

void PlayerPetCollection::CallPet(const std::string&, NPCColorEnum) {}

void PlayerPetCollection::Resurrect(const std::shared_ptr<NPCTemplate>&) {}
