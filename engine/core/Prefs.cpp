/*
 * Holds typed preferences in a sorted map and keeps them in one XML file. The constructor fills
 * the map through load(), getters look up a key and check its stored type, and setters end in
 * set(), which marks the store dirty only when a value really changes. save() then turns the map
 * into XML and replaces the file. valueText() produces both the file's values and the answer of
 * text(), so the two agree. Bad input is logged, not thrown: one bad entry is skipped, while a
 * file that is no valid preference XML is moved aside.
 */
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
#include <type_traits>
#include <utility>

#include "engine/core/AtomicWrite.h"
#include "engine/core/Base64.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/core/XmlCheck.h"

namespace eng {
namespace {

// The whole text must be one number: "12" passes, but "12abc" stops before the end, and "", " 12"
// and "+12" give no number at all. A value beyond the type's range also fails.
template <class T>
bool parseNumber(const char* text, T& out) {
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && ptr == end && ptr != text;
}

// Without a precision, to_chars writes the shortest text that reads back as the same float, such
// as "0.1", and ignores the locale. That keeps a save followed by a load exact.
std::string formatFloat(float value) {
    char buffer[64];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ptr);
}

// A float that is set again to the very same bits (NaN included) is no change.
bool sameValue(const auto& a, const auto& b) {
    // The same number under another type is a change: an int 1 set over a float 1.0 replaces it.
    // Past this test both sides hold one type, so the std::get below cannot throw.
    if (a.index() != b.index()) {
        return false;
    }
    if (const float* fa = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

// The kind byte that opens an array of three-component vectors.
constexpr unsigned char kVector3ArrayKind = 5;

// Shifts the low byte out first, so the stored bytes do not depend on the machine's byte order:
// 1.0f has the bits 0x3F800000 and is appended as 00 00 80 3F.
void appendFloat(std::string& bytes, float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<char>((bits >> shift) & 0xFF));
    }
}

// Reverses appendFloat; the caller must have four bytes at the pointer.
float readFloat(const char* bytes) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        // Going through unsigned char keeps a byte such as 0x80 from being sign-extended over the
        // higher bits.
        bits |= std::uint32_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
    }
    return std::bit_cast<float>(bits);
}

// Collects what pugixml writes piece by piece, so that the document ends up in memory and can be
// handed over as one whole text.
struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

}  // namespace

// The path is stored first because both the cleanup and load() read it. A bare file name has no
// parent path, so the cleanup is passed over for it.
Prefs::Prefs(std::filesystem::path file) : file_(std::move(file)) {
    // A write killed before its rename leaves its temporary beside the file; only ours go.
    if (file_.has_parent_path()) {
        const std::string name = file_.filename().string();
        removeLeftoverTemporaries(file_.parent_path(), [&](std::string_view target) { return target == name; });
    }
    load();
}

// get_if gives null for another type, so a missing key and a key of another type both end in the
// default. A stored 64-bit int is not narrowed here, even when it would fit.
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

// Tries the wide type first, then widens a stored int, which loses nothing. Floats, bools and
// texts still give the default.
std::int64_t Prefs::getInt64(std::string_view key, std::int64_t def) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return def;
    }
    if (const std::int64_t* wide = std::get_if<std::int64_t>(&it->second)) {
        return *wide;
    }
    const int* narrow = std::get_if<int>(&it->second);
    return narrow ? *narrow : def;
}

bool Prefs::getBool(std::string_view key, bool def) const {
    auto it = values_.find(key);
    const bool* value = it == values_.end() ? nullptr : std::get_if<bool>(&it->second);
    return value ? *value : def;
}

