#pragma once

// The record serializer: saves and design documents as XML.
//
// A record type declares its mapping once:
//
//     struct SaveBalance {
//         int gold = 0;
//         std::vector<PurchaseTemplate> items;
//         static constexpr const char* xmlType = "balance";  // its name as an entry, value or xsi:type
//         static void xml(plat::XmlMap<SaveBalance>& m) {
//             m.attribute("gold", &SaveBalance::gold);
//             m.wrappedList("items", &SaveBalance::items, "purchase");
//         }
//     };
//     std::string text = plat::XmlSerializer::write(balance, "balance");
//     bool ok = plat::XmlSerializer::read(text, "balance", balance, error, "balance.xml");
//
// Members: bool, int, int64, unsigned, float, double, std::string, enums (by the names in
// eng::EnumNames), plat::DateTime, nested records, self-serialising types (writeXml/readXml),
// std::optional and std::shared_ptr (omitted when empty), std::vector (flat or wrapped, lists of
// lists too). A std::shared_ptr<Base> whose derived types are registered with XmlPolymorphic is
// written with xsi:type and read back as the named derived type.
//
// Writing gives well-formed XML 1.0 or nothing: a record holding a text XML cannot carry (a control
// character, bytes that are not UTF-8) or nesting deeper than eng::kXmlDepthLimit throws XmlWriteError
// naming the member, since no reader would take the document back.
//
// Reading is lenient: unknown attributes and elements are skipped, absent members keep the value
// the record already holds, a list that is present replaces the list held. A value that does not
// parse fails the read with the line and the element or attribute ("items.xml:12: attribute
// \"stack\" of <item>: \"abc\" is not a whole number").

#include <pugixml.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Reflection.h"
#include "platform/text/DateTime.h"
#include "platform/text/Guid.h"
#include "platform/text/Numbers.h"

namespace plat {

// The XML name of an enumeration as a list entry or dictionary key ("StatEnum"). Specialise with
// `static constexpr const char* value`.
template <class E>
struct XmlTypeName;

template <class R>
class XmlMap;

// Where a text to read comes from. Every file, even one of our own saves, is Outside and gets the
// strict XML check; a text XmlSerializer::write has just produced in memory is well formed by
// construction (its writer refuses what XML cannot carry), so it is parsed without that second pass.
enum class XmlSource { Outside, OurWriter };

// A record that cannot be written as XML that reads back: "items/stack[3]/@name holds U+0001 ...".
class XmlWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A parsed document that keeps its text and source name, so that errors can name the line of a node.
class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // False with "source:line: malformed XML: ..." when the text is not well-formed.
    bool load(std::string_view text, std::string source, std::string& error,
              XmlSource from = XmlSource::Outside);
    pugi::xml_node root() const { return doc_.document_element(); }

    // "items.xml:12: " (or "line 12: " without a source name) for a node of a live loaded document;
    // empty for nodes built in memory.
    static std::string where(const pugi::xml_node& node);

private:
    int lineAt(std::ptrdiff_t offset) const;

    pugi::xml_document doc_;
    std::string text_;
    std::string source_;
};

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
using eng::IsVector;

template <class T>
concept XmlRecord = requires(XmlMap<T>& m) {
    T::xml(m);
};

template <class T>
concept XmlSelfSerializing = requires(const T& c, T& t, pugi::xml_node& n, const pugi::xml_node& cn,
                                      std::string& e) {
    c.writeXml(n);
    { t.readXml(cn, e) } -> std::convertible_to<bool>;
};

template <class T>
concept HasXmlType = requires {
    { T::xmlType } -> std::convertible_to<const char*>;
};

std::string quoted(std::string_view text);
std::string elementError(const pugi::xml_node& element, std::string_view message);
std::string attributeError(const pugi::xml_node& owner, std::string_view attribute, std::string_view message);
std::string capitalised(std::string name);
bool isNil(const pugi::xml_node& element);
void setNil(pugi::xml_node& element);
// A scalar's text as the element's text or as a new attribute; a text with a NUL byte throws
// XmlWriteError (pugixml would cut it there).
void setText(pugi::xml_node& element, std::string_view text);
void appendAttribute(pugi::xml_node& element, const std::string& name, std::string_view text);
pugi::xml_node beginDocument(pugi::xml_document& doc, std::string_view root);
// The document's text; throws XmlWriteError when it would not be well-formed XML.
std::string saveDocument(const pugi::xml_document& doc);
void warnUnnamedEnum(std::string_view type, long long value);
void warnUnregistered(const char* typeName);

