#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/Value.h"

namespace eng {

class GameObject;
class Transform;
class Collider;
class Collision;
struct PointerEventData;

// Base of every behaviour attached to a game object. The hooks are called by the engine in its frame
// order; an exception that escapes one is logged with the object's path and the next hook goes on.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    static const TypeInfo& staticType();
    virtual const TypeInfo& typeInfo() const { return staticType(); }
    static void reflect(Reflector&) {}

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Calls by method name on this component (game time; stops at time scale 0).
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;

    // Runs the routine at once up to its first wait; it stops when this component is disabled or destroyed.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& routine);
    void StopAllCoroutines();

    // Calls the named method on every component of this object that has it.
    void SendMessage(std::string_view method, const Value& argument = {}) const;

    // Calls a reflected method of this component; false (and a log line) when it has none of that name.
    bool callMethod(std::string_view method, const Value& argument = {});
    bool setField(std::string_view field, const std::string& text);
    std::string getField(std::string_view field) const;

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(Collision* /*collision*/) {}
    virtual void OnCollisionStay(Collision* /*collision*/) {}
    virtual void OnCollisionExit(Collision* /*collision*/) {}
    virtual void OnPointerEnter(PointerEventData& /*event*/) {}
    virtual void OnPointerExit(PointerEventData& /*event*/) {}
    virtual void OnPointerDown(PointerEventData& /*event*/) {}
    virtual void OnPointerUp(PointerEventData& /*event*/) {}
    virtual void OnPointerClick(PointerEventData& /*event*/) {}
    virtual void OnBeginDrag(PointerEventData& /*event*/) {}
    virtual void OnDrag(PointerEventData& /*event*/) {}
    virtual void OnEndDrag(PointerEventData& /*event*/) {}
    virtual void OnDrop(PointerEventData& /*event*/) {}

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

private:
    friend class GameObject;
    friend class Engine;
    friend class ObjectBuilder;
    friend class Transform;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false;  // between OnEnable and OnDisable
    bool registered_ = false;      // in the engine's behaviour list
    bool isTransform_ = false;
    std::size_t slot_ = static_cast<std::size_t>(-1);  // in the engine's behaviour list
};

}  // namespace eng

#include "engine/core/GameObject.h"
