#include "game/persistence/DropBoxTable.h"

bool DropBoxTable::readXml(const pugi::xml_node& node, std::string&) {
    skipped.clear();
    std::vector<std::string> left;
    readXmlKeepingGood(node, [&left](int index, const std::string& message) {
        left.push_back("entry " + std::to_string(index) + ": " + message);
    });
    // An entry without a record reads as nothing; it would be a bag that cannot be shown or taken.
    for (int key : Keys()) {
        if (!*Find(key)) {
            left.push_back("entry with key " + std::to_string(key) + ": no record");
            Remove(key);
        }
    }
    // A stack that reads as nothing would reach every loop over the bag's stacks.
    for (auto& [key, box] : *this) {
        const std::size_t before = box->items.size();
        std::erase(box->items, nullptr);
        if (box->items.size() != before) {
            left.push_back("entry with key " + std::to_string(key) + ": " +
                           std::to_string(before - box->items.size()) + " empty stack(s) left out");
        }
    }
    skipped = std::move(left);
    return true;
}
