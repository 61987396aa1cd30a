#include "engine/core/Prefs.h"

#include <pugixml.hpp>

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/core/AtomicWrite.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/core/XmlCheck.h"

namespace eng {
namespace {

template <class T>
bool parseNumber(const char* text, T& out) {
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && ptr == end && ptr != text;
}

std::string formatFloat(float value) {
    char buffer[64];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ptr);
}

// A float that is set again to the very same bits (NaN included) is no change.
bool sameValue(const auto& a, const auto& b) {
    if (a.index() != b.index()) {
        return false;
    }
    if (const float* fa = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

}  // namespace

Prefs::Prefs(std::filesystem::path file) : file_(std::move(file)) {
    // A write killed before its rename leaves its temporary beside the file; only ours go.
    if (file_.has_parent_path()) {
        const std::string name = file_.filename().string();
        removeLeftoverTemporaries(file_.parent_path(), [&](std::string_view target) { return target == name; });
    }
    load();
}

int Prefs::getInt(std::string_view key, int def) const {
    auto it = values_.find(key);
    const int* value = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
    return value ? *value : def;
}

float Prefs::getFloat(std::string_view key, float def) const {
    auto it = values_.find(key);
    const float* value = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
    return value ? *value : def;
}

std::string Prefs::getString(std::string_view key, std::string def) const {
    auto it = values_.find(key);
    const std::string* value = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return value ? *value : def;
}

void Prefs::setInt(std::string_view key, int value) {
    set(key, value);
}

void Prefs::setFloat(std::string_view key, float value) {
    set(key, value);
}

void Prefs::setString(std::string_view key, std::string value) {
    // The XML file cannot hold such a text; storing it would make the whole file unreadable.
    if (std::optional<std::size_t> at = firstCharXmlCannotHold(value)) {
        Log::error("preference '" + printableText(key) + "' not set: its text holds a byte a preference file " +
                   "cannot hold at " + std::to_string(*at));
        return;
    }
    set(key, std::move(value));
}

bool Prefs::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Prefs::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        values_.erase(it);
        dirty_ = true;
    }
}

void Prefs::deleteAll() {
    if (!values_.empty()) {
        values_.clear();
        dirty_ = true;
    }
}

void Prefs::set(std::string_view key, Value value) {
    if (std::optional<std::size_t> at = firstCharXmlCannotHold(key)) {
        Log::error("preference key '" + printableText(key) + "' not set: it holds a byte a preference file " +
                   "cannot hold at " + std::to_string(*at));
        return;
    }
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else if (sameValue(it->second, value)) {
        return;
    } else {
        it->second = std::move(value);
    }
    dirty_ = true;
}

bool Prefs::save() {
    if (!dirty_) {
        return true;
    }
    if (file_.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file_.parent_path(), ec);
        if (ec) {
            Log::error("cannot save preferences " + file_.string() +
                       ": cannot create its folder: " + ec.message());
            return false;
        }
    }
    if (!writeFileAtomically(file_, serialize())) {
        return false;
    }
    dirty_ = false;
    return true;
}

std::string Prefs::serialize() const {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("prefs");
    for (const auto& [key, value] : values_) {
        pugi::xml_node node;
        std::string text;
        if (const int* i = std::get_if<int>(&value)) {
            node = root.append_child("int");
            text = std::to_string(*i);
        } else if (const float* f = std::get_if<float>(&value)) {
            node = root.append_child("float");
            text = formatFloat(*f);
        } else {
            node = root.append_child("string");
            text = std::get<std::string>(value);
        }
        node.append_attribute("key").set_value(key.c_str());
        node.append_attribute("value").set_value(text.c_str());
    }
    StringWriter writer;
    doc.save(writer, "    ", pugi::format_default, pugi::encoding_utf8);
    return std::move(writer.out);
}

void Prefs::load() {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) {
        if (ec) {
            Log::error("cannot read preferences " + file_.string() + ": " + ec.message());
        }
        return;
    }
    std::ifstream in(file_, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        Log::error("cannot read preferences " + file_.string());
        return;
    }
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
    if (result.status == pugi::status_out_of_memory) {
        Log::error("cannot read preferences " + file_.string() + ": " + result.description());
        return;
    }
    if (!result) {
        setAside(std::string(result.description()) + " at offset " + std::to_string(result.offset));
        return;
    }
    // pugixml takes what XML refuses (control characters, bytes that are not UTF-8, ...).
    if (std::optional<XmlFault> fault = checkXml(text)) {
        setAside("line " + std::to_string(fault->line) + ": " + fault->what);
        return;
    }
    pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "prefs") != 0) {
        setAside("the root element is <" + std::string(root.name()) + ">, not <prefs>");
        return;
    }

    for (pugi::xml_node node : root.children()) {
        if (node.type() != pugi::node_element) {
            continue;
        }
        pugi::xml_attribute key = node.attribute("key");
        pugi::xml_attribute value = node.attribute("value");
        std::string type = node.name();
        auto skip = [&](const std::string& why) {
            Log::warning("preferences " + file_.string() + ": skipped <" + type + "> at offset " +
                         std::to_string(node.offset_debug()) + ": " + why);
        };
        if (!key || !value) {
            skip("it needs both a key and a value");
            continue;
        }
        if (type == "int") {
            int number = 0;
            if (!parseNumber(value.value(), number)) {
                skip("'" + std::string(value.value()) + "' is not an int");
                continue;
            }
            values_.insert_or_assign(key.value(), number);
        } else if (type == "float") {
            float number = 0;
            if (!parseNumber(value.value(), number)) {
                skip("'" + std::string(value.value()) + "' is not a float");
                continue;
            }
            values_.insert_or_assign(key.value(), number);
        } else if (type == "string") {
            values_.insert_or_assign(key.value(), std::string(value.value()));
        } else {
            skip("unknown type");
        }
    }
}

void Prefs::setAside(const std::string& reason) {
    std::filesystem::path aside = file_;
    aside += ".corrupt";
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        Log::warning("preferences " + file_.string() + " do not parse (" + reason +
                     "); starting empty, and it could not be set aside: " + ec.message());
        return;
    }
    Log::warning("preferences " + file_.string() + " do not parse (" + reason + "); moved to " +
                 aside.string() + ", starting empty");
}

}  // namespace eng