// Undoes setVector3Array step by step, checking each layer before the next one relies on it: the
// type, the Base64, the kind byte, then the length.
std::vector<Vector3> Prefs::getVector3Array(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return {};
    }
    // Each failure leaves through here, so the caller gets an empty array and the log gets the key
    // and the reason. A missing key returned earlier, without an error.
    auto damaged = [&](const std::string& why) {
        Log::error("preference '" + printableText(key) + "' is not an array of vectors (" + why +
                   "); read as empty");
        return std::vector<Vector3>{};
    };
    const std::string* text = std::get_if<std::string>(&it->second);
    if (!text) {
        return damaged("it is not a text");
    }
    std::string why;
    std::optional<std::string> bytes = base64Decode(*text, why);
    if (!bytes) {
        return damaged(why);
    }
    // The emptiness test must come first: it guards the read of byte 0 and keeps the size minus
    // one below from wrapping around.
    if (bytes->empty() || static_cast<unsigned char>((*bytes)[0]) != kVector3ArrayKind) {
        return damaged("its kind byte is not " + std::to_string(kVector3ArrayKind));
    }
    // Each vector takes three floats of 4 bytes. Two vectors make 25 bytes in all, and 24 / 12
    // gives 2; a lone kind byte is a valid empty array.
    if ((bytes->size() - 1) % 12 != 0) {
        return damaged(std::to_string(bytes->size() - 1) +
                       " bytes after the kind byte, not a multiple of 12");
    }
    std::vector<Vector3> values;
    values.reserve((bytes->size() - 1) / 12);
    // Starts at 1 to step over the kind byte. The length check above means that a full 12 bytes
    // remain at each step.
    for (std::size_t at = 1; at < bytes->size(); at += 12) {
        const char* p = bytes->data() + at;
        values.emplace_back(readFloat(p), readFloat(p + 4), readFloat(p + 8));
    }
    return values;
}

// Works for a value of any stored type, unlike the typed getters, which give their default on a
// mismatch.
std::optional<std::string> Prefs::text(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return std::nullopt;
    }
    return valueText(it->second);
}

void Prefs::setInt(std::string_view key, int value) {
    set(key, Value(std::in_place_type<int>, value));
}

void Prefs::setFloat(std::string_view key, float value) {
    set(key, Value(std::in_place_type<float>, value));
}

void Prefs::setInt64(std::string_view key, std::int64_t value) {
    set(key, Value(std::in_place_type<std::int64_t>, value));
}

void Prefs::setBool(std::string_view key, bool value) {
    set(key, Value(std::in_place_type<bool>, value));
}

// Stores the array as an ordinary string entry, so getString returns its Base64. That text is
// plain ASCII, which is why it can go directly to set() without the character check in setString.
// An empty span still stores the kind byte, so hasKey is true afterwards.
void Prefs::setVector3Array(std::string_view key, std::span<const Vector3> values) {
    std::string bytes(1, static_cast<char>(kVector3ArrayKind));
    bytes.reserve(1 + values.size() * 12);
    for (const Vector3& v : values) {
        appendFloat(bytes, v.x);
        appendFloat(bytes, v.y);
        appendFloat(bytes, v.z);
    }
    set(key, Value(std::in_place_type<std::string>, base64Encode(bytes)));
}

// Checks the text here and leaves the key to set(). A refused text leaves the earlier value of the
// key in place and the store no dirtier than before.
void Prefs::setString(std::string_view key, std::string value) {
    // The XML file cannot hold such a text; storing it would make the whole file unreadable.
    if (std::optional<std::size_t> at = firstCharXmlCannotHold(value)) {
        Log::error("preference '" + printableText(key) + "' not set: its text holds a byte a preference file " +
                   "cannot hold at " + std::to_string(*at));
        return;
    }
    set(key, Value(std::in_place_type<std::string>, std::move(value)));
}

bool Prefs::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

// Deleting a missing key is no change, so it does not cause the file to be written again.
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

// The one place where setters change the map. The key is checked here because it too becomes an
// XML attribute. An equal value returns before dirty_ is set, so setting the same preference
// repeatedly costs no file write.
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
        // Assigning the whole variant also replaces the type, so a key may change from int to
        // string.
        it->second = std::move(value);
    }
    dirty_ = true;
}

