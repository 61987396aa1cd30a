#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/animals/NPCColorEnum.h"
#include "game/persistence/SavePlayerPetCollection.h"

class NPCTemplate;
struct ShopTemplateActionsPet;
class TamePetsInfo;

// The tamed species by name, with the hit points and bought colours of each. The table is shared with
// the saved record, so a copy of this collection sees the same entries.
class PlayerPetCollection {
public:
    std::shared_ptr<SavePlayerPetCollection::Table> pets = std::make_shared<SavePlayerPetCollection::Table>();

    // Tames the species at full hit points with that colour bought and commits it. Nothing happens,
    // and nothing is written, when the species is already tamed.
    void BuyPet(const std::shared_ptr<NPCTemplate>& t, NPCColorEnum color);
    bool isTame(const std::string& name) const;
    // Tamed and at 0 hit points or less.
    bool isDie(const std::string& name) const;
    // 0 when not tamed.
    float GetHP(const std::string& name) const;
    // Only a tamed species takes the value.
    void SetHP(const std::string& name, float hp);
    bool isBuyColor(const std::string& name, NPCColorEnum color) const;
    // Adds the colour to a tamed species unless it is owned already, and commits it.
    void BuyColor(const std::string& name, NPCColorEnum color);
    // Tames every pet of a reward, in order; null does nothing.
    void Buy(const std::vector<ShopTemplateActionsPet>* lines);
    // A tamed, living species becomes the active pet 5 units in front of the player.
    void CallPet(const std::string& name, NPCColorEnum color);
    // Back to full hit points, committed without its countdown; it does not become the active pet.
    void Resurrect(const std::shared_ptr<NPCTemplate>& t);

    // The load's fallback for a save with an active pet and no table: the species tamed at full hit
    // points; the caller writes it.
    void tame(const NPCTemplate& t, NPCColorEnum color);

private:
    TamePetsInfo* find(const std::string& name) const;
    // Taming, a colour and a revival are committed at once: the player's with the bag, the wallet
    // and the timers; any other collection alone.
    void commit() const;
};
