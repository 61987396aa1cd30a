#include "game/persistence/BuildingTable.h"

bool BuildingTable::readXml(const pugi::xml_node& node, std::string&) {
    skipped.clear();
    std::vector<std::string> left;
    readXmlKeepingGood(node, [&left](int index, const std::string& message) {
        left.push_back("entry " + std::to_string(index) + ": " + message);
    });
    for (int key : Keys()) {
        if (!*Find(key)) {
            left.push_back("building " + std::to_string(key) + ": no record");
            Remove(key);
        }
    }
    skipped = std::move(left);
    return true;
}
