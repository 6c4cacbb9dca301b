#pragma once

#include <functional>

#include "GUI/MessageBox.h"
#include "core/BuildSteps.h"
#include "core/Layer.h"
#include "core/Vec2.h"

namespace eng {
class FiniteTimeAction;
class Node;
class RenderTexture;
enum class TouchEventType;
}  // namespace eng

// The identities of the game's screens and popups; at most one form of each is alive.
enum WINDOW_ID : int {
    WINDOW_ID_NONE = -1,
    WINDOW_ID_LOGO = 0,
    WINDOW_ID_HOME = 1,
    WINDOW_ID_SELECT_ROLE = 2,
    WINDOW_ID_SELECT_KESHI = 3,
    WINDOW_ID_GAME = 4,
    WINDOW_ID_DRAW = 5,
    WINDOW_ID_PHOTO = 6,
    WINDOW_ID_BANDAID = 7,
    WINDOW_ID_ADORN = 8,
    WINDOW_ID_INSIDE = 9,
    WINDOW_ID_PINJIE = 10,
    WINDOW_ID_MESSAGEBOX = 11,
    WINDOW_ID_UNUSED = 12,  // kept free so the numbers of the later identities stay put
    WINDOW_ID_PICTURE = 13,
    WINDOW_ID_BRUSH = 14,
    WINDOW_ID_COMPLETE = 15,
    WINDOW_ID_BINGLIBEN = 16,
    WINDOW_ID_UNLOCK_TIP = 17,
    WINDOW_ID_COUNT = 18,
};

class Form;
// A stock animation's completion: a member function of the form, or nullptr for none.
using FormCallback = void (Form::*)();

// Base of every screen and popup: a layer with a fixed identity, registered with UIManager for
// its whole life, listening to keys, with the stock animations its panels and buttons use.
class Form : public eng::Layer {
public:
    explicit Form(WINDOW_ID id);
    ~Form() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void onKeyPressed(eng::KeyCode key, eng::Event* event) override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

    // The leave-the-game box's handler: yes goes home.
    void onHomeBtnCallBack(MBCLICK_TYPE click, void* userData);
    // Asks the host for an interstitial now; the arguments let it be a scheduled one-shot too.
    void showPlayPopAD(float delay, bool unused);

    // Construction left for the next frames, one step a frame (eng::BuildSteps): the form stays
    // hidden, so it takes no touch and is never seen half built, until its last step has run.
    void addBuildStep(std::function<void()> step);
    // Calls `done` once the form is built and shown (at once when no step is left).
    void whenBuilt(std::function<void()> done);
    bool isBuilt() const { return buildSteps.empty(); }

    // The picture a photo is taken of; none for forms that cannot be photographed.
    virtual eng::RenderTexture* getPictureRender();

    WINDOW_ID getWindowId() const { return identity; }
    eng::Node* getRootLayout() const { return rootLayout; }

    // Turns a derived form's member function into a stock animation callback.
    template <typename T>
    static FormCallback callback(void (T::*member)()) {
        return static_cast<FormCallback>(member);
    }

    // Stock animations. Each does nothing for a null node and, except NodeIn, first stops every
    // action running on the node. Times are seconds.
    void BulgeNode(eng::Node* node, float from, float to, FormCallback cb);
    void BulgeNode(eng::Node* node, const eng::Vec2& from, const eng::Vec2& to, FormCallback cb);
    void BulgeNodeReverse(eng::Node* node, float a, float b, FormCallback cb);
    void BulgeNode_Bingliben(eng::Node* node, const eng::Vec2& p0, const eng::Vec2& p1, float s0, float s1,
                             FormCallback cb);
    void BulgeNodeReverse_Bingliben(eng::Node* node, const eng::Vec2& p0, const eng::Vec2& p1, float s0,
                                    float s1, FormCallback cb);
    void JeteNode3(eng::Node* node, float height, float time, bool repeat, float delay);
    void JeteNode3Scale(eng::Node* node, float base, float peak, float time, bool repeat, float delay);
    void FadeInNode(eng::Node* node, bool fromClear, float time);
    void FadeOutNode(eng::Node* node, float time, FormCallback cb);
    void MoveTo(eng::Node* node, const eng::Vec2& target, float delay);
    void MoveTo2(eng::Node* node, const eng::Vec2& target, float delay);
    // Wait, then 0.5 s to the target, overshooting and settling (also used by the in-game menu).
    static void MoveTo3(eng::Node* node, const eng::Vec2& target, float delay);
    // Places a patient's panel of a room screen on the device. Laid out for the 640 x 960 design,
    // the panel's position is where the patient's centre stands and its height how far that is
    // above the room's floor line. The floor point moves with the room's picture and the patient,
    // at its own scale, keeps its height above it: it stands on the floor on every screen shape.
    static void standOnFloor(eng::Node* panel);
    // The treatment room's picture stretches with the screen's height up to a 9:16 phone's; a
    // taller phone gets an upper wall above it (drawn, never stretched) and a larger patient, a
    // short tablet a slightly smaller one, whose hair stays on the screen.
    static float roomStretch();
    static float patientScale();
    // Adds the room (its picture and, on a tall phone, the upper wall) to parent at z.
    static void addRoom(eng::Node* parent, int z);
    // Moves a node laid out for the 640 x 960 design to its place on this screen: x scales with
    // SCALE_W, y with SCALE_H. Nothing for a null node.
    static void scalePosition(eng::Node* node);
    void NodeIn(eng::Node* node, const eng::Vec2& from, const eng::Vec2& to, float delay);
    void NodeOut(eng::Node* node, const eng::Vec2& to);
    void ButtonAction(eng::Node* node, FormCallback cb);
    // A plain button's touch: it squashes as the finger lands; true when the finger lifts, with
    // the button back at its size and the button sound played.
    bool buttonReleased(eng::Node* button, eng::TouchEventType type);

protected:
    // Set by the concrete form's init() when it adds its loaded layout (z-order 1).
    void setRootLayout(eng::Node* layout) { rootLayout = layout; }

private:
    // The back key in the treatment: closes an open box (a yes/no box hears "no"), else asks whether
    // to leave.
    void onBackInGame();
    // Appends the callback (when there is one) to `steps` and runs them in sequence on the node.
    void runWithCallback(eng::Node* node, eng::FiniteTimeAction* animation, FormCallback cb);

    WINDOW_ID identity;
    eng::Node* rootLayout = nullptr;  // non-owning: a child of this form
    eng::BuildSteps buildSteps;
};
