/*
 * Creates autoreleased touches and shifts their positions as they move.
 */
#include "core/Touch.h"

namespace eng {

Touch::Touch(int id, const Vec2& location)
    : id_(id), location_(location), previous_(location), start_(location) {}

Touch* Touch::create(int id, const Vec2& location) {
    auto* touch = new Touch(id, location);
    touch->autorelease();
    return touch;
}

void Touch::moveTo(const Vec2& location) {
    // Saved before the overwrite, otherwise getDelta() would be zero.
    previous_ = location_;
    location_ = location;
}

}  // namespace eng
