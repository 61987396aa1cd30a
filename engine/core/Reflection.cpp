/*
 * Reads and writes the texts of reflected fields, and keeps the registry of component types.
 * Number readers first check the text against a strict grammar and only then let std::from_chars
 * convert it, so that content cannot use forms the grammar leaves out. Type lookups walk from a
 * TypeInfo up its base chain, while TypeRegistry owns the TypeInfo objects and finds them by
 * content name.
 */
#include "engine/core/Reflection.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include <cxxabi.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {

namespace detail {

// Returns a view into the caller's text, so that text must outlive the result.
std::string_view trim(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool parseBool(std::string_view text, bool& out) {
    text = trim(text);
    if (text == "true" || text == "True" || text == "1") {
        out = true;
        return true;
    }
    if (text == "false" || text == "False" || text == "0") {
        out = false;
        return true;
    }
    return false;
}

namespace {

// Compares with the ASCII digits directly, so neither the locale nor a negative char matters.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Steps past a run of digits; false when there is none.
bool skipDigits(std::string_view text, std::size_t& i) {
    const std::size_t first = i;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
    }
    return i > first;
}

// The conversions read a minus but not a plus.
std::string_view dropPlus(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    return text;
}

// [sign] (digits [. [digits]] | . digits) [(e|E) [sign] digits]. `large` tells whether the magnitude
// is at least one, which says which way a text beyond the type's range lies.
bool isDecimalNumber(std::string_view text, bool& large) {
    // Only the form is judged here: "5." and ".5" pass, while ".", "1e" and "1 2" do not.
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    const std::size_t whole = i;
    bool digits = skipDigits(text, i);
    const std::string_view wholeDigits = text.substr(whole, i - whole);
    std::string_view fraction;
    if (i < text.size() && text[i] == '.') {
        const std::size_t first = ++i;
        // The call stands first so that it runs even when whole digits were found; the other way
        // round, || would skip it and leave the fraction unread.
        digits = skipDigits(text, i) || digits;
        fraction = text.substr(first, i - first);
    }
    if (!digits) {
        return false;
    }
    long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const bool negative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        const std::size_t first = i;
        if (!skipDigits(text, i)) {
            return false;
        }
        for (char c : text.substr(first, i - first)) {
            // Capping at each step also keeps a very long exponent from overflowing.
            exponent = std::min(exponent * 10 + (c - '0'), 100000L);  // far past any range already
        }
        exponent = negative ? -exponent : exponent;
    }
    if (i != text.size()) {
        return false;
    }
    // Digits before the point after its leading zeros, or minus the zeros after the point.
    const std::size_t significant = wholeDigits.find_first_not_of('0');
    // Estimates the power of ten. "0.001e5" has no significant whole digit and two zeros after the
    // point, so -2 + 5 = 3 and it is large; "1e-50" gives 1 - 50 = -49 and is not. "0.5" gives 0,
    // which is below one.
    const long scale = significant != std::string_view::npos
                           ? static_cast<long>(wholeDigits.size() - significant)
                           : -static_cast<long>(std::min(fraction.find_first_not_of('0'), fraction.size()));
    large = scale + exponent > 0;
    return true;
}

// Writes `out` only on Read; the other results leave the caller's value alone.
template <class Fl>
DecimalRead readDecimal(std::string_view text, Fl& out) {
    text = trim(text);
    bool large = false;
    // Must run before the conversion, since from_chars would accept "inf" and "nan". It also
    // refuses "+-5", which would look like "-5" once the plus is dropped.
    if (!isDecimalNumber(text, large)) {
        return DecimalRead::Malformed;
    }
    text = dropPlus(text);
    Fl v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars reports too large and too small with the same code, so `large` decides between
    // them.
    if (ec == std::errc::result_out_of_range) {
        return large ? DecimalRead::TooLarge : DecimalRead::TooSmall;
    }
    if (ec != std::errc() || end != text.data() + text.size()) {
        return DecimalRead::Malformed;
    }
    out = v;
    return DecimalRead::Read;
}

// Succeeds with fewer than `count` numbers, so a caller that needs an exact number must check
// `found`. "1, 2" with a count of 3 gives true and 2; "1," gives false and 1, because the piece
// after the comma is empty.
template <class Fl>
bool parseNumberList(std::string_view text, Fl* out, int count, int& found) {
    found = 0;
    while (true) {
        const std::size_t comma = text.find(',');
        // Testing the count first keeps a surplus number from being written past the end of `out`.
        // Numbers read before a failure stay written.
        if (found >= count || !parseNumber(text.substr(0, comma), out[found])) {
            return false;
        }
        ++found;
        if (comma == std::string_view::npos) {
            return true;
        }
        text.remove_prefix(comma + 1);
    }
}

}  // namespace

