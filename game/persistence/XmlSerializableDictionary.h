#pragma once

#include <pugixml.hpp>

#include <list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/xml/XmlSerializer.h"

// A keyed table that saves itself inside its member's element as
//     <item><key><int>7</int></key><value><float>85.5</float></value></item> ...
// with the key and value elements named by their types' XML names ("int", "string", "StatEnum",
// a record's xmlType). Entries keep the order in which their keys were added. Record values are held
// as std::shared_ptr, so a Clone shares them with the source; plain values are copied.
// Reading is strict: any other shape, a value that does not parse or a repeated key fails it.
template <class K, class V>
class XmlSerializableDictionary {
public:
    using value_type = std::pair<const K, V>;
    using iterator = typename std::list<value_type>::iterator;
    using const_iterator = typename std::list<value_type>::const_iterator;

    // The root name when a dictionary is a document of its own.
    static constexpr const char* xmlType = "Dictionary";

    XmlSerializableDictionary() = default;
    XmlSerializableDictionary(const XmlSerializableDictionary& other) {
        for (const value_type& entry : other.entries_) {
            Add(entry.first, entry.second);
        }
    }
    XmlSerializableDictionary(XmlSerializableDictionary&&) noexcept = default;
    XmlSerializableDictionary& operator=(XmlSerializableDictionary other) noexcept {
        entries_.swap(other.entries_);
        index_.swap(other.index_);
        return *this;
    }

    // False, leaving the table as it is, when the key is already there.
    bool Add(const K& key, V value) {
        if (index_.count(key)) {
            return false;
        }
        entries_.emplace_back(key, std::move(value));
        index_.emplace(key, std::prev(entries_.end()));
        return true;
    }

    // The value of key, added as V{} when missing.
    V& operator[](const K& key) {
        if (V* found = Find(key)) {
            return *found;
        }
        Add(key, V{});
        return entries_.back().second;
    }

    V* Find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &it->second->second;
    }
    const V* Find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &it->second->second;
    }
    bool TryGetValue(const K& key, V& value) const {
        const V* found = Find(key);
        if (found) {
            value = *found;
        }
        return found != nullptr;
    }
    bool ContainsKey(const K& key) const { return index_.count(key) != 0; }

    bool Remove(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) {
            return false;
        }
        entries_.erase(it->second);
        index_.erase(it);
        return true;
    }

    void Clear() {
        entries_.clear();
        index_.clear();
    }

    int Count() const { return static_cast<int>(entries_.size()); }

    std::vector<K> Keys() const {
        std::vector<K> keys;
        keys.reserve(entries_.size());
        for (const value_type& entry : entries_) {
            keys.push_back(entry.first);
        }
        return keys;
    }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    // Same keys and values in the same order; record values are shared, not copied.
    XmlSerializableDictionary Clone() const { return *this; }

    void writeXml(pugi::xml_node& node) const {
        const std::string keyName = plat::XmlSerializer::typeName<K>();
        const std::string valueName = plat::XmlSerializer::typeName<V>();
        for (const value_type& entry : entries_) {
            pugi::xml_node item = node.append_child("item");
            plat::XmlSerializer::writeNode(entry.first,
                                           item.append_child("key").append_child(keyName.c_str()));
            plat::XmlSerializer::writeNode(entry.second,
                                           item.append_child("value").append_child(valueName.c_str()));
        }
    }

    bool readXml(const pugi::xml_node& node, std::string& error) {
        XmlSerializableDictionary result;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (!isElement(child, node, error)) {
                if (!error.empty()) {
                    return false;
                }
                continue;
            }
            if (!readItem(node, child, result, error)) {
                return false;
            }
        }
        *this = std::move(result);
        return true;
    }

    // As readXml, but an item (or stray text) that does not read is left out and its message passed
    // to onSkip(index, message), index counting the items from 1; the good items are kept.
    template <class OnSkip>
    void readXmlKeepingGood(const pugi::xml_node& node, OnSkip&& onSkip) {
        XmlSerializableDictionary result;
        int index = 0;
        std::string error;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (!isElement(child, node, error)) {
                if (!error.empty()) {
                    onSkip(index + 1, error);
                }
                continue;
            }
            ++index;
            if (!readItem(node, child, result, error)) {
                onSkip(index, error);
            }
        }
        *this = std::move(result);
    }

    // readXmlKeepingGood for a table of records: the messages of what was left out as "entry N: ...",
    // and every entry whose record reads as nothing left out too, as "<what> <key>: no record".
    std::vector<std::string> readRecordsKeepingGood(const pugi::xml_node& node, const std::string& what) {
        std::vector<std::string> left;
        readXmlKeepingGood(node, [&left](int index, const std::string& message) {
            left.push_back("entry " + std::to_string(index) + ": " + message);
        });
        for (const K& key : Keys()) {
            if (!*Find(key)) {
                left.push_back(what + " " + keyText(key) + ": no record");
                Remove(key);
            }
        }
        return left;
    }

