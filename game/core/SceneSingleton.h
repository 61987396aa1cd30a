#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/EnableCounts.h"
#include "engine/core/FindObjects.h"
#include "engine/core/Ref.h"

// A scene component that has no creation hook of its own finds itself on first use: the first enabled
// one in the loaded scenes, kept until it is destroyed, then looked up again. A search that found none
// is not repeated until a component of the type has been enabled since (a scene load, an object made
// or switched on), so that asking every frame for one the world lacks costs nothing.
template <class T>
class SceneSingleton {
public:
    static T* find() {
        State& state = cached();
        if (T* found = state.found.get()) {
            return found;
        }
        const std::uint64_t enables = eng::enablesOf(T::staticType());
        if (state.missedAt == enables) {
            return nullptr;
        }
        state.found = eng::Ref<T>(eng::FindObjectOfType<T>());
        state.missedAt = state.found ? std::nullopt : std::optional<std::uint64_t>(enables);
        return state.found.get();
    }

    // A component that knows when it comes on offers itself, so that the first use needs no search of
    // the loaded scenes: it is kept unless one is kept already.
    static void offer(T* candidate) {
        State& state = cached();
        if (candidate && !state.found) {
            state.found = eng::Ref<T>(candidate);
            state.missedAt.reset();
        }
    }

private:
    struct State {
        eng::Ref<T> found;
        std::optional<std::uint64_t> missedAt;  // the type's enable count when a search found none
    };
    static State& cached() {
        static State state;
        return state;
    }
};
