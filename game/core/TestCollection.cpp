/*
 * Reads the developer switches from XML, either from a text asset or from text in memory. One
 * table of names and members drives the XML map, the list of known names and the member reader.
 */
#include "game/core/TestCollection.h"

#include <utility>

#include "game/core/DesignDocument.h"
#include "platform/xml/XmlSerializer.h"

namespace {

using Member = bool TestCollection::*;

// A new switch needs its row here as well as its field; without the row it stays false whatever
// the document says.
constexpr std::pair<const char*, Member> kMembers[] = {
    {"DAILY_REWARD", &TestCollection::DAILY_REWARD},
    {"ATTACKED_DINO", &TestCollection::ATTACKED_DINO},
    {"ATTACKED_PLAYER", &TestCollection::ATTACKED_PLAYER},
    {"ATTACKED_RESOURCE", &TestCollection::ATTACKED_RESOURCE},
    {"DURABILITY_ITEM", &TestCollection::DURABILITY_ITEM},
    {"PLAYER_STATS", &TestCollection::PLAYER_STATS},
};

const DesignNames kNames = DesignDocument::MemberNames(TestCollection::kRoot, kMembers);

}  // namespace

void TestCollection::xml(plat::XmlMap<TestCollection>& m) {
    for (const auto& [name, member] : kMembers) {
        m.element(name, member);
    }
}

std::shared_ptr<TestCollection> TestCollection::LoadFromTextAsset(const std::string& path) {
    return DesignDocument::LoadAsset<TestCollection>(path);
}

std::shared_ptr<TestCollection> TestCollection::LoadFromText(std::string_view text, const std::string& source,
                                                             std::vector<std::string>& errors) {
    return DesignDocument::Read<TestCollection>(
        text, source, kNames, errors, [&](TestCollection& collection, const pugi::xml_node& root) {
            // A value that does not read adds an entry to the caller's errors, worded with "left
            // false", and the other switches are still read.
            DesignDocument::ReadMembers(root, collection, kMembers, "left false", errors);
        });
}
