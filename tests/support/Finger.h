#pragma once
// Touches as a child makes them, through the view's touch entry points, so that the real dispatch
// decides who gets them. Points are design units (y up), turned into the view's frame pixels;
// fingers are told apart by their id. Nothing here runs a frame: the caller steps the game.
#include "core/Director.h"
#include "core/GLView.h"
#include "core/Vec2.h"

namespace testsupport {

enum class Touch { Down, Move, Up };

inline void touch(Touch phase, const eng::Vec2& at, int finger = 0) {
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    const eng::Vec2 pixel = view->designToFrame(at);
    switch (phase) {
        case Touch::Down:
            view->handleTouchBegin(finger, pixel.x, pixel.y);
            break;
        case Touch::Move:
            view->handleTouchMove(finger, pixel.x, pixel.y);
            break;
        case Touch::Up:
            view->handleTouchEnd(finger, pixel.x, pixel.y);
            break;
    }
}

}  // namespace testsupport
