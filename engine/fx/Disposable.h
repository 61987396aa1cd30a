#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace eng {

class CompositeDisposable;

namespace detail {

// What a subscription (or any disposable) shares between its handles and its source. Sources ask
// live() before every call, so a subscription tied to a destroyed object never calls into it.
class DisposeState {
public:
    DisposeState() = default;
    DisposeState(const DisposeState&) = delete;
    DisposeState& operator=(const DisposeState&) = delete;

    // Not disposed, and every object it is tied to still exists; disposes it when one is gone.
    bool live();
    bool disposed() const { return disposed_; }
    // Runs the dispose actions once, in the order they were added.
    void dispose();
    // Dropped without running its actions: the engine it ran on is gone.
    void abandon();
    void addAction(std::function<void()> action);
    // Disposed once `owner` is destroyed.
    void tie(const std::shared_ptr<ObjectHandle>& owner);
    const std::vector<std::shared_ptr<ObjectHandle>>& owners() const { return owners_; }

private:
    bool disposed_ = false;
    std::vector<std::function<void()>> actions_;
    std::vector<std::shared_ptr<ObjectHandle>> owners_;
};

}  // namespace detail

// A handle to something that can be ended once: a subscription, a timer, an action. Copies share it;
// letting the last handle go does not dispose it (a subscription runs until it is disposed, or until
// the object it is tied to is destroyed).
class Disposable {
public:
    // Holds nothing: already disposed.
    Disposable() = default;
    explicit Disposable(std::shared_ptr<detail::DisposeState> state) : state_(std::move(state)) {}
    // Runs `action` when disposed.
    static Disposable Create(std::function<void()> action);

    void Dispose() const;
    bool IsDisposed() const;

    // Disposed with the group.
    Disposable AddTo(CompositeDisposable& group) const;
    // Disposed when `owner` (a component or a game object) is destroyed; before that, its callbacks
    // never run once the owner is gone.
    Disposable AddTo(const Object* owner) const;

    const std::shared_ptr<detail::DisposeState>& state() const { return state_; }

private:
    std::shared_ptr<detail::DisposeState> state_;
};

// A group of disposables ended together. Clear ends the members and keeps the group usable; Dispose
// ends them and every member added later. Copies share the group.
class CompositeDisposable {
public:
    CompositeDisposable();

    void Add(const Disposable& member);
    // Disposes the member and takes it out; false when it was not in the group.
    bool Remove(const Disposable& member);
    void Clear();
    void Dispose();
    bool IsDisposed() const;
    // Members not yet disposed.
    int count() const;

    // Disposed, members and all, when `owner` is destroyed.
    CompositeDisposable& AddTo(const Object* owner);

private:
    struct Group;
    std::shared_ptr<Group> group_;
};

}  // namespace eng
