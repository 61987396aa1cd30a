#pragma once

#include <algorithm>
#include <ostream>

#include "engine/math/Vector3.h"

namespace eng {

// An axis-aligned box kept as its center and half-size.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    constexpr Bounds(Vector3 centerValue, Vector3 size) : center(centerValue), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }

    constexpr void setMinMax(Vector3 minCorner, Vector3 maxCorner) {
        extents = (maxCorner - minCorner) * 0.5f;
        center = minCorner + extents;
    }

    // Grows to take in the point.
    constexpr void encapsulate(Vector3 point) {
        setMinMax(Vector3::min(min(), point), Vector3::max(max(), point));
    }
    constexpr void encapsulate(Bounds other) {
        setMinMax(Vector3::min(min(), other.min()), Vector3::max(max(), other.max()));
    }

    // The size grows by amount on every axis (half of it on each side).
    constexpr void expand(float amount) { extents += Vector3{amount, amount, amount} * 0.5f; }
    constexpr void expand(Vector3 amount) { extents += amount * 0.5f; }

    // Points on the faces are inside.
    constexpr bool contains(Vector3 p) const {
        Vector3 lo = min();
        Vector3 hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    // Boxes that touch at a face, edge or corner intersect.
    constexpr bool intersects(Bounds o) const {
        Vector3 lo = min(), hi = max(), olo = o.min(), ohi = o.max();
        return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z &&
               hi.z >= olo.z;
    }

    // The point of the box nearest to p (p itself when inside).
    constexpr Vector3 closestPoint(Vector3 p) const {
        Vector3 lo = min(), hi = max();
        return {Mathf::clamp(p.x, lo.x, hi.x), Mathf::clamp(p.y, lo.y, hi.y), Mathf::clamp(p.z, lo.z, hi.z)};
    }
    constexpr float sqrDistance(Vector3 p) const { return (closestPoint(p) - p).sqrMagnitude(); }
};

constexpr bool operator==(Bounds a, Bounds b) {
    return a.center == b.center && a.extents == b.extents;
}
constexpr bool operator!=(Bounds a, Bounds b) {
    return !(a == b);
}

inline std::ostream& operator<<(std::ostream& out, Bounds b) {
    return out << "(center:" << b.center << ", extents:" << b.extents << ')';
}

}  // namespace eng