// Thrown by XmlTextOut at anything it does not vouch for (a text XML cannot carry, a name beyond
// plain ASCII, a repeated attribute, deep nesting): the tree writer then writes the record or names
// the fault, so both give the same bytes and the same errors.
struct XmlTextBail {};

// Writes a document straight as text, byte for byte as saveDocument writes the same tree, without
// building the tree: a save's record is written several times faster this way.
class XmlTextOut {
public:
    explicit XmlTextOut(std::string& out) : out_(out) {}

    // The declaration and the root element with the xsi and xsd namespaces.
    void begin(std::string_view root);
    void open(std::string_view name);
    void attribute(std::string_view name, std::string_view value);
    void text(std::string_view value);
    void nil() { attribute("xsi:nil", "true"); }
    void close();
    // Closes the root; the text is then whole.
    void end();
    // The open element, with the attributes it has so far, filled by a type that writes itself into
    // pugixml nodes.
    void throughTree(const std::function<void(pugi::xml_node&)>& fill);

private:
    struct Open {
        std::string_view name;
        std::size_t start;     // where its indent begins in the text
        bool startTag = true;  // its start tag is not yet ended
        bool hasText = false;
        bool hasChildren = false;
        bool written = false;  // written whole through the tree
    };
    void endStartTag(Open& element);
    void indent(std::size_t depth);

    std::string& out_;
    std::vector<Open> open_;
    // The attributes of the innermost open element while its start tag is open.
    std::vector<std::pair<std::string_view, std::string>> attributes_;
};

// Scalars: values held as one text, in an element or an attribute.
template <class T>
struct XmlText;

template <>
struct XmlText<bool> {
    static constexpr const char* typeName = "boolean";
    static std::string format(bool v) { return formatBool(v); }
    static bool parse(std::string_view text, bool& out, std::string& why) {
        auto v = parseBool(text);
        return v ? (out = *v, true) : (why = "is not true or false", false);
    }
};

template <class I, std::optional<I> (*Parse)(std::string_view)>
struct XmlWholeText {
    static std::string format(I v) { return std::to_string(v); }
    static bool parse(std::string_view text, I& out, std::string& why) {
        auto v = Parse(text);
        return v ? (out = *v, true) : (why = "is not a whole number", false);
    }
};

template <>
struct XmlText<int> : XmlWholeText<int, &parseInt> {
    static constexpr const char* typeName = "int";
};
template <>
struct XmlText<std::int64_t> : XmlWholeText<std::int64_t, &parseInt64> {
    static constexpr const char* typeName = "long";
};
template <>
struct XmlText<unsigned> : XmlWholeText<unsigned, &parseUInt> {
    static constexpr const char* typeName = "unsignedInt";
};
template <>
struct XmlText<std::uint64_t> : XmlWholeText<std::uint64_t, &parseUInt64> {
    static constexpr const char* typeName = "unsignedLong";
};

template <>
struct XmlText<float> {
    static constexpr const char* typeName = "float";
    static std::string format(float v) { return formatFloat(v); }
    static bool parse(std::string_view text, float& out, std::string& why) {
        auto v = parseFloat(text);
        return v ? (out = *v, true) : (why = "is not a number", false);
    }
};

template <>
struct XmlText<double> {
    static constexpr const char* typeName = "double";
    static std::string format(double v) { return formatDouble(v); }
    static bool parse(std::string_view text, double& out, std::string& why) {
        auto v = parseDouble(text);
        return v ? (out = *v, true) : (why = "is not a number", false);
    }
};

template <>
struct XmlText<std::string> {
    static constexpr const char* typeName = "string";
    static const std::string& format(const std::string& v) { return v; }
    static bool parse(std::string_view text, std::string& out, std::string&) {
        out = std::string(text);
        return true;
    }
};

template <>
struct XmlText<DateTime> {
    static constexpr const char* typeName = "dateTime";
    static std::string format(const DateTime& v) { return v.toXmlString(); }
    static bool parse(std::string_view text, DateTime& out, std::string& why) {
        auto v = DateTime::parseXml(text);
        return v ? (out = *v, true) : (why = "is not a date-time", false);
    }
};

