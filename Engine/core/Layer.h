#pragma once

#include "core/KeyCode.h"
#include "core/Node.h"

namespace eng {

class Event;
class EventListenerKeyboard;

// A full-window node (its position places its bottom-left corner) that can receive keys.
class Layer : public Node {
public:
    static Layer* create();
    ~Layer() override;
    bool init() override;

    // While enabled (and running), onKeyPressed / onKeyReleased receive every key, the back key too.
    virtual void setKeyboardEnabled(bool enabled);
    bool isKeyboardEnabled() const { return keyboardListener_ != nullptr; }
    virtual void onKeyPressed(KeyCode key, Event* event);
    virtual void onKeyReleased(KeyCode key, Event* event);

protected:
    Layer();
    bool isReplayable() const override;

private:
    EventListenerKeyboard* keyboardListener_ = nullptr;
};

}  // namespace eng
