#include "engine/core/ObjectBuilder.h"

#include <map>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace eng {

namespace {

struct Built {
    const ObjectDesc* desc;
    GameObject* object;
};

}  // namespace

bool ObjectBuilder::build(const DocumentDesc& document, std::vector<std::unique_ptr<GameObject>>& roots,
                          std::string& error) {
    std::vector<std::unique_ptr<GameObject>> made;
    std::vector<Built> built;
    std::map<int, GameObject*> scopeRoots;

    // Objects and components first, so that references can point forward.
    auto create = [&](auto& self, const ObjectDesc& desc) -> std::unique_ptr<GameObject> {
        auto object = GameObject::createDetached(desc.name);
        object->tag_ = desc.tag;
        object->layer_ = desc.layer;
        object->activeSelf_ = desc.active;
        Transform* t = object->transform();
        t->setLocalPosition(desc.position);
        t->setLocalRotation(desc.rotation);
        t->setLocalScale(desc.scale);
        for (const ComponentDesc& cs : desc.components) {
            auto component = cs.info->create();
            component->gameObject_ = object.get();
            component->enabled_ = cs.enabled;
            object->components_.push_back(std::move(component));
        }
        if (desc.scopeRoot >= 0) {
            scopeRoots[desc.scopeRoot] = object.get();
        }
        built.push_back({&desc, object.get()});
        for (const ObjectDesc& childDesc : desc.children) {
            auto child = self(self, childDesc);
            child->parent_ = object.get();
            object->children_.push_back(std::move(child));
        }
        return object;
    };
    for (const ObjectDesc& rootDesc : document.roots) {
        made.push_back(create(create, rootDesc));
    }

    auto resolverFor = [&](int scope) -> RefResolver {
        return [&, scope](const std::string& path) -> GameObject* {
            std::string_view p = path;
            if (scope == 0 && !document.isTemplate) {
                std::size_t slash = p.find('/');
                for (const auto& root : made) {
                    if (root->name() == p.substr(0, slash)) {
                        GameObject* found = slash == std::string_view::npos
                                                ? root.get()
                                                : root->findChild(p.substr(slash + 1));
                        if (found) {
                            return found;
                        }
                    }
                }
                return nullptr;
            }
            auto it = scopeRoots.find(scope);
            return it == scopeRoots.end() ? nullptr : it->second->findChild(p);
        };
    };

    for (const Built& b : built) {
        // Components of the object in desc order, after its transform.
        for (std::size_t i = 0; i < b.desc->components.size(); ++i) {
            const ComponentDesc& cs = b.desc->components[i];
            Component& component = *b.object->components_[i + 1];
            for (const auto& [fieldName, input] : cs.fields) {
                const FieldInfo* field = cs.info->findField(fieldName);
                std::string why;
                if (!field->set(component, input, resolverFor(input.scope), why)) {
                    const std::string& file = input.file.empty() ? b.desc->file : input.file;
                    error = file + ":" + std::to_string(input.line ? input.line : cs.line) + ": " + cs.type +
                            "." + fieldName + ": " + why;
                    return false;
                }
            }
        }
    }
    roots = std::move(made);
    return true;
}

}  // namespace eng