template <>
struct XmlText<Guid> {
    static constexpr const char* typeName = "guid";
    static std::string format(const Guid& v) { return v.toString(); }
    static bool parse(std::string_view text, Guid& out, std::string& why) {
        auto v = Guid::parse(text);
        return v ? (out = *v, true) : (why = "is not a guid (8-4-4-4-12 hex digits)", false);
    }
};

template <class E>
concept HasXmlTypeName = requires {
    { XmlTypeName<E>::value } -> std::convertible_to<const char*>;
};

template <class E>
requires std::is_enum_v<E>
struct XmlText<E> {
    static_assert(eng::detail::NamedEnum<E>, "an enumeration in a record needs eng::EnumNames");

    static std::string format(E v) {
        for (const auto& [name, value] : eng::EnumNames<E>::entries) {
            if (value == v) {
                return std::string(name);
            }
        }
        // Written as its number, which no reader accepts: the save's read-back check then rejects it.
        warnUnnamedEnum(enumName(), static_cast<long long>(v));
        return std::to_string(static_cast<long long>(v));
    }
    static bool parse(std::string_view text, E& out, std::string& why) {
        std::string_view name = trimXmlSpace(text);
        for (const auto& [entryName, value] : eng::EnumNames<E>::entries) {
            if (name == entryName) {
                out = value;
                return true;
            }
        }
        why = "is not a name of " + std::string(enumName());
        return false;
    }
    static const char* enumName() {
        if constexpr (HasXmlTypeName<E>) {
            return XmlTypeName<E>::value;
        } else {
            return "the enumeration";
        }
    }
};

template <class T>
concept XmlScalar = requires(const T& v, std::string_view t, T& out, std::string& why) {
    XmlText<T>::format(v);
    XmlText<T>::parse(t, out, why);
};

template <class T>
std::string typeName() {
    if constexpr (IsOptional<T>::value) {
        return typeName<typename T::value_type>();
    } else if constexpr (IsSharedPtr<T>::value) {
        return typeName<typename T::element_type>();
    } else if constexpr (IsVector<T>::value) {
        return "ArrayOf" + capitalised(typeName<typename T::value_type>());
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(HasXmlTypeName<T>, "specialise plat::XmlTypeName for this enumeration");
        return XmlTypeName<T>::value;
    } else if constexpr (XmlScalar<T>) {
        return XmlText<T>::typeName;
    } else {
        static_assert(HasXmlType<T>, "this type needs `static constexpr const char* xmlType`");
        return T::xmlType;
    }
}

template <class T>
bool present(const T& v) {
    if constexpr (IsOptional<T>::value) {
        return v.has_value() && present(*v);
    } else if constexpr (IsSharedPtr<T>::value) {
        return v != nullptr;
    } else {
        return true;
    }
}

template <class T>
void writeValue(const T& v, pugi::xml_node& element);
template <class T>
void writeValueText(const T& v, XmlTextOut& out);
template <class T>
bool readValue(const pugi::xml_node& element, T& v, std::string& error);

template <class T>
void writeEntries(const std::vector<T>& list, pugi::xml_node& parent, const std::string& entryName) {
    for (const T& entry : list) {
        pugi::xml_node child = parent.append_child(entryName.c_str());
        if (present(entry)) {
            writeValue(entry, child);
        } else {
            setNil(child);
        }
    }
}

template <class T>
void writeEntriesText(const std::vector<T>& list, XmlTextOut& out, std::string_view entryName) {
    for (const T& entry : list) {
        out.open(entryName);
        if (present(entry)) {
            writeValueText(entry, out);
        } else {
            out.nil();
        }
        out.close();
    }
}

// The entries named entryName directly inside parent, in document order.
template <class T>
bool readEntries(const pugi::xml_node& parent, const std::string& entryName, std::vector<T>& list,
                 std::string& error) {
    std::vector<T> result;
    for (pugi::xml_node child : parent.children(entryName.c_str())) {
        T entry{};
        if (!readValue(child, entry, error)) {
            return false;
        }
        result.push_back(std::move(entry));
    }
    list = std::move(result);
    return true;
}

}  // namespace detail

