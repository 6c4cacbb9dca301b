#include "GUI/Game/CompleteForm.h"

#include <algorithm>

#include "Common/SoundManage.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "Entity/Role.h"
#include "GUI/DrawForm.h"
#include "GUI/UIFactory.h"
#include "Scene/AppDelegate.h"
#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "core/Director.h"
#include "core/Scene.h"
#include "core/Scheduler.h"
#include "particles/ParticleSystem.h"
#include "render/Sprite.h"
#include "ui/ImageView.h"

using namespace eng;

namespace {

constexpr int ANI_CHEER = 307;
constexpr float HAND_OVER_DELAY = 5.0f;
// Tags by which addSparkles() finds an effect that is already on the panel and replaces it.
constexpr int SPARKLES_LEFT = 100001;
constexpr int SPARKLES_RIGHT = 100002;

}  // namespace

CompleteForm::CompleteForm() : PopupForm(WINDOW_ID_COMPLETE) {
    setName("CompleteForm");
}

bool CompleteForm::init() {
    if (!Form::init()) {
        return false;
    }
    const Size win = Director::getInstance()->getWinSize();
    rootPanel = loadPopupLayout("UI_Complete.json", 1);
    if (rootPanel == nullptr) {
        return false;
    }
    if (Sprite* background = Sprite::createWithSpriteFrameName("complete_bg.png")) {
        background->setPosition(Vec2(win.width * 0.5f, win.height * 0.5f));
        background->setScale(SCALE_W, SCALE_H);
        rootPanel->addChild(background, -1);
    }
    Player* player = EntityMgr::getInstance()->getPlayer();
    for (const char* name : {"Image_person", "Image_ribbon"}) {
        if (Widget* picture = Widget::seekByName(rootPanel, name)) {
            scalePosition(picture);
        }
    }
    auto* person = Widget::seekByName<ImageView>(rootPanel, "Image_person");
    Role* role = player ? player->getCurrRole() : nullptr;
    if (person != nullptr && role != nullptr) {
        person->loadTexture(role->completeImg);
        // On a tall phone as large as the patient was in the room; the card has room for it.
        person->setScale(std::max(1.0f, patientScale()));
    }
    if (Armature* cheer = player ? player->getAnimationArmature(ANI_CHEER) : nullptr) {
        // Around the patient, which stands at the middle of the design screen on every window.
        cheer->setPosition(Vec2(320 * SCALE_W, 480 * SCALE_H));
        addChild(cheer, 2);
        cheer->getAnimation()->play(player->getAnimationName(ANI_CHEER), -1, -1);
    }
    addSparkles(SPARKLES_LEFT, "Particles/paizhao.plist", win.width * 0.4f, win.height * 0.5f);
    addSparkles(SPARKLES_RIGHT, "Particles/paizhao1.plist", win.width * 0.6f, win.height * 0.5f);
    schedule(ENG_SCHEDULE_SELECTOR(CompleteForm::updateComplete), HAND_OVER_DELAY);
    SoundManage::getInstance()->playSound(RES_SOUND_ID_HUANHU);
    return true;
}

void CompleteForm::addSparkles(int tag, const char* file, float x, float y) {
    if (rootPanel->getChildByTag(tag) != nullptr) {
        rootPanel->removeChildByTag(tag);
    }
    if (ParticleSystem* sparkles = ParticleSystem::create(file)) {
        sparkles->setTag(tag);
        sparkles->setPosition(Vec2(x, y));
        rootPanel->addChild(sparkles, 10);
    }
}

void CompleteForm::updateComplete(float) {
    // schedule() repeats, so the timer is removed first to make this a single hand-over.
    unschedule(ENG_SCHEDULE_SELECTOR(CompleteForm::updateComplete));
    if (!beginClose()) {
        return;
    }
    // The drawing form goes into the running scene and not into this form, so closing this one
    // does not take it along. CloseCallback() comes last and runs even when no drawing form could
    // be made.
    if (DrawForm* draw = UIFactory::getInstance()->showDrawForm()) {
        if (Scene* running = Director::getInstance()->getRunningScene()) {
            running->addChild(draw);
        }
    }
    CloseCallback();
}
