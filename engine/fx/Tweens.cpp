/*
 * Builds the tweens that game code asks for and reaches running ones by target. Most factories
 * pair a getter and a setter with a shape, a function from the start value and the eased fraction
 * to the current value, and pass them to make, which registers the tween with FxDriver and returns
 * a weak handle. Paths have a core of their own, since they need a curve that can only be built
 * once the start position is known. Start values are read when the tween starts, not when it is
 * made, so a delayed or nested tween sets out from wherever the object is by then. The functions
 * at the end share forEachActive, which sees only tweens that are alive and not nested.
 */
#include "engine/fx/Tweens.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/fx/FxDriver.h"
#include "engine/fx/TweenCore.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"

namespace eng {

namespace {

using detail::ValueTweenCore;

// Not clamped, so eases that overshoot work: from 0 to 10 at t = 1.1 gives 11.
template <class T>
T mix(const T& a, const T& b, float t) {
    return a + (b - a) * t;
}

// Unlike Quaternion::slerp, goes on past the ends, for the eases that overshoot.
Quaternion slerpUnclamped(const Quaternion& a, Quaternion b, float t) {
    // Negating b keeps its rotation but makes the turn the shorter of the two ways round.
    if (Quaternion::dot(a, b) < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    const Quaternion delta = (Quaternion::inverse(a) * b).normalized();
    const float half = std::acos(Mathf::clamp(delta.w, -1.0f, 1.0f));
    const float sinHalf = std::sin(half);
    // The rotations are practically equal, so there is no axis to turn about.
    if (sinHalf < 1e-6f) {
        return b;
    }
    const Vector3 axis{delta.x / sinHalf, delta.y / sinHalf, delta.z / sinHalf};
    // The turn was measured in a's own frame, hence the product on the right. For rotations 90
    // degrees apart, half is 45 degrees, and t = 1.1 turns by 99.
    return (a * Quaternion::angleAxis(2 * half * t * Mathf::Rad2Deg, axis)).normalized();
}

// Target and ease are set before the driver gets the core, so it is complete when registered. The
// returned handle does not keep the tween alive; the driver, or the sequence it is put in, has to.
template <class T>
Tween make(const TweenTarget& target, std::function<T()> get, std::function<void(const T&)> set,
           typename ValueTweenCore<T>::Shape shape, float seconds, Ease ease = EaseCurve{}.ease) {
    auto core =
        std::make_shared<ValueTweenCore<T>>(std::move(get), std::move(set), std::move(shape), seconds);
    core->target = target;
    core->ease.ease = ease;
    detail::FxDriver::get().addTween(core);
    return Tween(core);
}

template <class T>
typename ValueTweenCore<T>::Shape towards(const T& to) {
    // The goal is captured by value, because the shape runs long after the caller's argument is
    // gone.
    return [to](const T& start, float e) { return mix(start, to, e); };
}

// The getters and setters from here on hold a reference to the transform and may only run while it
// exists. Their tweens therefore take the transform as target, which lets SequenceCore::place skip
// a child whose object is gone.
std::function<Vector3()> positionOf(Transform& t) {
    return [&t] { return t.position(); };
}
std::function<void(const Vector3&)> setPosition(Transform& t) {
    return [&t](const Vector3& p) { t.setPosition(p); };
}
std::function<Vector3()> localPositionOf(Transform& t) {
    return [&t] { return t.localPosition(); };
}
std::function<void(const Vector3&)> setLocalPosition(Transform& t) {
    return [&t](const Vector3& p) { t.setLocalPosition(p); };
}
std::function<Quaternion()> localRotationOf(Transform& t) {
    return [&t] { return t.localRotation(); };
}
std::function<void(const Quaternion&)> setLocalRotation(Transform& t) {
    return [&t](const Quaternion& q) { t.setLocalRotation(q); };
}
std::function<Vector3()> localScaleOf(Transform& t) {
    return [&t] { return t.localScale(); };
}
std::function<void(const Vector3&)> setLocalScale(Transform& t) {
    return [&t](const Vector3& s) { t.setLocalScale(s); };
}

// RotateMode::Angles blends the three Euler angles as plain numbers, so going from 0 to 720 makes
// two full turns. The other way blends quaternions and takes the shorter arc: from 0 to 270 about
// one axis, it turns back by 90.
Tween rotateTween(Transform& t, const Vector3& to, float seconds, RotateMode mode, bool local) {
    seconds = detail::secondsOrZero(seconds, local ? "Tweens::LocalRotate" : "Tweens::Rotate");
    if (mode == RotateMode::Angles) {
        std::function<Vector3()> get = [&t, local] { return local ? t.localEulerAngles() : t.eulerAngles(); };
        std::function<void(const Vector3&)> set = [&t, local](const Vector3& e) {
            local ? t.setLocalEulerAngles(e) : t.setEulerAngles(e);
        };
        return make<Vector3>(&t, std::move(get), std::move(set), towards(to), seconds);
    }
    std::function<Quaternion()> get = [&t, local] { return local ? t.localRotation() : t.rotation(); };
    std::function<void(const Quaternion&)> set = [&t, local](const Quaternion& q) {
        local ? t.setLocalRotation(q) : t.setRotation(q);
    };
    const Quaternion end = Quaternion::euler(to);
    return make<Quaternion>(
        &t, std::move(get), std::move(set),
        [end](const Quaternion& start, float e) { return slerpUnclamped(start, end, e); }, seconds);
}

// Out along the punch and back, `vibrato` half swings shrinking to nothing at the end.
float punchWave(float e, int vibrato, float elasticity) {
    // Exact zeros at the ends, where the float sine would leave a small residue. Fractions outside
    // 0 to 1, from an ease that overshoots, give no offset either.
    if (e <= 0 || e >= 1) {
        return 0;
    }
    // With vibrato 4, e = 0.125 gives sin(pi/2) * 0.875 = 0.875 outward, and e = 0.375 gives
    // -0.625 on the way back. Elasticity 0.5 halves only the latter, to -0.3125; at 0 the value
    // never swings past its start.
    const float w = std::sin(Mathf::PI * static_cast<float>(vibrato) * e) * (1 - e);
    return w < 0 ? w * elasticity : w;
}

std::function<Vector3(float)> punchOffsets(const Vector3& punch, int vibrato, float elasticity) {
    // A vibrato of 0 would make the sine zero throughout, and the punch would not move at all.
    vibrato = std::max(vibrato, 1);
    elasticity = Mathf::clamp01(elasticity);
    return [punch, vibrato, elasticity](float e) { return punch * punchWave(e, vibrato, elasticity); };
}

// Random offsets drawn once, `vibrato` a second, shrinking linearly to none at the end. Each shake has
// its own generator, so shaking does not change what the game's random draws give.
std::function<Vector3(float)> shakeOffsets(const Vector3& strength, float seconds, int vibrato) {
    static std::uint32_t shakes = 0;
    // The multiplier is odd and the product wraps at 32 bits, so different counts give different
    // seeds until the counter itself wraps.
    Random random(0x9E3779B9u * ++shakes);
    // Ten a second for 0.5 s makes 5 steps. At least 2 are needed for one random offset between
    // the resting ends; the upper bound limits the size of the table.
    const int steps = std::clamp(static_cast<int>(std::lround(std::max(vibrato, 1) * seconds)), 2, 10000);
    std::vector<Vector3> offsets(static_cast<std::size_t>(steps) + 1);
    // The first and last entries keep their default value. For 5 steps the four between them fade
    // by 0.8, 0.6, 0.4 and 0.2.
    for (int k = 1; k < steps; ++k) {
        const float fade = 1 - static_cast<float>(k) / static_cast<float>(steps);
        offsets[static_cast<std::size_t>(k)] =
            Vector3::scale(strength,
                           {random.nextFloat(-1, 1), random.nextFloat(-1, 1), random.nextFloat(-1, 1)}) *
            fade;
    }
    return [offsets = std::move(offsets), steps](float e) {
        const float at = Mathf::clamp01(e) * static_cast<float>(steps);
        // With 5 steps, e = 0.5 gives at 2.5, halfway between offsets 2 and 3. At e = 1 the limit
        // keeps k at 4, so that i + 1 is still inside the table.
        const int k = std::min(static_cast<int>(at), steps - 1);
        const auto i = static_cast<std::size_t>(k);
        return Vector3::lerpUnclamped(offsets[i], offsets[i + 1], at - static_cast<float>(k));
    };
}

enum class Channel { Position, Rotation, Scale };

// Punches and shakes: offsets over the local position, rotation (Euler degrees) or scale.
Tween offsetTween(Transform& t, Channel channel, std::function<Vector3(float)> offset, float seconds) {
    // The offset is multiplied on the right, so it turns the object about its own axes as they
    // stood at the start. The ease is linear because the offsets already carry their own timing.
    if (channel == Channel::Rotation) {
        return make<Quaternion>(
            &t, localRotationOf(t), setLocalRotation(t),
            [offset](const Quaternion& start, float e) { return start * Quaternion::euler(offset(e)); },
            seconds, Ease::Linear);
    }
    // Added to the start value, for scale too: an offset of 0.5 on a scale of 2 gives 2.5. A punch
    // is zero at both ends, so incremental loops of it do not drift.
    auto shape = [offset](const Vector3& start, float e) { return start + offset(e); };
    if (channel == Channel::Position) {
        return make<Vector3>(&t, localPositionOf(t), setLocalPosition(t), shape, seconds, Ease::Linear);
    }
    return make<Vector3>(&t, localScaleOf(t), setLocalScale(t), shape, seconds, Ease::Linear);
}

// A uniform Catmull-Rom curve through the nodes, walked by distance along it. When the last node is
// the first the curve is closed: the ends take their tangents from each other.
class CatmullRomPath {
public:
    static constexpr int kSamples = 16;  // per segment, for the table of lengths

    // Needs at least one node. A single node gives no segments and a total length of 0, and
    // pointAt then returns that node without calling at, which needs a segment to work on.
    explicit CatmullRomPath(std::vector<Vector3> nodes) : nodes_(std::move(nodes)) {
        closed_ = nodes_.size() > 2 && Vector3::distance(nodes_.front(), nodes_.back()) < 1e-4f;
        lengths_.push_back(0);
        Vector3 last = nodes_.front();
        // Entry j is the summed chord length up to j / kSamples segments along, so three nodes
        // give 2 * 16 + 1 = 33 entries that never decrease.
        for (int j = 1; j <= segments() * kSamples; ++j) {
            const Vector3 p = at(static_cast<float>(j) / kSamples);
            lengths_.push_back(lengths_.back() + Vector3::distance(last, p));
            last = p;
        }
    }

    bool closed() const { return closed_; }
    Vector3 first() const { return nodes_.front(); }
    Vector3 last() const { return nodes_.back(); }

    // At the fraction `e` of the length; the ends for anything beyond them.
    Vector3 pointAt(float e) const {
        const float total = lengths_.back();
        if (total <= 0) {
            return nodes_.front();
        }
        const float wanted = Mathf::clamp01(e) * total;
        // Finds the last entry not above the wanted length, then interpolates inside that piece.
        // With lengths 0, 1, 3 and 2 wanted, j is 1 and within is 0.5, so the curve is evaluated
        // at 1.5 / 16 of a segment. At the full length the search runs off the end, and the clamp
        // falls back to the last piece with within at 1.
        auto it = std::upper_bound(lengths_.begin(), lengths_.end(), wanted);
        const auto j = static_cast<std::size_t>(
            std::clamp<std::ptrdiff_t>(it - lengths_.begin() - 1, 0, std::ssize(lengths_) - 2));
        const float piece = lengths_[j + 1] - lengths_[j];
        const float within = piece > 0 ? (wanted - lengths_[j]) / piece : 0;
        return at((static_cast<float>(j) + within) / kSamples);
    }

private:
    int segments() const { return static_cast<int>(nodes_.size()) - 1; }
    Vector3 node(int i) const { return nodes_[static_cast<std::size_t>(i)]; }

    // `s` segments along, 0 to segments().
    Vector3 at(float s) const {
        // At s = segments() the clamp stays in the last segment with u = 1, which is the last
        // node.
        const int i = std::clamp(static_cast<int>(s), 0, segments() - 1);
        const float u = s - static_cast<float>(i);
        const Vector3 p1 = node(i);
        const Vector3 p2 = node(i + 1);
        // An open curve's ends continue the first and the last segment's direction.
        Vector3 p0 = p1 * 2 - p2;
        Vector3 p3 = p2 * 2 - p1;
        // On a closed curve the first and last nodes are the same point, so its neighbours lie one
        // further in. For A, B, C, A the node before the first A is C, node 2, and the one after
        // the last A is B, node 1.
        if (i > 0) {
            p0 = node(i - 1);
        } else if (closed_) {
            p0 = node(segments() - 1);
        }
        if (i + 2 <= segments()) {
            p3 = node(i + 2);
        } else if (closed_) {
            p3 = node(1);
        }
        // At u = 0 this comes to p1 and at u = 1 to p2, so the curve passes through its nodes. The
        // tangent at p1 is half of p2 - p0, which the segment before shares, so there is no kink.
        return 0.5f * (2 * p1 + (p2 - p0) * u + (2 * p0 - 5 * p1 + 4 * p2 - p3) * (u * u) +
                       (3 * p1 - p0 - 3 * p2 + p3) * (u * u * u));
    }

    std::vector<Vector3> nodes_;
    std::vector<float> lengths_;
    bool closed_ = false;
};

// A transform along a curve from where it starts through its waypoints, turned along it on request.
class PathTweenCore final : public detail::TweenCore {
public:
    PathTweenCore(Transform& transform, std::vector<Vector3> waypoints, double seconds, const PathLook& look)
        : transform_(&transform), waypoints_(std::move(waypoints)), duration_(seconds), look_(look) {}

    double loopDuration() const override { return duration_; }

protected:
    // The route begins at the transform's position at this moment. That node is always present, so
    // the curve has at least one even if all the waypoints are dropped as too close. goTo calls
    // this before the first render, which relies on path_ being set.
    void startup() override {
        std::vector<Vector3> nodes{transform_->position()};
        for (const Vector3& w : waypoints_) {
            // A segment of no length would make the curve hook back on itself.
            if (Vector3::distance(w, nodes.back()) > 1e-4f) {
                nodes.push_back(w);
            }
        }
        path_.emplace(std::move(nodes));
    }

    void render(std::int64_t loop, double loopTime) override {
        const float e = ease.evaluate(fraction(loop, loopTime));
        const std::int64_t lap = loopType == LoopType::Incremental ? loop : 0;
        const Vector3 position = along(e, lap);
        transform_->setPosition(position);
        if (look_.orient == PathOrient::AlongPath) {
            face(e, loop, lap, position);
        }
    }

private:
    // One lap's move: from the start to the end of the route.
    Vector3 lapStep() const {
        // Zero for the other loop types, so that face can ask for the next lap of a closed route
        // without shifting the point.
        return loopType == LoopType::Incremental ? path_->last() - path_->first() : Vector3::zero();
    }
    Vector3 along(float e, std::int64_t lap) const {
        // On a straight route from x = 0 to x = 10, e = 0.5 in lap 2 gives 5 + 20 = 25.
        return path_->pointAt(e) + lapStep() * static_cast<float>(lap);
    }

    void face(float e, std::int64_t loop, std::int64_t lap, const Vector3& position) {
        const bool backward = loopType == LoopType::Yoyo && loop % 2 == 1;
        // The sign of lookAhead is ignored; a yoyo's backward loops look towards the start, the
        // way they travel.
        const float ahead = std::abs(look_.lookAhead) * (backward ? -1.0f : 1.0f);
        const float a = e + ahead;
        // Laps that join (a closed route, or incremental ones) look on into the next lap; otherwise
        // the end looks the way it came.
        const bool joined = path_->closed() || loopType == LoopType::Incremental;
        Vector3 direction;
        if (a >= 0 && a <= 1) {
            direction = along(a, lap) - position;
        } else if (joined) {
            // With e = 0.995 and 0.01 ahead, a is 1.005, which becomes 0.005 of the next lap.
            // Below 0 it wraps into the lap before.
            direction = a > 1 ? along(a - 1, lap + 1) - position : along(a + 1, lap - 1) - position;
        } else {
            // The direction runs from the point just behind to the present one: at e = 0.995 and
            // 0.01 ahead, from 0.985 to 0.995.
            direction = position - along(e - ahead, lap);
        }
        // Too short a direction says nothing about where to face, so the rotation stays as it is.
        // A lookAhead of 0 ends here every time.
        if (direction.sqrMagnitude() > 1e-10f) {
            transform_->setRotation(Quaternion::lookRotation(direction, look_.up));
        }
    }

    Transform* transform_;
    std::vector<Vector3> waypoints_;
    double duration_;
    PathLook look_;
    std::optional<CatmullRomPath> path_;
};

}  // namespace

Tween Tweens::Move(Transform& transform, const Vector3& to, float seconds) {
    return make<Vector3>(&transform, positionOf(transform), setPosition(transform), towards(to),
                         detail::secondsOrZero(seconds, "Tweens::Move"));
}

Tween Tweens::LocalMove(Transform& transform, const Vector3& to, float seconds) {
    return make<Vector3>(&transform, localPositionOf(transform), setLocalPosition(transform), towards(to),
                         detail::secondsOrZero(seconds, "Tweens::LocalMove"));
}

Tween Tweens::Rotate(Transform& transform, const Vector3& to, float seconds, RotateMode mode) {
    return rotateTween(transform, to, seconds, mode, false);
}

Tween Tweens::LocalRotate(Transform& transform, const Vector3& to, float seconds, RotateMode mode) {
    return rotateTween(transform, to, seconds, mode, true);
}

Tween Tweens::LookAt(Transform& transform, const Vector3& point, float seconds, const Vector3& up) {
    Transform* t = &transform;
    std::optional<Quaternion> end;
    return make<Quaternion>(
        t, [t] { return t->rotation(); }, [t](const Quaternion& q) { t->setRotation(q); },
        [t, point, up, end](const Quaternion& start, float e) mutable {
            // Worked out on the first render, from where the transform is when the tween starts,
            // then kept. Later movement of the transform does not change the goal, and further
            // loops reuse it.
            if (!end) {
                end = Quaternion::lookRotation(point - t->position(), up);
            }
            return slerpUnclamped(start, *end, e);
        },
        detail::secondsOrZero(seconds, "Tweens::LookAt"));
}

Tween Tweens::Scale(Transform& transform, const Vector3& to, float seconds) {
    return make<Vector3>(&transform, localScaleOf(transform), setLocalScale(transform), towards(to),
                         detail::secondsOrZero(seconds, "Tweens::Scale"));
}

Tween Tweens::PunchPosition(Transform& transform, const Vector3& punch, float seconds, int vibrato,
                            float elasticity) {
    return offsetTween(transform, Channel::Position, punchOffsets(punch, vibrato, elasticity),
                       detail::secondsOrZero(seconds, "Tweens::PunchPosition"));
}

Tween Tweens::PunchRotation(Transform& transform, const Vector3& punch, float seconds, int vibrato,
                            float elasticity) {
    return offsetTween(transform, Channel::Rotation, punchOffsets(punch, vibrato, elasticity),
                       detail::secondsOrZero(seconds, "Tweens::PunchRotation"));
}

Tween Tweens::PunchScale(Transform& transform, const Vector3& punch, float seconds, int vibrato,
                         float elasticity) {
    return offsetTween(transform, Channel::Scale, punchOffsets(punch, vibrato, elasticity),
                       detail::secondsOrZero(seconds, "Tweens::PunchScale"));
}

Tween Tweens::ShakePosition(Transform& transform, const Vector3& strength, float seconds, int vibrato) {
    // Adjusted before use because the same length sets both the number of shake steps and the
    // duration of the tween.
    seconds = detail::secondsOrZero(seconds, "Tweens::ShakePosition");
    return offsetTween(transform, Channel::Position, shakeOffsets(strength, seconds, vibrato), seconds);
}

Tween Tweens::ShakeRotation(Transform& transform, const Vector3& strength, float seconds, int vibrato) {
    seconds = detail::secondsOrZero(seconds, "Tweens::ShakeRotation");
    return offsetTween(transform, Channel::Rotation, shakeOffsets(strength, seconds, vibrato), seconds);
}

Tween Tweens::ShakeScale(Transform& transform, const Vector3& strength, float seconds, int vibrato) {
    seconds = detail::secondsOrZero(seconds, "Tweens::ShakeScale");
    return offsetTween(transform, Channel::Scale, shakeOffsets(strength, seconds, vibrato), seconds);
}

Tween Tweens::Path(Transform& transform, std::vector<Vector3> waypoints, float seconds,
                   const PathLook& look) {
    if (waypoints.empty()) {
        Log::warning("Tweens::Path: no waypoints on " + transform.gameObject()->path() + "; no tween");
        // A handle without a tween, on which every call is a no-op.
        return {};
    }
    auto core = std::make_shared<PathTweenCore>(transform, std::move(waypoints),
                                                detail::secondsOrZero(seconds, "Tweens::Path"), look);
    // The same steps as in make, which only builds tweens with a getter and a setter.
    core->target = &transform;
    detail::FxDriver::get().addTween(core);
    return Tween(core);
}

template <TweenValue T>
Tween Tweens::To(const TweenTarget& target, std::function<T()> get, std::function<void(const T&)> set,
                 const T& to, float seconds) {
    // Calling an empty std::function throws, so a missing one is caught here and not when the
    // tween starts.
    if (!get || !set) {
        Log::warning("Tweens::To: a getter and a setter are needed; no tween");
        return {};
    }
    return make<T>(target, std::move(get), std::move(set), towards(to),
                   detail::secondsOrZero(seconds, "Tweens::To"));
}

// The template's body is in this source file, so every type used elsewhere needs its own
// instantiation here, or its callers will not link.
template Tween Tweens::To<float>(const TweenTarget&, std::function<float()>,
                                 std::function<void(const float&)>, const float&, float);
template Tween Tweens::To<Vector2>(const TweenTarget&, std::function<Vector2()>,
                                   std::function<void(const Vector2&)>, const Vector2&, float);
template Tween Tweens::To<Vector3>(const TweenTarget&, std::function<Vector3()>,
                                   std::function<void(const Vector3&)>, const Vector3&, float);
template Tween Tweens::To<Color>(const TweenTarget&, std::function<Color()>,
                                 std::function<void(const Color&)>, const Color&, float);

// The sequence starts with an empty target, so calls by target pass it by until it is given one;
// KillAll reaches it regardless.
Sequence Tweens::NewSequence() {
    auto core = std::make_shared<detail::SequenceCore>();
    detail::FxDriver::get().addTween(core);
    return Sequence(core);
}

namespace {
// Calls fn on every active top-level tween with that target (all of them when target is null).
template <class Fn>
int forEachActive(const TweenTarget* target, Fn&& fn) {
    int reached = 0;
    detail::FxDriver::get().forEachTopTween(
        [target](const detail::TweenCore& t) {
            // Nested tweens are left out because their sequence moves them. Killing by the target
            // of a child therefore does not reach it.
            return !t.killed && !t.nested && (!target || t.target == *target);
        },
        [&](detail::TweenCore& t) {
            fn(t);
            ++reached;
        });
    return reached;
}
}  // namespace

int Tweens::Kill(const TweenTarget& target, KillMode mode) {
    // An empty target would equal that of every tween made without one, so it is turned away and
    // not compared.
    return target.empty() ? 0 : forEachActive(&target, [mode](detail::TweenCore& t) { t.kill(mode); });
}

int Tweens::Pause(const TweenTarget& target) {
    // The count includes tweens that were paused already.
    return target.empty() ? 0 : forEachActive(&target, [](detail::TweenCore& t) { t.paused = true; });
}

int Tweens::Play(const TweenTarget& target) {
    return target.empty() ? 0 : forEachActive(&target, [](detail::TweenCore& t) { t.paused = false; });
}

int Tweens::KillAll(KillMode mode) {
    return forEachActive(nullptr, [mode](detail::TweenCore& t) { t.kill(mode); });
}

bool Tweens::IsTweening(const TweenTarget& target) {
    // Paused tweens count as well; only killed and nested ones are passed over.
    return !target.empty() && forEachActive(&target, [](detail::TweenCore&) {}) > 0;
}

int Tweens::activeCount() {
    // A sequence counts as one, however many tweens it holds.
    return forEachActive(nullptr, [](detail::TweenCore&) {});
}

}  // namespace eng
