#include "GUI/LogoForm.h"

#include <algorithm>

#include "Common/ConfigDataCenter.h"
#include "Common/SoundManage.h"
#include "Entity/EntityMgr.h"
#include "GUI/Game/GraphicsBoard.h"
#include "Platform/KelJni.h"
#include "Scene/AppDelegate.h"
#include "Scene/Pomerle.h"
#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "anim/ArmatureDataManager.h"
#include "core/Director.h"
#include "core/Log.h"
#include "core/Scheduler.h"
#include "render/ImagePrefetch.h"
#include "render/SpriteFrameCache.h"
#include "ui/ImageView.h"
#include "ui/Text.h"

using namespace eng;

namespace {

// The screen's own sheet and the picture it names.
constexpr const char* OWN_SHEET = "Ani/background.plist";
constexpr const char* OWN_SHEET_PICTURE = "Ani/background.png";
constexpr const char* DOT_EMPTY = "load_dot.png";
constexpr const char* DOT_FULL = "load_dot_full.png";
constexpr int SHEETS_PER_FRAME = 2;
// The size every text of the layouts is written at, and what the treatment's progress shows.
constexpr float TEXT_SIZE = 34;
constexpr const char* PROGRESS_CHARACTERS = "0123456789/";

}  // namespace

LogoForm::LogoForm() : Form(WINDOW_ID_LOGO) {
    const rapidjson::Value& gather = ConfigDataCenter::getInstance()->gather();
    if (!gather.IsArray()) {
        return;
    }
    for (rapidjson::SizeType i = 0; i < gather.Size(); ++i) {
        const rapidjson::Value& element = gather[i];
        if (!element.IsObject() || !element.HasMember("File") || !element["File"].IsString()) {
            logError("Config/gather.json: element %u has no \"File\" text; it is skipped", i);
            continue;
        }
        sheetList.push_back(element["File"].GetString());
    }
}

bool LogoForm::init() {
    if (!Form::init()) {
        return false;
    }
    setName("LogoForm");
    KelJni::getInstance()->hideBannerAD();
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(OWN_SHEET);
    // The home screen's background, which does not show here: it is decoded in the next frames,
    // so that the loading screen appears without waiting for it.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFileDeferred("Ani/background1.plist");

    const Size win = Director::getInstance()->getWinSize();
    if (ImageView* background = ImageView::create("bg_640x960.jpg")) {
        background->setPosition(Vec2(win.width * 0.5f, win.height * 0.5f));
        background->setScale(SCALE_W, SCALE_H);
        addChild(background, 0);
    }

    ArmatureDataManager::getInstance()->addArmatureFileInfo("Ani/GameAnimation.json");
    if (Armature* loading = Armature::create("GameAnimation")) {
        loading->setPosition(Vec2(win.width * 0.5f, win.height * 0.28f));
        addChild(loading, 2);
        loading->getAnimation()->play("Ani_load", -1, -1);
    }
    addProgressDots(Vec2(win.width * 0.5f, win.height * 0.28f - 170));
    showProgress();

    schedule(ENG_SCHEDULE_SELECTOR(LogoForm::updateLoading), 0);
    return true;
}

void LogoForm::prefetchPictures() {
    ImagePrefetch::start(OWN_SHEET_PICTURE);
}

void LogoForm::updateLoading(float) {
    const int count = static_cast<int>(sheetList.size());
    if (nextSheet < count) {
        // Two a frame: each screen's pictures are on sheets of their own, and reading a sheet
        // and its picture's header is cheap; the loading screen lasts as long as it did with half
        // as many.
        for (int i = 0; i < SHEETS_PER_FRAME && nextSheet < count; ++i) {
            loadPlist(sheetList[nextSheet]);
        }
        return;
    }
    // Idle frames after the last sheet, each spent on one thing that would make a later screen's
    // first frame slow: the drawing screen's pipelines, then the player and the hand-over, then,
    // while the hand-over waits, the font of the texts and the sounds.
    if (GraphicsBoard::prepareDriver(nextSheet++ - count)) {
        return;
    }
    if (!handOverStarted) {
        handOverStarted = true;
        EntityMgr::getInstance()->createPlayer();
        schedule(ENG_SCHEDULE_SELECTOR(LogoForm::goHome), 2.0f);
        return;
    }
    if (!fontPrepared) {
        fontPrepared = true;
        Text::prepareFont(TEXT_SIZE, PROGRESS_CHARACTERS);
        return;
    }
    if (!SoundManage::getInstance()->preloadNextSound()) {
        unschedule(ENG_SCHEDULE_SELECTOR(LogoForm::updateLoading));
    }
}

void LogoForm::loadPlist(const std::string& file) {
    // Only the sheet and its picture's header are read here: the pixels are decoded when a screen
    // first draws them (or in a spare frame, while the texture budget has room).
    SpriteFrameCache::getInstance()->addSpriteFramesWithFileDeferred(file);
    ++nextSheet;
    showProgress();
}

void LogoForm::addProgressDots(const Vec2& centre) {
    constexpr float SPACING = 44;
    for (int i = 0; i < DOT_COUNT; ++i) {
        ImageView* dot = ImageView::create(DOT_EMPTY);
        dot->setName("Image_dot_" + std::to_string(i));
        dot->setPosition(Vec2(centre.x + (i - (DOT_COUNT - 1) * 0.5f) * SPACING, centre.y));
        addChild(dot, 3);
        dots.push_back(dot);
    }
}

void LogoForm::showProgress() {
    const int count = static_cast<int>(sheetList.size());
    const int filled = count == 0 ? DOT_COUNT : std::min(nextSheet, count) * DOT_COUNT / count;
    for (int i = filledDots; i < filled; ++i) {
        dots[i]->loadTexture(DOT_FULL);
    }
    filledDots = std::max(filledDots, filled);
}

void LogoForm::goHome(float) {
    unschedule(ENG_SCHEDULE_SELECTOR(LogoForm::goHome));
    Pomerle::getInstance()->onStatusChanged(SCENE_HOME);
}
