/*
 * Implements end-once handles, and groups of them, over a shared DisposeState that holds the
 * actions to run and the owners whose destruction ends it. Handles forward to their state; a group
 * has a state of its own, whose first action disposes the members. A lost owner is noticed when
 * something asks live(): a source, a query such as IsDisposed, or the driver's sweep that tieTo
 * sets up.
 */
#include "engine/fx/Disposable.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/fx/FxDriver.h"

namespace eng {

namespace detail {

// Asking can itself run the dispose actions, inside this call, when an owner has gone.
bool DisposeState::live() {
    if (disposed_) {
        return false;
    }
    for (const auto& owner : owners_) {
        if (!owner->object) {
            // This empties owners_, the list being walked, so the loop must end here.
            dispose();
            return false;
        }
    }
    return true;
}

void DisposeState::dispose() {
    if (disposed_) {
        return;
    }
    // Set before the actions run: a nested dispose() returns at once, and an action added
    // meanwhile runs straight away.
    disposed_ = true;
    owners_.clear();
    // An action may dispose others, or add to this one: run a list nobody else touches.
    std::vector<std::function<void()>> actions = std::move(actions_);
    actions_.clear();
    for (const auto& action : actions) {
        guarded("a dispose action", action);
    }
}

void DisposeState::abandon() {
    disposed_ = true;
    owners_.clear();
    // The actions are destroyed on return, when the state is already empty, so a destructor that
    // reaches back finds nothing to run.
    std::vector<std::function<void()>> actions = std::move(actions_);
    actions_.clear();
}

void DisposeState::addAction(std::function<void()> action) {
    if (!action) {
        return;
    }
    if (disposed_) {
        guarded("a dispose action", action);
        return;
    }
    actions_.push_back(std::move(action));
}

void DisposeState::tie(const std::shared_ptr<ObjectHandle>& owner) {
    if (disposed_) {
        return;
    }
    owners_.push_back(owner);
    // Disposes the state at once if the owner is already gone.
    live();
}

}  // namespace detail

namespace {

// Ties a state to an object and has the frame driver sweep it, so that its dispose actions run soon
// after the object goes even when no source calls it again.
void tieTo(const std::shared_ptr<detail::DisposeState>& state, const Object* owner, const char* what) {
    if (!state) {
        return;
    }
    if (!owner) {
        Log::warning(std::string(what) + ".AddTo: no owner given; it stays until disposed");
        return;
    }
    state->tie(owner->handle());
    if (!state->disposed()) {
        detail::FxDriver::get().watch(state);
    }
}

}  // namespace

Disposable Disposable::Create(std::function<void()> action) {
    auto state = std::make_shared<detail::DisposeState>();
    state->addAction(std::move(action));
    return Disposable(std::move(state));
}

void Disposable::Dispose() const {
    if (state_) {
        state_->dispose();
    }
}

bool Disposable::IsDisposed() const {
    return !state_ || !state_->live();
}

Disposable Disposable::AddTo(CompositeDisposable& group) const {
    group.Add(*this);
    return *this;
}

Disposable Disposable::AddTo(const Object* owner) const {
    tieTo(state_, owner, "Disposable");
    return *this;
}

struct CompositeDisposable::Group {
    std::shared_ptr<detail::DisposeState> self = std::make_shared<detail::DisposeState>();
    std::vector<Disposable> members;

    void disposeMembers() {
        // Moved out first, since a dispose action may call Add or Remove. A member added during
        // Clear stays in the group; one added during Dispose is ended by Add.
        std::vector<Disposable> doomed = std::move(members);
        members.clear();
        for (const Disposable& d : doomed) {
            d.Dispose();
        }
    }
};

CompositeDisposable::CompositeDisposable() : group_(std::make_shared<Group>()) {
    // Weak, because the group owns the state that owns this action; a strong pointer would close a
    // cycle.
    std::weak_ptr<Group> weak = group_;
    group_->self->addAction([weak] {
        if (auto group = weak.lock()) {
            group->disposeMembers();
        }
    });
}

void CompositeDisposable::Add(const Disposable& member) {
    if (!member.state()) {
        return;
    }
    if (!group_->self->live()) {
        member.Dispose();
        return;
    }
    // A member is tied to what the group is tied to, so that its source stops calling it as soon as
    // the owner goes, not only when the sweep reaches the group.
    for (const auto& owner : group_->self->owners()) {
        member.state()->tie(owner);
    }
    // Drops ended members so they do not pile up. It asks disposed(), not live(), as live() could
    // run actions that change the list during the erase.
    std::erase_if(group_->members, [](const Disposable& d) { return d.state()->disposed(); });
    group_->members.push_back(member);
}

bool CompositeDisposable::Remove(const Disposable& member) {
    auto& list = group_->members;
    // Matched by shared state, so another copy of the handle finds the member too.
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const Disposable& d) { return d.state() == member.state(); });
    if (it == list.end()) {
        return false;
    }
    // The copy keeps the member at hand while it leaves the list, which must come first because
    // its actions may change the list.
    Disposable found = *it;
    list.erase(it);
    found.Dispose();
    return true;
}

void CompositeDisposable::Clear() {
    group_->disposeMembers();
}

void CompositeDisposable::Dispose() {
    group_->self->dispose();
}

bool CompositeDisposable::IsDisposed() const {
    return !group_->self->live();
}

int CompositeDisposable::count() const {
    if (!group_->self->live()) {
        return 0;
    }
    return static_cast<int>(std::count_if(group_->members.begin(), group_->members.end(),
                                          [](const Disposable& d) { return !d.IsDisposed(); }));
}

CompositeDisposable& CompositeDisposable::AddTo(const Object* owner) {
    tieTo(group_->self, owner, "CompositeDisposable");
    if (owner) {
        // Ties the members present now; those added later get the owner in Add.
        for (const Disposable& d : group_->members) {
            d.state()->tie(owner->handle());
        }
    }
    return *this;
}

}  // namespace eng
