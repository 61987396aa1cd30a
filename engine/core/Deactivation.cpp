/*
 * Keeps a table from instance id to one weakly held listener, which the object calls through when
 * its active flag goes off and clears through forgetDeactivation.
 */
#include "engine/core/Deactivation.h"

#include <cstdint>
#include <unordered_map>

#include "engine/core/GameObject.h"

namespace eng {

namespace {
// By instance id: kept beside the objects, since few of them have a listener.
std::unordered_map<std::uint64_t, std::weak_ptr<const DeactivationListener>>& listeners() {
    static std::unordered_map<std::uint64_t, std::weak_ptr<const DeactivationListener>> table;
    return table;
}
}  // namespace

void listenForDeactivation(const GameObject& object, std::weak_ptr<const DeactivationListener> listener) {
    // A second listener for the same object replaces the first.
    listeners()[object.instanceId()] = std::move(listener);
}

void detail::tellDeactivated(GameObject& object) {
    if (listeners().empty()) {
        return;
    }
    auto found = listeners().find(object.instanceId());
    if (found == listeners().end()) {
        return;
    }
    // The shared pointer keeps the function alive through its own call, even if its owner lets go
    // meanwhile.
    if (const std::shared_ptr<const DeactivationListener> listener = found->second.lock()) {
        (*listener)(object);
    } else {
        // The owner is gone, so the stale entry goes too.
        listeners().erase(found);
    }
}

void detail::forgetDeactivation(const GameObject& object) {
    if (!listeners().empty()) {
        listeners().erase(object.instanceId());
    }
}

}  // namespace eng
