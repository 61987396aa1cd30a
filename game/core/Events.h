#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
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
    // began. Whatever a listener throws passes straight through to the caller. Inline: hot records
    // are raised many times a frame.
    void Raise(GameEvent& record);
    void Raise(GameEvent&& record) { Raise(record); }

    // Whether the class has a chain at all; a class keeps one only while it has listeners.
    template <class T>
    bool HasEntry() const {
        return ChainOf(typeid(T)) != nullptr;
    }

    template <class T>
    std::size_t ListenerCount() const {
        const Chain* chain = ChainOf(typeid(T));
        return chain == nullptr ? 0 : chain->wrappers.size();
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

    struct Chain {
        std::vector<Wrapper> wrappers;
        int raising = 0;       // raises delivering from this chain right now
        bool retired = false;  // replaced by an edited copy; freed when the last such raise ends
    };

    // Keeps a chain alive and unedited while a raise delivers from it.
    class Delivery {
    public:
        Delivery(Events& bus, Chain& chain) : bus_(bus), chain_(chain) { ++chain_.raising; }
        ~Delivery() {
            if (--chain_.raising == 0 && chain_.retired) {
                bus_.Release(chain_);
            }
        }
        Delivery(const Delivery&) = delete;
        Delivery& operator=(const Delivery&) = delete;

        const Chain& chain() const { return chain_; }

    private:
        Events& bus_;
        Chain& chain_;
    };

    // Where a record class's chain lives in `chains`. Each class gets its slot with its first
    // listener and keeps it, so a raise finds its chain by the address of the class's type_info in
    // a small cache instead of hashing the class name.
    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
    static constexpr std::size_t kSlotCacheSize = 64;
    struct SlotCacheEntry {
        const std::type_info* type = nullptr;
        std::size_t slot = kNoSlot;
    };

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

    // Set when the wrapper's target is an engine object that has since been destroyed.
    static bool Gone(const std::shared_ptr<const eng::ObjectHandle>& owner) {
        return owner && owner->object == nullptr;
    }

    static void ReportBadListener(const char* operation, const std::type_info& recordClass);

    void Add(const std::type_info& recordClass, Wrapper wrapper);
    void Remove(const std::type_info& recordClass, const ListenerKey& key);
    // Out of line, with the warning: the inline raise stays small.
    void DropGoneListeners(std::size_t slot, const std::type_info& recordClass);
    // One compare on the cache's hit; the name lookup on a miss.
    std::size_t SlotOf(const std::type_info& recordClass) const {
        const auto address = reinterpret_cast<std::uintptr_t>(&recordClass);
        SlotCacheEntry& cached = slotCache[((address >> 3) ^ (address >> 9)) & (kSlotCacheSize - 1)];
        if (cached.type != &recordClass) [[unlikely]] {
            // Also remembers classes without a slot; SlotForAdding empties the cache when it adds one.
            cached = {&recordClass, SlotByName(recordClass)};
        }
        return cached.slot;
    }
    std::size_t SlotByName(const std::type_info& recordClass) const;
    std::size_t SlotForAdding(const std::type_info& recordClass);
    const Chain* ChainOf(const std::type_info& recordClass) const;
    Chain& Writable(std::unique_ptr<Chain>& chain);
    void Retire(std::unique_ptr<Chain> chain);
    void Release(const Chain& chain);

    // Record class (by name, so that two type_info copies of one class agree) -> its slot.
    std::unordered_map<std::type_index, std::size_t> slotByClass;
    mutable std::array<SlotCacheEntry, kSlotCacheSize> slotCache{};
    // Slot -> the class's chain, null while it has no listener. Edits made while a raise delivers
    // from a chain go to a copy (copy on write); the raise keeps the chain it started with.
    std::vector<std::unique_ptr<Chain>> chains;
    std::vector<std::unique_ptr<Chain>> retired;
    // Listener -> the owner handle of its wrapper; a listener is stored at most once.
    std::unordered_map<ListenerKey, std::shared_ptr<const eng::ObjectHandle>, ListenerKeyHash> delegateLookup;
};

inline void Events::Raise(GameEvent& record) {
    const std::size_t slot = SlotOf(typeid(record));
    if (slot == kNoSlot || !chains[slot]) {
        return;
    }
    bool sawGone = false;
    {
        // The chain as it stands now: listeners added or removed while we deliver affect later
        // raises only. Nothing is copied or allocated unless a listener edits the chain.
        Delivery delivery(*this, *chains[slot]);
        for (const Wrapper& wrapper : delivery.chain().wrappers) {
            if (Gone(wrapper.owner)) [[unlikely]] {
                sawGone = true;
                continue;
            }
            wrapper.invoke(wrapper.key, record);
        }
    }
    if (sawGone) [[unlikely]] {
        DropGoneListeners(slot, typeid(record));
    }
}

template <class T, class Obj, class Owner>
requires std::derived_from<T, GameEvent> && std::derived_from<Obj, Owner>
void Events::AddListener(Obj* target, void (Owner::*handler)(T&)) {
    if (target == nullptr || handler == nullptr) {
        ReportBadListener("AddListener", typeid(T));
        return;
    }
    Add(typeid(T), Wrapper{MakeKey<T, Owner>(target, handler), OwnerHandle(target), &Deliver<T, Owner>});
}

template <class T, class Obj, class Owner>
requires std::derived_from<T, GameEvent> && std::derived_from<Obj, Owner>
void Events::RemoveListener(Obj* target, void (Owner::*handler)(T&)) {
    if (target == nullptr || handler == nullptr) {
        ReportBadListener("RemoveListener", typeid(T));
        return;
    }
    Remove(typeid(T), MakeKey<T, Owner>(target, handler));
}
