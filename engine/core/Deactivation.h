#pragma once

#include <functional>
#include <memory>

namespace eng {

class GameObject;

// Told whenever an object's own active flag is turned off, by whatever code turns it off (the pool
// hears its instances retire themselves). One listener an object, held weakly: it falls silent when
// its owner lets it go.
using DeactivationListener = std::function<void(GameObject&)>;
void listenForDeactivation(const GameObject& object, std::weak_ptr<const DeactivationListener> listener);

namespace detail {
// Called by the object itself.
void tellDeactivated(GameObject& object);
void forgetDeactivation(const GameObject& object);
}  // namespace detail

}  // namespace eng
