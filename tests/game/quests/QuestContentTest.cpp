// The shipped quests against the catalogues, the text tables and the pictures: a misspelt name, a
// missing text or a chain that can never start shows here, not when a player gets stuck.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "game/animals/NPCCollection.h"
#include "game/core/ItemCollection.h"
#include "game/core/ParseObjects.h"
#include "game/quests/ActionEntityWhatCurrency.h"
#include "game/quests/ActionEntityWhatItem.h"
#include "game/quests/ActionEntityWhereWithInstrument.h"
#include "game/quests/IncendentConfigCollection.h"
#include "game/world/ResourcesCollection.h"
#include "platform/text/Csv.h"
#include "tests/support/HeadlessFixture.h"

using namespace Veldrin::Incendent;

namespace {

namespace fs = std::filesystem;

// Built from the source directory given at compile time, so the tests do not depend on the working
// directory.
const fs::path kContent = fs::path(ISLAND_SOURCE_DIR) / "content";
// Markers in the texts, one for each of an action's three entity lists: whats, froms and withs.
const char* const kPlacers[] = {"&what&", "&from&", "&wherewith&"};
// The order matters: English must stay first, since the text checks take index 0 as the reference
// for the other languages.
const char* const kLanguages[] = {"EN", "RU", "BR", "TH", "KO"};

// Reads bytes as they are, without newline translation. A file that cannot be opened gives an
// empty string rather than an error.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A text table: key -> the texts of the five languages, in kLanguages order ("" where a cell is empty).
using TextTable = std::map<std::string, std::vector<std::string>>;

// Finds each language's column by the header row, then collects the texts per key. Problems go to
// the caller's list and reading goes on, so one run can report several.
TextTable readTable(const std::string& file, std::vector<std::string>& faults) {
    TextTable table;
    const auto lines = plat::splitCsv(readFile(kContent / "data/system" / file));
    if (lines.empty()) {
        faults.push_back(file + " is empty");
        return table;
    }
    std::vector<std::size_t> columns;
    for (const char* language : kLanguages) {
        auto it = std::find(lines[0].begin(), lines[0].end(), language);
        // Column 0 holds the keys, so 0 is free to mean that the language is not in the header.
        // With the header key, EN, RU the columns become 1, 2, 0, 0, 0.
        columns.push_back(it == lines[0].end() ? 0 : static_cast<std::size_t>(it - lines[0].begin()));
    }
    for (std::size_t n = 1; n < lines.size(); ++n) {
        const auto& line = lines[n];
        // Blank rows, rows without a key and rows whose key starts with a dollar sign are no
        // texts.
        if (line.empty() || line[0].empty() || line[0][0] == '$') {
            continue;
        }
        std::vector<std::string> texts;
        for (std::size_t column : columns) {
            // A missing column or a row that is too short gives an empty text. The vector
            // therefore has one entry per language, and the gap is reported later under the right
            // language.
            texts.push_back(column > 0 && column < line.size() ? line[column] : "");
        }
        // emplace keeps the first row of a repeated key. The message counts rows from 1 with the
        // header included, so index 4 is shown as 5.
        if (!table.emplace(line[0], texts).second) {
            faults.push_back(file + ":" + std::to_string(n + 1) + ": the key " + line[0] + " is there twice");
        }
    }
    return table;
}

// An action's entity list, empty when the kind has none or it is absent.
template <class T>
std::vector<std::shared_ptr<T>> entries(const std::optional<std::vector<std::shared_ptr<T>>>* list) {
    // Both the pointer and the optional behind it may be empty. The result is a copy that shares
    // the entities, so callers can loop over it directly.
    return list && *list ? **list : std::vector<std::shared_ptr<T>>{};
}

// The key whose text stands for an entity in a condition row.
template <class Entity>
std::string displayKey(const Entity& entity) {
    // A quest's name is itself a key. A species Raptor becomes #Raptor, and anything else, such as
    // Wood, becomes #GameIconWoodInfo.
    const std::string kind = entity.kind();
    if (kind == "incendent") {
        return entity.Name;
    }
    if (kind == "dino") {
        return "#" + entity.Name;
    }
    return "#GameIcon" + entity.Name + "Info";
}

// Every action of a quest, start conditions first, with where it stands for the messages.
void forEachAction(const Incendent& quest,
                   const std::function<void(const Action&, const std::string&)>& visit) {
    // Both lists have the same type, so the address tells which one is being walked.
    for (const auto* conditions : {&quest.Starts, &quest.Completes}) {
        const std::string part = conditions == &quest.Starts ? "start" : "complete";
        for (std::size_t c = 0; c < conditions->size(); ++c) {
            for (std::size_t a = 0; a < (*conditions)[c].Actions.size(); ++a) {
                // Null actions are skipped but still counted, so the number in the message is the
                // position in the condition.
                if (const auto& action = (*conditions)[c].Actions[a]) {
                    visit(*action, "quest " + quest.Name + ", " + part + " " + std::to_string(c + 1) +
                                       ", action " + std::to_string(a + 1) + " (" + action->kind() + ")");
                }
            }
        }
    }
}

// What the designer wrote that the reader did not take: an element or attribute that the written form
// of the loaded record lacks (a misspelt "acumulate" would quietly leave a gather counting the bag).
void unread(const pugi::xml_node& written, const pugi::xml_node& source, const std::string& where,
            std::vector<std::string>& faults) {
    // Compares in one direction only: what the writer adds, such as defaults, is no fault. Names
    // are compared, not values. Namespace declarations are left out because they carry no quest
    // data.
    for (pugi::xml_attribute a : source.attributes()) {
        const std::string name = a.name();
        if (!name.starts_with("xmlns") && !written.attribute(a.name())) {
            faults.push_back(where + ": attribute \"" + name + "\" is not read");
        }
    }
    // Children are paired by name and occurrence, so the second source element of a name meets the
    // second written one. Elements of different names may therefore change order without a fault.
    std::map<std::string, pugi::xml_node> next;  // per element name, the written one to pair with next
    for (pugi::xml_node child : source.children()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        const std::string name = child.name();
        auto it = next.find(name);
        pugi::xml_node pair =
            it == next.end() ? written.child(child.name()) : it->second.next_sibling(child.name());
        // With three source elements of one name and two written ones, the third finds no sibling
        // and is reported. Its children are not visited, as there is nothing to compare them with.
        if (!pair) {
            faults.push_back(where + ": element <" + name + "> is not read");
            continue;
        }
        // Remembered only after a successful pairing, so further surplus elements of this name
        // start from the last written one and are reported too.
        next[name] = pair;
        unread(pair, child, where + "/" + name, faults);
    }
}

// Loads the catalogues and the shipped quest document for each test and offers the name lookups
// they share. The fault methods return messages instead of failing, so that the caller can add the
// quest, condition and action they belong to.
class QuestContentTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        test::HeadlessTest::SetUp();
        items = ParseObjects::instance().items();
        npcs = ParseObjects::instance().npcs();
        resources = ParseObjects::instance().resources();
        // A failed assertion here ends SetUp, and the test body is then not run, so the tests can
        // use these pointers without checking them.
        ASSERT_TRUE(items && npcs && resources) << "a catalogue does not load";
        auto asset = eng::Resources::Load<eng::TextAsset>("data/incendent");
        ASSERT_TRUE(asset) << "no data/incendent";
        text = asset->text();
        // Load errors are kept rather than asserted here, so the other tests still check whatever
        // did load. TheShippedDocumentLoadsWhole turns them into failures.
        doc = IncendentConfigCollection::LoadFromText(text, "data/incendent", loadErrors);
        ASSERT_TRUE(doc);
        for (const IncendentList& list : doc->Incindents) {
            for (const auto& quest : list.Incindents) {
                // Plain pointers into doc, which owns the quests, so they hold only while doc
                // lives and its lists stay unchanged. Their order is that of the document, which
                // the comparison with the source relies on.
                quests.push_back(quest.get());
            }
        }
    }

    // Gives the first quest of that name, or null. A unique name is checked separately when the
    // document is tested as a whole.
    const Incendent* quest(const std::string& name) const {
        auto it =
            std::find_if(quests.begin(), quests.end(), [&](const Incendent* q) { return q->Name == name; });
        return it == quests.end() ? nullptr : *it;
    }

    bool isSpecies(const std::string& name) const { return npcs->GetTemplateByName(name) != nullptr; }
    bool isResource(const std::string& name) const {
        return std::any_of(resources->resources.begin(), resources->resources.end(),
                           [&](const auto& r) { return r->name == name; });
    }
    static bool isButton(const std::string& name) {
        for (const auto& entry : fs::recursive_directory_iterator(kContent / "prefabs/ui")) {
            // Searches the raw text of the prefabs, closing quote included, so a search for Craft
            // does not match CraftAll. The files are read again on each call, until the first
            // match.
            if (entry.path().extension() == ".xml" &&
                readFile(entry.path()).find("name=\"" + name + "\"") != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> whatFaults(const ActionEntityWhat& what, const Action& action) const;
    std::vector<std::string> fromFaults(const ActionEntityWhereFrom& from, const Action& action) const;
    std::vector<std::string> withFaults(const ActionEntityWhereWith& with) const;

    std::shared_ptr<ItemCollection> items;
    std::shared_ptr<NPCCollection> npcs;
    std::shared_ptr<ResourcesCollection> resources;
    std::string text;
    std::vector<std::string> loadErrors;
    std::shared_ptr<IncendentConfigCollection> doc;
    std::vector<const Incendent*> quests;
};

// Picks the check by the entity's kind, and each kind has its own rule on whether a name may be
// missing. An empty result means that the entity is fine.
std::vector<std::string> QuestContentTest::whatFaults(const ActionEntityWhat& what,
                                                      const Action& action) const {
    const std::string kind = what.kind();
    const std::string named = "what " + kind + " \"" + what.Name + "\"";
    std::vector<std::string> out;
    auto require = [&](bool ok, const std::string& why) {
        if (!ok) {
            out.push_back(named + ": " + why);
        }
    };
    if (kind == "item") {
        // The cast is unchecked: it relies on the kind text belonging to exactly this class.
        const auto& item = static_cast<const ActionEntityWhatItem&>(what);
        // A name, if given, must be in the catalogue, whatever the type says. Only without a name
        // does the type decide, and then None is refused.
        require(
            what.Name.empty() ? item.Subtype != WeaponType::None : items->GetTemplate(what.Name) != nullptr,
            "no such item (an item entity needs a catalogue name or an item type)");
    } else if (kind == "building") {
        auto piece = items->GetTemplate(what.Name);
        // Being in the item catalogue is not enough: the entry must also have one of the building
        // types. The null test comes first because an unknown name has no entry to read a type
        // from.
        require(
            piece &&
                (piece->type == WeaponType::BuildingsWood || piece->type == WeaponType::BuildingsStone ||
                 piece->type == WeaponType::BuildingsInterior || piece->type == WeaponType::BuildingsOther),
            "no such building piece");
    } else if (kind == "dino") {
        // Unnamed, it would count every destruction, felled trees included.
        require(isSpecies(what.Name), "no such species");
    } else if (kind == "rbase") {
        require(isResource(what.Name), "no such resource (unnamed, it counts nothing)");
    } else if (kind == "button") {
        require(isButton(what.Name), "no button of that name in the UI");
    } else if (kind == "currency") {
        // The reverse of the other kinds: here a name is the fault.
        require(what.Name.empty(), "a currency is given by its subtype");
    } else {
        out.push_back(named + ": not a kind the game reports for a " + action.kind());
    }
    return out;
}

// Checks where something must come from. Species and resources need a catalogue entry, while a
// quest as the source is followed to its rewards.
std::vector<std::string> QuestContentTest::fromFaults(const ActionEntityWhereFrom& from,
                                                      const Action& action) const {
    const std::string kind = from.kind();
    const std::string named = "wherefrom " + kind + " \"" + from.Name + "\"";
    // Without a name the source is not narrowed down, so there is nothing to look up.
    if (from.Name.empty()) {
        return {};
    }
    if (kind == "dino" && !isSpecies(from.Name)) {
        return {named + ": no such species"};
    }
    if (kind == "rbase" && !isResource(from.Name)) {
        return {named + ": no such resource"};
    }
    // Species and resources that passed end here, as do kinds without a check of their own.
    if (kind != "incendent") {
        return {};
    }
    // A chain: what the action asks for must be among the earlier quest's reward items.
    const Incendent* earlier = quest(from.Name);
    if (!earlier) {
        return {named + ": no quest of that name"};
    }
    // The items of all the quest's aftermaths together. Pets and money are not included, so an
    // action cannot ask for them through this link.
    std::set<std::string> rewards;
    for (const Aftermath& aftermath : earlier->Aftermaths.value_or(std::vector<Aftermath>{})) {
        for (const auto& line : aftermath.Items) {
            rewards.insert(line.name);
        }
    }
    std::vector<std::string> out;
    for (const auto& what : entries(action.whats())) {
        // If the earlier quest gives Wood and Rope, an action asking for Stone gets one fault. An
        // entity given only by type has an empty name, so it is reported unless a reward line has
        // an empty name as well.
        if (what && !rewards.count(what->Name)) {
            out.push_back(named + ": its reward holds no \"" + what->Name + "\", so this never passes");
        }
    }
    return out;
}

std::vector<std::string> QuestContentTest::withFaults(const ActionEntityWhereWith& with) const {
    const std::string kind = with.kind();
    const std::string named = "wherewith " + kind + " \"" + with.Name + "\"";
    if (kind == "instrument") {
        const auto& tool = static_cast<const ActionEntityWhereWithInstrument&>(with);
        // Same rule as for items: a name must be in the catalogue, and without one the type must
        // be set.
        if (with.Name.empty() ? tool.Subtype == WeaponType::None : !items->GetTemplate(with.Name)) {
            return {named + ": no such tool (an instrument needs a catalogue name or an item type)"};
        }
    } else if (kind == "dino" && !isSpecies(with.Name)) {
        return {named + ": no such species"};
    }
    return {};
}

TEST_F(QuestContentTest, TheShippedDocumentLoadsWhole) {
    for (const std::string& error : loadErrors) {
        ADD_FAILURE() << error;
    }
    EXPECT_EQ(doc->AttentionTime, 300);
    EXPECT_EQ(doc->CriticalTime, 60);
    std::set<std::string> names;
    for (const Incendent* q : quests) {
        // insert reports whether the name was new. Names must be unique because quest() and the
        // links between quests find a quest by name alone.
        EXPECT_TRUE(names.insert(q->Name).second)
            << "two quests are named " << q->Name << ": they are one quest";
        EXPECT_TRUE(q->Properties) << q->Name << ": without properties a start sets no start time, and what "
                                   << "the player did before it counts";
        EXPECT_TRUE(q->Quest && q->Quest->Properties) << q->Name << " has no card";
        EXPECT_FALSE(q->Completes.empty()) << q->Name << " completes as soon as it starts";
    }

    // Element by element against what the reader took.
    RegisterXmlKinds();
    // The same text is parsed a second time as plain XML, to have the source as written beside the
    // loaded records.
    plat::XmlDocument source;
    std::string error;
    ASSERT_TRUE(source.load(text, "data/incendent", error)) << error;
    std::vector<std::string> faults;
    std::size_t n = 0;
    for (pugi::xml_node list : source.root().children("incindent_lists")) {
        for (pugi::xml_node node : list.children("incendent")) {
            // Pairs the nth source node with the nth loaded quest. If the reader dropped one of
            // ten, the index reaches 9 with nine quests loaded, and the test stops here instead of
            // reading past the end.
            ASSERT_LT(n, quests.size());
            // A new document for each quest, so the copy holds just this one. The node is a handle
            // into it and must not outlive it.
            pugi::xml_document written;
            pugi::xml_node copy = written.append_child("incendent");
            plat::XmlSerializer::writeNode(*quests[n++], copy);
            unread(copy, node, plat::XmlDocument::where(node) + "quest " + node.attribute("name").value(),
                   faults);
        }
    }
    // Catches the opposite case, more quests loaded than the source has nodes.
    EXPECT_EQ(n, quests.size());
    for (const std::string& fault : faults) {
        ADD_FAILURE() << fault;
    }
}

TEST_F(QuestContentTest, EveryNameIsInItsCatalogue) {
    for (const Incendent* q : quests) {
        forEachAction(*q, [&](const Action& action, const std::string& where) {
            // Collected over the action's three lists first, so that each message can be given the
            // place of the action.
            std::vector<std::string> faults;
            for (const auto& what : entries(action.whats())) {
                auto f = whatFaults(*what, action);
                faults.insert(faults.end(), f.begin(), f.end());
            }
            for (const auto& from : entries(action.froms())) {
                auto f = fromFaults(*from, action);
                faults.insert(faults.end(), f.begin(), f.end());
            }
            for (const auto& with : entries(action.withs())) {
                auto f = withFaults(*with);
                faults.insert(faults.end(), f.begin(), f.end());
            }
            for (const std::string& fault : faults) {
                ADD_FAILURE() << where << ": " << fault;
            }
        });
        // value_or gives an empty list when there are no aftermaths. The loop then checks nothing,
        // which is why the last expectation of this test asks for at least one.
        for (const Aftermath& aftermath : q->Aftermaths.value_or(std::vector<Aftermath>{})) {
            for (const auto& pet : aftermath.Pet) {
                EXPECT_TRUE(isSpecies(pet.name)) << q->Name << " rewards a pet " << pet.name;
            }
            for (const auto& money : aftermath.Money) {
                EXPECT_TRUE(money.currency == Currency::GOLD || money.currency == Currency::SAPPHIRE)
                    << q->Name;
                EXPECT_GT(money.amount, 0) << q->Name;
            }
        }
        EXPECT_TRUE(q->Aftermaths && !q->Aftermaths->empty()) << q->Name << " rewards nothing";
    }
}

// A record of an item would count once for its name and once for its type.
TEST_F(QuestContentTest, NoActionNamesAnItemTogetherWithItsType) {
    for (const Incendent* q : quests) {
        forEachAction(*q, [&](const Action& action, const std::string& where) {
            // Entities of kind E among `list`: the types of the named ones, and those given by type.
            auto overlap = [&]<class E>(const auto& list, const E*, const char* what) {
                // A named piece of type BuildingsWood beside an unnamed entity of subtype
                // BuildingsWood puts that type in both sets and fails. Two named entities of one
                // type are allowed.
                std::set<WeaponType> named, typed;
                for (const auto& entity : list) {
                    // The cast gives null for entities of another kind, which are passed over.
                    if (const auto* e = dynamic_cast<const E*>(entity.get())) {
                        if (e->Name.empty()) {
                            typed.insert(e->Subtype);
                        } else if (auto definition = items->GetTemplate(e->Name)) {
                            named.insert(definition->type);
                        }
                    }
                }
                for (WeaponType type : typed) {
                    EXPECT_FALSE(named.count(type))
                        << where << ": names " << what << " and its type " << eng::enumName(type);
                }
            };
            // The typed null pointer only tells the template which entity class to look for. It is
            // never dereferenced.
            overlap(entries(action.whats()), static_cast<const ActionEntityWhatItem*>(nullptr), "an item");
            overlap(entries(action.withs()), static_cast<const ActionEntityWhereWithInstrument*>(nullptr),
                    "a tool");
        });
    }
}

TEST_F(QuestContentTest, EveryTextIsThereInAllFiveLanguages) {
    std::vector<std::string> faults;
    const TextTable questTexts = readTable("Quest.csv", faults);
    const TextTable gameTexts = readTable("Localization.csv", faults);
    // A key must belong to one table only, otherwise it would depend on the table searched which
    // text is found.
    for (const auto& [key, texts] : questTexts) {
        if (gameTexts.count(key)) {
            faults.push_back("Quest.csv: " + key + " is in Localization.csv too");
        }
    }
    // Reports a missing key once and stops, otherwise goes through the languages one by one.
    auto check = [&](const TextTable& table, const std::string& key, const std::string& where) {
        auto it = table.find(key);
        if (it == table.end()) {
            faults.push_back(where + ": no text " + key);
            return;
        }
        for (std::size_t i = 0; i < it->second.size(); ++i) {
            const std::string& text = it->second[i];
            if (text.empty()) {
                faults.push_back(where + ": " + key + " has no " + kLanguages[i] + " text");
            }
            // A translation keeps the placers of the English text.
            for (const char* placer : kPlacers) {
                // Compares presence with presence, so a fault arises when exactly one side has the
                // placer. English with &what& and Korean without it gives one fault. How often a
                // placer occurs is not compared.
                if ((text.find(placer) == std::string::npos) !=
                    (it->second[0].find(placer) == std::string::npos)) {
                    faults.push_back(where + ": " + key + " in " + kLanguages[i] + " differs in " + placer);
                }
            }
        }
    };
    // The names of the entities that the placers of `text` show; a placer the text lacks shows nothing.
    auto checkPlaced = [&](const Action& action, const std::string& text, const std::string& where) {
        auto shown = [&](const char* placer, const std::string& key) {
            // The key is needed only if the text shows this placer, so entities without a text of
            // their own are fine elsewhere.
            if (text.find(placer) != std::string::npos) {
                // The quest table goes first. A key found in neither is looked up in the game
                // table and reported as missing there.
                check(questTexts.count(key) ? questTexts : gameTexts, key, where);
            }
        };
        for (const auto& what : entries(action.whats())) {
            shown("&what&", displayKey(*what));
        }
        for (const auto& from : entries(action.froms())) {
            shown("&from&", displayKey(*from));
        }
        for (const auto& with : entries(action.withs())) {
            shown("&wherewith&", displayKey(*with));
        }
    };
    for (const Incendent* q : quests) {
        // The quest's name serves as the key of its caption.
        check(questTexts, q->Name, "quest " + q->Name + " caption");
        if (q->Quest && q->Quest->Properties && q->Quest->Properties->Description) {
            const std::string& key = *q->Quest->Properties->Description;
            check(questTexts, key, "quest " + q->Name + " description");
            auto text = questTexts.find(key);
            // A missing key has already been reported by check, so this only guards the access.
            // The placers of a description are checked against the first completion condition
            // alone.
            if (text != questTexts.end() && !q->Completes.empty()) {
                for (const auto& action : q->Completes[0].Actions) {
                    // The English text is enough here, since check already demands the same
                    // placers in the other languages.
                    checkPlaced(*action, text->second[0], "quest " + q->Name + " description");
                }
            }
        } else {
            faults.push_back("quest " + q->Name + " has no description");
        }
        forEachAction(*q, [&](const Action& action, const std::string& where) {
            // An action need not have a text of its own.
            if (!action.Text) {
                return;
            }
            check(questTexts, *action.Text, where);
            auto text = questTexts.find(*action.Text);
            if (text != questTexts.end()) {
                checkPlaced(action, text->second[0], where);
            }
        });
    }
    for (const std::string& fault : faults) {
        ADD_FAILURE() << fault;
    }
}

TEST_F(QuestContentTest, EveryPictureIsThere) {
    // Asks only whether the path resolves to a PNG file; the picture is not decoded. The reason
    // for a failure is dropped because the messages name the path.
    auto exists = [](const std::string& path) {
        std::string why;
        return eng::Resources::resolve("icon/" + path, {".png"}, why).has_value();
    };
    for (const Incendent* q : quests) {
        if (q->Quest && q->Quest->Properties) {
            // A card without an icon is looked up with an empty name, with no exemption like the
            // one rows get below.
            const std::string icon = q->Quest->Properties->Icon.value_or("");
            EXPECT_TRUE(exists(icon)) << q->Name << " card: icon/" << icon;
        }
        // A row shows the action's icon, else the first thing it counts.
        forEachAction(*q, [&](const Action& action, const std::string& where) {
            std::string icon = action.Icon.value_or("");
            const auto whats = entries(action.whats());
            // An icon that is present but empty counts as absent. The first entity may have no
            // name either, when it is given by type, and such a row passes without a picture.
            if (icon.empty() && !whats.empty()) {
                icon = whats.front()->Name;
            }
            EXPECT_TRUE(icon.empty() || exists(icon)) << where << ": icon/" << icon;
        });
        for (const Aftermath& aftermath : q->Aftermaths.value_or(std::vector<Aftermath>{})) {
            for (const auto& line : aftermath.Items) {
                // A reward line has no icon field to fall back on here: the item's name is also
                // the name of its picture.
                EXPECT_TRUE(exists(line.name)) << q->Name << " reward: icon/" << line.name;
            }
        }
    }
}

// One weighted quest in a list, or one weighted action in a condition, is a pick with one outcome.
TEST_F(QuestContentTest, WeightedPicksHaveAlternatives) {
    int weightedLists = 0, weightedConditions = 0;
    for (const IncendentList& list : doc->Incindents) {
        // Only quests that carry a weight are counted. A list without any passes, but one with a
        // single weighted quest fails, even if other quests stand beside it.
        const auto weighted = std::count_if(list.Incindents.begin(), list.Incindents.end(),
                                            [](const auto& q) { return q->Weight.has_value(); });
        if (weighted > 0) {
            ++weightedLists;
            EXPECT_GT(weighted, 1) << "list " << list.Name;
        }
        for (const auto& q : list.Incindents) {
            for (const Condition& condition : q->Completes) {
                // The same rule within one condition: two weighted actions pass and one fails.
                // Start conditions are not looked at.
                const auto alternatives = std::count_if(condition.Actions.begin(), condition.Actions.end(),
                                                        [](const auto& a) { return a->Weight.has_value(); });
                if (alternatives > 0) {
                    ++weightedConditions;
                    EXPECT_GT(alternatives, 1) << q->Name;
                }
            }
        }
    }
    // Without these totals the test would pass if no weight were read at all, because the checks
    // inside the loops would never run.
    EXPECT_GT(weightedLists, 0);
    EXPECT_GT(weightedConditions, 0);
}

}  // namespace
