#include "../../support/Finger.h"
#include "DrawTestEnv.h"
#include "Entity/Role.h"
#include "Entity/RoleList.h"
#include "GUI/DrawForm.h"
#include "GUI/Game/CompleteForm.h"
#include "GUI/Game/GraphicsBoard.h"
#include "GUI/NotifyName.h"
#include "anim/Armature.h"
#include "render/BlendFunc.h"
#include "render/Image.h"
#include "render/RenderTexture.h"
#include "render/Sprite.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"

namespace {

using testsupport::Touch;

class DrawFormTest : public DrawTest {
protected:
    // Role and department come first, because opening records them as complete. The player has to
    // exist already, since getPlayer() does not make one. A null form is returned as it is, for
    // the caller to assert on.
    DrawForm* openDraw(int role = EGameRoleType_Boy, int keshi = EGameKeshiType_Xray) {
        Player* player = EntityMgr::getInstance()->getPlayer();
        player->setCurrRoleID(role);
        player->setCurrKeshi(keshi);
        DrawForm* draw = UIFactory::getInstance()->showDrawForm();
        if (draw != nullptr)
            scene->addChild(draw);
        step();
        return draw;
    }

    // Looks the form up on each call, so it follows a screen that was closed and opened again, and
    // gives null when none is open.
    static eng::Widget* widget(const char* name) {
        Form* draw = UIManager::getInstance()->findForm(WINDOW_ID_DRAW);
        return draw ? eng::Widget::seekByName(draw, name) : nullptr;
    }

    static void post(const char* name) { eng::NotificationCenter::getInstance()->postNotification(name); }

    // A finger down at `from`, through every point of `path`, then up, one frame each.
    static void stroke(const eng::Vec2& from, const std::vector<eng::Vec2>& path) {
        testsupport::touch(Touch::Down, from);
        step();
        for (const eng::Vec2& p : path) {
            testsupport::touch(Touch::Move, p);
            step();
        }
        testsupport::touch(Touch::Up, path.empty() ? from : path.back());
        step();
    }

    // The hint is an armature attached directly to the button, so looking at the immediate
    // children is enough.
    static bool hasArmature(eng::Node* node) {
        for (eng::Node* child : node->getChildren()) {
            if (dynamic_cast<eng::Armature*>(child) != nullptr)
                return true;
        }
        return false;
    }

