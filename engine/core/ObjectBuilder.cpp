#include "engine/core/ObjectBuilder.h"

#include <map>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace eng {

namespace {

struct Built {
    const ObjectSpec* spec;
    GameObject* object;
};

}  // namespace

bool ObjectBuilder::build(const DocumentSpec& document, std::vector<std::unique_ptr<GameObject>>& roots,
                          std::string& error) {
    std::vector<std::unique_ptr<GameObject>> made;
    std::vector<Built> built;
    std::map<int, GameObject*> scopeRoots;

    // Objects and components first, so that references can point forward.
    auto create = [&](auto& self, const ObjectSpec& spec) -> std::unique_ptr<GameObject> {
        auto object = GameObject::createDetached(spec.name);
        object->tag_ = spec.tag;
        object->layer_ = spec.layer;
        object->activeSelf_ = spec.active;
        Transform* t = object->transform();
        t->setLocalPosition(spec.position);
        t->setLocalRotation(spec.rotation);
        t->setLocalScale(spec.scale);
        for (const ComponentSpec& cs : spec.components) {
            auto component = cs.info->create();
            component->gameObject_ = object.get();
            component->enabled_ = cs.enabled;
            object->components_.push_back(std::move(component));
        }
        if (spec.scopeRoot >= 0) {
            scopeRoots[spec.scopeRoot] = object.get();
        }
        built.push_back({&spec, object.get()});
        for (const ObjectSpec& childSpec : spec.children) {
            auto child = self(self, childSpec);
            child->parent_ = object.get();
            object->children_.push_back(std::move(child));
        }
        return object;
    };
    for (const ObjectSpec& rootSpec : document.roots) {
        made.push_back(create(create, rootSpec));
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
        // Components of the object in spec order, after its transform.
        for (std::size_t i = 0; i < b.spec->components.size(); ++i) {
            const ComponentSpec& cs = b.spec->components[i];
            Component& component = *b.object->components_[i + 1];
            for (const auto& [fieldName, input] : cs.fields) {
                const FieldInfo* field = cs.info->findField(fieldName);
                std::string why;
                if (!field->set(component, input, resolverFor(input.scope), why)) {
                    error = b.spec->file + ":" + std::to_string(input.line ? input.line : cs.line) + ": " +
                            cs.type + "." + fieldName + ": " + why;
                    return false;
                }
            }
        }
    }
    roots = std::move(made);
    return true;
}

}  // namespace eng
