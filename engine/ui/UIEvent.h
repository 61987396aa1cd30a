#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace eng {

using ListenerId = std::uint64_t;

// A call written in content: a method by name on a component of an object of the document. An empty
// target path in content means the object that owns the event.
struct PersistentCall {
    Ref<GameObject> target;
    bool onOwner = false;
    const TypeInfo* component = nullptr;
    std::string method;
    Value argument;
};

namespace detail {
// Calls the stored method; a call whose target is gone or lacks the component is skipped with a log line.
void invokePersistentCall(const PersistentCall& call, GameObject* owner, const Value& eventArgument);
template <class A>
Value toValue(const A& a) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool> || std::is_same_v<D, int> || std::is_same_v<D, float> ||
                  std::is_same_v<D, std::string>) {
        return Value(a);
    } else {
        return Value();
    }
}
}  // namespace detail

// The listeners a widget raises (a click, a value change). Listeners are calls stored in content,
// (object, member) pairs, which count once however often they are added, and plain callables, which
// are told apart by the id AddListener returns. A listener whose object was destroyed is dropped.
template <class... Args>
class UIEvent {
public:
    template <class T>
    void AddListener(T* object, void (T::*member)(Args...)) {
        if (!object || findPair(object, member) != listeners_.end()) {
            return;
        }
        Listener l = makePair(object, member);
        l.call = [object, member](Args... args) { (object->*member)(args...); };
        listeners_.push_back(std::move(l));
    }

    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...>>>
    ListenerId AddListener(F&& callable) {
        Listener l;
        l.id = ++nextId_;
        l.call = std::function<void(Args...)>(std::forward<F>(callable));
        listeners_.push_back(std::move(l));
        return l.id;
    }

    template <class T>
    void RemoveListener(T* object, void (T::*member)(Args...)) {
        if (auto it = findPair(object, member); it != listeners_.end()) {
            listeners_.erase(it);
        }
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(listeners_, [id](const Listener& l) { return l.id == id && id != 0; });
    }
    // The listeners added from code; the calls written in content stay, as the engine has it.
    void RemoveAllListeners() { listeners_.clear(); }

    // Content calls first, then the listeners in the order they were added. A listener may add or
    // remove listeners: the ones called are those present when the event was raised.
    void Invoke(Args... args) {
        for (const PersistentCall& call : persistentCalls) {
            if constexpr (sizeof...(Args) == 1) {
                detail::invokePersistentCall(call, owner_.get(), detail::toValue(args...));
            } else {
                detail::invokePersistentCall(call, owner_.get(), Value());
            }
        }
        std::vector<Listener> snapshot = listeners_;
        for (const Listener& l : snapshot) {
            if (!l.dead()) {
                l.call(args...);
            }
        }
        std::erase_if(listeners_, [](const Listener& l) { return l.dead(); });
    }

    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    int persistentCallCount() const { return static_cast<int>(persistentCalls.size()); }
    // The object that content calls without a target run on; widgets set it when they wake.
    void setOwner(GameObject* owner) { owner_ = owner; }

    std::vector<PersistentCall> persistentCalls;

private:
    struct Listener {
        std::function<void(Args...)> call;
        ListenerId id = 0;
        const void* object = nullptr;
        std::type_index type = typeid(void);
        std::vector<unsigned char> member;
        bool guarded = false;
        std::weak_ptr<ObjectHandle> alive;
        bool dead() const {
            if (!guarded) {
                return false;
            }
            auto handle = alive.lock();
            return !handle || !handle->object;
        }
    };

    template <class T>
    static Listener makePair(T* object, void (T::*member)(Args...)) {
        Listener l;
        l.object = object;
        l.type = typeid(T);
        l.member.resize(sizeof(member));
        std::memcpy(l.member.data(), &member, sizeof(member));
        if constexpr (std::is_base_of_v<Object, T>) {
            l.guarded = true;
            l.alive = static_cast<const Object*>(object)->handle();
        }
        return l;
    }
    template <class T>
    auto findPair(T* object, void (T::*member)(Args...)) {
        Listener key = makePair(object, member);
        return std::find_if(listeners_.begin(), listeners_.end(), [&](const Listener& l) {
            return l.id == 0 && l.object == key.object && l.type == key.type && l.member == key.member;
        });
    }

    std::vector<Listener> listeners_;
    ListenerId nextId_ = 0;
    Ref<GameObject> owner_;
};

namespace detail {
bool parsePersistentCalls(const FieldInput& in, std::vector<PersistentCall>& out, const RefResolver& r,
                          std::string& error);
}

// In content an event is a field holding <call component="..." method="..." target="path"/> items.
template <class... Args>
struct FieldTraits<UIEvent<Args...>> {
    static constexpr const char* typeName = "event";
    static bool parse(const FieldInput& in, UIEvent<Args...>& out, const RefResolver& r, std::string& error) {
        return detail::parsePersistentCalls(in, out.persistentCalls, r, error);
    }
    static std::string format(const UIEvent<Args...>& e) {
        return std::to_string(e.persistentCallCount()) + " calls";
    }
};

}  // namespace eng