    // Recognises the hop by part of its sound path, so other effects do not disturb the count.
    int hopSounds() const {
        int n = 0;
        for (const auto& call : recorder->calls()) {
            if (call.op == "playEffect" && call.path.find("daojutantiao") != std::string::npos)
                ++n;
        }
        return n;
    }
};

TEST_F(DrawFormTest, OpeningRecordsTheDepartmentAndPointsToTheNextStep) {
    // One row per situation. pendingRole is the role that opening should earn, with -1 for none,
    // and hintOnNext tells which of two buttons carries the hint.
    struct Case {
        const char* what;
        int role, keshi;
        std::vector<int> doneBefore;
        int pendingRole;
        bool hintOnNext;
    } cases[] = {
        {"the first department", EGameRoleType_Boy, EGameKeshiType_Xray, {}, -1, false},
        {"the last department of the first patient",
         EGameRoleType_Boy,
         EGameKeshiType_Heci,
         {EGameKeshiType_Xray, EGameKeshiType_Neike},
         EGameRoleType_Girl,
         true},
        {"the last patient has no next one",
         EGameRoleType_Woman,
         EGameKeshiType_Heci,
         {EGameKeshiType_Xray, EGameKeshiType_Neike},
         -1,
         true},
    };
    for (const Case& c : cases) {
        for (int keshi : c.doneBefore) SaveManage::getInstance()->setKeshiComplete(c.role, keshi, true);
        // Both flags start as true, so a false read afterwards was written by opening the screen.
        eng::Settings::getInstance()->setBoolForKey("KeshiUnlockAniIsPlay", true);
        eng::Settings::getInstance()->setBoolForKey("RoleUnlockAniIsPlay", true);
        ASSERT_NE(openDraw(c.role, c.keshi), nullptr) << c.what;
        Player* player = EntityMgr::getInstance()->getPlayer();
        EXPECT_TRUE(SaveManage::getInstance()->getKeshiComplete(c.role, c.keshi)) << c.what;
        EXPECT_FALSE(eng::Settings::getInstance()->getBoolForKey("KeshiUnlockAniIsPlay", true)) << c.what;
        EXPECT_EQ(player->getUnlockRoleID(), c.pendingRole) << c.what;
        // This flag is cleared only when a role was earned; otherwise the preset true has to
        // survive.
        EXPECT_EQ(eng::Settings::getInstance()->getBoolForKey("RoleUnlockAniIsPlay", true), c.pendingRole < 0)
            << c.what;
        if (c.pendingRole >= 0) {
            EXPECT_FALSE(player->getRoleList()->getRoleByID(c.pendingRole)->Lock) << c.what;
        }
        // The hint sits on one of the two buttons: on next when the patient's last department is
        // done, otherwise on the department button.
        EXPECT_EQ(hasArmature(widget("Button_next")), c.hintOnNext) << c.what;
        EXPECT_EQ(hasArmature(widget("Button_keshi")), !c.hintOnNext) << c.what;
        // Closed so that widget() finds the next case's screen and not this one.
        UIManager::getInstance()->findForm(WINDOW_ID_DRAW)->removeFromParentAndCleanup(true);
    }
}

TEST_F(DrawFormTest, AStrokeGoesOnOnlyFromAMoveElevenToThreeHundredUnitsAway) {
    DrawForm* draw = openDraw();
    ASSERT_NE(draw, nullptr);
    stroke(eng::Vec2(100, 400), {eng::Vec2(300, 400)});
    EXPECT_EQ(draw->getLastPoint(), eng::Vec2::ZERO) << "no strokes outside drawing mode";

    tap(widget("Button_draw"));
    ASSERT_TRUE(draw->isDrawing());
    const eng::Vec2 start(100, 400);
    struct Move {
        eng::Vec2 to;
        eng::Vec2 last;  // the last point afterwards
    } moves[] = {
        {{110.9f, 400}, start},          // 10.9 units truncate to 10: too short, the point stays
        {{111, 400}, {111, 400}},        // 11: drawn
        {{411.5f, 400}, {411.5f, 400}},  // 300.5 truncates to 300: drawn
        {{411.5f, 702}, {411.5f, 400}},  // 302: too far, the point stays
        {{411.5f, 100}, {411.5f, 100}},  // 300 from the kept point: drawn
    };
    testsupport::touch(Touch::Down, start);
    step();
    EXPECT_EQ(draw->getLastPoint(), start);
    for (const Move& m : moves) {
        testsupport::touch(Touch::Move, m.to);
        step();
        EXPECT_EQ(draw->getLastPoint(), m.last) << "after a move to " << m.to.x << "," << m.to.y;
    }
    testsupport::touch(Touch::Up, {411.5f, 100});
    step();
}

TEST_F(DrawFormTest, TheFirstDrawPaintsInTheChosenColourAndEachToolComesBackOnReentry) {
    EntityMgr::getInstance()->getPlayer()->setBrushIndex(3);
    DrawForm* draw = openDraw();
    ASSERT_NE(draw, nullptr);
    // The board is created with a partly transparent colour. Entering drawing mode for the first
    // time has to replace it with the chosen colour at full opacity, as checked next.
    EXPECT_EQ(draw->getCreationColour().a, 180);
    tap(widget("Button_draw"));
    eng::Sprite* brush = draw->getBoard()->graphics_sprite();
    EXPECT_EQ(brush->getColor(), eng::Color3B(255, 88, 138));
    EXPECT_EQ(brush->getOpacity(), 255);
    EXPECT_EQ(draw->getSelectedTool(), 0);

    tap(widget("Button_eraser"));
    EXPECT_EQ(draw->getSelectedTool(), 2);
    EXPECT_TRUE(draw->isLineTool());
    // With these factors the brush adds nothing and scales what is there by 1 - alpha, so a fully
    // opaque brush pixel leaves 0, which is how the eraser erases.
    EXPECT_EQ(draw->getBoard()->graphics_sprite()->getBlendFunc(),
              (eng::BlendFunc{eng::BlendFactor::ZERO, eng::BlendFactor::ONE_MINUS_SRC_ALPHA}));

    tap(widget("Button_return"));  // ends in the photo
    EXPECT_FALSE(draw->isDrawing());
    // Gives the photo time to open.
    advance(1.0f);
    ASSERT_NE(UIManager::getInstance()->findForm(WINDOW_ID_PHOTO), nullptr);
    // Closed by hand so that the tap on the draw button reaches the screen.
    UIManager::getInstance()->findForm(WINDOW_ID_PHOTO)->removeFromParentAndCleanup(true);
    tap(widget("Button_draw"));
    EXPECT_EQ(draw->getSelectedTool(), 2) << "the eraser again";
    EXPECT_EQ(draw->getBoard()->graphics_sprite()->getBlendFunc().src, eng::BlendFactor::ZERO);

    // The index has to be set before the post, which carries no data of its own.
    EntityMgr::getInstance()->getPlayer()->setPictureIndex(4);
    post(NotifyName::SetPictureImg);
    // Picking a picture leaves the eraser for the stamp, which is not a line tool and uses
    // ordinary premultiplied blending again.
    EXPECT_EQ(draw->getSelectedTool(), 1);
    EXPECT_FALSE(draw->isLineTool());
    EXPECT_EQ(draw->getBoard()->graphics_sprite()->getBlendFunc(), eng::BlendFunc::ALPHA_PREMULTIPLIED);
}

TEST_F(DrawFormTest, ACameraPressDuringTheHopLeavesDrawAndAdornHomeAndWorking) {
    ASSERT_NE(openDraw(), nullptr);
    eng::Widget* draw = widget("Button_draw");
    eng::Widget* adorn = widget("Button_adorn");
    const eng::Vec2 drawHome = draw->getPosition();
    const eng::Vec2 adornHome = adorn->getPosition();
    // Long enough for the waiting cycle to move the buttons off their places, where they do not
    // accept touches.
    advance(3.15f);  // sliding aside
    ASSERT_NE(draw->getPosition(), drawHome);
    ASSERT_FALSE(draw->isTouchEnabled());
    tap(widget("Button_camera"));
    // The first pass checks the moment after the press, the second five seconds later, which is
    // longer than a cycle takes to begin.
    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_EQ(draw->getPosition(), drawHome);
        EXPECT_EQ(adorn->getPosition(), adornHome);
        EXPECT_TRUE(draw->isTouchEnabled());
        EXPECT_TRUE(adorn->isTouchEnabled());
        advance(5.0f);  // the photo is open: no hops
    }
    EXPECT_NE(UIManager::getInstance()->findForm(WINDOW_ID_PHOTO), nullptr);
}