// Derived types of an abstract-typed member (std::shared_ptr<Base>) by their xsi:type names.
// Register each once before reading or writing: XmlPolymorphic<Quest>::add<KillQuest>("kill_quest").
template <class Base>
class XmlPolymorphic {
public:
    struct Entry {
        std::type_index type;
        std::string name;
        std::function<std::shared_ptr<Base>()> create;
        std::function<void(const Base&, pugi::xml_node&)> write;
        std::function<void(const Base&, detail::XmlTextOut&)> writeText;
        std::function<bool(const pugi::xml_node&, Base&, std::string&)> read;
    };

    template <class Derived>
    static void add(std::string name) {
        static_assert(std::is_base_of_v<Base, Derived>);
        auto& entries = instance().entries_;
        for (Entry& e : entries) {
            if (e.type == std::type_index(typeid(Derived)) || e.name == name) {
                e = makeEntry<Derived>(std::move(name));
                return;
            }
        }
        entries.push_back(makeEntry<Derived>(std::move(name)));
    }

    static const Entry* find(const std::type_info& type) {
        for (const Entry& e : instance().entries_) {
            if (e.type == std::type_index(type)) {
                return &e;
            }
        }
        return nullptr;
    }

    static const Entry* find(std::string_view name) {
        for (const Entry& e : instance().entries_) {
            if (e.name == name) {
                return &e;
            }
        }
        return nullptr;
    }

    // For tests that register their own probe types.
    static void clear() { instance().entries_.clear(); }

private:
    static XmlPolymorphic& instance() {
        static XmlPolymorphic registry;
        return registry;
    }

    template <class Derived>
    static Entry makeEntry(std::string name) {
        return Entry{
            std::type_index(typeid(Derived)),
            std::move(name),
            [] { return std::static_pointer_cast<Base>(std::make_shared<Derived>()); },
            [](const Base& b, pugi::xml_node& node) {
                detail::writeValue(static_cast<const Derived&>(b), node);
            },
            [](const Base& b, detail::XmlTextOut& out) {
                detail::writeValueText(static_cast<const Derived&>(b), out);
            },
            [](const pugi::xml_node& node, Base& b, std::string& error) {
                return detail::readValue(node, static_cast<Derived&>(b), error);
            },
        };
    }

    std::vector<Entry> entries_;
};

