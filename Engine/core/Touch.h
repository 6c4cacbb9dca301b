#pragma once

#include "core/Ref.h"
#include "core/Vec2.h"

namespace eng {

// One finger (or the mouse) in design coordinates, bottom-left origin.
class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location);

    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    // Where the finger went down.
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }

    // The previous location becomes the old current one.
    void moveTo(const Vec2& location);

private:
    Touch(int id, const Vec2& location);

    int id_;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

}  // namespace eng
