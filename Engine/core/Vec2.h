/*
 * A plain pair of floats with the arithmetic, comparison and geometry of 2D vectors. Most of it is
 * inline and much of it usable in constant expressions; the constants and the longer operations
 * are defined in a source file.
 */
#pragma once

#include <cmath>

namespace eng {

// A point or a direction in a 2D space (design units unless told otherwise).
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xx, float yy) : x(xx), y(yy) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Exact comparison; results of arithmetic are better compared with equals().
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    // The tolerance applies to x and y separately, so it describes a square around the point and
    // not a circle.
    bool equals(const Vec2& o, float tolerance = 1e-4f) const {
        return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance;
    }
    bool isZero() const { return x == 0.0f && y == 0.0f; }
    float length() const { return std::sqrt(x * x + y * y); }
    // Spares the square root where lengths are only compared with each other.
    constexpr float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    // Zero for perpendicular vectors, negative when they point more than 90 degrees apart.
    constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // The sign tells the side: positive when `o` lies counter-clockwise of this vector, as (1, 0)
    // and (0, 1) give 1.
    constexpr float cross(const Vec2& o) const { return x * o.y - y * o.x; }
    // The zero vector stays zero.
    Vec2 getNormalized() const;
    // Angle to the positive x axis, radians, counter-clockwise.
    float getAngle() const { return std::atan2(y, x); }
    // Rotated counter-clockwise by `radians` around `pivot`.
    Vec2 rotateByAngle(const Vec2& pivot, float radians) const;
    // `t` is not clamped: from (0, 0) to (10, 0), 0.5 gives (5, 0) and 1.5 gives (15, 0).
    static Vec2 lerp(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * t; }

    // Only declared here, because Vec2 is still incomplete inside its own body.
    static const Vec2 ZERO;
    static const Vec2 ONE;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
    static const Vec2 ANCHOR_TOP_LEFT;
    static const Vec2 ANCHOR_BOTTOM_RIGHT;
    static const Vec2 ANCHOR_TOP_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_LEFT;
    static const Vec2 ANCHOR_MIDDLE_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_TOP;
    static const Vec2 ANCHOR_MIDDLE_BOTTOM;
};

inline constexpr Vec2 operator*(float s, const Vec2& v) {
    return v * s;
}

}  // namespace eng
