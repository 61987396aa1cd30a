#include "game/persistence/DropBoxTable.h"

#include <algorithm>

bool DropBoxTable::readXml(const pugi::xml_node& node, std::string&) {
    // An entry without a record reads as nothing; it would be a bag that cannot be shown or taken.
    std::vector<std::string> left = readRecordsKeepingGood(node, "entry with key");
    // A stack that reads as nothing would reach every loop over the bag's stacks.
    for (auto& [key, box] : *this) {
        const std::size_t before = box->items.size();
        std::erase(box->items, nullptr);
        if (box->items.size() != before) {
            left.push_back("entry with key " + std::to_string(key) + ": " +
                           std::to_string(before - box->items.size()) + " empty stack(s) left out");
        }
    }
    // The game cuts every stack it stores to its kind's limit; a count beyond it is damage, and cut up
    // when taken it would make that many stacks (a count of two thousand million, a hundred million).
    for (auto& [key, box] : *this) {
        for (const std::shared_ptr<SavePlayerItems>& stack : box->items) {
            const std::shared_ptr<ItemTemplate> item = stack->itemInfo();
            const int limit = item ? std::max(1, item->max_stack) : 0;
            if (item && stack->itemCount > limit) {
                left.push_back("entry with key " + std::to_string(key) + ": a stack of item " +
                               std::to_string(stack->itemTemplateId) + " holds " +
                               std::to_string(stack->itemCount) + ", above its stack limit; read as " +
                               std::to_string(limit));
                stack->itemCount = limit;
            }
        }
    }
    skipped = std::move(left);
    return true;
}

bool DropBoxTablesByRegion::readXml(const pugi::xml_node& node, std::string&) {
    skipped = readRecordsKeepingGood(node, "region");
    return true;
}
