#pragma once

#include <concepts>
#include <functional>
#include <vector>

#include "engine/fx/Tween.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace eng {

class Transform;

// How a rotation tween turns: the shortest way to the end rotation, or through the Euler angles as
// given, so that 360 about an axis is a full turn.
enum class RotateMode { Shortest, Angles };

// Whether a path tween turns its object: it keeps its rotation, or faces along the curve towards the
// point `lookAhead` of the route further on (0.01: a hundredth of the route), with `up` as its up.
enum class PathOrient { Keep, AlongPath };
struct PathLook {
    PathOrient orient = PathOrient::Keep;
    float lookAhead = 0.01f;
    Vector3 up = Vector3::up();
};

template <class T>
concept TweenValue =
    std::same_as<T, float> || std::same_as<T, Vector2> || std::same_as<T, Vector3> || std::same_as<T, Color>;

// Makes tweens. Each starts at once (after its delay) on game time with the OutQuad ease (punches and
// shakes run linearly, so that their swings keep time), reads its start value when it starts, and is
// stepped every frame after the animators, before LateUpdate; one made during that step waits for
// the next frame.
// Transform tweens target their transform: destroying it kills them without touching it.
//
// A tween of a widget's or a source's value is a thin wrapper over To, with the widget as target (the
// UI's are in engine/ui/UiTweens):
//   Tween Fill(Image& image, float to, float seconds) {
//       return Tweens::To<float>(&image, [&image] { return image.fillAmount(); },
//                                [&image](const float& v) { image.setFillAmount(v); }, to, seconds);
//   }
class Tweens {
public:
    Tweens() = delete;

    static Tween Move(Transform& transform, const Vector3& to, float seconds);
    static Tween LocalMove(Transform& transform, const Vector3& to, float seconds);
    // To Euler angles in degrees.
    static Tween Rotate(Transform& transform, const Vector3& to, float seconds,
                        RotateMode mode = RotateMode::Shortest);
    static Tween LocalRotate(Transform& transform, const Vector3& to, float seconds,
                             RotateMode mode = RotateMode::Shortest);
    // Turns its forward towards `point`, as seen from where it is when the tween starts.
    static Tween LookAt(Transform& transform, const Vector3& point, float seconds,
                        const Vector3& up = Vector3::up());
    // The local scale.
    static Tween Scale(Transform& transform, const Vector3& to, float seconds);

    // Punches swing out along `punch` and back, `vibrato` times over the tween, each swing smaller; the
    // swings to the other side are `elasticity` (0 to 1) of the size. The value ends where it began.
    static Tween PunchPosition(Transform& transform, const Vector3& punch, float seconds, int vibrato = 10,
                               float elasticity = 1);
    // In Euler degrees.
    static Tween PunchRotation(Transform& transform, const Vector3& punch, float seconds, int vibrato = 10,
                               float elasticity = 1);
    static Tween PunchScale(Transform& transform, const Vector3& punch, float seconds, int vibrato = 10,
                            float elasticity = 1);
    // Shakes jump between random offsets within `strength` on each axis, `vibrato` times a second,
    // fading out to the start value.
    static Tween ShakePosition(Transform& transform, const Vector3& strength, float seconds,
                               int vibrato = 10);
    static Tween ShakeRotation(Transform& transform, const Vector3& strength, float seconds,
                               int vibrato = 10);
    static Tween ShakeScale(Transform& transform, const Vector3& strength, float seconds, int vibrato = 10);
    // Through the waypoints (world positions) on a Catmull-Rom curve from where it is, at an even
    // speed along the curve; a waypoint where the one before it is (or where the object starts) is
    // passed over. A route that ends where it starts is a closed curve, smooth where its laps meet.
    // Incremental loops go on from where the last lap ended. No waypoints: no tween.
    static Tween Path(Transform& transform, std::vector<Vector3> waypoints, float seconds,
                      const PathLook& look = {});

    // Any value through a getter and a setter, read at the start and set every frame. With an object
    // as target, the getter and setter may hold that object: they are never called once it is gone.
    template <TweenValue T>
    static Tween To(const TweenTarget& target, std::function<T()> get, std::function<void(const T&)> set,
                    const T& to, float seconds);

    static Sequence NewSequence();

    // Tweens and sequences made here (not those nested in a sequence) with that target; each returns
    // how many it reached.
    static int Kill(const TweenTarget& target, KillMode mode = KillMode::Stop);
    static int Pause(const TweenTarget& target);
    static int Play(const TweenTarget& target);
    static int KillAll(KillMode mode = KillMode::Stop);
    static bool IsTweening(const TweenTarget& target);
    // Tweens and sequences not yet killed.
    static int activeCount();
};

}  // namespace eng
