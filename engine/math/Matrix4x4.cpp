/*
 * Builds pose, view and projection matrices and applies them to points. Both trs and view start
 * from rotationMatrix, which needs a unit quaternion; otherwise the transpose in view is no longer
 * the inverse. In a product the rightmost matrix acts first, and multiplyPoint ends with the
 * divide by the w that perspective sets to the eye-space z.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>
#include <numbers>

namespace eng {

namespace {
Matrix4x4 rotationMatrix(Quaternion q) {
    Matrix4x4 r;
    // Column c of a rotation is the image of axis c, so turning the three unit axes yields the
    // whole matrix.
    const Vector3 axes[3] = {q * Vector3::right(), q * Vector3::up(), q * Vector3::forward()};
    for (int c = 0; c < 3; ++c) {
        r.at(0, c) = axes[c].x;
        r.at(1, c) = axes[c].y;
        r.at(2, c) = axes[c].z;
    }
    return r;
}
}  // namespace

Matrix4x4 Matrix4x4::trs(Vector3 position, Quaternion rotation, Vector3 scale) {
    Matrix4x4 r = rotationMatrix(rotation);
    const float s[3] = {scale.x, scale.y, scale.z};
    for (int c = 0; c < 3; ++c) {
        for (int row = 0; row < 3; ++row) {
            // Scaling whole columns equals rotation * scale, so the scale acts along the object's
            // own axes.
            r.at(row, c) *= s[c];
        }
    }
    r.at(0, 3) = position.x;
    r.at(1, 3) = position.y;
    r.at(2, 3) = position.z;
    return r;
}

Matrix4x4 Matrix4x4::view(Vector3 position, Quaternion rotation) {
    // The inverse of a rigid pose: the transposed rotation, then the moved-back origin.
    const Matrix4x4 r = rotationMatrix(rotation);
    Matrix4x4 v;
    for (int row = 0; row < 3; ++row) {
        for (int c = 0; c < 3; ++c) {
            v.at(row, c) = r.at(c, row);
        }
    }
    // The translation in v is still zero here, so t is only the turned position; its negative
    // sends the eye to the origin.
    const Vector3 t = v.multiplyPoint3x4(position);
    v.at(0, 3) = -t.x;
    v.at(1, 3) = -t.y;
    v.at(2, 3) = -t.z;
    return v;
}

Matrix4x4 Matrix4x4::perspective(float fieldOfView, float aspect, float nearPlane, float farPlane) {
    const float f = 1.0f / std::tan(fieldOfView * std::numbers::pi_v<float> / 360.0f);
    Matrix4x4 p;
    p.m.fill(0);
    p.at(0, 0) = f / aspect;
    p.at(1, 1) = f;
    // Left-handed: w takes +z, so depth grows away from the eye as OpenGL's depth test expects.
    p.at(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
    // With near 1 and far 3 the terms are 2 and -3: z = 1 gives -1 / 1 = -1, z = 3 gives 3 / 3 =
    // 1.
    p.at(2, 3) = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
    p.at(3, 2) = 1;
    return p;
}

Vector3 Matrix4x4::multiplyPoint3x4(Vector3 p, float* w) const {
    const auto row = [&](int r) { return at(r, 0) * p.x + at(r, 1) * p.y + at(r, 2) * p.z + at(r, 3); };
    if (w) {
        *w = row(3);
    }
    return {row(0), row(1), row(2)};
}

Vector3 Matrix4x4::multiplyPoint(Vector3 p) const {
    float w = 1;
    const Vector3 q = multiplyPoint3x4(p, &w);
    return w == 0 ? q : q / w;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 out;
    for (int row = 0; row < 4; ++row) {
        for (int c = 0; c < 4; ++c) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += a.at(row, k) * b.at(k, c);
            }
            out.at(row, c) = sum;
        }
    }
    return out;
}

}  // namespace eng
