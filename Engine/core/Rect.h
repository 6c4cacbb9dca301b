/*
 * Plain value rectangle for geometry: a corner plus a size, with edges and midpoints computed on
 * each call. Nothing here normalises the size, so a negative width puts getMaxX() left of
 * getMinX().
 */
#pragma once

#include "core/Size.h"
#include "core/Vec2.h"

namespace eng {

// An axis-aligned rectangle: origin is the bottom-left corner (y up).
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    float getMinX() const { return origin.x; }
    // With origin.x 10 and width 40 this gives 30.
    float getMidX() const { return origin.x + size.width * 0.5f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height * 0.5f; }
    float getMaxY() const { return origin.y + size.height; }

    // Edges included.
    bool containsPoint(const Vec2& p) const;
    bool intersectsRect(const Rect& other) const;
    // The smallest rectangle holding both.
    Rect unionWithRect(const Rect& other) const;
    // Origin and size must both match within the tolerance; use this for computed values, where
    // operator== can fail on rounding.
    bool equals(const Rect& o, float tolerance = 1e-4f) const {
        return origin.equals(o.origin, tolerance) && size.equals(o.size, tolerance);
    }
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    bool operator!=(const Rect& o) const { return !(*this == o); }

    // Only declared here, because Rect is still incomplete inside its own body.
    static const Rect ZERO;
};

}  // namespace eng