// Returns sign and magnitude apart, so parseInteger can do the range check for each integer type,
// including the most negative value.
bool parseWholeNumber(std::string_view text, bool& negative, std::uint64_t& magnitude) {
    text = trim(text);
    negative = !text.empty() && text.front() == '-';
    if (negative) {
        text.remove_prefix(1);
    } else {
        text = dropPlus(text);
    }
    std::size_t i = 0;
    // Refuses a second sign, as in "-+5", as well as an empty text or a lone sign.
    if (!skipDigits(text, i) || i != text.size()) {
        return false;
    }
    // Digits beyond 64 bits make this fail instead of wrapping around.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    return ec == std::errc() && end == text.data() + text.size();
}

DecimalRead readNumber(std::string_view text, float& out) {
    return readDecimal(text, out);
}

DecimalRead readNumber(std::string_view text, double& out) {
    return readDecimal(text, out);
}

bool parseNumber(std::string_view text, float& out) {
    return readDecimal(text, out) == DecimalRead::Read;
}

bool parseNumber(std::string_view text, double& out) {
    return readDecimal(text, out) == DecimalRead::Read;
}

bool parseFloats(std::string_view text, float* out, int count, int& found) {
    return parseNumberList(text, out, count, found);
}

bool parseFloats(std::string_view text, double* out, int count, int& found) {
    return parseNumberList(text, out, count, found);
}

// Gives the shortest text that reads back as the same float: 0.1f becomes "0.1", without extra
// digits.
std::string formatFloat(float value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

std::string formatDouble(double value) {
    char buf[40];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// Prefers the explicit reference over the plain text. An empty resolver counts as an unresolved
// path, and `error` is written only on failure.
GameObject* resolveRef(const FieldInput& in, const RefResolver& resolver, std::string& error) {
    const std::string& path = in.ref ? *in.ref : in.value;
    GameObject* object = resolver ? resolver(path) : nullptr;
    if (!object) {
        error = "reference \"" + path + "\" does not resolve";
    }
    return object;
}

// Returns the first match in component order, derived types included. Components already asked to
// be destroyed are passed over, so a new reference does not point at one about to go.
Component* findComponentOfType(GameObject* object, const TypeInfo& type) {
    if (!object) {
        return nullptr;
    }
    for (const auto& c : object->components()) {
        if (!c->destroyRequested() && c->typeInfo().isA(type)) {
            return c.get();
        }
    }
    return nullptr;
}

std::string objectPath(const GameObject* object) {
    return object ? object->path() : std::string();
}

// Lives here because making a Ref needs the complete GameObject, which Reflection.h only declares.
void assignGameObject(Ref<GameObject>& out, GameObject* object) {
    out = Ref<GameObject>(object);
}

std::string className(const std::type_info* type) {
    if (!type) {
        return "(unknown type)";
    }
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it must be released with free, not
    // delete. When it fails, the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status),
                                                    std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(type->name());
}

}  // namespace detail

// Searches the type itself before its bases, so a field of a derived type hides a base field of
// the same name. The pointer refers into the fields vector and holds only while that vector does
// not grow.
const FieldInfo* TypeInfo::findField(std::string_view fieldName) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        for (const FieldInfo& f : t->fields) {
            if (f.name == fieldName) {
                return &f;
            }
        }
    }
    return nullptr;
}

const MethodInfo* TypeInfo::findMethod(std::string_view methodName) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        for (const MethodInfo& m : t->methods) {
            if (m.name == methodName) {
                return &m;
            }
        }
    }
    return nullptr;
}

// Compares addresses, not names, so two types registered under one name remain distinct. A type
// counts as being itself.
bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        if (t == &other) {
            return true;
        }
    }
    return false;
}

// Built on first use, because components register during static initialisation, in an order across
// source files that C++ does not fix.
TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = types_.find(std::string(name));
    return it == types_.end() ? nullptr : it->second.get();
}

// The order is that of the hash map, so sort the result where order matters. Refused types are not
// in it.
std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, info] : types_) {
        out.push_back(info.get());
    }
    return out;
}

// Content names a component by this name alone, so a second type under it would be created in the
// first one's place. The second keeps its own information for its own instances but is not findable.
const TypeInfo& TypeRegistry::add(std::unique_ptr<TypeInfo> info) {
    auto it = types_.find(info->name);
    if (it == types_.end()) {
        // Moving the unique_ptr leaves the TypeInfo where it is, so the name can still be read for
        // the key. For the same reason the returned reference survives later growth of the map.
        return *types_.emplace(info->name, std::move(info)).first->second;
    }
    Log::error("component types " + detail::className(it->second->cppType) + " and " +
               detail::className(info->cppType) + " are both registered as \"" + info->name + "\"; " +
               detail::className(info->cppType) + " is refused");
    refused_.push_back(std::move(info));
    return *refused_.back();
}

}  // namespace eng
