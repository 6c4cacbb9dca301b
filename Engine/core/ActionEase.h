#pragma once

#include "core/Action.h"

namespace eng {

// The easing curves, each mapping progress t in [0, 1] to eased progress (0 -> 0, 1 -> 1).
namespace easing {
float backIn(float t);
float backOut(float t);
float exponentialIn(float t);
float exponentialOut(float t);
float bounceOut(float t);
float sineIn(float t);
float sineOut(float t);
}  // namespace easing

// Runs an inner timed action with its progress passed through an easing curve. create() of a
// subclass returns nullptr (with the assertion line) for a null inner action.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    ActionInterval* getInnerAction() const { return inner_; }

protected:
    bool initWithAction(ActionInterval* inner);
    virtual float ease(float t) const = 0;

    ActionInterval* inner_ = nullptr;
};

#define ENG_DECLARE_EASE(Name)                      \
    class Name : public ActionEase {                \
    public:                                         \
        static Name* create(ActionInterval* inner); \
        Name* clone() const override;               \
                                                    \
    protected:                                      \
        float ease(float t) const override;         \
    };

ENG_DECLARE_EASE(EaseBackIn)
ENG_DECLARE_EASE(EaseBackOut)
ENG_DECLARE_EASE(EaseExponentialIn)
ENG_DECLARE_EASE(EaseExponentialOut)
ENG_DECLARE_EASE(EaseBounceOut)
ENG_DECLARE_EASE(EaseSineIn)
ENG_DECLARE_EASE(EaseSineOut)

#undef ENG_DECLARE_EASE

}  // namespace eng
