#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Value.h"

namespace eng {

class Scene;
class Transform;
struct BuildSource;
struct ObjectDesc;

// A named node of a scene: a transform, a tag, a layer, an active flag and its components.
// Scenes own their root objects, objects own their children and their components.
class GameObject : public Object {
public:
    // A new root object in the given scene (the active scene when none is given), awake at once.
    static GameObject* Create(std::string name = "GameObject", Scene* scene = nullptr);
    ~GameObject() override;

    Transform* transform() const { return transform_; }
    Scene* scene() const;
    GameObject* parent() const { return parent_; }
    GameObject* root();
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // "Canvas/PanelInventory/BtnUse": the path from the scene root.
    std::string path() const;

    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    // In a scene (not a template copy that is still being built).
    bool isLive() const;
    bool activeInHierarchy() const;
    void SetActive(bool active);

    template <class T>
    T* AddComponent() {
        return static_cast<T*>(addComponent(std::unique_ptr<Component>(new T())));
    }
    // By registered type name; null (and a log line) for an unknown or abstract type.
    Component* AddComponent(std::string_view typeName);

    Component* GetComponent(const TypeInfo& type) const;
    // By registered type name (derived types count); null when the type is unknown or absent here.
    Component* GetComponent(std::string_view typeName) const;
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (T* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (T* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) {
                out.push_back(t);
            }
        }
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) {
            return nullptr;
        }
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (const auto& child : children_) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_) {
            if (T* t = o->GetComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    void SendMessage(std::string_view method, const Value& argument = {}) const;

    // Searches the loaded scenes; active objects only. A name with '/' is a path from a root.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // A child by name or by relative path ("Panel/Btn"); inactive children count.
    GameObject* findChild(std::string_view path) const;

private:
    friend class Transform;
    friend class Engine;
    friend class SceneManager;
    friend class ObjectBuilder;
    friend class BuildPass;
    friend class Scene;

    explicit GameObject(std::string name);
    static std::unique_ptr<GameObject> createDetached(std::string name);
    Component* addComponent(std::unique_ptr<Component> component);
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) {
            return;
        }
        for (T* t : GetComponents<T>()) {
            out.push_back(t);
        }
        for (const auto& child : children_) {
            child->collectInChildren<T>(out, includeInactive);
        }
    }

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    Scene* scene_ = nullptr;  // set on roots
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    // The content this object was built from (none for objects made by code), for copies of it.
    std::shared_ptr<BuildSource> source_;
    const ObjectDesc* sourceDesc_ = nullptr;
};

// Destroys an object or a component at the end of the frame (or after `delay` seconds of game time).
void Destroy(Object* object, float delay = 0);
// Destroys at once; for tools and tests, not for hooks that run inside the frame.
void DestroyImmediate(Object* object);
// Moves the object's root to the scene that survives every scene change.
void DontDestroyOnLoad(GameObject* object);

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->template GetComponent<T>() : nullptr;
}

}  // namespace eng
