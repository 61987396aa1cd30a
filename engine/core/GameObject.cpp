/*
 * Builds the object tree, tracks which objects are live and active, and looks up objects and
 * components. An object owns its children and components, and a scene owns its roots, so liveness
 * is found by climbing to the root and checking its scene. Creation, activation and added
 * components update the tree first and then hand over to the engine, which runs the lifecycle
 * hooks. Those hooks can change the same tree, so state is read again after them where it matters.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Deactivation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

namespace eng {

// The Transform goes in as the first component, and transform_ is a borrowed pointer into
// components_. It is attached directly rather than through addComponent, so no lifecycle hook runs
// during construction.
GameObject::GameObject(std::string name) {
    name_ = std::move(name);
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children first, so that their handles clear before ours.
    children_.clear();
    components_.clear();
    detail::forgetDeactivation(*this);
}

std::unique_ptr<GameObject> GameObject::createDetached(std::string name) {
    return std::unique_ptr<GameObject>(new GameObject(std::move(name)));
}

// Without a scene argument the object goes to the active scene, or to a new one when none is
// active. The scene owns the object, and the caller gets a borrowed pointer.
GameObject* GameObject::Create(std::string name, Scene* scene) {
    SceneManager& sm = Engine::instance().scenes();
    if (!scene) {
        scene = sm.GetActiveScene();
    }
    if (!scene) {
        scene = sm.CreateScene("Untitled");
    }
    auto object = createDetached(std::move(name));
    GameObject* raw = object.get();
    raw->scene_ = scene;
    scene->roots_.push_back(std::move(object));
    // Activation comes after the object has its scene and its place among the roots, so hooks that
    // run here already see it as live.
    Engine::instance().activateHierarchy(*raw);
    return raw;
}

// The root's scene_ decides for the whole tree, so a child's own scene_ is not read. A null result
// means the tree is detached, which is what isLive tests.
Scene* GameObject::scene() const {
    const GameObject* o = this;
    while (o->parent_) {
        o = o->parent_;
    }
    return o->scene_;
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) {
        o = o->parent_;
    }
    return o;
}

bool GameObject::isLive() const {
    return scene() != nullptr;
}

std::string GameObject::path() const {
    std::string p = name_;
    for (const GameObject* o = parent_; o; o = o->parent_) {
        // Built from the leaf upwards: for C under B under A, p goes from "C" to "B/C" to "A/B/C".
        p = o->name_ + "/" + p;
    }
    return p;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (!o->activeSelf_) {
            return false;
        }
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    // Hooks run when the effective state changes, not merely the object's own flag. Under an
    // inactive parent both was and now are false, so the flag is stored and neither engine call is
    // made.
    const bool live = isLive() && Engine::exists();
    const bool was = live && activeInHierarchy();
    activeSelf_ = active;
    const bool now = live && activeInHierarchy();
    if (!was && now) {
        Engine::instance().activateHierarchy(*this);
    } else if (was && !now) {
        Engine::instance().deactivateHierarchy(*this);
    }
    // This runs even for a detached object or one under an inactive parent, and after the engine's
    // deactivation when there was one.
    if (!active) {
        detail::tellDeactivated(*this);
    }
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const TypeInfo* info = TypeRegistry::instance().find(typeName);
    // A type registered without a create function counts as abstract and is refused like an
    // unknown name, with its own log text.
    if (!info || !info->create) {
        Log::error("cannot add component \"" + std::string(typeName) + "\" to " + path() +
                   (info ? ": the type is abstract" : ": no such component type"));
        return nullptr;
    }
    return addComponent(info->create());
}

Component* GameObject::addComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    // On a detached or inactive object the component is just stored, and no hook runs here.
    if (isLive() && Engine::exists() && activeInHierarchy()) {
        Engine::instance().awaken(*raw);
        // Checked again because awaken may have disabled the component or deactivated the object.
        if (raw->enabled_ && activeInHierarchy()) {
            Engine::instance().enableComponent(*raw);
        }
    }
    return raw;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    return detail::findComponentOfType(const_cast<GameObject*>(this), type);
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    const TypeInfo* type = TypeRegistry::instance().find(typeName);
    return type ? GetComponent(*type) : nullptr;
}

void GameObject::SendMessage(std::string_view method, const Value& argument) const {
    bool found = false;
    // Copy: a called method may add components.
    std::vector<Ref<Component>> targets;
    for (const auto& c : components_) {
        if (c->typeInfo().findMethod(method)) {
            targets.emplace_back(c.get());
        }
    }
    // A target destroyed by an earlier call yields null here and is skipped. If none is left to
    // call, the warning below is logged.
    for (auto& ref : targets) {
        if (Component* c = ref.get()) {
            found = true;
            c->typeInfo().findMethod(method)->call(*c, argument);
        }
    }
    if (!found) {
        Log::warning("SendMessage " + std::string(method) + " has no receiver on " + path());
    }
}

// Inactive children match too, and an empty path or "." gives the object itself. For "a/b", head
// is "a" and the recursion looks for "b".
GameObject* GameObject::findChild(std::string_view childPath) const {
    if (childPath.empty() || childPath == ".") {
        return const_cast<GameObject*>(this);
    }
    std::size_t slash = childPath.find('/');
    std::string_view head = childPath.substr(0, slash);
    for (const auto& child : children_) {
        if (child->name_ == head) {
            if (slash == std::string_view::npos) {
                return child.get();
            }
            // A failed branch does not end the search: with two children named "a", "a/b" is still
            // found when just the second has a "b".
            if (GameObject* found = child->findChild(childPath.substr(slash + 1))) {
                return found;
            }
        }
    }
    return nullptr;
}

namespace {
// Depth first, parent before children. An inactive object hides its whole subtree, so a match is
// active in the hierarchy when the search begins at a root.
GameObject* findByName(GameObject* o, std::string_view name) {
    if (!o->activeSelf()) {
        return nullptr;
    }
    if (o->name() == name) {
        return o;
    }
    for (const auto& child : o->children()) {
        if (GameObject* found = findByName(child.get(), name)) {
            return found;
        }
    }
    return nullptr;
}

template <class Fn>
void forEachActive(GameObject* o, Fn&& fn) {
    if (!o->activeSelf()) {
        return;
    }
    fn(o);
    for (const auto& child : o->children()) {
        forEachActive(child.get(), fn);
    }
}
}  // namespace

// A plain name is searched at any depth, while a path must start at a root. "/A/B" becomes "A/B",
// with root "A" and remainder "B"; "/A" becomes the plain name "A" and may match below a root.
GameObject* GameObject::Find(std::string_view nameOrPath) {
    std::string_view path = nameOrPath;
    if (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    std::size_t slash = path.find('/');
    for (Scene* s : Engine::instance().scenes().allScenes()) {
        for (GameObject* root : s->GetRootGameObjects()) {
            if (slash == std::string_view::npos) {
                if (GameObject* found = findByName(root, path)) {
                    return found;
                }
            } else if (root->name() == path.substr(0, slash)) {
                GameObject* found = root->findChild(path.substr(slash + 1));
                // findChild ignores active state, so it is checked here; an inactive hit lets the
                // search go on to the next root.
                if (found && found->activeInHierarchy()) {
                    return found;
                }
            }
        }
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* result = nullptr;
    for (Scene* s : Engine::instance().scenes().allScenes()) {
        for (GameObject* root : s->GetRootGameObjects()) {
            forEachActive(root, [&](GameObject* o) {
                // The walk cannot be stopped from inside the callback, so the test on result keeps
                // the first match while the rest of this root is visited.
                if (!result && o->CompareTag(tag)) {
                    result = o;
                }
            });
            if (result) {
                return result;
            }
        }
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (Scene* s : Engine::instance().scenes().allScenes()) {
        for (GameObject* root : s->GetRootGameObjects()) {
            forEachActive(root, [&](GameObject* o) {
                if (o->CompareTag(tag)) {
                    out.push_back(o);
                }
            });
        }
    }
    return out;
}

// A null object, or a call when no engine exists, does nothing; the same holds for the two
// functions below.
void Destroy(Object* object, float delay) {
    if (object && Engine::exists()) {
        Engine::instance().requestDestroy(*object, delay);
    }
}

void DestroyImmediate(Object* object) {
    if (object && Engine::exists()) {
        Engine::instance().destroyNow(*object);
    }
}

void DontDestroyOnLoad(GameObject* object) {
    if (object && Engine::exists()) {
        Engine::instance().scenes().moveToPersistent(object);
    }
}

}  // namespace eng