// The pencil or the adornment tapped during the camera's flash (the camera, or the return button
// that takes a photo) does nothing: once the photo closes, the screen is in view mode with its own
// buttons, not in drawing mode with the main buttons over it.
TEST_F(DrawFormTest, DrawAndAdornWaitWhileAPhotoIsTaken) {
    DrawForm* form = openDraw();
    ASSERT_NE(form, nullptr);
    for (const char* photo : {"Button_camera", "Button_return"}) {
        SCOPED_TRACE(photo);
        if (std::string(photo) == "Button_return") {
            tap(widget("Button_draw"));
            ASSERT_TRUE(form->isDrawing());
        }
        tap(widget(photo));
        advance(0.1f);
        tap(widget("Button_draw"));
        tap(widget("Button_adorn"));
        EXPECT_FALSE(form->isDrawing());
        EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_ADORN), nullptr);
        advance(0.5f);
        Form* photoForm = UIManager::getInstance()->findForm(WINDOW_ID_PHOTO);
        ASSERT_NE(photoForm, nullptr);
        tap(eng::Widget::seekByName(photoForm, "Button_close"));
        advance(1.0f);
        EXPECT_FALSE(form->isDrawing());
        EXPECT_FALSE(widget("Button_return")->isVisible());
        EXPECT_TRUE(widget("Button_draw")->isVisible());
    }
}

