#include "GUI/MessageBox.h"
#include "Scene/HomeScene.h"
#include "Scene/SelectRoleScene.h"
#include "ScreensTestEnv.h"

namespace {

// Adds no behaviour of its own, so the key handling under test is the one in Form.
class ScreenForm : public Form {
public:
    explicit ScreenForm(WINDOW_ID id) : Form(id) {}
};

class BackKeyTest : public ScreensTest {
protected:
    // The controller on `id`, with `forms` live forms in the running scene.
    void enterScene(ESceneID id, int forms = 1) {
        Pomerle::getInstance()->onStatusChanged(id);
        step(id == SCENE_GAME ? 2 : 1);  // the treatment screen is built in a frame of its own
        const WINDOW_ID ids[] = {WINDOW_ID_GAME, WINDOW_ID_BANDAID};
        for (int i = 0; i < forms; ++i) {
            eng::Director::getInstance()->getRunningScene()->addChild(
                UIFactory::getInstance()->showForm<ScreenForm>(ids[i], ids[i]));
        }
        step();
    }

    static eng::Scene* running() { return eng::Director::getInstance()->getRunningScene(); }
};

TEST_F(BackKeyTest, OnTheHomeScreenItAsksTheHostToLeave) {
    EntityMgr::getInstance()->createPlayer();
    enterScene(SCENE_HOME);
    pressKey(eng::KeyCode::Back);
    EXPECT_EQ(eng::HostCallLog::count("ExitGame"), 1u);
}

TEST_F(BackKeyTest, TheSelectionScreensStepBack) {
    EntityMgr::getInstance()->createPlayer();
    enterScene(SCENE_SELECT_KESHI);
    pressKey(eng::KeyCode::Back);
    step();
    EXPECT_EQ(Pomerle::getInstance()->getCurrentSceneID(), SCENE_SELECT_ROLE);
    EXPECT_NE(dynamic_cast<SelectRoleScene*>(running()), nullptr);

    enterScene(SCENE_SELECT_ROLE);
    pressKey(eng::KeyCode::Back);
    step();
    EXPECT_NE(dynamic_cast<HomeScene*>(running()), nullptr);
}

TEST_F(BackKeyTest, InTheTreatmentItAsksFirstAndASecondPressClosesTheBox) {
    // The flag is cleared first, so finding it true afterwards proves that the key press set it.
    EntityMgr::getInstance()->createPlayer()->setIsPopAd(false);
    enterScene(SCENE_GAME, 2);  // two live forms hear the same key
    pressKey(eng::KeyCode::Back);
    // Both forms receive this press, yet it must count once: a second reaction could close the box
    // that the first had just opened.
    ASSERT_NE(openBox(), nullptr);
    EXPECT_TRUE(EntityMgr::getInstance()->getPlayer()->getIsPopAd());

    pressKey(eng::KeyCode::Back);
    step();
    EXPECT_EQ(openBox(), nullptr);
    EXPECT_EQ(Pomerle::getInstance()->getCurrentSceneID(), SCENE_GAME);
}

TEST_F(BackKeyTest, YesInTheLeaveBoxGoesHome) {
    EntityMgr::getInstance()->createPlayer();
    enterScene(SCENE_GAME);
    pressKey(eng::KeyCode::Back);
    advance(0.3f);
    tap(boxWidget("Button_yes"));
    // The answer takes effect after the box has gone, so the scene is checked half a second after
    // the tap.
    advance(0.5f);
    EXPECT_EQ(Pomerle::getInstance()->getCurrentSceneID(), SCENE_HOME);
    EXPECT_NE(dynamic_cast<HomeScene*>(running()), nullptr);
}

std::vector<MBCLICK_TYPE> answers;
void recordAnswer(MBCLICK_TYPE click, void*) {
    answers.push_back(click);
}

TEST_F(BackKeyTest, InTheTreatmentItAnswersNoToAnOpenQuestionAndClosesANoticeQuietly) {
    EntityMgr::getInstance()->createPlayer();
    enterScene(SCENE_GAME);
    AlertHandler handler;
    handler.plainHandler = &recordAnswer;
    for (MT_TYPE type : {MT_YESNO, MT_YES}) {
        answers.clear();
        showMessageBoxID("Item3", handler, type);
        advance(0.3f);
        pressKey(eng::KeyCode::Back);
        EXPECT_EQ(openBox(), nullptr);
        EXPECT_EQ(answers,
                  type == MT_YESNO ? std::vector<MBCLICK_TYPE>{MBCLICK_NO} : std::vector<MBCLICK_TYPE>{});
    }
}

TEST_F(BackKeyTest, ABoxOnItsWayOutAfterYesStillAnswersYes) {
    EntityMgr::getInstance()->createPlayer();
    enterScene(SCENE_GAME);
    AlertHandler handler;
    handler.plainHandler = &recordAnswer;
    answers.clear();
    showMessageBoxID("Item3", handler, MT_YESNO);
    advance(0.3f);
    tap(boxWidget("Button_yes"));
    pressKey(eng::KeyCode::Back);  // neither takes the box away nor asks to leave
    advance(0.5f);
    // The list would show a second answer or a No caused by the key, so exactly one Yes means the
    // press changed nothing.
    EXPECT_EQ(answers, std::vector<MBCLICK_TYPE>{MBCLICK_YES});
    EXPECT_EQ(openBox(), nullptr);
}

TEST_F(BackKeyTest, OtherKeysAndUnknownScenesDoNothing) {
    EntityMgr::getInstance()->createPlayer();
    enterScene(SCENE_GAME);
    pressKey(eng::KeyCode::Enter);
    EXPECT_EQ(openBox(), nullptr);

    Pomerle::getInstance()->onStatusChanged(ESceneID(0));
    pressKey(eng::KeyCode::Back);
    EXPECT_EQ(openBox(), nullptr);
    // A count of zero shows that an unknown scene is not treated like the home screen, where Back
    // asks the host to leave.
    EXPECT_EQ(eng::HostCallLog::count("ExitGame"), 0u);
}

TEST_F(BackKeyTest, TheAdvertHookAsksAtOnceWhateverItsDelay) {
    ScreenForm* form = UIFactory::getInstance()->showForm<ScreenForm>(WINDOW_ID_DRAW, WINDOW_ID_DRAW);
    // Filling the wait up to its cap means the pacing cannot refuse the request. No time passes
    // between the next call and the check, so a count of one shows the half-second delay was not
    // waited for.
    KelJni::getInstance()->Tick(KelJni::INTERSTITIAL_CAP);
    form->showPlayPopAD(0.5f, false);
    EXPECT_EQ(eng::HostCallLog::count("showInterstitialAd"), 1u);
}

}  // namespace
