/*
 * Keeps the virtual axes in one map by name and answers reads by adding the keyboard's value to
 * the virtual one. Controls register an axis, write to it directly or by name, and remove it when
 * they go.
 */
#include "engine/input/CrossPlatformInputManager.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace eng {

namespace {

// The map is made on first use, so code running during static initialisation can already call
// this. The transparent comparison lets find take a string_view without building a string.
std::map<std::string, std::shared_ptr<VirtualAxis>, std::less<>>& axes() {
    static std::map<std::string, std::shared_ptr<VirtualAxis>, std::less<>> registry;
    return registry;
}

[[maybe_unused]] const bool resetRegistered =
    (Engine::addResetHook([] { CrossPlatformInputManager::reset(); }), true);

// The sum is clamped: a stick at 0.8 plus a key at 1 gives 1, while a stick at 1 and the opposite
// key cancel to 0. Asking hasAxis first keeps purely virtual names from raising the keyboard's
// unknown-axis warning.
template <class Read>
float combined(std::string_view name, Read&& keyboard) {
    float value = 0;
    if (auto it = axes().find(name); it != axes().end()) {
        value = it->second->GetValue();
    }
    if (Input::hasAxis(name)) {
        value += keyboard(name);
    }
    return std::clamp(value, -1.0f, 1.0f);
}

}  // namespace

// Infinities become 0 too. Finite values are stored unclamped; the limit is applied on reading by
// name.
void VirtualAxis::Update(float value) {
    value_ = std::isfinite(value) ? value : 0.0f;
}

void VirtualAxis::Remove() {
    CrossPlatformInputManager::unregisterIf(*this);
}

void CrossPlatformInputManager::RegisterVirtualAxis(const std::shared_ptr<VirtualAxis>& axis) {
    if (!axis) {
        Log::warning("input: a null virtual axis was registered");
        return;
    }
    auto [it, added] = axes().emplace(axis->name(), axis);
    // Registering the same object twice is silent.
    if (!added && it->second != axis) {
        Log::warning("input: a virtual axis \"" + axis->name() + "\" is already registered; the first stays");
    }
}

void CrossPlatformInputManager::UnRegisterVirtualAxis(std::string_view name) {
    if (auto it = axes().find(name); it != axes().end()) {
        axes().erase(it);
    }
}

void CrossPlatformInputManager::unregisterIf(const VirtualAxis& axis) {
    // Compares the object as well as the name, so an axis that was refused at registration cannot
    // remove the one that holds its name.
    if (auto it = axes().find(axis.name()); it != axes().end() && it->second.get() == &axis) {
        axes().erase(it);
    }
}

bool CrossPlatformInputManager::AxisExists(std::string_view name) {
    return axes().find(name) != axes().end();
}

std::shared_ptr<VirtualAxis> CrossPlatformInputManager::VirtualAxisReference(std::string_view name) {
    auto it = axes().find(name);
    return it == axes().end() ? nullptr : it->second;
}

float CrossPlatformInputManager::GetAxis(std::string_view name) {
    return combined(name, [](std::string_view n) { return Input::GetAxis(n); });
}

float CrossPlatformInputManager::GetAxisRaw(std::string_view name) {
    return combined(name, [](std::string_view n) { return Input::GetAxisRaw(n); });
}

void CrossPlatformInputManager::SetAxis(std::string_view name, float value) {
    if (auto it = axes().find(name); it != axes().end()) {
        it->second->Update(value);
        return;
    }
    Log::warning("input: no virtual axis \"" + std::string(name) + "\" to set");
}

void CrossPlatformInputManager::reset() {
    axes().clear();
}

}  // namespace eng
