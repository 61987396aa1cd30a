#include "game/economy/EssencesCollection.h"

#include <iterator>
#include <utility>

#include "game/core/DesignDocument.h"

namespace {

const DesignNames kNames{{
    {"essences_collection", {}, {"essences"}},
    {"essences", {"name", "date_start", "date_end"}, {"source"}},
    {"source", {"name"}, {"awards"}},
    {"awards", {"name", "count_issued", "count_required"}, {}},
}};

// Why an award cannot be paid as written, or empty: a multiple of less than 1 would divide by zero or
// turn the sign, and an amount of less than 1 would give nothing or take from the player.
std::string awardFault(const EssencesAwards& award) {
    if (award.CountRequired < 1) {
        return "needs " + std::to_string(award.CountRequired) + " of the trigger for a multiple";
    }
    if (award.CountIssued < 1) {
        return "gives " + std::to_string(award.CountIssued);
    }
    return {};
}

// Leaves out the faulty awards of a bonus read from `node`, one data error each.
void dropFaultyAwards(Essences& bonus, const pugi::xml_node& node, std::vector<std::string>& errors) {
    auto sourceNode = node.children("source").begin();
    for (EssencesSource& source : bonus.Source) {
        const pugi::xml_node sourceElement = *sourceNode++;
        auto awardNode = sourceElement.children("awards").begin();
        std::vector<EssencesAwards> kept;
        for (EssencesAwards& award : source.Awards) {
            const pugi::xml_node awardElement = *awardNode++;
            const std::string fault = awardFault(award);
            if (fault.empty()) {
                kept.push_back(std::move(award));
                continue;
            }
            errors.push_back(DesignDocument::Where(awardElement) + "award \"" + award.Name +
                             "\" of the bonus on \"" + bonus.Name + "\" " + fault + "; skipped");
        }
        source.Awards = std::move(kept);
    }
}

}  // namespace

std::shared_ptr<EssencesCollection> EssencesCollection::LoadFromTextAsset(const std::string& path) {
    return DesignDocument::LoadAsset<EssencesCollection>(path);
}

std::shared_ptr<EssencesCollection> EssencesCollection::LoadFromText(std::string_view text,
                                                                     const std::string& source,
                                                                     std::vector<std::string>& errors) {
    return DesignDocument::Read<EssencesCollection>(
        text, source, kNames, errors, [&](EssencesCollection& collection, const pugi::xml_node& root) {
            DesignDocument::ReadEntries<Essences>(root, "essences", errors,
                                                  [&](Essences&& bonus, const pugi::xml_node& node) {
                                                      dropFaultyAwards(bonus, node, errors);
                                                      collection.essences.push_back(std::move(bonus));
                                                  });
        });
}
