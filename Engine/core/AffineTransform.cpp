/*
 * Builds and combines 2D affine maps, returning a new value each time and leaving the operand
 * unchanged. The translate, rotate and scale methods put the new step before the existing map,
 * whereas concat puts its argument after it.
 */
#include "core/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace eng {

const AffineTransform AffineTransform::IDENTITY{};

Rect AffineTransform::apply(const Rect& r) const {
    // An affine map takes a rectangle to a parallelogram, whose extremes lie at its corners, so
    // four points are enough. A quarter turn of the rectangle (0, 0, 2, 1) gives about (-1, 0, 1,
    // 2).
    const Vec2 corners[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                             apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::translate(float x, float y) const {
    // The offset passes through the linear part: after a scale by 2, translate(5, 0) adds 10 to
    // tx.
    return {a, b, c, d, tx + a * x + c * y, ty + b * x + d * y};
}

AffineTransform AffineTransform::rotate(float radians) const {
    const float s = std::sin(radians);
    const float co = std::cos(radians);
    return {a * co + c * s, b * co + d * s, c * co - a * s, d * co - b * s, tx, ty};
}

AffineTransform AffineTransform::scale(float sx, float sy) const {
    return {a * sx, b * sx, c * sy, d * sy, tx, ty};
}

AffineTransform AffineTransform::concat(const AffineTransform& o) const {
    return {a * o.a + b * o.c, a * o.b + b * o.d,          c * o.a + d * o.c,
            c * o.b + d * o.d, tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
}

AffineTransform AffineTransform::invert() const {
    const float det = a * d - b * c;
    // Only a determinant of exactly zero yields the identity; a tiny one is still divided by. For
    // scale 2 and tx 10, the inverse has scale 0.5 and tx -5, so 14 goes back to 2.
    if (det == 0.0f) {
        return IDENTITY;
    }
    const float inv = 1.0f / det;
    return {inv * d, -inv * b, -inv * c, inv * a, inv * (c * ty - d * tx), inv * (b * tx - a * ty)};
}

bool AffineTransform::equals(const AffineTransform& o, float tolerance) const {
    return std::fabs(a - o.a) <= tolerance && std::fabs(b - o.b) <= tolerance &&
           std::fabs(c - o.c) <= tolerance && std::fabs(d - o.d) <= tolerance &&
           std::fabs(tx - o.tx) <= tolerance && std::fabs(ty - o.ty) <= tolerance;
}

}  // namespace eng