// The mapping of a record type R, filled by R::xml once per type.
template <class R>
class XmlMap {
public:
    // A scalar (or optional scalar) as an attribute of the record's element.
    template <class C, class M>
    XmlMap& attribute(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, R>);
        using S = std::conditional_t<detail::IsOptional<M>::value, typename OptionalValue<M>::type, M>;
        static_assert(detail::XmlScalar<S>, "an attribute holds a number, boolean, text, enum or date-time");
        members_.push_back(Member{
            [name, member](const R& r, pugi::xml_node& node) {
                const M& v = static_cast<const C&>(r).*member;
                if (!detail::present(v)) {
                    return;
                }
                detail::appendAttribute(node, name, detail::XmlText<S>::format(unwrap(v)));
            },
            [name, member](const R& r, detail::XmlTextOut& out) {
                const M& v = static_cast<const C&>(r).*member;
                if (detail::present(v)) {
                    out.attribute(name, detail::XmlText<S>::format(unwrap(v)));
                }
            },
            [name, member](const pugi::xml_node& node, pugi::xml_attribute a, R& r, std::string& error) {
                if (!a) {
                    return true;
                }
                S value{};
                std::string why;
                if (!detail::XmlText<S>::parse(a.value(), value, why)) {
                    error = detail::attributeError(node, name, detail::quoted(a.value()) + " " + why);
                    return false;
                }
                static_cast<C&>(r).*member = std::move(value);
                return true;
            },
            name});
        return *this;
    }

    // Any member type as a child element; a std::vector becomes a wrapper holding one element per
    // entry, named by the entry type's XML name.
    template <class C, class M>
    XmlMap& element(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, R>);
        members_.push_back(
            Member{[name, member](const R& r, pugi::xml_node& node) {
                       const M& v = static_cast<const C&>(r).*member;
                       if (detail::present(v)) {
                           pugi::xml_node child = node.append_child(name.c_str());
                           detail::writeValue(v, child);
                       }
                   },
                   [name, member](const R& r, detail::XmlTextOut& out) {
                       const M& v = static_cast<const C&>(r).*member;
                       if (detail::present(v)) {
                           out.open(name);
                           detail::writeValueText(v, out);
                           out.close();
                       }
                   },
                   [name, member](const pugi::xml_node& node, pugi::xml_attribute, R& r, std::string& error) {
                       pugi::xml_node child = node.child(name.c_str());
                       return !child || detail::readValue(child, static_cast<C&>(r).*member, error);
                   },
                   std::string()});
        return *this;
    }

    // One element `name` per entry, directly inside the record's element.
    template <class C, class T>
    XmlMap& flatList(std::string name, std::vector<T> C::*member) {
        static_assert(std::is_base_of_v<C, R>);
        members_.push_back(
            Member{[name, member](const R& r, pugi::xml_node& node) {
                       detail::writeEntries(static_cast<const C&>(r).*member, node, name);
                   },
                   [name, member](const R& r, detail::XmlTextOut& out) {
                       detail::writeEntriesText(static_cast<const C&>(r).*member, out, name);
                   },
                   [name, member](const pugi::xml_node& node, pugi::xml_attribute, R& r, std::string& error) {
                       return !node.child(name.c_str()) ||
                              detail::readEntries(node, name, static_cast<C&>(r).*member, error);
                   },
                   std::string()});
        return *this;
    }

    // As flatList, for a list that may be absent: with no entry in the XML it reads as no list, and
    // no list writes nothing (a present empty list writes nothing either, so it reads back absent).
    template <class C, class T>
    XmlMap& flatList(std::string name, std::optional<std::vector<T>> C::*member) {
        static_assert(std::is_base_of_v<C, R>);
        members_.push_back(
            Member{[name, member](const R& r, pugi::xml_node& node) {
                       if (const auto& list = static_cast<const C&>(r).*member) {
                           detail::writeEntries(*list, node, name);
                       }
                   },
                   [name, member](const R& r, detail::XmlTextOut& out) {
                       if (const auto& list = static_cast<const C&>(r).*member) {
                           detail::writeEntriesText(*list, out, name);
                       }
                   },
                   [name, member](const pugi::xml_node& node, pugi::xml_attribute, R& r, std::string& error) {
                       if (!node.child(name.c_str())) {
                           return true;
                       }
                       std::vector<T> list;
                       if (!detail::readEntries(node, name, list, error)) {
                           return false;
                       }
                       static_cast<C&>(r).*member = std::move(list);
                       return true;
                   },
                   std::string()});
        return *this;
    }

    // As flatList, but an entry that does not read is left out and handed to `skipped` with its fault
    // (which names the line), so that one damaged entry does not lose the rest of the record.
    template <class C, class T>
    XmlMap& flatListSkipping(std::string name, std::vector<T> C::*member,
                             void (*skipped)(const std::string&)) {
        static_assert(std::is_base_of_v<C, R>);
        members_.push_back(Member{
            [name, member](const R& r, pugi::xml_node& node) {
                detail::writeEntries(static_cast<const C&>(r).*member, node, name);
            },
            [name, member](const R& r, detail::XmlTextOut& out) {
                detail::writeEntriesText(static_cast<const C&>(r).*member, out, name);
            },
            [name, member, skipped](const pugi::xml_node& node, pugi::xml_attribute, R& r, std::string&) {
                if (!node.child(name.c_str())) {
                    return true;
                }
                std::vector<T> result;
                for (pugi::xml_node child : node.children(name.c_str())) {
                    T entry{};
                    std::string fault;
                    if (detail::readValue(child, entry, fault)) {
                        result.push_back(std::move(entry));
                    } else if (skipped) {
                        skipped(fault);
                    }
                }
                static_cast<C&>(r).*member = std::move(result);
                return true;
            },
            std::string()});
        return *this;
    }

    // A wrapper element `name` holding one element per entry, named by the entry type's XML name.
    template <class C, class T>
    XmlMap& wrappedList(std::string name, std::vector<T> C::*member) {
        return wrappedList(std::move(name), member, detail::typeName<T>());
    }

    // A wrapper element `name` holding one element `entryName` per entry.
    template <class C, class T>
    XmlMap& wrappedList(std::string name, std::vector<T> C::*member, std::string entryName) {
        static_assert(std::is_base_of_v<C, R>);
        members_.push_back(Member{
            [name, entryName, member](const R& r, pugi::xml_node& node) {
                pugi::xml_node wrapper = node.append_child(name.c_str());
                detail::writeEntries(static_cast<const C&>(r).*member, wrapper, entryName);
            },
            [name, entryName, member](const R& r, detail::XmlTextOut& out) {
                out.open(name);
                detail::writeEntriesText(static_cast<const C&>(r).*member, out, entryName);
                out.close();
            },
            [name, entryName, member](const pugi::xml_node& node, pugi::xml_attribute, R& r,
                                      std::string& error) {
                pugi::xml_node wrapper = node.child(name.c_str());
                return !wrapper || detail::readEntries(wrapper, entryName, static_cast<C&>(r).*member, error);
            },
            std::string()});
        return *this;
    }

    // The members of a base record, in its order, before those that follow.
    template <class B>
    XmlMap& base() {
        static_assert(std::is_base_of_v<B, R> && !std::is_same_v<B, R>);
        for (const auto& m : XmlMap<B>::instance().members_) {
            members_.push_back(Member{
                [write = m.write](const R& r, pugi::xml_node& node) {
                    write(static_cast<const B&>(r), node);
                },
                [writeText = m.writeText](const R& r, detail::XmlTextOut& out) {
                    writeText(static_cast<const B&>(r), out);
                },
                [read = m.read](const pugi::xml_node& node, pugi::xml_attribute a, R& r, std::string& error) {
                    return read(node, a, static_cast<B&>(r), error);
                },
                m.attribute});
        }
        return *this;
    }

    void write(const R& record, pugi::xml_node& node) const {
        for (const Member& m : members_) {
            m.write(record, node);
        }
    }

    // The tree writer puts every attribute in the start tag whatever its place in the mapping, so the
    // text writer writes them first, in the same order.
    void writeText(const R& record, detail::XmlTextOut& out) const {
        for (const Member& m : members_) {
            if (!m.attribute.empty()) {
                m.writeText(record, out);
            }
        }
        for (const Member& m : members_) {
            if (m.attribute.empty()) {
                m.writeText(record, out);
            }
        }
    }

    // The node's attributes are matched to the attribute members in one pass; the members then read
    // in their declared order, so the first fault reported is the same whatever the attributes' order.
    bool read(const pugi::xml_node& node, R& record, std::string& error) const {
        constexpr std::size_t kOnStack = 16;
        pugi::xml_attribute onStack[kOnStack];
        std::vector<pugi::xml_attribute> onHeap;
        pugi::xml_attribute* found = onStack;
        if (byName_.size() > kOnStack) {
            onHeap.resize(byName_.size());
            found = onHeap.data();
        }
        if (!byName_.empty()) {
            for (pugi::xml_attribute a : node.attributes()) {
                const std::string_view name = a.name();
                auto it = std::lower_bound(byName_.begin(), byName_.end(), name,
                                           [](const Slot& s, std::string_view n) { return s.name < n; });
                for (; it != byName_.end() && it->name == name; ++it) {
                    // The first of duplicate attributes counts, as a lookup by name would find it.
                    if (!found[it->slot]) {
                        found[it->slot] = a;
                    }
                }
            }
        }
        std::size_t slot = 0;
        for (const Member& m : members_) {
            pugi::xml_attribute a = m.attribute.empty() ? pugi::xml_attribute() : found[slot++];
            if (!m.read(node, a, record, error)) {
                return false;
            }
        }
        return true;
    }

    static const XmlMap& instance() {
        static const XmlMap map = [] {
            XmlMap m;
            R::xml(m);
            m.indexAttributes();
            return m;
        }();
        return map;
    }

