#pragma once

#include <string>

#include "anim/ArmatureAnimation.h"

namespace eng {
class Armature;
class Widget;
}  // namespace eng

// The shake and unlock animations of the selection screens' locks: an armature centred on the
// lock image, drawing the lock while the image itself is see-through. The lock must not cascade
// its opacity, or the armature would vanish with it.
class LockArmature {
public:
    static constexpr int ANI_SHAKE = 319;
    static constexpr int SHAKE_TAG = 11111;  // the shake armature on its lock
    // A new armature of the animation, hidden or shown, added over `lock` (z-order 3, `tag`) with
    // `onMovement` as its movement callback; none when the animation cannot be made.
    static eng::Armature* attach(eng::Widget* lock, int aniID, bool visible,
                                 eng::MovementEventCallback onMovement, int tag = -1);
    // Hides the lock's own picture and plays the animation's movement on the armature.
    static void play(eng::Armature* armature, int aniID);
    // The "locked" shake: the lock's shake armature (left on it by an earlier shake, or attached
    // now with `onMovement`) plays once more. False when the animation cannot be made.
    static bool shake(eng::Widget* lock, eng::MovementEventCallback onMovement);
};
