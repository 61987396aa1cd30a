#pragma once

#include <optional>
#include <string>

#include "game/animals/NPCColorEnum.h"
#include "game/economy/ShopTemplateAction.h"

// A pet grant line: a pet of the species `name` in the given colour.
struct ShopTemplateActionsPet : ShopTemplateAction {
    NPCColorEnum color = NPCColorEnum::NORMAL;
    // Stock figure carried with the line; nothing reads it.
    std::optional<int> InStock;

    ShopTemplateActionsPet() = default;
    ShopTemplateActionsPet(std::string name, NPCColorEnum color, bool bonus = false);

    static constexpr const char* xmlType = "add_pet";
    static void xml(plat::XmlMap<ShopTemplateActionsPet>& m);
};
