/*
 * Looks up bindings by type along a chain of containers and runs injection hooks on components.
 * resolve walks from the asking container through its parents, and the first binding found decides
 * the outcome. The project container and the hook table are function-local statics, the container
 * being emptied at each engine reset while the hooks stay. Inject finds the hook for a component's
 * type, which then resolves what it needs from the container passed in.
 */
#include "engine/di/DiContainer.h"

#include <map>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

std::optional<DiContainer>& projectContainer() {
    static std::optional<DiContainer> container;
    return container;
}

std::map<const TypeInfo*, Injection::Hook>& injectionHooks() {
    // Built on first use, because Register calls run while other source files initialize their
    // statics, in no fixed order between files.
    static std::map<const TypeInfo*, Injection::Hook> hooks;
    return hooks;
}

[[maybe_unused]] const bool resetRegistered = (Engine::addResetHook([] { ProjectContext::reset(); }), true);

// Clears the flag however the resolution ends.
class ResolvingGuard {
public:
    explicit ResolvingGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~ResolvingGuard() { flag_ = false; }
    ResolvingGuard(const ResolvingGuard&) = delete;
    ResolvingGuard& operator=(const ResolvingGuard&) = delete;

private:
    bool& flag_;
};

}  // namespace

void DiContainer::bind(std::type_index type, Binding binding) {
    // emplace keeps an existing entry but may already have moved from the new binding, so the
    // warning takes the type name from the stored one.
    auto [it, added] = bindings_.emplace(type, std::move(binding));
    if (!added) {
        Log::warning("dependency injection: " + it->second.typeName + " is bound twice in " + name_ +
                     "; the first binding stays");
    }
}

const DiContainer::Binding* DiContainer::findBinding(std::type_index type) const {
    for (const DiContainer* c = this; c; c = c->parent_) {
        if (auto it = c->bindings_.find(type); it != c->bindings_.end()) {
            return &it->second;
        }
    }
    return nullptr;
}

void* DiContainer::resolve(std::type_index type, const std::string& typeName, bool* missing) {
    // With a missing flag the failure becomes a null result, as TryResolve wants; without one it
    // is thrown for Resolve.
    auto fail = [&](std::string message) -> void* {
        if (missing) {
            *missing = true;
            return nullptr;
        }
        throw DiError(std::move(message));
    };
    for (DiContainer* c = this; c; c = c->parent_) {
        auto it = c->bindings_.find(type);
        if (it == c->bindings_.end()) {
            continue;
        }
        Binding& binding = it->second;  // stays put while a single's constructor adds bindings
        // If A's constructor resolves B and B's resolves A, the second request finds A's flag
        // still set and fails here instead of recursing without end.
        if (binding.resolving) {
            return fail("dependency injection: " + typeName + " needs itself while it is being made (in " +
                        c->name_ + ")");
        }
        void* object = nullptr;
        {
            ResolvingGuard guard(binding.resolving);
            object = binding.get();
        }
        // There is no fallback to the parent: a destroyed object bound here hides a live one bound
        // further up.
        if (!object) {
            return fail("dependency injection: the " + typeName + " bound in " + c->name_ +
                        " is missing or was destroyed");
        }
        return object;
    }
    return fail("dependency injection: no binding for " + typeName + " in " + name_ +
                (parent_ ? " or its parents" : ""));
}

bool DiContainer::Inject(Component& component) {
    const Injection::Hook* hook = Injection::find(component.typeInfo());
    if (!hook) {
        return false;
    }
    (*hook)(component, *this);
    return true;
}

DiContainer& ProjectContext::Container() {
    std::optional<DiContainer>& container = projectContainer();
    if (!container) {
        container.emplace("the project context");
    }
    return *container;
}

void ProjectContext::reset() {
    // Destroys the singles it owns along with the bindings; the next Container() call starts an
    // empty one, so references taken earlier must not be kept.
    projectContainer().reset();
}

void Injection::add(const TypeInfo& type, Hook hook) {
    // Registering a type again replaces its hook, unlike bind, where the first entry stays.
    injectionHooks()[&type] = std::move(hook);
}

const Injection::Hook* Injection::find(const TypeInfo& type) {
    // Goes from the type itself up through its bases, so a derived type's own hook wins and a base
    // hook runs only when nothing nearer is registered.
    for (const TypeInfo* t = &type; t; t = t->base) {
        if (auto it = injectionHooks().find(t); it != injectionHooks().end()) {
            return &it->second;
        }
    }
    return nullptr;
}

}  // namespace eng
