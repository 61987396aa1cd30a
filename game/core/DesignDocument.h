#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/XmlSerializer.h"

// Reads the game's design documents by resource path. Faults are collected as messages that name the
// document and the line ("data/items:12: ...") and go to the platform log as data errors, in every build.
class DesignDocument {
public:
    // The document's text; nullopt, with a data error, when nothing is at the path.
    static std::optional<std::string> LoadText(const std::string& path);

    // Parses `text` into `doc` and checks its root element. The root, or an empty node with the fault
    // added to `errors`.
    static pugi::xml_node Open(plat::XmlDocument& doc, std::string_view text, const std::string& source,
                               std::string_view root, std::vector<std::string>& errors);

    // Reads the elements `entryName` under `parent` one by one; an entry that does not read is reported
    // (with `what` naming it, e.g. "item \"Axe\"") and skipped.
    template <class T, class OnEntry>
    static void ReadEntries(const pugi::xml_node& parent, const char* entryName,
                            std::vector<std::string>& errors, OnEntry&& onEntry);

    static void Report(const std::vector<std::string>& errors);

    // "data/items:12: " for a node of a loaded document.
    static std::string Where(const pugi::xml_node& node) { return plat::XmlDocument::where(node); }

private:
    static std::string SkippedEntry(const pugi::xml_node& node, const std::string& error);
};

template <class T, class OnEntry>
void DesignDocument::ReadEntries(const pugi::xml_node& parent, const char* entryName,
                                 std::vector<std::string>& errors, OnEntry&& onEntry) {
    for (pugi::xml_node node : parent.children(entryName)) {
        T entry{};
        std::string error;
        if (plat::XmlSerializer::readNode(node, entry, error)) {
            onEntry(std::move(entry), node);
        } else {
            errors.push_back(SkippedEntry(node, error));
        }
    }
}
