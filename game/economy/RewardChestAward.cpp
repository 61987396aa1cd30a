/*
 * Reads award groups from an XML document and draws rewards from them by weight. Both loaders rely
 * on DesignDocument, and LoadFromText clamps the weights of each group before storing it.
 * PickRewards depends on that clamping, because its running totals must not fall from one
 * candidate to the next.
 */
#include "game/economy/RewardChestAward.h"

#include "engine/math/Random.h"
#include "game/core/DesignDocument.h"

namespace Veldrin::Interface::RewardedChest {

namespace {

const DesignNames kNames{{
    {"rewarded_box_templates", {}, {"awards"}},
    {"awards", {"name"}, {"add_item", "add_money"}},
    {"add_item", {"name", "amount", "weight"}, {}},
    {"add_money", {"currency", "amount", "weight"}, {}},
}};

template <class Line>
void clampWeights(std::vector<Line>& lines, const pugi::xml_node& group, const char* element,
                  std::vector<std::string>& errors) {
    // The node walk keeps step with the lines so that a report points at the right element; this
    // needs one line per element, in document order.
    auto node = group.children(element).begin();
    for (Line& line : lines) {
        if (line.weight < 0) {
            errors.push_back(DesignDocument::Where(*node) + "<" + element + "> weighs " +
                             std::to_string(line.weight) + "; read as 0");
            line.weight = 0;
        }
        ++node;
    }
}

}  // namespace

// Weights 1 and 3 give totals 1 and 4: r = 1 picks index 0 and r = 2.5 picks index 1. A later
// candidate of weight 0 repeats the total before it, so no draw within the total picks it. The
// list must not be empty, which PickRewards checks first.
std::size_t detail::pickIndex(const std::vector<float>& runningTotals, float r) {
    for (std::size_t i = 0; i < runningTotals.size(); ++i) {
        if (runningTotals[i] >= r) {
            return i;
        }
    }
    // Only a draw past the total (which a closed range does not give) lands here.
    return runningTotals.size() - 1;
}

std::shared_ptr<RewardChestAward> RewardChestAward::LoadFromTextAsset(const std::string& path) {
    return DesignDocument::LoadAsset<RewardChestAward>(path);
}

std::shared_ptr<RewardChestAward> RewardChestAward::LoadFromText(std::string_view text,
                                                                 const std::string& source,
                                                                 std::vector<std::string>& errors) {
    return DesignDocument::Read<RewardChestAward>(
        text, source, kNames, errors, [&](RewardChestAward& awards, const pugi::xml_node& root) {
            DesignDocument::ReadEntries<ParachuteAwards>(
                root, "awards", errors, [&](ParachuteAwards&& group, const pugi::xml_node& node) {
                    clampWeights(group.RewardItems, node, "add_item", errors);
                    clampWeights(group.RewardMoneys, node, "add_money", errors);
                    awards.Awards.push_back(std::move(group));
                });
        });
}

RewardChestAward::Pick RewardChestAward::PickRewards() const {
    return PickRewards([](float total) { return eng::Random::range(0.0f, total); });
}

}  // namespace Veldrin::Interface::RewardedChest