// With nothing pending it succeeds without touching the disk, even if the file does not exist.
bool Prefs::save() {
    if (!dirty_) {
        return true;
    }
    if (file_.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file_.parent_path(), ec);
        // The error code is tested, not the return value, because create_directories also returns
        // false when the folder is already there.
        if (ec) {
            Log::error("cannot save preferences " + file_.string() +
                       ": cannot create its folder: " + ec.message());
            return false;
        }
    }
    if (!writeFileAtomically(file_, serialize())) {
        return false;
    }
    // Cleared only after the write succeeded, so a failed save can be tried again with the same
    // changes.
    dirty_ = false;
    return true;
}

// The map is ordered by key, so equal contents give the same text whatever order the keys were set
// in.
std::string Prefs::serialize() const {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("prefs");
    for (const auto& [key, value] : values_) {
        // The variant's index picks the element name, so kTypeNames must keep the order of the
        // types in Value. load() matches the same names.
        pugi::xml_node node = root.append_child(kTypeNames[value.index()]);
        node.append_attribute("key").set_value(key.c_str());
        node.append_attribute("value").set_value(valueText(value).c_str());
    }
    StringWriter writer;
    doc.save(writer, "    ", pugi::format_default, pugi::encoding_utf8);
    // The result is a member of a local, which a plain return would copy; the move avoids that.
    return std::move(writer.out);
}

// Fills values_ without touching dirty_, so a freshly loaded store has nothing to save. Skipped
// entries stay in the file until a later change makes save() rewrite it without them.
void Prefs::load() {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) {
        // A missing file is the normal first start and is silent; only a failure to find out is
        // logged.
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
    // load_buffer parses its own copy, which leaves `text` unchanged for the stricter check
    // further down.
    pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
    // Running out of memory says nothing about the file's contents, so the file stays where it is
    // instead of being set aside.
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
        // Passes over nodes that are not elements, such as comments, without a warning.
        if (node.type() != pugi::node_element) {
            continue;
        }
        pugi::xml_attribute key = node.attribute("key");
        pugi::xml_attribute value = node.attribute("value");
        std::string type = node.name();
        // Logs only; each caller must still continue with the next node. Everything read before
        // and after the bad entry is kept.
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
            // When a key occurs twice, the later entry wins, even if its type differs. The type of
            // `number` selects the variant's alternative, here int.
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
        } else if (type == "long") {
            std::int64_t number = 0;
            if (!parseNumber(value.value(), number)) {
                skip("'" + std::string(value.value()) + "' is not a 64-bit int");
                continue;
            }
            values_.insert_or_assign(key.value(), number);
        } else if (type == "bool") {
            const std::string_view text = value.value();
            // Only the two spellings that valueText writes are taken; "True" or "1" is skipped
            // with a warning.
            if (text != "true" && text != "false") {
                skip("'" + std::string(text) + "' is not true or false");
                continue;
            }
            values_.insert_or_assign(key.value(), text == "true");
        } else {
            skip("unknown type");
        }
    }
}

// Picks the text form by the stored type. bool has its own branch because std::to_string would
// turn it into "1" or "0", which load() does not accept.
std::string Prefs::valueText(const Value& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<T, bool>) {
                return v ? "true" : "false";
            } else if constexpr (std::is_same_v<T, float>) {
                return formatFloat(v);
            } else {
                return std::to_string(v);
            }
        },
        value);
}

// Renaming keeps the damaged contents for inspection and frees the name for the next save. An
// earlier .corrupt file is replaced.
void Prefs::setAside(const std::string& reason) {
    std::filesystem::path aside = file_;
    aside += ".corrupt";
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    // If the rename fails, the damaged file keeps its name, and the next save with changes writes
    // over it.
    if (ec) {
        Log::warning("preferences " + file_.string() + " do not parse (" + reason +
                     "); starting empty, and it could not be set aside: " + ec.message());
        return;
    }
    Log::warning("preferences " + file_.string() + " do not parse (" + reason + "); moved to " +
                 aside.string() + ", starting empty");
}

}  // namespace eng
