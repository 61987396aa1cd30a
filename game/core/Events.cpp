#include "game/core/Events.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace {

std::string ClassName(const std::type_info& type) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable != nullptr ? readable : type.name();
    std::free(readable);
    return name;
}

bool Gone(const std::shared_ptr<const eng::ObjectHandle>& owner) {
    return owner && owner->object == nullptr;
}

}  // namespace

Events& Events::instance() {
    static Events bus;
    return bus;
}

void Events::ResetForTests() {
    Events& bus = instance();
    bus.delegates.clear();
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
        std::memcpy(&word, key.handler.data() + offset, sizeof word);
        mix(word);
    }
    return hash;
}

void Events::ReportBadListener(const char* operation, const std::type_info& recordClass) {
    eng::Log::warning("Events::" + std::string(operation) + " for " + ClassName(recordClass) +
                      " ignored: the listener has no target object or no handler");
}

Events::Chain& Events::Writable(std::shared_ptr<Chain>& chain) {
    // A running raise still holds this chain; it keeps the old one and we edit a copy.
    if (chain.use_count() > 1) {
        chain = std::make_shared<Chain>(*chain);
    }
    return *chain;
}

void Events::Add(std::type_index recordClass, Wrapper wrapper) {
    auto known = delegateLookup.find(wrapper.key);
    if (known != delegateLookup.end()) {
        if (!Gone(known->second)) {
            return;
        }
        // The old owner was destroyed without unregistering and a new object now lives at its
        // address; the stale entry must not make the new listener look like a duplicate.
        Remove(recordClass, wrapper.key);
    }
    delegateLookup.emplace(wrapper.key, wrapper.owner);
    std::shared_ptr<Chain>& chain = delegates[recordClass];
    if (!chain) {
        chain = std::make_shared<Chain>();
    }
    Writable(chain).push_back(std::move(wrapper));
}

void Events::Remove(std::type_index recordClass, const ListenerKey& key) {
    auto known = delegateLookup.find(key);
    if (known == delegateLookup.end()) {
        return;
    }
    delegateLookup.erase(known);
    auto found = delegates.find(recordClass);
    if (found == delegates.end()) {
        return;
    }
    const Chain& current = *found->second;
    auto isKey = [&key](const Wrapper& wrapper) { return wrapper.key == key; };
    if (std::none_of(current.begin(), current.end(), isKey)) {
        return;
    }
    if (current.size() == 1) {
        delegates.erase(found);
        return;
    }
    std::erase_if(Writable(found->second), isKey);
}

void Events::DropGoneListeners(std::type_index recordClass) {
    auto found = delegates.find(recordClass);
    if (found == delegates.end()) {
        return;
    }
    Chain& chain = Writable(found->second);
    std::erase_if(chain, [this](const Wrapper& wrapper) {
        if (!Gone(wrapper.owner)) {
            return false;
        }
        delegateLookup.erase(wrapper.key);
        return true;
    });
    if (chain.empty()) {
        delegates.erase(found);
    }
}

void Events::Raise(GameEvent& record) {
    const std::type_index recordClass(typeid(record));
    bool sawGone = false;
    {
        auto found = delegates.find(recordClass);
        if (found == delegates.end()) {
            return;
        }
        // The chain as it stands now: listeners added or removed while we deliver affect later
        // raises only. Copying the pointer keeps the raise free of allocations.
        const std::shared_ptr<const Chain> chain = found->second;
        for (const Wrapper& wrapper : *chain) {
            if (Gone(wrapper.owner)) {
                sawGone = true;
                continue;
            }
            wrapper.invoke(wrapper.key, record);
        }
    }
    if (sawGone) {
        eng::Log::warning("Events: dropped listeners of " + ClassName(typeid(record)) +
                          " whose objects were destroyed without unregistering");
        DropGoneListeners(recordClass);
    }
}