private:
    template <class>
    friend class XmlMap;

    template <class T>
    struct OptionalValue {
        using type = T;
    };
    template <class T>
    struct OptionalValue<std::optional<T>> {
        using type = T;
    };

    template <class T>
    static const auto& unwrap(const T& v) {
        if constexpr (detail::IsOptional<T>::value) {
            return *v;
        } else {
            return v;
        }
    }

    struct Member {
        std::function<void(const R&, pugi::xml_node&)> write;
        std::function<void(const R&, detail::XmlTextOut&)> writeText;
        // An attribute member is given its attribute (null when absent); the others a null one.
        std::function<bool(const pugi::xml_node&, pugi::xml_attribute, R&, std::string&)> read;
        std::string attribute;  // the attribute's name, for an attribute member
    };

    // Attribute members by name; `slot` counts them in declared order.
    struct Slot {
        std::string name;
        std::size_t slot;
    };

    void indexAttributes() {
        for (const Member& m : members_) {
            if (!m.attribute.empty()) {
                byName_.push_back(Slot{m.attribute, byName_.size()});
            }
        }
        std::stable_sort(byName_.begin(), byName_.end(),
                         [](const Slot& a, const Slot& b) { return a.name < b.name; });
    }

    std::vector<Member> members_;
    std::vector<Slot> byName_;
};

