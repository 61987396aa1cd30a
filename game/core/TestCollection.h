#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {
template <class R>
class XmlMap;
}  // namespace plat

// Developer switches (root "test"), each a child element named like the member; absent ones are false.
class TestCollection {
public:
    static constexpr const char* kRoot = "test";

    // The daily reward waits 5 s instead of an hour and a day.
    bool DAILY_REWARD = false;
    bool ATTACKED_DINO = false;
    bool ATTACKED_PLAYER = false;
    bool ATTACKED_RESOURCE = false;
    bool DURABILITY_ITEM = false;
    bool PLAYER_STATS = false;

    static void xml(plat::XmlMap<TestCollection>& m);

    // Null, with data errors logged, when the document is missing, malformed or has another root. A
    // switch that does not read is reported and stays false.
    static std::shared_ptr<TestCollection> LoadFromTextAsset(const std::string& path);
    static std::shared_ptr<TestCollection> LoadFromText(std::string_view text, const std::string& source,
                                                        std::vector<std::string>& errors);
};
