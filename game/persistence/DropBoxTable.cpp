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
    // The game keeps every stack within its kind's limit; a stack beyond it (an older save, a hand-edited
    // file) is split into full stacks rather than cut, so nothing is lost. A damaged count of two
    // thousand million would make a hundred million stacks: past kMostStacksFromOne it is clamped.
    for (auto& [key, box] : *this) {
        std::vector<std::shared_ptr<SavePlayerItems>> split;
        split.reserve(box->items.size());
        for (const std::shared_ptr<SavePlayerItems>& stack : box->items) {
            const std::shared_ptr<ItemTemplate> item = stack->itemInfo();
            const int limit = item ? std::max(1, item->max_stack) : 0;
            if (!item || stack->itemCount <= limit) {
                split.push_back(stack);
                continue;
            }
            const std::string what = "entry with key " + std::to_string(key) + ": a stack of item " +
                                     std::to_string(stack->itemTemplateId) + " holds " +
                                     std::to_string(stack->itemCount) + ", above its stack limit " +
                                     std::to_string(limit);
            long long count = stack->itemCount;
            const long long most = static_cast<long long>(limit) * kMostStacksFromOne;
            if (count > most) {
                left.push_back(what + "; clamped to " + std::to_string(kMostStacksFromOne) + " stacks of " +
                               std::to_string(limit));
                count = most;
            } else {
                left.push_back(what + "; split into " + std::to_string((count + limit - 1) / limit) +
                               " stacks");
            }
            // The first piece stays the stored entry itself; the others are copies with object id 0.
            stack->itemCount = limit;
            split.push_back(stack);
            for (count -= limit; count > 0; count -= limit) {
                split.push_back(std::make_shared<SavePlayerItems>(
                    *stack, static_cast<int>(std::min<long long>(count, limit))));
            }
        }
        box->items = std::move(split);
    }
    skipped = std::move(left);
    return true;
}

bool DropBoxTablesByRegion::readXml(const pugi::xml_node& node, std::string&) {
    skipped = readRecordsKeepingGood(node, "region");
    return true;
}