class XmlSerializer {
public:
    // The whole document: declaration, then the root element with the xsi and xsd namespaces.
    // Throws XmlWriteError when the record cannot be written as XML that reads back.
    template <class T>
    static std::string write(const T& record, std::string_view root) {
        std::string text;
        try {
            detail::XmlTextOut out(text);
            out.begin(root);
            if (detail::present(record)) {
                detail::writeValueText(record, out);
            } else {
                out.nil();
            }
            out.end();
            return text;
        } catch (const detail::XmlTextBail&) {
        }
        return writeThroughTree(record, root);
    }

    // As write, through a pugixml tree: the same bytes, several times slower. The writer of last
    // resort for what the text writer does not vouch for, and the measure it is held to.
    template <class T>
    static std::string writeThroughTree(const T& record, std::string_view root) {
        pugi::xml_document doc;
        pugi::xml_node node = detail::beginDocument(doc, root);
        writeNode(record, node);
        return detail::saveDocument(doc);
    }

    // Reads a whole document into an existing record. `source` names the text in errors.
    template <class T>
    static bool read(std::string_view text, std::string_view root, T& record, std::string& error,
                     std::string source = {}, XmlSource from = XmlSource::Outside) {
        XmlDocument doc;
        if (!doc.load(text, std::move(source), error, from)) {
            return false;
        }
        pugi::xml_node node = doc.root();
        if (root != node.name()) {
            error = XmlDocument::where(node) + "root element is <" + node.name() + ">, expected <" +
                    std::string(root) + ">";
            return false;
        }
        return readNode(node, record, error);
    }

    // A value into or out of a given element: a record's members, a scalar's text, a list's entries.
    // A null pointer or empty optional is written as xsi:nil="true".
    template <class T>
    static void writeNode(const T& value, pugi::xml_node node) {
        if (detail::present(value)) {
            detail::writeValue(value, node);
        } else {
            detail::setNil(node);
        }
    }

    template <class T>
    static bool readNode(const pugi::xml_node& node, T& value, std::string& error) {
        return detail::readValue(node, value, error);
    }

    // Reads the entries named entryName inside parent one by one, for documents that keep their good
    // entries when one is broken: onEntry(T&&) for each entry that reads, onError(const std::string&)
    // with the message for each that does not.
    template <class T, class OnEntry, class OnError>
    static void readList(const pugi::xml_node& parent, std::string_view entryName, OnEntry&& onEntry,
                         OnError&& onError) {
        std::string name(entryName);
        for (pugi::xml_node child : parent.children(name.c_str())) {
            T entry{};
            std::string error;
            if (detail::readValue(child, entry, error)) {
                onEntry(std::move(entry));
            } else {
                onError(error);
            }
        }
    }

    // The XML name of a type: "int", "string", "StatEnum", a record's xmlType, "ArrayOfX" for a list.
    template <class T>
    static std::string typeName() {
        return detail::typeName<T>();
    }

    // "items.xml:4: element <item>: message", for self-serialising types that find a fault.
    static std::string errorAt(const pugi::xml_node& element, std::string_view message) {
        return detail::elementError(element, message);
    }
};

