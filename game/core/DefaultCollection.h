#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {
template <class R>
class XmlMap;
}  // namespace plat

// Global tuning values (root "default"), each a child element named like the member; absent ones are 0.
class DefaultCollection {
public:
    static constexpr const char* kRoot = "default";

    float ArmorK = 0;
    float WeaponK = 0;
    float DEFAULT_HP = 0;
    float DEFAULT_FOOD = 0;
    float DEFAULT_OXYGEN = 0;
    float DEFAULT_ATTACK = 0;
    float DEFAULT_ATTACK_SPEED = 0;
    float DEFAULT_ATTACK_RANGE = 0;
    float DEFAULT_ATTACK_RANGE_WATER_KOEFF = 0;
    float DEFAULT_DEFENSE = 0;
    float RESOURCE_COLLECT_SPEED = 0;
    // Milliseconds.
    float NPC_ATTACK_DELAY = 0;
    // Minutes.
    float SAVE_INTERVAL = 0;
    float SAVE_TRASH_INTERVAL = 0;

    static void xml(plat::XmlMap<DefaultCollection>& m);

    // Null, with data errors logged, when the document is missing, malformed or has another root. A
    // value that does not read is reported and stays 0; the others are still read.
    static std::shared_ptr<DefaultCollection> LoadFromTextAsset(const std::string& path);
    static std::shared_ptr<DefaultCollection> LoadFromText(std::string_view text, const std::string& source,
                                                           std::vector<std::string>& errors);
};
