/*
 * Defines the constants of Vec2, its normalisation and its rotation about a pivot.
 */
#include "core/Vec2.h"

namespace eng {

const Vec2 Vec2::ZERO{0.0f, 0.0f};
const Vec2 Vec2::ONE{1.0f, 1.0f};
const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0.0f, 0.0f};
const Vec2 Vec2::ANCHOR_TOP_LEFT{0.0f, 1.0f};
const Vec2 Vec2::ANCHOR_BOTTOM_RIGHT{1.0f, 0.0f};
const Vec2 Vec2::ANCHOR_TOP_RIGHT{1.0f, 1.0f};
const Vec2 Vec2::ANCHOR_MIDDLE_LEFT{0.0f, 0.5f};
const Vec2 Vec2::ANCHOR_MIDDLE_RIGHT{1.0f, 0.5f};
const Vec2 Vec2::ANCHOR_MIDDLE_TOP{0.5f, 1.0f};
const Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM{0.5f, 0.0f};

Vec2 Vec2::getNormalized() const {
    const float len = length();
    // The test keeps a zero vector from being divided by zero, which would give NaN.
    return len > 0.0f ? *this / len : Vec2::ZERO;
}

Vec2 Vec2::rotateByAngle(const Vec2& pivot, float radians) const {
    // The formula turns around the origin, so the pivot is subtracted first and added back: (2, 1)
    // turned 90 degrees around (1, 1) gives (1, 2).
    const Vec2 r = *this - pivot;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return pivot + Vec2(r.x * c - r.y * s, r.x * s + r.y * c);
}

}  // namespace eng