private:
    static std::string keyText(const std::string& key) { return key; }
    template <class Number>
    static std::string keyText(Number key) {
        return std::to_string(key);
    }

    // Elements are the shape; white space between them is skipped and any other text is an error.
    static bool isElement(const pugi::xml_node& child, const pugi::xml_node& parent, std::string& error) {
        error.clear();
        if (child.type() == pugi::node_element) {
            return true;
        }
        if ((child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) &&
            !plat::trimXmlSpace(child.value()).empty()) {
            error = plat::XmlSerializer::errorAt(parent,
                                                 "unexpected text \"" + std::string(child.value()) + "\"");
        }
        return false;
    }

    // One <item><key>..</key><value>..</value></item> into `into`; a repeated key is a fault.
    static bool readItem(const pugi::xml_node& node, const pugi::xml_node& item,
                         XmlSerializableDictionary& into, std::string& error) {
        const std::string keyName = plat::XmlSerializer::typeName<K>();
        const std::string valueName = plat::XmlSerializer::typeName<V>();
        pugi::xml_node keyElement, valueElement;
        if (!expectOnly(node, item, "item", error) ||
            !expectChildren(item, "key", "value", keyElement, valueElement, error)) {
            return false;
        }
        pugi::xml_node keyNode = onlyChild(keyElement, keyName, error);
        pugi::xml_node valueNode = keyNode ? onlyChild(valueElement, valueName, error) : pugi::xml_node();
        if (!valueNode) {
            return false;
        }
        K key{};
        V value{};
        if (!plat::XmlSerializer::readNode(keyNode, key, error) ||
            !plat::XmlSerializer::readNode(valueNode, value, error)) {
            return false;
        }
        if (!into.Add(key, std::move(value))) {
            error = plat::XmlSerializer::errorAt(
                item, "duplicate key \"" + std::string(keyNode.text().get()) + "\"");
            return false;
        }
        return true;
    }

    static pugi::xml_node nextElement(pugi::xml_node node) {
        while (node && node.type() != pugi::node_element) {
            node = node.next_sibling();
        }
        return node;
    }

    static bool expectOnly(const pugi::xml_node& parent, const pugi::xml_node& element, const char* name,
                           std::string& error) {
        if (std::string_view(element.name()) != name) {
            error = plat::XmlSerializer::errorAt(
                parent, "expected <" + std::string(name) + ">, found <" + element.name() + ">");
            return false;
        }
        return true;
    }

    static bool expectChildren(const pugi::xml_node& item, const char* first, const char* second,
                               pugi::xml_node& a, pugi::xml_node& b, std::string& error) {
        a = nextElement(item.first_child());
        b = a ? nextElement(a.next_sibling()) : pugi::xml_node();
        if (!a || std::string_view(a.name()) != first || !b || std::string_view(b.name()) != second ||
            nextElement(b.next_sibling())) {
            error = plat::XmlSerializer::errorAt(
                item, "expected <" + std::string(first) + "> then <" + second + "> and nothing else");
            return false;
        }
        return true;
    }

    // The one element inside `wrapper`, which must be named `name`.
    static pugi::xml_node onlyChild(const pugi::xml_node& wrapper, const std::string& name,
                                    std::string& error) {
        pugi::xml_node only = nextElement(wrapper.first_child());
        if (!only || name != only.name() || nextElement(only.next_sibling())) {
            error = plat::XmlSerializer::errorAt(wrapper, "expected one <" + name + ">");
            return pugi::xml_node();
        }
        return only;
    }

    std::list<value_type> entries_;
    std::unordered_map<K, iterator> index_;
};
