#include "engine/core/Reflection.h"

#include <cmath>
#include <cstdlib>

#include <cxxabi.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {

namespace detail {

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

// Comma-separated numbers in invariant form; `found` is how many were read.
template <class Fl>
bool parseNumbers(std::string_view text, Fl* out, int count, int& found) {
    found = 0;
    text = trim(text);
    if (text.empty()) {
        return false;
    }
    while (true) {
        std::size_t comma = text.find(',');
        std::string_view part = trim(text.substr(0, comma));
        if (found >= count || part.empty()) {
            return false;
        }
        Fl v = 0;
        const char* first = part.data();
        if (*first == '+') {
            ++first;
            if (first != part.data() + part.size() && *first == '-') {
                return false;  // "+-5" is not a number
            }
        }
        auto [end, ec] = std::from_chars(first, part.data() + part.size(), v);
        if (ec != std::errc() || end != part.data() + part.size()) {
            return false;
        }
        out[found++] = v;
        if (comma == std::string_view::npos) {
            return true;
        }
        text.remove_prefix(comma + 1);
    }
}

}  // namespace

bool parseFloats(std::string_view text, float* out, int count, int& found) {
    return parseNumbers(text, out, count, found);
}

bool parseFloats(std::string_view text, double* out, int count, int& found) {
    return parseNumbers(text, out, count, found);
}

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

GameObject* resolveRef(const FieldInput& in, const RefResolver& resolver, std::string& error) {
    const std::string& path = in.ref ? *in.ref : in.value;
    GameObject* object = resolver ? resolver(path) : nullptr;
    if (!object) {
        error = "reference \"" + path + "\" does not resolve";
    }
    return object;
}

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

void assignGameObject(Ref<GameObject>& out, GameObject* object) {
    out = Ref<GameObject>(object);
}

std::string className(const std::type_info* type) {
    if (!type) {
        return "(unknown type)";
    }
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status),
                                                    std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(type->name());
}

}  // namespace detail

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

bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        if (t == &other) {
            return true;
        }
    }
    return false;
}

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = types_.find(std::string(name));
    return it == types_.end() ? nullptr : it->second.get();
}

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
        return *types_.emplace(info->name, std::move(info)).first->second;
    }
    Log::error("component types " + detail::className(it->second->cppType) + " and " +
               detail::className(info->cppType) + " are both registered as \"" + info->name + "\"; " +
               detail::className(info->cppType) + " is refused");
    refused_.push_back(std::move(info));
    return *refused_.back();
}

}  // namespace eng
