/*
 * Reads the tuning values through one table that pairs element names with float members. The table
 * feeds the known-name check, the serializer mapping and the member-by-member read, so these agree
 * on the names. LoadFromTextAsset goes through DesignDocument, which fetches the text and calls
 * LoadFromText back.
 */
#include "game/core/DefaultCollection.h"

#include <utility>

#include "game/core/DesignDocument.h"
#include "platform/xml/XmlSerializer.h"

namespace {

using Member = float DefaultCollection::*;

// A member without a row here stays at 0, and its element is reported as unknown.
constexpr std::pair<const char*, Member> kMembers[] = {
    {"ArmorK", &DefaultCollection::ArmorK},
    {"WeaponK", &DefaultCollection::WeaponK},
    {"DEFAULT_HP", &DefaultCollection::DEFAULT_HP},
    {"DEFAULT_FOOD", &DefaultCollection::DEFAULT_FOOD},
    {"DEFAULT_OXYGEN", &DefaultCollection::DEFAULT_OXYGEN},
    {"DEFAULT_ATTACK", &DefaultCollection::DEFAULT_ATTACK},
    {"DEFAULT_ATTACK_SPEED", &DefaultCollection::DEFAULT_ATTACK_SPEED},
    {"DEFAULT_ATTACK_RANGE", &DefaultCollection::DEFAULT_ATTACK_RANGE},
    {"DEFAULT_ATTACK_RANGE_WATER_KOEFF", &DefaultCollection::DEFAULT_ATTACK_RANGE_WATER_KOEFF},
    {"DEFAULT_DEFENSE", &DefaultCollection::DEFAULT_DEFENSE},
    {"RESOURCE_COLLECT_SPEED", &DefaultCollection::RESOURCE_COLLECT_SPEED},
    {"NPC_ATTACK_DELAY", &DefaultCollection::NPC_ATTACK_DELAY},
    {"SAVE_INTERVAL", &DefaultCollection::SAVE_INTERVAL},
    {"SAVE_TRASH_INTERVAL", &DefaultCollection::SAVE_TRASH_INTERVAL},
};

// Holds views of the names, which is sound because they point at string literals that last as long
// as the program.
const DesignNames kNames = DesignDocument::MemberNames(DefaultCollection::kRoot, kMembers);

}  // namespace

void DefaultCollection::xml(plat::XmlMap<DefaultCollection>& m) {
    for (const auto& [name, member] : kMembers) {
        m.element(name, member);
    }
}

std::shared_ptr<DefaultCollection> DefaultCollection::LoadFromTextAsset(const std::string& path) {
    return DesignDocument::LoadAsset<DefaultCollection>(path);
}

std::shared_ptr<DefaultCollection> DefaultCollection::LoadFromText(std::string_view text,
                                                                   const std::string& source,
                                                                   std::vector<std::string>& errors) {
    return DesignDocument::Read<DefaultCollection>(
        text, source, kNames, errors, [&](DefaultCollection& collection, const pugi::xml_node& root) {
            // The phrase "left at 0" ends the error message and holds because the collection is
            // freshly made, with its members at 0.
            DesignDocument::ReadMembers(root, collection, kMembers, "left at 0", errors);
        });
}
