/*
 * Forwards calls on a component to the game object that holds it, to the engine's scheduler, or to
 * the reflection data of its class. Delayed calls and coroutines are kept by the scheduler, keyed
 * by the component. Members that need the owning object check gameObject_ first, since a component
 * may have none. Lookups by name go through the virtual typeInfo(), so they see what the derived
 * class registered.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace eng {

const TypeInfo& Component::staticType() {
    static const TypeInfo& info = TypeRegistry::instance().registerType<Component, void>("Component");
    return info;
}

Component::~Component() = default;

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

const std::string& Component::tag() const {
    // Returned by reference, so the no-object case needs an empty string that outlives the call.
    static const std::string none;
    return gameObject_ ? gameObject_->tag() : none;
}

bool Component::CompareTag(std::string_view tag) const {
    return gameObject_ && gameObject_->CompareTag(tag);
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled || isTransform_) {
        return;
    }
    // Stored before the checks below, so a component not yet awake or live keeps the new flag
    // without the engine being told.
    enabled_ = enabled;
    if (!Engine::exists() || !gameObject_ || !gameObject_->isLive() || !awoken_) {
        return;
    }
    if (enabled) {
        // Under an inactive object only the flag changes; disabling has no such test and goes to
        // the engine either way.
        if (gameObject_->activeInHierarchy()) {
            Engine::instance().enableComponent(*this);
        }
    } else {
        Engine::instance().disableComponent(*this);
    }
}

bool Component::isActiveAndEnabled() const {
    // setEnabled clears enabled_ before it tells the engine, so this reads false from that moment
    // on.
    return enabled_ && onEnableCalled_;
}

void Component::Invoke(std::string_view method, float delay) {
    // The scheduler takes an absolute game time: at 10 s with a delay of 2.5 the call is due at
    // 12.5. The last argument is the repeat interval, 0 here for a single call.
    Engine::instance().scheduler().invoke(*this, method, Time::timeAsDouble() + delay, 0);
}

void Component::InvokeRepeating(std::string_view method, float delay, float rate) {
    Engine::instance().scheduler().invoke(*this, method, Time::timeAsDouble() + delay, rate);
}

void Component::CancelInvoke() {
    Engine::instance().scheduler().cancelInvoke(*this);
}
void Component::CancelInvoke(std::string_view method) {
    Engine::instance().scheduler().cancelInvoke(*this, method);
}
bool Component::IsInvoking() const {
    return Engine::instance().scheduler().isInvoking(*this);
}
bool Component::IsInvoking(std::string_view method) const {
    return Engine::instance().scheduler().isInvoking(*this, method);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    // Only the object's state is tested, not enabled_. On refusal the caller gets an empty handle.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || !gameObject_->isLive()) {
        Log::warning("routine not started: " + detail::objectPath(gameObject_) + " is inactive");
        return {};
    }
    return Engine::instance().scheduler().start(*this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& routine) {
    Engine::instance().scheduler().stop(routine);
}
void Component::StopAllCoroutines() {
    Engine::instance().scheduler().stopAll(*this);
}

void Component::SendMessage(std::string_view method, const Value& argument) const {
    if (gameObject_) {
        gameObject_->SendMessage(method, argument);
    }
}

bool Component::callMethod(std::string_view method, const Value& argument) {
    const MethodInfo* m = typeInfo().findMethod(method);
    if (!m) {
        Log::error("no method " + std::string(method) + " on " + typeInfo().name + " of " +
                   detail::objectPath(gameObject_));
        return false;
    }
    m->call(*this, argument);
    return true;
}

bool Component::setField(std::string_view field, const std::string& text) {
    const FieldInfo* f = typeInfo().findField(field);
    std::string error;
    if (!f) {
        error = "no field " + std::string(field);
    } else {
        FieldInput in;
        in.value = text;
        // Lets a field that refers to an object be given as text, the path being looked up in the
        // scene.
        RefResolver resolver = [](const std::string& path) { return GameObject::Find(path); };
        if (f->set(*this, in, resolver, error)) {
            return true;
        }
    }
    Log::error(typeInfo().name + " of " + detail::objectPath(gameObject_) + ": " + error);
    return false;
}

std::string Component::getField(std::string_view field) const {
    const FieldInfo* f = typeInfo().findField(field);
    // An unknown field and a field whose text is empty look the same to the caller.
    return f ? f->get(*this) : std::string();
}

}  // namespace eng
