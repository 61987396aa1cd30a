/*
 * Builds trees of game objects from content descriptions in two passes. BuildPass::create makes
 * the objects, transforms and components and lists each object in built; setFields then walks that
 * list and fills the component fields from text, finding referenced objects by scope and path.
 * ObjectBuilder::build does this for a whole document, and copy does it again from the description
 * an existing object came from. The BuildSource attached to each object is what makes such a later
 * copy possible.
 */
#include "engine/core/ObjectBuilder.h"

#include <functional>
#include <map>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace eng {

namespace {

// Owns neither side: the object belongs to the tree that create returns, and the description to
// the document.
struct Built {
    const ObjectDesc* desc;
    GameObject* object;
};

using ResolverFor = std::function<RefResolver(int scope)>;

}  // namespace

// Objects and components first, so that references can point forward.
class BuildPass {
public:
    explicit BuildPass(std::shared_ptr<BuildSource> source) : source_(std::move(source)) {}

    std::unique_ptr<GameObject> create(const ObjectDesc& desc) {
        auto object = GameObject::createDetached(desc.name);
        object->tag_ = desc.tag;
        object->layer_ = desc.layer;
        object->activeSelf_ = desc.active;
        object->source_ = source_;
        // The description is kept by address, so it must stay alive and in place for as long as
        // the object may be copied.
        object->sourceDesc_ = &desc;
        Transform* t = object->transform();
        t->setLocalPosition(desc.position);
        t->setLocalRotation(desc.rotation);
        t->setLocalScale(desc.scale);
        for (const ComponentDesc& cs : desc.components) {
            auto component = cs.info->create();
            component->gameObject_ = object.get();
            component->enabled_ = cs.enabled;
            // Pushed directly and not through addComponent, so the owner and the enabled flag are
            // set by hand above. The order of the description is kept because setFields finds
            // components by position.
            object->components_.push_back(std::move(component));
        }
        // A negative number means that no scope starts here. In a copy this replaces the entry
        // taken over from the original.
        if (desc.scopeRoot >= 0) {
            source_->scopeRoots[desc.scopeRoot] = Ref<GameObject>(object.get());
        }
        // Recorded before its children, so fields are later set parent first. The pointer stays
        // good when the unique_ptr is moved.
        built.push_back({&desc, object.get()});
        for (const ObjectDesc& childDesc : desc.children) {
            auto child = create(childDesc);
            child->parent_ = object.get();
            object->children_.push_back(std::move(child));
        }
        return object;
    }

    // Components of each object in desc order, after its transform.
    bool setFields(const ResolverFor& resolverFor, std::string& error) const {
        for (const Built& b : built) {
            for (std::size_t i = 0; i < b.desc->components.size(); ++i) {
                const ComponentDesc& cs = b.desc->components[i];
                // Slot 0 holds the transform made along with the object, so the description's
                // component 0 is at index 1.
                Component& component = *b.object->components_[i + 1];
                for (const auto& [fieldName, input] : cs.fields) {
                    const FieldInfo* field = cs.info->findField(fieldName);
                    std::string why;
                    if (!field->set(component, input, resolverFor(input.scope), why)) {
                        const std::string& file = input.file.empty() ? b.desc->file : input.file;
                        error = file + ":" + std::to_string(input.line ? input.line : cs.line) + ": " +
                                cs.type + "." + fieldName + ": " + why;
                        return false;
                    }
                }
            }
        }
        return true;
    }

    std::vector<Built> built;

private:
    std::shared_ptr<BuildSource> source_;
};

namespace {

// A path of scope 0 of a scene starts at the name of one of its roots.
GameObject* findFromRoots(const std::vector<Ref<GameObject>>& roots, std::string_view p) {
    // "Canvas/Panel/Btn" is split at 6: "Canvas" must match a root, and "Panel/Btn" is searched
    // below it. Without a slash the whole path is the root's name.
    std::size_t slash = p.find('/');
    for (const Ref<GameObject>& root : roots) {
        if (root && root->name() == p.substr(0, slash)) {
            GameObject* found =
                slash == std::string_view::npos ? root.get() : root->findChild(p.substr(slash + 1));
            // Roots can share a name, so a miss under one goes on to the next.
            if (found) {
                return found;
            }
        }
    }
    return nullptr;
}

GameObject* resolveIn(const BuildSource& source, int scope, const std::string& path) {
    if (scope == 0 && !source.document->isTemplate) {
        return findFromRoots(source.roots, path);
    }
    // Here the path is relative to the scope's single root and leaves out that root's name. An
    // unknown scope, or one whose root has been deleted, gives null.
    auto it = source.scopeRoots.find(scope);
    return it == source.scopeRoots.end() || !it->second ? nullptr : it->second->findChild(path);
}
}  // namespace

bool ObjectBuilder::build(const std::shared_ptr<const DocumentDesc>& document,
                          std::vector<std::unique_ptr<GameObject>>& roots, std::string& error) {
    auto source = std::make_shared<BuildSource>();
    source->document = document;
    BuildPass pass(source);
    std::vector<std::unique_ptr<GameObject>> made;
    for (const ObjectDesc& rootDesc : document->roots) {
        made.push_back(pass.create(rootDesc));
        source->roots.emplace_back(made.back().get());
    }
    const ResolverFor resolverFor = [&](int scope) -> RefResolver {
        // The scope is captured by value because the returned resolver outlives the call that
        // received it.
        return [&, scope](const std::string& path) { return resolveIn(*source, scope, path); };
    };
    if (!pass.setFields(resolverFor, error)) {
        // The objects made so far are destroyed with the local vector, and the caller's roots stay
        // untouched.
        return false;
    }
    roots = std::move(made);
    return true;
}

std::unique_ptr<GameObject> ObjectBuilder::copy(const GameObject& original, std::string& error) {
    if (!original.source_ || !original.sourceDesc_) {
        error = "\"" + original.path() + "\" was made by code, not by content, and cannot be copied";
        return nullptr;
    }
    const BuildSource& from = *original.source_;
    // The copy's scopes: those that start inside the copied tree start at the copy.
    auto source = std::make_shared<BuildSource>(from);
    BuildPass pass(source);
    std::unique_ptr<GameObject> made = pass.create(*original.sourceDesc_);
    // Only the top object takes over live state, and only these four values. Its children, and all
    // component fields, start again from the content.
    made->activeSelf_ = original.activeSelf_;
    made->transform()->setLocalPosition(original.transform()->localPosition());
    made->transform()->setLocalRotation(original.transform()->localRotation());
    made->transform()->setLocalScale(original.transform()->localScale());

    // Descriptions serve as keys because an original and its copy point to the same ones, which
    // pairs up their objects.
    std::map<const ObjectDesc*, GameObject*> copies;
    for (const Built& b : pass.built) {
        copies[b.desc] = b.object;
    }
    const ResolverFor resolverFor = [&](int scope) -> RefResolver {
        return [&, scope](const std::string& path) -> GameObject* {
            // A path names content: what it finds inside the copied part (in the original, or in
            // the copy the original was made from) is the copy's own.
            GameObject* found = resolveIn(from, scope, path);
            if (found) {
                auto it = copies.find(found->sourceDesc_);
                if (it != copies.end()) {
                    return it->second;
                }
            }
            return found;
        };
    };
    if (!pass.setFields(resolverFor, error)) {
        return nullptr;
    }
    return made;
}

}  // namespace eng
