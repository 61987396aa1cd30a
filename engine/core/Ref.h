/*
 * Holds a shared handle instead of the object's address, so reads pass through get(), which finds
 * out whether the object still exists.
 */
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace eng {

// A weak handle to a scene object: reads as null once the object has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // The cast to Object needs the complete type T, not just a forward declaration.
    Ref(T* object) : handle_(object ? static_cast<const Object*>(object)->handle() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const {
        if (!handle_ || !handle_->object) {
            return nullptr;
        }
        return static_cast<T*>(handle_->object);
    }
    T* operator->() const { return get(); }
    // The object must be alive; test the Ref first.
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    void reset() { handle_.reset(); }

    // Compares what the refs read as now, so two refs to different destroyed objects are equal.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    std::shared_ptr<ObjectHandle> handle_;
};

}  // namespace eng
