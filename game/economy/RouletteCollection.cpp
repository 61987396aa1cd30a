/*
 * Reads the egg roulette's tables from a design document and finds them by currency.
 * LoadFromTextAsset locates and loads the text, hands it to LoadFromText and reports the errors
 * gathered there; LoadFromText only collects them, so its caller must report them. Negative
 * weights are set to 0 before a table is stored.
 */
#include "game/economy/RouletteCollection.h"

#include <utility>

#include "engine/core/Resources.h"
#include "game/core/DesignDocument.h"

namespace {

// Each row gives an element, its attributes and its child elements. Some names, such as
// "int_number", "in_stock" and "Bonus", are listed although the xml maps of the table's lines bind
// no member to them.
const DesignNames kNames{{
    {"roulette_templates", {}, {"awards"}},
    {"awards", {"type", "cost_1", "cost_10"}, {"add_item", "add_money", "daily"}},
    {"add_item", {"name", "amount", "weight", "special", "int_number", "in_stock"}, {"Bonus"}},
    {"add_money", {"currency", "amount", "weight", "special", "name", "int_number", "in_stock"}, {"Bonus"}},
    {"daily", {"count"}, {"add_item", "add_money"}},
}};

// A negative weight would lend its share to the lines after it: it reads as 0.
template <class Line>
void clampWeights(std::vector<Line>& lines, const pugi::xml_node& table, const char* element,
                  std::vector<std::string>& errors) {
    // Walks the parsed lines and the XML children in step, only to give an error its place in the
    // document. This relies on one line per child element, in document order; otherwise the
    // message would point at the wrong node.
    auto node = table.children(element).begin();
    for (Line& line : lines) {
        const pugi::xml_node at = *node++;
        if (line.weight < 0) {
            errors.push_back(DesignDocument::Where(at) + "the weight " + std::to_string(line.weight) +
                             " is negative; it reads as 0");
            line.weight = 0;
        }
    }
}

}  // namespace

std::shared_ptr<RouletteCollection> RouletteCollection::LoadFromTextAsset(const std::string& path) {
    // One line says the roulette is off, not the resource loader's as well.
    std::string why;
    // Asked before loading so that a missing document ends here with a single message; the text in
    // why is not used.
    if (!eng::Resources::resolve(path, eng::TextAsset::extensions(), why)) {
        DesignDocument::Report({path + ": design document is missing; the egg roulette is off"});
        return nullptr;
    }
    auto text = DesignDocument::LoadText(path);
    if (!text) {
        return nullptr;
    }
    std::vector<std::string> errors;
    std::shared_ptr<RouletteCollection> collection = LoadFromText(*text, path, errors);
    // The notice is joined to the last error instead of being added as its own, which keeps a
    // failed load to one message. Errors are reported after a successful load too, for example for
    // a clamped weight.
    if (!collection && !errors.empty()) {
        errors.back() += "; the egg roulette is off";
    }
    DesignDocument::Report(errors);
    return collection;
}

std::shared_ptr<RouletteCollection> RouletteCollection::LoadFromText(std::string_view text,
                                                                     const std::string& source,
                                                                     std::vector<std::string>& errors) {
    return DesignDocument::Read<RouletteCollection>(
        text, source, kNames, errors, [&](RouletteCollection& collection, const pugi::xml_node& root) {
            DesignDocument::ReadEntries<RouletteAwardsTemplate>(
                root, "awards", errors, [&](RouletteAwardsTemplate&& table, const pugi::xml_node& node) {
                    // Clamping comes before the move below, while the lines are still in table and
                    // node is at hand for the messages.
                    clampWeights(table.items, node, "add_item", errors);
                    clampWeights(table.money, node, "add_money", errors);
                    collection.Awards.push_back(std::make_shared<RouletteAwardsTemplate>(std::move(table)));
                });
        });
}

// When two tables share a currency, the earlier one in the document wins. The caller gets shared
// ownership of the stored table, not a copy, so changes to it show up here.
std::shared_ptr<RouletteAwardsTemplate> RouletteCollection::GetAwardType(Currency currency) const {
    for (const auto& table : Awards) {
        if (table && table->type == currency) {
            return table;
        }
    }
    return nullptr;
}

std::string RouletteCollection::ToString() const {
    std::string out;
    for (const auto& table : Awards) {
        if (!table) {
            continue;
        }
        out += std::string(eng::enumName(table->type)) + " " + std::to_string(table->items.size()) + " " +
               std::to_string(table->money.size()) + " " + std::to_string(table->daily.size()) + " \n";
    }
    return out;
}
