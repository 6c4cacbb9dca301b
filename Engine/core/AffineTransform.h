#pragma once

#include "core/Rect.h"
#include "core/Size.h"
#include "core/Vec2.h"

namespace eng {

// The 2D affine map  x' = a*x + c*y + tx,  y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    constexpr AffineTransform() = default;
    constexpr AffineTransform(float aa, float bb, float cc, float dd, float x, float y)
        : a(aa), b(bb), c(cc), d(dd), tx(x), ty(y) {}

    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Linear part only (no translation).
    Size apply(const Size& s) const { return {a * s.width + c * s.height, b * s.width + d * s.height}; }
    // The axis-aligned bounds of the transformed rectangle.
    Rect apply(const Rect& r) const;

    AffineTransform translate(float x, float y) const;
    // Counter-clockwise in a y-up space.
    AffineTransform rotate(float radians) const;
    AffineTransform scale(float sx, float sy) const;
    // First this, then `other`:  result(p) = other(this(p)).
    AffineTransform concat(const AffineTransform& other) const;
    AffineTransform invert() const;
    bool equals(const AffineTransform& o, float tolerance = 1e-4f) const;

    static const AffineTransform IDENTITY;
};

}  // namespace eng
