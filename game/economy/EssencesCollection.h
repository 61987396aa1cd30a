#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/economy/Essences.h"

// The bonus awards (root "essences_collection") of "data/essenses", in document order.
class EssencesCollection {
public:
    static constexpr const char* kRoot = "essences_collection";

    std::vector<Essences> essences;

    // Null, with data errors logged, when the document is missing, malformed or has another root. A
    // bonus that does not read is reported with its line and left out; so is an award that needs less
    // than 1 of the trigger for a multiple or gives less than 1.
    static std::shared_ptr<EssencesCollection> LoadFromTextAsset(const std::string& path);
    static std::shared_ptr<EssencesCollection> LoadFromText(std::string_view text, const std::string& source,
                                                            std::vector<std::string>& errors);

    std::vector<Essences> GetEssences() const { return essences; }
};
