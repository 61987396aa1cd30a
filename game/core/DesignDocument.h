#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/xml/XmlSerializer.h"

// The names a design document's reader knows: each element it reads, with the attributes and child
// elements it takes there. An element is named alone, wherever it stands; one that is read but not
// listed (a value such as <ArmorK>1.5</ArmorK>) is not looked into. The serializer's own attributes
// ("xmlns...", "xsi:...") are known everywhere.
struct DesignNames {
    struct Element {
        std::string_view name;
        std::vector<std::string_view> attributes;
        std::vector<std::string_view> children;
    };
    std::vector<Element> elements;

    const Element* find(std::string_view name) const;
};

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

    // A fault ("data/recipes:12: unknown element <ingridient> in <recipe_template> (known: ingredient)")
    // for each name under `node`, itself included, that `names` does not list.
    static void CheckNames(const pugi::xml_node& node, const DesignNames& names,
                           std::vector<std::string>& errors);
    // Whether CheckNames would find a fault under `node`.
    static bool HasUnknownNames(const pugi::xml_node& node, const DesignNames& names);

    // Opens the document under the collection's root element (`C::kRoot`) and lets `fill` read the root
    // into a new collection; null, with the fault added to `errors`, when the document does not open.
    // Every element or attribute the reader does not know (`names`) is a fault with its line: the serializer
    // skips them, so a misspelt name would otherwise just be missing.
    template <class C, class Fill>
    static std::shared_ptr<C> Read(std::string_view text, const std::string& source, const DesignNames& names,
                                   std::vector<std::string>& errors, Fill&& fill) {
        plat::XmlDocument doc;
        pugi::xml_node root = Open(doc, text, source, C::kRoot, errors);
        if (!root) {
            return nullptr;
        }
        CheckNames(root, names, errors);
        auto collection = std::make_shared<C>();
        fill(*collection, root);
        return collection;
    }

    // The document at `path` read by the collection's own `LoadFromText`, its faults reported.
    template <class C>
    static std::shared_ptr<C> LoadAsset(const std::string& path) {
        auto text = LoadText(path);
        if (!text) {
            return nullptr;
        }
        std::vector<std::string> errors;
        auto collection = C::LoadFromText(*text, path, errors);
        Report(errors);
        return collection;
    }

    // Reads the root's child elements named in `members` one by one, so that one bad value does not
    // hide the ones after it; a bad value keeps the member as it was and is reported with `kept`.
    template <class C, class M, std::size_t N>
    static void ReadMembers(const pugi::xml_node& root, C& collection,
                            const std::pair<const char*, M C::*> (&members)[N], const char* kept,
                            std::vector<std::string>& errors) {
        for (const auto& [name, member] : members) {
            if (pugi::xml_node child = root.child(name)) {
                std::string error;
                if (!plat::XmlSerializer::readNode(child, collection.*member, error)) {
                    errors.push_back(error + " (" + kept + ")");
                }
            }
        }
    }

    // The names of a document that ReadMembers reads alone: its root and one element per member.
    template <class C, class M, std::size_t N>
    static DesignNames MemberNames(std::string_view root,
                                   const std::pair<const char*, M C::*> (&members)[N]) {
        DesignNames names{{{root, {}, {}}}};
        for (const auto& [name, member] : members) {
            names.elements.front().children.push_back(name);
        }
        return names;
    }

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
