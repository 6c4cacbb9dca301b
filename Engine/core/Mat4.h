#pragma once

#include "core/AffineTransform.h"
#include "core/Rect.h"
#include "core/Vec2.h"

namespace eng {

// A 4x4 matrix, column-major (m[column * 4 + row]) as GL expects. Node transforms use it so that a
// renderer can multiply in its projection directly; in 2D only x, y and the translation are used.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    Mat4() = default;
    explicit Mat4(const AffineTransform& t);

    static Mat4 translation(float x, float y, float z = 0.0f);
    static Mat4 scaling(float sx, float sy, float sz = 1.0f);
    // Counter-clockwise around z in a y-up space.
    static Mat4 rotationZ(float radians);
    static Mat4 orthographic(float left, float right, float bottom, float top, float zNear, float zFar);

    Mat4 operator*(const Mat4& o) const;
    // this * affine, for an `affine` made from an AffineTransform (only x, y and the translation
    // set, the rest identity), as every node transform is. The same result as operator*, at a
    // quarter of the work: the scene walk does one of these per node and frame.
    // Inline: the walk's innermost step.
    Mat4 mulAffine2D(const Mat4& affine) const {
        // affine's third column is (0, 0, 1, 0) and its fourth (tx, ty, 0, 1): the terms they would
        // add are zeros, and the column sums keep operator*'s order.
        const float* o = affine.m;
        Mat4 r;
        for (int row = 0; row < 4; ++row) {
            r.m[row] = m[row] * o[0] + m[4 + row] * o[1];
            r.m[4 + row] = m[row] * o[4] + m[4 + row] * o[5];
            r.m[8 + row] = m[8 + row];
            r.m[12 + row] = m[row] * o[12] + m[4 + row] * o[13] + m[12 + row];
        }
        return r;
    }
    Mat4& operator*=(const Mat4& o) { return *this = *this * o; }
    bool operator==(const Mat4& o) const;
    bool operator!=(const Mat4& o) const { return !(*this == o); }

    // (x, y, 0, 1) through the matrix, dropping z and w.
    Vec2 transformPoint(const Vec2& p) const {
        return {m[0] * p.x + m[4] * p.y + m[12], m[1] * p.x + m[5] * p.y + m[13]};
    }
    void transformPoint(float x, float y, float* outX, float* outY) const {
        *outX = m[0] * x + m[4] * y + m[12];
        *outY = m[1] * x + m[5] * y + m[13];
    }
    // The axis-aligned bounds of the transformed rectangle.
    Rect transformRect(const Rect& r) const;
    // A singular matrix inverts to the identity (and logs nothing: callers check isInvertible()).
    Mat4 getInversed() const;
    bool isInvertible() const;
    // The x/y part as an affine transform.
    AffineTransform toAffine() const;
    // Whether the entries that move a 2D point are exactly those of `t` (as toAffine() gave
    // them): what was made with that transform still holds for this one.
    bool sameAffine(const AffineTransform& t) const {
        return m[0] == t.a && m[1] == t.b && m[4] == t.c && m[5] == t.d && m[12] == t.tx && m[13] == t.ty;
    }

    static const Mat4 IDENTITY;
};

}  // namespace eng
