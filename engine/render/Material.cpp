#include "engine/render/Material.h"

#include <pugixml.hpp>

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
    return material;
}

}  // namespace eng
