/*
 * Turns a feed's text into the elements listed for one market, and prepares feed text for logs and
 * paths. Read checks from the outside in: a fault in the root or the market's array ends the call
 * with an empty list, while a fault in one element costs that element alone. Element checks and
 * the caller's refuse function report a fault as text, which Read puts into its warning. LinkFault
 * fits that scheme, since its empty result means acceptance.
 */
#include "game/services/PromoFeed.h"

#include <nlohmann/json.hpp>

#include "engine/core/Device.h"
#include "engine/core/Log.h"

namespace PromoFeed {

namespace {

// The element's members, or the first one that is missing, not text or empty.
bool readElement(const nlohmann::json& item, const Members& members, Element& out, std::string& fault) {
    if (!item.is_object()) {
        fault = "is not an object";
        return false;
    }
    // Members are copied as they are checked, so a false return can leave `out` partly filled;
    // Read gives each item an Element of its own and drops it on failure.
    for (const std::string& member : members.required) {
        auto found = item.find(member);
        if (found == item.end() || !found->is_string() || found->get_ref<const std::string&>().empty()) {
            fault = "has no text \"" + member + "\"";
            return false;
        }
        out[member] = found->get<std::string>();
    }
    // An absent member still gets an entry, so a lookup in the finished element finds it. A JSON
    // null counts as present but not text and fails the element.
    for (const std::string& member : members.optional) {
        auto found = item.find(member);
        if (found == item.end()) {
            out[member] = std::string();
        } else if (!found->is_string()) {
            fault = "has a \"" + member + "\" that is not text";
            return false;
        } else {
            out[member] = found->get<std::string>();
        }
    }
    return true;
}

}  // namespace

std::vector<Element> Read(std::string_view text, std::string_view market, const Members& members,
                          std::string_view source, bool* usable) {
    std::vector<Element> elements;
    if (usable) {
        *usable = true;
    }
    if (text.empty()) {
        return elements;
    }
    auto unusable = [&](const std::string& why) {
        eng::Log::warning(std::string(source) + ": " + why + "; nothing is shown from it");
        if (usable) {
            *usable = false;
        }
        return elements;
    };
    // The last argument turns parse exceptions off; bad text comes back as a discarded value
    // instead.
    const nlohmann::json root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        return unusable("not a JSON document");
    }
    if (!root.is_object()) {
        return unusable("not a JSON object keyed by market");
    }
    auto list = root.find(market);
    if (list == root.end()) {
        return elements;
    }
    if (!list->is_array()) {
        return unusable("\"" + std::string(market) + "\" is not an array");
    }
    std::size_t skipped = 0;
    for (std::size_t i = 0; i < list->size(); ++i) {
        Element element;
        std::string fault;
        // `refuse` runs only after readElement succeeded, so it sees all the listed members filled
        // in.
        if (readElement((*list)[i], members, element, fault) &&
            (!members.refuse || (fault = members.refuse(element)).empty())) {
            elements.push_back(std::move(element));
        } else if (++skipped <= kNamedSkips) {
            eng::Log::warning(std::string(source) + ": " + std::string(market) + "[" + std::to_string(i) +
                              "] " + fault + "; it is skipped");
        }
    }
    // Eight skipped elements give five named lines, then one line counting the other 3.
    if (skipped > kNamedSkips) {
        eng::Log::warning(std::string(source) + ": " + std::to_string(skipped - kNamedSkips) +
                          " more elements of \"" + std::string(market) + "\" are skipped");
    }
    return elements;
}

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

}  // namespace

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char ch : text) {
        // Plain char may be signed; without the cast a byte such as 0xC3 could turn negative, pass
        // for a control character and index kHex out of range.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

std::string LinkFault(const std::string& link) {
    return eng::Device::isWebLink(link) ? std::string()
                                        : "links to " + Quoted(link) + ", which is not a web link the game opens";
}

// Works byte by byte: "a/b" gives "a%2Fb", and a two-byte UTF-8 letter becomes two escapes.
std::string EscapeSegment(std::string_view name) {
    std::string out;
    for (char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace PromoFeed
