#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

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

// The hooks the engine calls every frame (or fixed step). Each goes only to the behaviours whose
// class declares it, so a class pays nothing for the hooks it leaves alone.
enum class FrameHook : unsigned { FixedUpdate, Update, LateUpdate, OnGUI, Count };
constexpr unsigned frameHookBit(FrameHook hook) {
    return 1u << static_cast<unsigned>(hook);
}
constexpr unsigned kAllFrameHooks = frameHookBit(FrameHook::Count) - 1;

// The pointer hooks, so that the UI's event system hands an event to the nearest object that takes it.
enum class PointerHook : unsigned { Enter, Exit, Down, Up, Click, BeginDrag, Drag, EndDrag, Drop, Count };
constexpr unsigned pointerHookBit(PointerHook hook) {
    return 1u << static_cast<unsigned>(hook);
}

// The hooks an animator calls on the components of its object, read the same way.
enum class AnimatorHook : unsigned { OnAnimatorMove, Count };
constexpr unsigned animatorHookBit(AnimatorHook hook) {
    return 1u << static_cast<unsigned>(hook);
}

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
    // After the animator of this object worked out its root motion; a component that declares it
    // moves the object itself, and the animator does not.
    virtual void OnAnimatorMove() {}

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

private:
    friend class GameObject;
    friend class Engine;
    friend class ObjectBuilder;
    friend class BuildPass;
    friend class Transform;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false;  // between OnEnable and OnDisable
    bool awaitingEnable_ = false;  // awake, not started, disabled: off the start queue till enabled
    bool registered_ = false;      // in the engine's behaviour list
    bool isTransform_ = false;
    bool inFrameLists_ = false;  // enabled and started: in the engine's lists of its frame hooks
    unsigned frameHooks_ = 0;    // FrameHook bits of the hooks its class declares
    std::size_t slot_ = static_cast<std::size_t>(-1);  // in the engine's behaviour list
    std::uint64_t wakeOrder_ = 0;                      // frame hooks run in the order behaviours woke
};

namespace detail {
// `&T::Hook` names Component's own hook unless T or a base below Component declares one. A name
// that does not resolve that way (hidden, overloaded) counts as declared: the hook is called.
#define ENGINE_DECLARES_HOOK(T, Hook) \
    (!requires { requires std::is_same_v<decltype(&T::Hook), void (Component::*)()>; })

template <class T>
unsigned declaredFrameHooks() {
    unsigned bits = 0;
    if constexpr (ENGINE_DECLARES_HOOK(T, FixedUpdate)) {
        bits |= frameHookBit(FrameHook::FixedUpdate);
    }
    if constexpr (ENGINE_DECLARES_HOOK(T, Update)) {
        bits |= frameHookBit(FrameHook::Update);
    }
    if constexpr (ENGINE_DECLARES_HOOK(T, LateUpdate)) {
        bits |= frameHookBit(FrameHook::LateUpdate);
    }
    if constexpr (ENGINE_DECLARES_HOOK(T, OnGUI)) {
        bits |= frameHookBit(FrameHook::OnGUI);
    }
    return bits;
}

#define ENGINE_DECLARES_POINTER_HOOK(T, Hook) \
    (!requires { requires std::is_same_v<decltype(&T::Hook), void (Component::*)(PointerEventData&)>; })

template <class T>
unsigned declaredPointerHooks() {
    unsigned bits = 0;
    auto mark = [&bits](bool declared, PointerHook hook) { bits |= declared ? pointerHookBit(hook) : 0u; };
    mark(ENGINE_DECLARES_POINTER_HOOK(T, OnPointerEnter), PointerHook::Enter);
    mark(ENGINE_DECLARES_POINTER_HOOK(T, OnPointerExit), PointerHook::Exit);
    mark(ENGINE_DECLARES_POINTER_HOOK(T, OnPointerDown), PointerHook::Down);
    mark(ENGINE_DECLARES_POINTER_HOOK(T, OnPointerUp), PointerHook::Up);
    mark(ENGINE_DECLARES_POINTER_HOOK(T, OnPointerClick), PointerHook::Click);
    mark(ENGINE_DECLARES_POINTER_HOOK(T, OnBeginDrag), PointerHook::BeginDrag);
    mark(ENGINE_DECLARES_POINTER_HOOK(T, OnDrag), PointerHook::Drag);
    mark(ENGINE_DECLARES_POINTER_HOOK(T, OnEndDrag), PointerHook::EndDrag);
    mark(ENGINE_DECLARES_POINTER_HOOK(T, OnDrop), PointerHook::Drop);
    return bits;
}

template <class T>
unsigned declaredAnimatorHooks() {
    return ENGINE_DECLARES_HOOK(T, OnAnimatorMove) ? animatorHookBit(AnimatorHook::OnAnimatorMove) : 0u;
}

#undef ENGINE_DECLARES_POINTER_HOOK
#undef ENGINE_DECLARES_HOOK

// Logs the exception being handled with the hook, the component and its object's path.
[[gnu::cold, gnu::noinline]] void reportHookFailure(const Component& c, const char* hook);

// A hook that throws is logged with the object's path; the frame goes on.
template <class Fn>
bool guardedHook(Component& c, const char* hook, Fn&& fn) {
    try {
        fn();
        return true;
    } catch (...) {
        reportHookFailure(c, hook);
        return false;
    }
}
}  // namespace detail

}  // namespace eng

#include "engine/core/GameObject.h"
