#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <utility>

#include "engine/fx/Observable.h"

namespace eng {

// A value that tells its subscribers when it changes. A subscriber gets the current value at once,
// then every change; setting an equal value tells nobody unless forced. A copy takes the value and
// none of the subscribers; a move takes both. Assigning sets the value: the subscribers stay and
// hear of it.
template <std::equality_comparable T>
class ReactiveProperty {
public:
    ReactiveProperty() : ReactiveProperty(T{}) {}
    explicit ReactiveProperty(T value) : core_(std::make_shared<Core>()) { core_->value = std::move(value); }
    ReactiveProperty(const ReactiveProperty& other) : ReactiveProperty(other.value()) {}
    ReactiveProperty& operator=(const ReactiveProperty& other) {
        setValue(other.value());
        return *this;
    }
    ReactiveProperty(ReactiveProperty&& other) noexcept
        : core_(std::exchange(other.core_, std::make_shared<Core>())) {}
    ReactiveProperty& operator=(ReactiveProperty&& other) {
        setValue(std::move(other.core_->value));
        return *this;
    }

    const T& value() const { return core_->value; }
    void setValue(T value) {
        if (value == core_->value) {
            return;
        }
        core_->value = std::move(value);
        notify();
    }
    // Tells every subscriber even when the value is unchanged.
    void SetValueAndForceNotify(T value) {
        core_->value = std::move(value);
        notify();
    }

    Disposable Subscribe(std::function<void(const T&)> onNext) const {
        return AsObservable().Subscribe(std::move(onNext));
    }

    Observable<T> AsObservable() const {
        std::weak_ptr<Core> weak = core_;
        return Observable<T>([weak](const Observer<T>& o) {
            auto core = weak.lock();
            if (!core) {
                return;
            }
            core->subject.add(o);
            const T current = core->value;
            o.next(current);
        });
    }

private:
    struct Core {
        T value{};
        detail::Subject<T> subject;
    };

    void notify() {
        // Subscribers see the value as it was set, even if one of them sets it again.
        const T value = core_->value;
        core_->subject.next(value);
    }

    std::shared_ptr<Core> core_;
};

}  // namespace eng
