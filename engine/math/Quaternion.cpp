#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr Quaternion negated(Quaternion q) {
    return {-q.x, -q.y, -q.z, -q.w};
}

// Above this dot the two rotations are so close that sin(theta) loses precision; plain lerp is exact enough.
constexpr float kNearlyEqualDot = 0.9995f;

Quaternion slerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Quaternion::dot(a, b);
    if (d < 0.0f) {
        b = negated(b);
        d = -d;
    }
    if (d > kNearlyEqualDot) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
            .normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

// The rotation whose matrix has the orthonormal columns right, up and forward.
Quaternion fromBasis(Vector3 r, Vector3 u, Vector3 f) {
    float m00 = r.x, m10 = r.y, m20 = r.z;
    float m01 = u.x, m11 = u.y, m21 = u.z;
    float m02 = f.x, m12 = f.y, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Divide by the largest of the four candidates so that the square root never sees a tiny number.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

float wrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) {
        wrapped += 360.0;
    }
    float result = static_cast<float>(wrapped);
    // A tiny negative angle wraps to just under 360, which can round up to 360 itself.
    return result >= 360.0f ? 0.0f : result;
}

}  // namespace

Quaternion Quaternion::angleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    if (n == Vector3::zero()) {
        return identity();
    }
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::euler(float xDegrees, float yDegrees, float zDegrees) {
    return angleAxis(yDegrees, Vector3::up()) * angleAxis(xDegrees, Vector3::right()) *
           angleAxis(zDegrees, Vector3::forward());
}

Vector3 Quaternion::eulerAngles() const {
    double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (n == 0.0) {
        return Vector3::zero();
    }
    double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
    // The matrix is Ry * Rx * Rz; its middle row, [cos(x)sin(z), cos(x)cos(z), -sin(x)], does not depend on
    // y.
    double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    double m01 = 2.0 * (qx * qy - qw * qz);
    double m02 = 2.0 * (qx * qz + qw * qy);
    double m10 = 2.0 * (qx * qy + qw * qz);
    double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    double m12 = 2.0 * (qy * qz - qw * qx);
    double cosX = std::hypot(m10, m11);
    double ax = std::atan2(-m12, cosX);
    // Looking straight up or down, roll and yaw turn about the same axis: put it all in yaw.
    double az = cosX < 1e-6 ? 0.0 : std::atan2(m10, m11);
    // Yaw from what is left once pitch and roll are undone, so the three always rebuild this rotation
    // even where roll came out imprecise near straight up or down.
    double sx = std::sin(ax), cx = std::cos(ax), sz = std::sin(az), cz = std::cos(az);
    double ay = std::atan2(m00 * sx * sz + m01 * sx * cz + m02 * cx, m00 * cz - m01 * sz);
    constexpr double toDegrees = 180.0 / 3.14159265358979323846;
    return {wrapDegrees(ax * toDegrees), wrapDegrees(ay * toDegrees), wrapDegrees(az * toDegrees)};
}

Quaternion Quaternion::lookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f == Vector3::zero()) {
        return identity();
    }
    Vector3 r = Vector3::cross(up, f).normalized();
    if (r == Vector3::zero()) {
        return fromToRotation(Vector3::forward(), f);
    }
    Vector3 u = Vector3::cross(f, r);
    return fromBasis(r, u, f);
}

Quaternion Quaternion::fromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized();
    Vector3 b = to.normalized();
    if (a == Vector3::zero() || b == Vector3::zero()) {
        return identity();
    }
    float d = Vector3::dot(a, b);
    if (d < -0.999999f) {
        // Opposite directions: any axis square to `from` gives a half turn.
        Vector3 axis = Vector3::cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) {
            axis = Vector3::cross(Vector3::up(), a);
        }
        return angleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::cross(a, b);
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quaternion Quaternion::rotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float total = angle(from, to);
    if (total == 0.0f) {
        return to;
    }
    return slerpUnclamped(from, to, std::min(1.0f, maxDegrees / total));
}

Quaternion Quaternion::slerp(Quaternion a, Quaternion b, float t) {
    return slerpUnclamped(a, b, Mathf::clamp01(t));
}

Quaternion Quaternion::lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::clamp01(t);
    if (dot(a, b) < 0.0f) {
        b = negated(b);
    }
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .normalized();
}

float Quaternion::angle(Quaternion a, Quaternion b) {
    // Half the angle of the relative turn; atan2 keeps it exact near zero, where acos of the dot does not.
    Quaternion rel = inverse(a) * b;
    float vectorLength = std::sqrt(rel.x * rel.x + rel.y * rel.y + rel.z * rel.z);
    return 2.0f * std::atan2(vectorLength, std::fabs(rel.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::inverse(Quaternion q) {
    float n = dot(q, q);
    if (n < Mathf::Epsilon * Mathf::Epsilon) {
        return identity();
    }
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::normalized() const {
    float length = std::sqrt(dot(*this, *this));
    if (length < Mathf::Epsilon) {
        return identity();
    }
    return {x / length, y / length, z / length, w / length};
}

bool Quaternion::approximately(Quaternion a, Quaternion b, float eps) {
    auto close = [eps](Quaternion p, Quaternion q) {
        return std::fabs(p.x - q.x) <= eps && std::fabs(p.y - q.y) <= eps && std::fabs(p.z - q.z) <= eps &&
               std::fabs(p.w - q.w) <= eps;
    };
    return close(a, b) || close(a, negated(b));
}

std::ostream& operator<<(std::ostream& out, Quaternion q) {
    return out << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

}  // namespace eng