TEST_F(DrawFormTest, TheWaitingCycleRunsOnceHoweverOftenPopupsReportTheyClosed) {
    ASSERT_NE(openDraw(), nullptr);
    post(NotifyName::setDrawFormBtnUNVisible);
    EXPECT_FALSE(widget("Button_keshi")->isVisible());
    post(NotifyName::setDrawFormBtnVisible);
    // Reported twice on purpose: had each report started its own cycle, two hop sounds would be
    // counted below.
    post(NotifyName::setDrawFormBtnVisible);
    EXPECT_TRUE(widget("Button_keshi")->isVisible());
    // Cleared so that only hops after the reports are counted.
    recorder->clear();
    advance(3.8f);
    EXPECT_EQ(hopSounds(), 1);

    // A report that comes while draw and adorn are aside brings them home and lets them work.
    eng::Widget* draw = widget("Button_draw");
    advance(3.1f);  // the next cycle's slide
    ASSERT_FALSE(draw->isTouchEnabled());
    post(NotifyName::setDrawFormBtnVisible);
    EXPECT_TRUE(draw->isTouchEnabled());
    EXPECT_TRUE(widget("Button_adorn")->isTouchEnabled());
    // Long enough for a leftover step of the cut cycle to show, yet shorter than the wait before
    // the next slide.
    advance(2.0f);
    EXPECT_TRUE(draw->isTouchEnabled()) << "no slide left over from the cut cycle";
}

TEST_F(DrawFormTest, TheAdornmentComesToItsPlaceFollowsTheFingerAndStaysPutWhileDrawing) {
    ASSERT_NE(openDraw(), nullptr);
    eng::Widget* adorn = widget("Image_adorn");
    EXPECT_FALSE(adorn->isVisible());
    EntityMgr::getInstance()->getPlayer()->setAdornIndex(5);
    post(NotifyName::SetAdornImg);
    const eng::Vec2 place = EntityMgr::getInstance()->getPlayer()->getAdornPos() + eng::Vec2(-4, 38);
    EXPECT_TRUE(adorn->isVisible());
    EXPECT_EQ(adorn->getPosition(), place);

    const eng::Vec2 from = adorn->convertToWorldSpace(
        eng::Vec2(adorn->getContentSize().width / 2, adorn->getContentSize().height / 2));
    stroke(from, {from + eng::Vec2(20, -30), eng::Vec2(470, 300)});
    EXPECT_LT(adorn->getParent()->convertToWorldSpace(adorn->getPosition()).distance(eng::Vec2(470, 300)),
              0.01f);

    tap(widget("Button_draw"));
    const eng::Vec2 dropped = adorn->getPosition();
    stroke(eng::Vec2(470, 300), {eng::Vec2(480, 280), eng::Vec2(200, 200)});
    EXPECT_EQ(adorn->getPosition(), dropped);
    post(NotifyName::SetAdornImg);
    EXPECT_EQ(adorn->getPosition(), place) << "a new pick puts it back";
}

TEST_F(DrawFormTest, ThePhotoPictureLeavesTheMainButtonsOutAndTheDepartmentButtonLeavesOnce) {
    DrawForm* draw = openDraw();
    ASSERT_NE(draw, nullptr);
    eng::RenderTexture* picture = draw->getPictureRender();
    ASSERT_NE(picture, nullptr);
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    EXPECT_EQ(picture->getPixelsWide(), static_cast<int>(win.width));
    EXPECT_EQ(picture->getPixelFormat(), eng::PixelFormat::RGB565);
    for (const char* name : {"Button_draw", "Button_adorn", "Button_camera", "Image_prop_bg"}) {
        EXPECT_TRUE(widget(name)->isVisible()) << name << " is shown again";
    }

    EntityMgr::getInstance()->getPlayer()->setIsFromSelectRole(true);
    eng::Widget* keshi = widget("Button_keshi");
    const eng::Vec2 at = eng::testing::Driver::touchPoint(keshi);
    testsupport::touch(Touch::Down, at, 0);
    testsupport::touch(Touch::Up, at, 0);
    testsupport::touch(Touch::Down, at, 1);
    testsupport::touch(Touch::Up, at, 1);
    step();
    EXPECT_EQ(Pomerle::getInstance()->getCurrentSceneID(), SCENE_SELECT_KESHI);
    EXPECT_FALSE(EntityMgr::getInstance()->getPlayer()->getIsFromSelectRole());
}

}  // namespace

