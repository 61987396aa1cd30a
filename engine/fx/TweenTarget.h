#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace eng {

// How a tween with several loops plays them: each from the start, every other one backwards, or each
// going on from where the last ended (a move of 10 looped three times ends 30 away). A sequence plays
// incremental loops as restarts.
enum class LoopType { Restart, Yoyo, Incremental };
// What Kill does to the tweened value: leave it where it is, or jump it to the end first (firing
// the completion callbacks on the way).
enum class KillMode { Stop, Complete };

// What a tween belongs to, for killing and pausing by target: a scene object (the tween is killed,
// without touching it, once the object is destroyed), a number or a name.
class TweenTarget {
public:
    TweenTarget() = default;
    TweenTarget(const Object* object);
    TweenTarget(const Object& object) : TweenTarget(&object) {}
    TweenTarget(std::uint64_t id) : kind_(Kind::Number), number_(id) {}
    TweenTarget(int id) : TweenTarget(static_cast<std::uint64_t>(id)) {}
    TweenTarget(std::string_view name) : kind_(Kind::Name), name_(name) {}
    TweenTarget(const char* name) : TweenTarget(std::string_view(name)) {}

    bool empty() const { return kind_ == Kind::None; }
    // An object target whose object has been destroyed.
    bool gone() const { return kind_ == Kind::Object && !handle_->object; }

    friend bool operator==(const TweenTarget& a, const TweenTarget& b) {
        return a.kind_ == b.kind_ && a.number_ == b.number_ && a.name_ == b.name_;
    }

private:
    enum class Kind { None, Object, Number, Name };
    Kind kind_ = Kind::None;
    std::uint64_t number_ = 0;  // an object's instance id, or the number given
    std::string name_;
    std::shared_ptr<ObjectHandle> handle_;
};

}  // namespace eng
