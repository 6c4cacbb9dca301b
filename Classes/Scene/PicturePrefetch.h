#pragma once

namespace eng {
class Node;
class Scene;
}  // namespace eng

// A screen whose pictures the texture budget gave back (or that were never decoded) waits for them
// instead of decoding them on the frame that first draws it: they decode on workers and go to the
// GPU a band at a time at the end of each frame (TextureCache::loadInBands) while the screen before
// goes on, and the new one shows once all of them are in. A scene that replaces the running one is
// held back (the director's gate); a form or popup is hidden until then. The frames it waits depend
// only on the pictures' sizes, so a scripted run shows it at the same frame on any machine.
class PicturePrefetch {
public:
    // Makes the director hold a replaced scene back while forScreen is loading its pictures, and
    // marks the pictures of the screens still open before each frame, so that the texture budget
    // gives those back last (TextureCache).
    static void install();
    // Starts loading the pending pictures `root` and everything below it draw (sprites, widgets'
    // pictures, armature bones, particles). A scene is then held back until they are in; anything else is
    // hidden until then. Nothing changes when none is pending.
    static void forScreen(eng::Node* root);
    // A form hidden until its pictures are in stops waiting and stays hidden, for a screen that
    // opens over it and covers it (it shows it again when it closes). False when it was not waiting.
    static bool stopWaiting(eng::Node* form);
    // Lets go of every screen and picture held, before the GL context goes.
    static void forgetAll();
};