namespace detail {

template <class T>
bool readPointer(const pugi::xml_node& element, std::shared_ptr<T>& out, std::string& error) {
    if (pugi::xml_attribute type = element.attribute("xsi:type")) {
        if (const auto* entry = XmlPolymorphic<T>::find(std::string_view(type.value()))) {
            std::shared_ptr<T> made = entry->create();
            if (!entry->read(element, *made, error)) {
                return false;
            }
            out = std::move(made);
            return true;
        }
        bool plain = false;
        if constexpr (HasXmlType<T> && !std::is_abstract_v<T>) {
            plain = std::string_view(type.value()) == T::xmlType;
        }
        if (!plain) {
            error = elementError(element, "unknown xsi:type " + quoted(type.value()));
            return false;
        }
    }
    if constexpr (std::is_abstract_v<T>) {
        error = elementError(element, "needs an xsi:type naming its kind");
        return false;
    } else {
        auto made = std::make_shared<T>();
        if (!readValue(element, *made, error)) {
            return false;
        }
        out = std::move(made);
        return true;
    }
}

template <class T>
void writeValue(const T& v, pugi::xml_node& element) {
    if constexpr (IsOptional<T>::value) {
        writeValue(*v, element);
    } else if constexpr (IsSharedPtr<T>::value) {
        using P = typename T::element_type;
        const auto* entry = XmlPolymorphic<P>::find(typeid(*v));
        if (entry && entry->type != std::type_index(typeid(P))) {
            element.append_attribute("xsi:type").set_value(entry->name.c_str());
            entry->write(*v, element);
        } else {
            if (!entry && std::type_index(typeid(*v)) != std::type_index(typeid(P))) {
                warnUnregistered(typeid(*v).name());
            }
            if constexpr (!std::is_abstract_v<P> || XmlRecord<P>) {
                writeValue(*v, element);
            }
        }
    } else if constexpr (IsVector<T>::value) {
        writeEntries(v, element, typeName<typename T::value_type>());
    } else if constexpr (XmlScalar<T>) {
        setText(element, XmlText<T>::format(v));
    } else if constexpr (XmlSelfSerializing<T>) {
        v.writeXml(element);
    } else {
        static_assert(XmlRecord<T>,
                      "not a type the XML serializer knows: give it `static void xml(XmlMap&)`");
        XmlMap<T>::instance().write(v, element);
    }
}

// writeValue's twin over XmlTextOut, branch for branch.
template <class T>
void writeValueText(const T& v, XmlTextOut& out) {
    if constexpr (IsOptional<T>::value) {
        writeValueText(*v, out);
    } else if constexpr (IsSharedPtr<T>::value) {
        using P = typename T::element_type;
        const auto* entry = XmlPolymorphic<P>::find(typeid(*v));
        if (entry && entry->type != std::type_index(typeid(P))) {
            out.attribute("xsi:type", entry->name);
            entry->writeText(*v, out);
        } else {
            if (!entry && std::type_index(typeid(*v)) != std::type_index(typeid(P))) {
                warnUnregistered(typeid(*v).name());
            }
            if constexpr (!std::is_abstract_v<P> || XmlRecord<P>) {
                writeValueText(*v, out);
            }
        }
    } else if constexpr (IsVector<T>::value) {
        writeEntriesText(v, out, typeName<typename T::value_type>());
    } else if constexpr (XmlScalar<T>) {
        out.text(XmlText<T>::format(v));
    } else if constexpr (XmlSelfSerializing<T>) {
        out.throughTree([&v](pugi::xml_node& element) { v.writeXml(element); });
    } else {
        XmlMap<T>::instance().writeText(v, out);
    }
}

template <class T>
bool readValue(const pugi::xml_node& element, T& v, std::string& error) {
    if constexpr (IsOptional<T>::value) {
        if (isNil(element)) {
            v.reset();
            return true;
        }
        if (!v) {
            v.emplace();
        }
        return readValue(element, *v, error);
    } else if constexpr (IsSharedPtr<T>::value) {
        if (isNil(element)) {
            v.reset();
            return true;
        }
        // Always a new object: the one held may be shared with live game state.
        return readPointer(element, v, error);
    } else if constexpr (IsVector<T>::value) {
        return readEntries(element, typeName<typename T::value_type>(), v, error);
    } else if constexpr (XmlScalar<T>) {
        const char* text = element.text().get();
        T value{};
        std::string why;
        if (!XmlText<T>::parse(text, value, why)) {
            error = elementError(element, quoted(text) + " " + why);
            return false;
        }
        v = std::move(value);
        return true;
    } else if constexpr (XmlSelfSerializing<T>) {
        return v.readXml(element, error);
    } else {
        static_assert(XmlRecord<T>,
                      "not a type the XML serializer knows: give it `static void xml(XmlMap&)`");
        return XmlMap<T>::instance().read(element, v, error);
    }
}

}  // namespace detail

}  // namespace plat