namespace {

TEST_F(DrawFormTest, TheScreenBelowGetsNoTouchAnywhereOnTheDrawingScreen) {
    auto* below = eng::Widget::create();
    below->setContentSize(eng::Director::getInstance()->getWinSize());
    below->setTouchEnabled(true);
    int touches = 0;
    below->addTouchEventListener([&touches](eng::Ref*, eng::TouchEventType type) {
        if (type == eng::TouchEventType::Began)
            ++touches;
    });
    // The negative order keeps this full-size widget beneath the drawing screen, where it would
    // catch whatever slips through.
    scene->addChild(below, -1);
    ASSERT_NE(openDraw(), nullptr);
    // Taps at spots spread over the screen, not just on its buttons.
    for (const eng::Vec2& p : {eng::Vec2(600, 700), eng::Vec2(20, 20), eng::Vec2(320, 480)}) {
        stroke(p, {});
    }
    // Repeated in drawing mode, where touches are handled differently.
    tap(widget("Button_draw"));
    stroke(eng::Vec2(600, 700), {eng::Vec2(400, 700)});
    EXPECT_EQ(touches, 0);
}

// The screen covers everything: what lies below it is not drawn while it is shown (a form hidden
// before stays hidden), and shows again when it goes; a popup above it is left alone.
TEST_F(DrawFormTest, TheScreensBelowAreHiddenWhileItIsShownAndComeBackAfter) {
    auto* below = eng::Node::create();
    auto* hiddenBefore = eng::Node::create();
    hiddenBefore->setVisible(false);
    scene->addChild(below);
    scene->addChild(hiddenBefore);
    DrawForm* draw = openDraw();
    ASSERT_NE(draw, nullptr);
    // Added after the screen was opened, so it lies above it and must keep its visibility.
    auto* above = eng::Node::create();
    scene->addChild(above);
    EXPECT_FALSE(below->isVisible());
    EXPECT_TRUE(above->isVisible());
    // Removal is what brings the others back, so no separate call is needed.
    draw->removeFromParentAndCleanup(true);
    EXPECT_TRUE(below->isVisible());
    // Shows that the screen restores just what it hid itself, not everything below it.
    EXPECT_FALSE(hiddenBefore->isVisible());
    EXPECT_TRUE(above->isVisible());
}

}  // namespace

namespace {

TEST_F(DrawFormTest, TheCompletionPopupHandsOverToTheDrawingScreenAfterFiveSeconds) {
    EntityMgr::getInstance()->getPlayer()->setCurrRoleID(EGameRoleType_Boy);
    EntityMgr::getInstance()->getPlayer()->setCurrKeshi(EGameKeshiType_Xray);
    Form* complete = UIFactory::getInstance()->showCompleteForm();
    ASSERT_NE(complete, nullptr);
    scene->addChild(complete);
    // 4.9 seconds fall just short of the five, and the next 0.2 bring the total to 5.1, so the
    // change has to happen between the two checks.
    advance(4.9f);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_DRAW), nullptr);
    advance(0.2f);
    EXPECT_NE(UIManager::getInstance()->findForm(WINDOW_ID_DRAW), nullptr);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_COMPLETE), nullptr);
    // The popup does not need to store this itself: opening the drawing screen records the
    // department.
    EXPECT_TRUE(SaveManage::getInstance()->getKeshiComplete(EGameRoleType_Boy, EGameKeshiType_Xray));
}

}  // namespace

namespace {

// The colour chooser's swatches and the brush are drawn from two tables (the content's and the
// screen's): a swatch must show exactly the colour its pick paints with.
TEST_F(DrawFormTest, EachColourSwatchShowsTheColourItsBrushPaints) {
    for (int i = 0; i < DrawForm::BRUSH_COLOUR_COUNT; ++i) {
        const std::string name = "brush_colour_0" + std::to_string(i + 1) + ".png";
        eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->findSpriteFrame(name);
        ASSERT_NE(frame, nullptr) << name;
        // The page the swatch is on.
        eng::Image sheet;
        ASSERT_TRUE(sheet.initWithPngFile(frame->getTexture()->getPath())) << name;
        const eng::Rect& r = frame->getRect();
        const uint32_t p = sheet.pixel(static_cast<int>(r.origin.x + r.size.width / 2),
                                       static_cast<int>(r.origin.y + r.size.height / 2));
        const eng::Color3B& want = DrawForm::BRUSH_COLOURS[i];
        EXPECT_EQ(eng::Color3B(p >> 24, (p >> 16) & 0xFF, (p >> 8) & 0xFF), want) << name;
    }
}

}  // namespace
