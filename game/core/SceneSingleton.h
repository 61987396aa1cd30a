#pragma once

#include "engine/core/FindObjects.h"
#include "engine/core/Ref.h"

// A scene component that has no creation hook of its own finds itself on first use: the first enabled
// one in the loaded scenes, kept until it is destroyed, then looked up again.
template <class T>
class SceneSingleton {
public:
    static T* find() {
        if (T* found = cached().get()) {
            return found;
        }
        cached() = eng::Ref<T>(eng::FindObjectOfType<T>());
        return cached().get();
    }

private:
    static eng::Ref<T>& cached() {
        static eng::Ref<T> ref;
        return ref;
    }
};
