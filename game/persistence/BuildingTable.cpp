/*
 * Reads building records leniently: the result is true even when entries were left out.
 */
#include "game/persistence/BuildingTable.h"

bool BuildingTable::readXml(const pugi::xml_node& node, std::string&) {
    skipped = readRecordsKeepingGood(node, "building");
    return true;
}
