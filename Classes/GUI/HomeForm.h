#pragma once

#include <string>

#include "GUI/Form.h"
#include "ui/Widget.h"

namespace eng {
class Armature;
enum class MovementEventType;
}  // namespace eng

// The home screen: the title coming in, a pulsing start button, and the buttons for music,
// sharing, rating and the parents' page.
class HomeForm : public Form {
public:
    HomeForm();
    bool init() override;

    void onStartButtonClicked(eng::Ref* sender, eng::TouchEventType type);
    void onShareButtonClicked(eng::Ref* sender, eng::TouchEventType type);
    void onMusicOnButtonClicked(eng::Ref* sender, eng::TouchEventType type);
    void onMusicOffButtonClicked(eng::Ref* sender, eng::TouchEventType type);
    void onForparentsButtonClicked(eng::Ref* sender, eng::TouchEventType type);
    void onRateButtonClicked(eng::Ref* sender, eng::TouchEventType type);

    void onShareButtonCallback(float dt);
    void onRateButtonCallback(float dt);
    void AnimationMovementEventListener(eng::Armature* armature, eng::MovementEventType type,
                                        const std::string& name);
    void addParticle(float dt);

private:
    using ButtonHandler = void (HomeForm::*)(eng::Ref*, eng::TouchEventType);
    // The named button with its handler and its position scaled to the design space; none when the
    // layout lacks it.
    eng::Widget* bindButton(const char* name, ButtonHandler handler);
    // A configured animation added to the form; none when it is not configured.
    eng::Armature* addAnimation(int aniID, const eng::Vec2& position, int zOrder, bool visible, bool play,
                                bool listen);
    void playAnimation(eng::Armature* armature, int aniID);
    void addStars(const eng::Vec2& left, const eng::Vec2& right);
    // The music buttons: pressing one switches sound to `soundOn` and shows the other.
    void switchSound(eng::Ref* sender, eng::TouchEventType type, bool soundOn);
    void showSoundButtons(bool soundOn);
    // The first half of a small button press: the squash.
    void pressButton(eng::Ref* sender, eng::TouchEventType type);

    eng::Widget* rootPanel = nullptr;  // non-owning, like every field below: children of the form
    eng::Widget* musicOnButton = nullptr;
    eng::Widget* musicOffButton = nullptr;
    eng::Armature* startAnimation = nullptr;
    eng::Armature* titleAnimation = nullptr;
    eng::Armature* titleLoop = nullptr;
    eng::Widget* hiddenButton = nullptr;
};
