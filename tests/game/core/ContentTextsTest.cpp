// Every label of the shipped scenes and templates reaches the player in the player's language: a key
// of the string table with a text in each language, shown by a localising component (or by code that
// looks it up), and never an English word typed into the content.

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/text/Csv.h"

namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(ISLAND_SOURCE_DIR) / "content";
const std::vector<std::string> kLanguages = {"EN", "RU", "BR", "TH", "KO"};

// Labels whose key the code looks up itself, as "file|path below the root". Keep it short: a fixed
// label takes a LocalizationStaticText instead.
const std::set<std::string> kKeysSetByCode = {};

// Label texts with letters that are the same mark in every language and need no table entry.
const std::set<std::string> kMarks = {
    "X",       // the close buttons' cross
    "\u2713",  // the quest actions' check mark
    "\u25BC",  // the quest strip's fold-out arrow
    "\u25B2",  // and its fold-in arrow
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// key -> language -> text, from both documents of the table.
std::map<std::string, std::map<std::string, std::string>> readTable() {
    std::map<std::string, std::map<std::string, std::string>> table;
    for (const char* name : {"Localization.csv", "Quest.csv"}) {
        const auto lines = plat::splitCsv(readFile(kContent / "data/system" / name));
        if (lines.empty()) {
            ADD_FAILURE() << name << " is empty";
            continue;
        }
        const std::vector<std::string>& header = lines.front();
        for (std::size_t row = 1; row < lines.size(); ++row) {
            const std::vector<std::string>& cells = lines[row];
            if (cells.empty() || cells[0].empty() || cells[0][0] == '$') {
                continue;
            }
            for (std::size_t column = 1; column < header.size() && column < cells.size(); ++column) {
                table[cells[0]][header[column]] = cells[column];
            }
        }
    }
    return table;
}

struct Label {
    std::string where;  // file|path below the root
    std::string text;
    bool localised = false;
};

void collect(const pugi::xml_node& object, const std::string& file, const std::string& path,
             std::vector<Label>& labels) {
    bool localised = false;
    pugi::xml_node text;
    for (pugi::xml_node component : object.children("component")) {
        const std::string type = component.attribute("type").value();
        if (type == "LocalizationStaticText") {
            localised = true;
        } else if (type == "Text") {
            text = component;
        }
    }
    if (text) {
        std::string value;
        for (pugi::xml_node field : text.children("field")) {
            if (std::string(field.attribute("name").value()) == "text") {
                value = field.attribute("value").value();
            }
        }
        labels.push_back({file + "|" + path, value, localised});
    }
    for (pugi::xml_node child : object.children()) {
        const std::string tag = child.name();
        if (tag == "object" || tag == "instance") {
            const std::string name = child.attribute("name").value();
            const bool root =
                std::string(object.name()) == "template" || std::string(object.name()) == "scene";
            collect(child, file, root ? "" : (path.empty() ? name : path + "/" + name), labels);
        }
    }
}

std::vector<Label> contentLabels() {
    std::vector<Label> labels;
    for (const char* folder : {"prefabs", "prefab", "scenes"}) {
        for (const auto& entry : fs::recursive_directory_iterator(kContent / folder)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".xml") {
                continue;
            }
            pugi::xml_document document;
            const std::string file = fs::relative(entry.path(), kContent).string();
            if (!document.load_file(entry.path().c_str())) {
                ADD_FAILURE() << file << " does not read";
                continue;
            }
            collect(document.document_element(), file, "", labels);
        }
    }
    return labels;
}

bool hasLetters(const std::string& text) {
    // Any byte of a multi-byte character counts: a Cyrillic or Thai word is no key either.
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || (c & 0x80); });
}

TEST(ContentTextsTest, EveryLabelIsAKeyWithATextInEachLanguageShownByALocalisingComponent) {
    const auto table = readTable();
    const std::vector<Label> labels = contentLabels();
    ASSERT_GT(labels.size(), 100u) << "the content's labels were not found under " << kContent;
    int keys = 0;
    for (const Label& label : labels) {
        SCOPED_TRACE(label.where + " \"" + label.text + "\"");
        if (!label.text.empty() && label.text[0] == '#') {
            ++keys;
            const auto entry = table.find(label.text);
            if (entry == table.end()) {
                ADD_FAILURE() << "the key is not in data/system/Localization.csv";
            } else {
                for (const std::string& language : kLanguages) {
                    const auto cell = entry->second.find(language);
                    EXPECT_TRUE(cell != entry->second.end() && !cell->second.empty())
                        << "no " << language << " text";
                }
            }
            EXPECT_TRUE(label.localised || kKeysSetByCode.count(label.where))
                << "the key would show raw: add a LocalizationStaticText beside the Text";
        } else if (hasLetters(label.text) && !kMarks.count(label.text)) {
            ADD_FAILURE() << "a word typed into the content reads the same in every language: give the label "
                             "a key of data/system/Localization.csv and a LocalizationStaticText";
        }
    }
    EXPECT_GT(keys, 0);
    for (const std::string& where : kKeysSetByCode) {
        EXPECT_TRUE(
            std::any_of(labels.begin(), labels.end(), [&](const Label& l) { return l.where == where; }))
            << where << " is listed as set by code but no such label exists";
    }
}

}  // namespace
