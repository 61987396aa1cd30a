/*
 * Reads materials from XML, keeps their named floats and fills material fields from resource
 * paths. The two ways in differ in strictness: one bad attribute fails the whole file in loadFile,
 * while a field whose material does not load still counts as parsed.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include <pugixml.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include "engine/core/MathFields.h"

namespace eng {

namespace {
// An absent attribute is a success that leaves `out` alone, so the default the Material was built
// with stands.
template <class T>
bool readAttribute(const pugi::xml_node& node, const char* name, T& out, std::string& error) {
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) {
        return true;
    }
    // Only the value is filled in; loadFile puts the file's name before the message itself.
    FieldInput in;
    in.value = attribute.value();
    std::string why;
    if (!FieldTraits<T>::parse(in, out, RefResolver{}, why)) {
        error = std::string(name) + ": " + why;
        return false;
    }
    return true;
}
}  // namespace

std::shared_ptr<Material> Material::loadFile(const std::filesystem::path& file, std::string_view,
                                             std::string& error) {
    pugi::xml_document document;
    const pugi::xml_parse_result read = document.load_file(file.c_str());
    if (!read) {
        error = file.string() + ": " + read.description();
        return nullptr;
    }
    const pugi::xml_node root = document.child("material");
    if (!root) {
        error = file.string() + ": expected a <material> element";
        return nullptr;
    }
    auto material = std::make_shared<Material>();
    std::string why;
    // The chain stops at the first attribute that fails, so `why` names that one, and the partly
    // filled material is dropped.
    if (!readAttribute(root, "color", material->color, why) ||
        !readAttribute(root, "texture", material->texture, why) ||
        !readAttribute(root, "shader", material->shader, why)) {
        error = file.string() + ": " + why;
        return nullptr;
    }
    return material;
}

void Material::SetFloat(std::string_view name, float value) {
    // Overwriting a match in place keeps each name in the list once, so the first match GetFloat
    // finds is the only one.
    for (auto& [key, v] : floats_) {
        if (key == name) {
            v = value;
            return;
        }
    }
    floats_.emplace_back(std::string(name), value);
}

float Material::GetFloat(std::string_view name, float fallback) const {
    for (const auto& [key, v] : floats_) {
        if (key == name) {
            return v;
        }
    }
    return fallback;
}

bool Material::HasFloat(std::string_view name) const {
    return std::any_of(floats_.begin(), floats_.end(),
                       [name](const auto& entry) { return entry.first == name; });
}

float Material::dissolveOpacity() const {
    // A range of 1.5 gives 0.5, and 4 is held to 1. A material that never set the float reads as
    // whole.
    return std::clamp(GetFloat(kDissolveRange, kDissolveWhole) / kDissolveWhole, 0.0f, 1.0f);
}

bool FieldTraits<std::shared_ptr<Material>>::parse(const FieldInput& in, std::shared_ptr<Material>& out,
                                                   const RefResolver&, std::string&) {
    const std::string_view path = detail::trim(in.value);
    if (path.empty()) {
        out.reset();
        return true;
    }
    // A failed load also replaces what the field held before with null.
    out = Resources::Load<Material>(path);
    if (!out) {
        Log::warning(in.file + ":" + std::to_string(in.line) + ": material \"" + std::string(path) +
                     "\" does not load; the field stays empty");
    }
    return true;
}

}  // namespace eng
