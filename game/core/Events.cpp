/*
 * Keeps the listener chains behind the event bus and edits them without disturbing a raise in
 * progress. A record class leads through slotByClass to a slot, and the slot to its chain, while
 * delegateLookup knows each registered listener by key. Add and Remove must keep lookup and chain
 * in step. An edit goes through Writable, which swaps in a copy if the chain is being delivered;
 * the old chain waits in retired until its last raise calls Release.
 */
#include "game/core/Events.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace {

std::string ClassName(const std::type_info& type) {
    int status = 0;
    // The demangled name is allocated with malloc, so it is copied and then freed; free accepts
    // the null of a failed call, where the raw name is used.
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable != nullptr ? readable : type.name();
    std::free(readable);
    return name;
}

}  // namespace

Events& Events::instance() {
    static Events bus;
    return bus;
}

void Events::ResetForTests() {
    Events& bus = instance();
    // A listener may reset the bus in the middle of a raise, so chains are retired, not just
    // cleared: one still being delivered survives until that raise ends.
    for (std::unique_ptr<Chain>& chain : bus.chains) {
        bus.Retire(std::move(chain));
    }
    bus.chains.clear();
    bus.slotByClass.clear();
    bus.slotCache = {};
    bus.delegateLookup.clear();
}

std::size_t Events::ListenerKeyHash::operator()(const ListenerKey& key) const {
    std::size_t hash = std::hash<void*>()(key.target);
    auto mix = [&hash](std::size_t value) {
        hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
    };
    mix(key.handlerType.hash_code());
    for (std::size_t offset = 0; offset < key.handler.size(); offset += sizeof(std::size_t)) {
        std::size_t word = 0;
        // Copied rather than read through a cast, because the byte array need not be aligned for a
        // whole word.
        std::memcpy(&word, key.handler.data() + offset, sizeof word);
        mix(word);
    }
    return hash;
}

void Events::ReportBadListener(const char* operation, const std::type_info& recordClass) {
    eng::Log::warning("Events::" + std::string(operation) + " for " + ClassName(recordClass) +
                      " ignored: the listener has no target object or no handler");
}

std::size_t Events::SlotByName(const std::type_info& recordClass) const {
    auto found = slotByClass.find(std::type_index(recordClass));
    return found == slotByClass.end() ? kNoSlot : found->second;
}

std::size_t Events::SlotForAdding(const std::type_info& recordClass) {
    const std::size_t known = SlotOf(recordClass);
    if (known != kNoSlot) {
        return known;
    }
    const std::size_t slot = chains.size();
    chains.emplace_back();
    slotByClass.emplace(std::type_index(recordClass), slot);
    // The cache may still say that this class has no slot, and raises would then miss the new
    // listener.
    slotCache = {};
    return slot;
}

const Events::Chain* Events::ChainOf(const std::type_info& recordClass) const {
    const std::size_t slot = SlotOf(recordClass);
    return slot == kNoSlot ? nullptr : chains[slot].get();
}

Events::Chain& Events::Writable(std::unique_ptr<Chain>& chain) {
    if (!chain) {
        chain = std::make_unique<Chain>();
    } else if (chain->raising > 0) {
        // A running raise still delivers from this chain; it keeps the old one and we edit a copy.
        auto copy = std::make_unique<Chain>();
        // Only the wrappers are copied: the new chain starts with raising 0 and not retired, since
        // no raise is delivering from it.
        copy->wrappers = chain->wrappers;
        Retire(std::move(chain));
        chain = std::move(copy);
    }
    return *chain;
}

// Takes a chain out of use: freed here, or by the last raise still delivering from it.
void Events::Retire(std::unique_ptr<Chain> chain) {
    // A chain no raise is using is not stored, so it is freed when the parameter goes out of
    // scope.
    if (chain && chain->raising > 0) {
        chain->retired = true;
        retired.push_back(std::move(chain));
    }
}

void Events::Release(const Chain& chain) {
    std::erase_if(retired, [&chain](const std::unique_ptr<Chain>& held) { return held.get() == &chain; });
}

void Events::Add(const std::type_info& recordClass, Wrapper wrapper) {
    auto known = delegateLookup.find(wrapper.key);
    if (known != delegateLookup.end()) {
        if (!Gone(known->second)) {
            return;
        }
        // The old owner was destroyed without unregistering and a new object now lives at its
        // address; the stale entry must not make the new listener look like a duplicate.
        Remove(recordClass, wrapper.key);
    }
    // The lookup copies key and owner first, because the push below moves the wrapper away.
    delegateLookup.emplace(wrapper.key, wrapper.owner);
    const std::size_t slot = SlotForAdding(recordClass);
    Writable(chains[slot]).wrappers.push_back(std::move(wrapper));
}

void Events::Remove(const std::type_info& recordClass, const ListenerKey& key) {
    auto known = delegateLookup.find(key);
    if (known == delegateLookup.end()) {
        return;
    }
    delegateLookup.erase(known);
    const std::size_t slot = SlotOf(recordClass);
    if (slot == kNoSlot || !chains[slot]) {
        return;
    }
    const std::vector<Wrapper>& current = chains[slot]->wrappers;
    auto isKey = [&key](const Wrapper& wrapper) { return wrapper.key == key; };
    // Checked before Writable, which during a raise would copy the whole chain even with nothing
    // to erase.
    if (std::none_of(current.begin(), current.end(), isKey)) {
        return;
    }
    if (current.size() == 1) {
        // The last listener leaves: moving the pointer out sets the slot to null, so HasEntry
        // turns false, while the class keeps its slot number for a later Add.
        Retire(std::move(chains[slot]));
        return;
    }
    std::erase_if(Writable(chains[slot]).wrappers, isKey);
}

void Events::DropGoneListeners(std::size_t slot, const std::type_info& recordClass) {
    eng::Log::warning("Events: dropped listeners of " + ClassName(recordClass) +
                      " whose objects were destroyed without unregistering");
    if (slot >= chains.size() || !chains[slot]) {
        return;  // a listener reset the bus
    }
    // The raise that found the gone listeners has finished with the chain, but an outer raise of
    // the same class may still be walking it, hence Writable.
    std::vector<Wrapper>& wrappers = Writable(chains[slot]).wrappers;
    std::erase_if(wrappers, [this](const Wrapper& wrapper) {
        if (!Gone(wrapper.owner)) {
            return false;
        }
        delegateLookup.erase(wrapper.key);
        return true;
    });
    if (wrappers.empty()) {
        Retire(std::move(chains[slot]));
    }
}
