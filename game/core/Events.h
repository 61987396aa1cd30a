#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "game/core/GameEvent.h"

// The game's publish/subscribe bus. A listener is a (target object, member function) pair; it gets
// the records of exactly the class its handler takes, synchronously, in registration order.
// Main thread only.
class Events {
public:
    Events(const Events&) = delete;
    Events& operator=(const Events&) = delete;

    static Events& instance();

    // Drops every listener. The test fixture calls it between tests; the game never does.
    static void ResetForTests();

    // Registering the same target and method again changes nothing.
    template <class T, class Obj, class Owner>
    requires std::derived_from<T, GameEvent> && std::derived_from<Obj, Owner>
    void AddListener(Obj* target, void (Owner::*handler)(T&));

    template <class T, class Obj, class Owner>
    requires std::derived_from<T, GameEvent> && std::derived_from<Obj, Owner>
    void RemoveListener(Obj* target, void (Owner::*handler)(T&));

    // Delivers to the listeners of the record's exact run-time class, as they stood when the raise
    // began. Whatever a listener throws passes straight through to the caller.
    void Raise(GameEvent& record);
    void Raise(GameEvent&& record) { Raise(record); }

    // Whether the class has a chain at all; a class keeps one only while it has listeners.
    template <class T>
    bool HasEntry() const {
        return delegates.contains(std::type_index(typeid(T)));
    }

    template <class T>
    std::size_t ListenerCount() const {
        auto found = delegates.find(std::type_index(typeid(T)));
        return found == delegates.end() ? 0 : found->second->size();
    }

private:
    // Member function pointers are two words in the ABIs we build for.
    static constexpr std::size_t kHandlerBytes = 2 * sizeof(void*);

    // Identity of a listener: the target (as the class that declares the handler), the handler's
    // type (which fixes both that class and the record class) and the handler's bits.
    struct ListenerKey {
        void* target;
        std::type_index handlerType;
        std::array<unsigned char, kHandlerBytes> handler;

        bool operator==(const ListenerKey&) const = default;
    };

    struct ListenerKeyHash {
        std::size_t operator()(const ListenerKey& key) const;
    };

    struct Wrapper {
        ListenerKey key;
        // Set when the target is an engine object: it reads null once the object is gone, so a
        // component that never unregistered is skipped instead of called through a dangling pointer.
        std::shared_ptr<const eng::ObjectHandle> owner;
        void (*invoke)(const ListenerKey&, GameEvent&);
    };

    using Chain = std::vector<Wrapper>;

    Events() = default;

    template <class T, class Owner>
    static ListenerKey MakeKey(Owner* target, void (Owner::*handler)(T&)) {
        static_assert(sizeof handler <= kHandlerBytes, "unexpected member function pointer size");
        ListenerKey key{static_cast<void*>(target), std::type_index(typeid(handler)), {}};
        std::memcpy(key.handler.data(), &handler, sizeof handler);
        return key;
    }

    template <class T, class Owner>
    static void Deliver(const ListenerKey& key, GameEvent& record) {
        void (Owner::*handler)(T&);
        std::memcpy(&handler, key.handler.data(), sizeof handler);
        (static_cast<Owner*>(key.target)->*handler)(static_cast<T&>(record));
    }

    template <class Obj>
    static std::shared_ptr<const eng::ObjectHandle> OwnerHandle(Obj* target) {
        if constexpr (std::derived_from<Obj, eng::Object>) {
            return static_cast<const eng::Object*>(target)->handle();
        } else {
            return nullptr;
        }
    }

    static void ReportBadListener(const char* operation, const std::type_info& recordClass);

    void Add(std::type_index recordClass, Wrapper wrapper);
    void Remove(std::type_index recordClass, const ListenerKey& key);
    void DropGoneListeners(std::type_index recordClass);
    static Chain& Writable(std::shared_ptr<Chain>& chain);

    // Record class -> its chain. Raises hold a reference to the chain they started with, so edits
    // made while one is running go to a copy (copy on write).
    std::unordered_map<std::type_index, std::shared_ptr<Chain>> delegates;
    // Listener -> the owner handle of its wrapper; a listener is stored at most once.
    std::unordered_map<ListenerKey, std::shared_ptr<const eng::ObjectHandle>, ListenerKeyHash> delegateLookup;
};

template <class T, class Obj, class Owner>
requires std::derived_from<T, GameEvent> && std::derived_from<Obj, Owner>
void Events::AddListener(Obj* target, void (Owner::*handler)(T&)) {
    if (target == nullptr || handler == nullptr) {
        ReportBadListener("AddListener", typeid(T));
        return;
    }
    Add(std::type_index(typeid(T)),
        Wrapper{MakeKey<T, Owner>(target, handler), OwnerHandle(target), &Deliver<T, Owner>});
}

template <class T, class Obj, class Owner>
requires std::derived_from<T, GameEvent> && std::derived_from<Obj, Owner>
void Events::RemoveListener(Obj* target, void (Owner::*handler)(T&)) {
    if (target == nullptr || handler == nullptr) {
        ReportBadListener("RemoveListener", typeid(T));
        return;
    }
    Remove(std::type_index(typeid(T)), MakeKey<T, Owner>(target, handler));
}
