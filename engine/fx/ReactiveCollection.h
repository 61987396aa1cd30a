#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/fx/Observable.h"

namespace eng {

template <class T>
struct CollectionAddEvent {
    int index;
    T value;
};
template <class T>
struct CollectionRemoveEvent {
    int index;
    T value;
};
template <class T>
struct CollectionReplaceEvent {
    int index;
    T oldValue;
    T newValue;
};

// A list that tells its subscribers what changed: additions, removals, replacements, clears and the
// count. Events go out after the change, so a subscriber reads the list as it now is. An index out
// of range is a caller's mistake: a warning, and the list stays as it was. A copy takes the items and
// none of the subscribers; a move takes both. Assigning clears the list and adds the other's items,
// telling the subscribers, who stay.
template <class T>
class ReactiveCollection {
public:
    ReactiveCollection() : core_(std::make_shared<Core>()) {}
    ReactiveCollection(std::initializer_list<T> items) : ReactiveCollection() { core_->items = items; }
    ReactiveCollection(const ReactiveCollection& other) : ReactiveCollection() {
        core_->items = other.core_->items;
    }
    ReactiveCollection& operator=(const ReactiveCollection& other) {
        if (this != &other) {
            std::vector<T> items = other.core_->items;
            Clear();
            for (auto& item : items) {
                Add(std::move(item));
            }
        }
        return *this;
    }
    ReactiveCollection(ReactiveCollection&& other) noexcept
        : core_(std::exchange(other.core_, std::make_shared<Core>())) {}
    ReactiveCollection& operator=(ReactiveCollection&& other) {
        return *this = static_cast<const ReactiveCollection&>(other);
    }

    int count() const { return static_cast<int>(core_->items.size()); }
    const T& operator[](int index) const { return core_->items.at(static_cast<std::size_t>(index)); }
    const std::vector<T>& items() const { return core_->items; }
    auto begin() const { return core_->items.begin(); }
    auto end() const { return core_->items.end(); }

    void Add(T item) { Insert(count(), std::move(item)); }
    void Insert(int index, T item) {
        if (index < 0 || index > count()) {
            return outOfRange("Insert", index);
        }
        core_->items.insert(core_->items.begin() + index, item);
        core_->added.next({index, std::move(item)});
        core_->counted.next(count());
    }
    // The first equal item; false when there is none.
    bool Remove(const T& item) {
        for (int i = 0; i < count(); ++i) {
            if (core_->items[static_cast<std::size_t>(i)] == item) {
                RemoveAt(i);
                return true;
            }
        }
        return false;
    }
    void RemoveAt(int index) {
        if (index < 0 || index >= count()) {
            return outOfRange("RemoveAt", index);
        }
        T removed = std::move(core_->items[static_cast<std::size_t>(index)]);
        core_->items.erase(core_->items.begin() + index);
        core_->removed.next({index, std::move(removed)});
        core_->counted.next(count());
    }
    // Replaces the item at `index`.
    void Set(int index, T item) {
        if (index < 0 || index >= count()) {
            return outOfRange("Set", index);
        }
        T old = std::exchange(core_->items[static_cast<std::size_t>(index)], item);
        core_->replaced.next({index, std::move(old), std::move(item)});
    }
    // A reset event always; a count event when there was something to clear.
    void Clear() {
        const bool hadItems = !core_->items.empty();
        core_->items.clear();
        core_->reset.next(Unit{});
        if (hadItems) {
            core_->counted.next(0);
        }
    }

    Observable<CollectionAddEvent<T>> ObserveAdd() const { return observe(&Core::added); }
    Observable<CollectionRemoveEvent<T>> ObserveRemove() const { return observe(&Core::removed); }
    Observable<CollectionReplaceEvent<T>> ObserveReplace() const { return observe(&Core::replaced); }
    Observable<Unit> ObserveReset() const { return observe(&Core::reset); }
    Observable<int> ObserveCountChanged() const { return observe(&Core::counted); }

private:
    struct Core {
        std::vector<T> items;
        detail::Subject<CollectionAddEvent<T>> added;
        detail::Subject<CollectionRemoveEvent<T>> removed;
        detail::Subject<CollectionReplaceEvent<T>> replaced;
        detail::Subject<Unit> reset;
        detail::Subject<int> counted;
    };

    template <class E>
    Observable<E> observe(detail::Subject<E> Core::*subject) const {
        std::weak_ptr<Core> weak = core_;
        return Observable<E>([weak, subject](const Observer<E>& o) {
            if (auto core = weak.lock()) {
                ((*core).*subject).add(o);
            }
        });
    }

    void outOfRange(const char* what, int index) const {
        Log::warning(std::string("ReactiveCollection::") + what + ": index " + std::to_string(index) +
                     " is outside 0.." + std::to_string(count()) + "; nothing changed");
    }

    std::shared_ptr<Core> core_;
};

}  // namespace eng
