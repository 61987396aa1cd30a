#include "engine/render/Material.h"

#include <algorithm>

#include <pugixml.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include "engine/core/MathFields.h"

namespace eng {

namespace {
template <class T>
bool readAttribute(const pugi::xml_node& node, const char* name, T& out, std::string& error) {
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) {
        return true;
    }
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
    if (!readAttribute(root, "color", material->color, why) ||
        !readAttribute(root, "texture", material->texture, why) ||
        !readAttribute(root, "shader", material->shader, why)) {
        error = file.string() + ": " + why;
        return nullptr;
    }
    for (const pugi::xml_node& node : root.children("float")) {
        float value = 0;
        if (!readAttribute(node, "value", value, why)) {
            error = file.string() + ": float \"" + node.attribute("name").value() + "\": " + why;
            return nullptr;
        }
        material->SetFloat(node.attribute("name").value(), value);
    }
    for (const pugi::xml_node& node : root.children("texture")) {
        TextureSlot slot;
        slot.texture = node.attribute("path").value();
        if (!readAttribute(node, "scale", slot.scale, why) ||
            !readAttribute(node, "offset", slot.offset, why)) {
            error = file.string() + ": texture \"" + node.attribute("name").value() + "\": " + why;
            return nullptr;
        }
        material->textures[node.attribute("name").value()] = slot;
    }
    return material;
}

bool Material::HasProperty(std::string_view name) const {
    return floats.contains(name) || textures.contains(name);
}

bool Material::HasFloat(std::string_view name) const {
    return floats.contains(name);
}

float Material::GetFloat(std::string_view name, float fallback) const {
    const auto found = floats.find(name);
    return found == floats.end() ? fallback : found->second;
}

void Material::SetFloat(std::string_view name, float value) {
    floats.insert_or_assign(std::string(name), value);
}

std::string Material::GetTexture(std::string_view name) const {
    const auto found = textures.find(name);
    return found == textures.end() ? std::string() : found->second.texture;
}

void Material::SetTexture(std::string_view name, std::string path) {
    textures[std::string(name)].texture = std::move(path);
}

Vector2 Material::GetTextureScale(std::string_view name) const {
    const auto found = textures.find(name);
    return found == textures.end() ? Vector2{1, 1} : found->second.scale;
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
    const auto found = textures.find(name);
    return found == textures.end() ? Vector2{} : found->second.offset;
}

void Material::SetTextureScale(std::string_view name, Vector2 scale) {
    textures[std::string(name)].scale = scale;
}

void Material::SetTextureOffset(std::string_view name, Vector2 offset) {
    textures[std::string(name)].offset = offset;
}

float Material::dissolveOpacity() const {
    return std::clamp(GetFloat(kDissolveRange, kDissolveWhole) / kDissolveWhole, 0.0f, 1.0f);
}

bool FieldTraits<std::shared_ptr<Material>>::parse(const FieldInput& in, std::shared_ptr<Material>& out,
                                                   const RefResolver&, std::string&) {
    const std::string_view path = detail::trim(in.value);
    if (path.empty()) {
        out.reset();
        return true;
    }
    out = Resources::Load<Material>(path);
    if (!out) {
        Log::warning(in.file + ":" + std::to_string(in.line) + ": material \"" + std::string(path) +
                     "\" does not load; the field stays empty");
    }
    return true;
}

}  // namespace eng
