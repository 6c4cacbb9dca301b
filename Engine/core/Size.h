/*
 * A width and height pair with componentwise arithmetic; conversion to and from Vec2 must be
 * spelled out, so a size is not taken for a point by accident.
 */
#pragma once

#include "core/Vec2.h"

namespace eng {

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr explicit Size(const Vec2& v) : width(v.x), height(v.y) {}

    constexpr Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
    constexpr Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    // Each side is compared on its own and the limit is included: by default widths 10 and
    // 10.00005 match, 10 and 10.001 do not.
    bool equals(const Size& o, float tolerance = 1e-4f) const {
        return std::fabs(width - o.width) <= tolerance && std::fabs(height - o.height) <= tolerance;
    }
    constexpr explicit operator Vec2() const { return {width, height}; }

    static const Size ZERO;
};

}  // namespace eng
