#pragma once

#include <array>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace eng {

// A 4x4 matrix in column-major order (m[column * 4 + row]), as OpenGL reads it. Points are columns:
// (a * b) * p == a * (b * p).
struct Matrix4x4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr Matrix4x4 identity() { return {}; }
    float at(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }
    float& at(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }

    // Scales, then rotates, then moves: an object's pose in its parent's space.
    static Matrix4x4 trs(Vector3 position, Quaternion rotation, Vector3 scale);
    // World to eye space for an eye at `position` turned by `rotation`. Eye space keeps the engine's
    // axes: x right, y up, z forward (left-handed), so a point in front has a positive z.
    static Matrix4x4 view(Vector3 position, Quaternion rotation);
    // Eye space to clip space: `fieldOfView` vertical, in degrees. Depths `nearPlane` and `farPlane`
    // map to -1 and 1 after the divide, x and y within the frustum to -1..1.
    static Matrix4x4 perspective(float fieldOfView, float aspect, float nearPlane, float farPlane);

    // The point through the whole matrix, divided by w (a w of 0 is left undivided).
    Vector3 multiplyPoint(Vector3 p) const;
    // The point without the divide; w goes to `w` when given.
    Vector3 multiplyPoint3x4(Vector3 p, float* w = nullptr) const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);

}  // namespace eng
