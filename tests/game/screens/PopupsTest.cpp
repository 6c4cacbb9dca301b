#include <functional>

#include "../../support/Finger.h"
#include "Entity/Role.h"
#include "GUI/AdornForm.h"
#include "GUI/BandAidForm.h"
#include "GUI/BrushForm.h"
#include "GUI/DrawForm.h"
#include "GUI/Game/BinglibenForm.h"
#include "GUI/Game/CompleteForm.h"
#include "GUI/Game/UnlockTipForm.h"
#include "GUI/NotifyName.h"
#include "GUI/PictureForm.h"
#include "ScreensTestEnv.h"
#include "anim/Armature.h"
#include "core/NotificationCenter.h"
#include "particles/ParticleSystem.h"
#include "render/Image.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"
#include "ui/Button.h"
#include "ui/ImageView.h"

namespace {

using Names = std::vector<std::string>;

// The popups on the game's real content, over a running scene, touched through the real dispatch.
class PopupsTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        loadGameContent();
        for (const char* name :
             {NotifyName::MonsterYizuComplete, NotifyName::MonsterComplete,
              NotifyName::playCompleteAction_Inside, NotifyName::ShowHandButtonTip, NotifyName::SetAdornImg,
              NotifyName::SetBrushColor, NotifyName::SetPictureImg, NotifyName::setDrawFormBtnVisible,
              NotifyName::SetBandAidImg, NotifyName::ItemMoveUP}) {
            const std::string channel = name;
            eng::NotificationCenter::getInstance()->addObserver(
                this, [this, channel](eng::Ref*) { posted.push_back(channel); }, channel);
        }
    }

    // The observers hold `this`, so they are removed before the base class takes the game down; a
    // late post would otherwise still reach the fixture.
    void TearDown() override {
        eng::NotificationCenter::getInstance()->removeAllObservers(this);
        ScreensTest::TearDown();
    }

    std::string fixtureRoot() const override { return POMERLE_BINARY_DIR "/Resources"; }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value; callers add
    // their own ASSERT_NE. Depth 10 keeps the popup above what a test adds at 0. Unlike place(),
    // this leaves the recorder alone, so sounds of the opening can be counted.
    template <typename F>
    F* show(F* form) {
        EXPECT_NE(form, nullptr);
        if (form != nullptr) {
            scene->addChild(form, 10);
        }
        step();
        return form;
    }

    static eng::Widget* widget(eng::Node* form, const std::string& name) {
        eng::Widget* found = eng::Widget::seekByName(form, name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // A finger down and up at a point of the design space, whatever the frame's size.
    static void tapAt(const eng::Vec2& world, int finger = 0) {
        testsupport::touch(testsupport::Touch::Down, world, finger);
        testsupport::touch(testsupport::Touch::Up, world, finger);
        step();
    }

    // Two fingers land on the widget before either lifts: the quickest double tap there is.
    static void doubleTap(eng::Node* node) {
        using testsupport::Touch;
        const eng::Vec2 p = eng::testing::Driver::touchPoint(node);
        testsupport::touch(Touch::Down, p, 0);
        testsupport::touch(Touch::Down, p, 1);
        testsupport::touch(Touch::Up, p, 0);
        testsupport::touch(Touch::Up, p, 1);
        step();
    }

    static int shownTicks(Form* book, int lines) {
        int shown = 0;
        for (int n = 1; n <= lines; ++n) {
            eng::Widget* tick = widget(book, "Image_2" + std::to_string(n));
            shown += tick->isVisible() && tick->getDisplayedOpacity() == 255 ? 1 : 0;
        }
        return shown;
    }

    // Counts since the recorder was last cleared and matches `file` anywhere in the path, so the
    // folder can be left out.
    std::size_t sounds(const std::string& file) const {
        std::size_t n = 0;
        for (const auto& call : recorder->callsOf("playEffect")) {
            n += call.path.find(file) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    // Adds to the tools already marked; a test resets them with initUseArr() first and can call
    // this again later to finish more of a page.
    static void useItems(const std::vector<int>& items) {
        for (int id : items) {
            player()->setItemUse(id, EItemUseType_Used);
        }
    }

    // The null check matters: without it an empty view would match if the cache returned null for
    // the name.
    static bool showsFrame(eng::Node* node, const char* frame) {
        auto* image = dynamic_cast<eng::ImageView*>(node);
        return image != nullptr && image->getPicture() != nullptr &&
               image->getPicture() == eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    }

    Names posted;
};

TEST_F(PopupsTest, EachRecordPageListsItsToolsAndAnnouncesItsStepWhenClosedComplete) {
    struct Page {
        int type;
        std::vector<int> items;
        Names announced;
    };
    const std::vector<Page> pages = {
        {0, {6, 5, 2, 3, 0, 4}, {"MonsterYizuComplete"}},
        {1, {12, 9, 10, 31}, {"playCompleteAction_Inside"}},
        {2, {1, 15, 16}, {"MonsterComplete"}},
        {3, {7, 17, 18, 19}, {"MonsterYizuComplete"}},
        {4, {13, 33, 20, 34, 35}, {"playCompleteAction_Inside"}},
        {5, {8, 32}, {"playCompleteAction_Inside", "MonsterComplete"}},
        {6, {14, 36, 11, 21}, {"playCompleteAction_Inside"}},
        {7, {27, 28, 29, 30}, {"MonsterComplete"}},
        {-1, {}, {}},
        {8, {}, {}},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE("record type " + std::to_string(page.type));
        EXPECT_EQ(BinglibenForm::pageItems(page.type), page.items);
        player()->initUseArr(EItemUseType_Used);  // every tool done: outside pages stay incomplete
        posted.clear();
        BinglibenForm* book =
            show(UIFactory::getInstance()->showBinglibenForm(page.type, eng::Vec2(100, 100)));
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(book->getName(), "BinglibenForm");
        advance(2.5f);
        for (int n = 1; n <= 6; ++n) {
            const bool used = n <= static_cast<int>(page.items.size());
            EXPECT_EQ(widget(book, "Image_" + std::to_string(n))->isVisible(), used) << n;
            EXPECT_EQ(widget(book, "Image_1" + std::to_string(n))->isVisible(), used) << n;
        }
        EXPECT_EQ(shownTicks(book, 6), static_cast<int>(page.items.size()));
        EXPECT_EQ(book->getIsPageComplete(), !page.items.empty());
        tap(widget(book, "Button_close"));
        EXPECT_EQ(posted, page.announced);
        advance(0.6f);
        EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_BINGLIBEN), nullptr);
    }
}

TEST_F(PopupsTest, TicksOfDoneToolsFadeInOneAfterAnotherWithTheTickSound) {
    player()->initUseArr(EItemUseType_NotUsed);
    useItems({7, 17, 18, 19});
    BinglibenForm* book = show(UIFactory::getInstance()->showBinglibenForm(3, eng::Vec2(60, 880)));
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(shownTicks(book, 4), 0);
    EXPECT_TRUE(widget(book, "Image_21")->isVisible());  // shown clear, waiting for its turn
    const std::size_t before = sounds("binglibenduihao.ogg");
    // Tick k starts fading 0.3 k s after opening and is through 0.1 s later.
    advance(0.25f);
    // The checks straddle the fades. Tick 1 is looked at after 0.25 s, before its start at 0.3,
    // and after 0.45 s, past its end at 0.4. The two advances add up to 0.3 s, so tick 2 is looked
    // at after 0.55 and 0.75 s, around its fade from 0.6 to 0.7.
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(shownTicks(book, 4), k - 1) << "before tick " << k;
        EXPECT_EQ(sounds("binglibenduihao.ogg") - before, static_cast<std::size_t>(k - 1));
        advance(0.2f);
        EXPECT_EQ(shownTicks(book, 4), k) << "after tick " << k;
        EXPECT_EQ(sounds("binglibenduihao.ogg") - before, static_cast<std::size_t>(k));
        advance(0.1f);
    }
}

TEST_F(PopupsTest, ARefreshFadesInOnlyTheNewTicksAndCompletesThePage) {
    player()->initUseArr(EItemUseType_NotUsed);
    useItems({7});
    BinglibenForm* book = show(UIFactory::getInstance()->showBinglibenForm(3, eng::Vec2(60, 880)));
    ASSERT_NE(book, nullptr);
    advance(1.0f);
    EXPECT_EQ(shownTicks(book, 4), 1);
    // Ticks are found by their names: other widgets of the book may carry the numbers of lines.
    widget(book, "Image_11")->setTag(1);
    widget(book, "Image_3")->setTag(2);

    useItems({17});
    // The page is still open, so the factory makes no second one; the open page learns of the new
    // tool through the notification below.
    EXPECT_EQ(UIFactory::getInstance()->showBinglibenForm(3, eng::Vec2()), nullptr);
    eng::NotificationCenter::getInstance()->postNotification(NotifyName::updateNoteCompleteTag);
    EXPECT_EQ(shownTicks(book, 4), 1);
    EXPECT_TRUE(widget(book, "Image_22")->isVisible());
    EXPECT_FALSE(widget(book, "Image_23")->isVisible());
    // The delay counts the new ticks of this refresh, not the lines. Tick 2 is the first new one,
    // so it is through after 0.4 s; counted by its line it would start at 0.6 s and still be clear
    // here.
    advance(0.45f);
    EXPECT_EQ(shownTicks(book, 4), 2);
    EXPECT_EQ(widget(book, "Image_11")->getDisplayedOpacity(), 255) << "the line's box is left alone";
    EXPECT_FALSE(book->getIsPageComplete());

    useItems({18, 19});
    eng::NotificationCenter::getInstance()->postNotification(NotifyName::updateNoteCompleteTag);
    advance(0.45f);
    EXPECT_EQ(shownTicks(book, 4), 3);
    advance(0.3f);
    EXPECT_EQ(shownTicks(book, 4), 4);
    EXPECT_TRUE(book->getIsPageComplete());
}

TEST_F(PopupsTest, AnIncompletePageClosesWithoutAnnouncingAnything) {
    player()->initUseArr(EItemUseType_NotUsed);
    // Three of the four tools of page 7 are done. One missing is enough to hold back the
    // announcement, yet the page still clicks and closes.
    useItems({27, 28, 29});
    BinglibenForm* book = show(UIFactory::getInstance()->showBinglibenForm(7, eng::Vec2(60, 880)));
    ASSERT_NE(book, nullptr);
    advance(1.5f);
    EXPECT_EQ(shownTicks(book, 4), 3);
    tap(widget(book, "Button_close"));
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(sounds("button.ogg"), 1u);
    advance(0.6f);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_BINGLIBEN), nullptr);
}

TEST_F(PopupsTest, AQuickDoubleTapOnCloseClosesOnce) {
    player()->initUseArr(EItemUseType_Used);
    BinglibenForm* book = show(UIFactory::getInstance()->showBinglibenForm(5, eng::Vec2(60, 880)));
    ASSERT_NE(book, nullptr);
    advance(1.0f);
    // The second finger lifts after the first has already triggered the close. If it counted as
    // well, `posted` would hold four names and not two.
    doubleTap(widget(book, "Button_close"));
    EXPECT_EQ(posted, (Names{"playCompleteAction_Inside", "MonsterComplete"}));

    // The record page is still on its way out while the chooser opens, so this list also shows
    // that its removal posts nothing more.
    posted.clear();
    BandAidForm* chooser = show(UIFactory::getInstance()->showBandAidForm());
    ASSERT_NE(chooser, nullptr);
    advance(0.4f);
    doubleTap(widget(chooser, "Button_close"));
    EXPECT_EQ(posted, Names{"ItemMoveUP"});
}

// What tells the four choosers apart.
struct Chooser {
    const char* name;
    WINDOW_ID id;
    std::function<Form*()> open;
    // Reads the player's index that belongs to this chooser.
    std::function<int()> stored;
    // Channels expected after a pick; `closed` holds those expected when the close button is used
    // without one. Both are in posting order.
    Names picked;
    bool clickSound;
    Names closed;
};

std::vector<Chooser> choosers() {
    UIFactory* factory = UIFactory::getInstance();
    Player* p = EntityMgr::getInstance()->getPlayer();
    return {
        {"AdornForm",
         WINDOW_ID_ADORN,
         [factory] { return factory->showAdornForm(); },
         [p] { return p->getAdornIndex(); },
         {"SetAdornImg", "setDrawFormBtnVisible"},
         true,
         {"setDrawFormBtnVisible"}},
        {"BrushForm",
         WINDOW_ID_BRUSH,
         [factory] { return factory->showBrushForm(); },
         [p] { return p->getBrushIndex(); },
         {"SetBrushColor"},
         true,
         {}},
        {"PictureForm",
         WINDOW_ID_PICTURE,
         [factory] { return factory->showPictureForm(); },
         [p] { return p->getPictureIndex(); },
         {"SetPictureImg"},
         true,
         {}},
        {"BandAidForm",
         WINDOW_ID_BANDAID,
         [factory] { return factory->showBandAidForm(); },
         [p] { return p->getBandAidIndex(); },
         {"SetBandAidImg"},
         false,
         {"ItemMoveUP"}},
    };
}

TEST_F(PopupsTest, APickIsStoredAndAnnouncedOnceAndLaterTapsChangeNothing) {
    for (const Chooser& c : choosers()) {
        SCOPED_TRACE(c.name);
        posted.clear();
        recorder->clear();
        Form* form = show(c.open());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->getName(), c.name);
        EXPECT_EQ(c.open(), nullptr) << "a second one while it is open";
        advance(0.4f);
        tap(widget(form, "Button_3"));
        // Button names count from 1 and stored indexes from 0, so Button_3 stores 2.
        EXPECT_EQ(c.stored(), 2);
        EXPECT_EQ(posted, c.picked);
        EXPECT_EQ(sounds("button.ogg"), c.clickSound ? 1u : 0u);
        // The form has not been given time to leave yet. Button_7 would store 6 and the close
        // button could post again, so an unchanged index and list show that the first pick ends
        // the input.
        tap(widget(form, "Button_7"));
        tap(widget(form, "Button_close"));
        EXPECT_EQ(c.stored(), 2);
        EXPECT_EQ(posted, c.picked);
        advance(0.5f);
        EXPECT_EQ(UIManager::getInstance()->findForm(c.id), nullptr);
    }
}

TEST_F(PopupsTest, ClosingAChooserStoresNothingAndPostsOnlyItsCloseNotification) {
    for (const Chooser& c : choosers()) {
        SCOPED_TRACE(c.name);
        posted.clear();
        // 7 serves as a marker: Button_1, tapped after the close, would store 0, so an index still
        // at 7 shows that neither tap wrote anything.
        player()->setAdornIndex(7);
        player()->setBrushIndex(7);
        player()->setPictureIndex(7);
        player()->setBandAidIndex(7);
        Form* form = show(c.open());
        ASSERT_NE(form, nullptr);
        advance(0.4f);
        tap(widget(form, "Button_close"));
        EXPECT_EQ(posted, c.closed);
        tap(widget(form, "Button_1"));
        EXPECT_EQ(c.stored(), 7);
        advance(0.5f);
        EXPECT_EQ(UIManager::getInstance()->findForm(c.id), nullptr);
        EXPECT_EQ(posted, c.closed);
    }
}

TEST_F(PopupsTest, TheColourChooserShowsTheDrawingScreensColoursInTheirOrder) {
    BrushForm* brushes = show(UIFactory::getInstance()->showBrushForm());
    ASSERT_NE(brushes, nullptr);
    for (int n = 1; n <= DrawForm::BRUSH_COLOUR_COUNT; ++n) {
        SCOPED_TRACE("Button_" + std::to_string(n));
        const std::string frame = "brush_colour_0" + std::to_string(n) + ".png";
        EXPECT_TRUE(showsFrame(widget(widget(brushes, "Button_" + std::to_string(n)), "Image_choice"),
                               frame.c_str()));
        // The middle of the swatch is plain paint.
        const eng::SpriteFrame* swatch = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
        eng::Image page;
        ASSERT_TRUE(page.initWithPngFile(swatch->getTexture()->getPath()));
        const eng::Rect rect = swatch->getRect();
        const uint32_t rgba = page.pixel(static_cast<int>(rect.getMidX()), static_cast<int>(rect.getMidY()));
        const eng::Color3B& paint = DrawForm::BRUSH_COLOURS[n - 1];
        EXPECT_NEAR(static_cast<int>(rgba >> 24), paint.r, 2);
        EXPECT_NEAR(static_cast<int>((rgba >> 16) & 0xff), paint.g, 2);
        EXPECT_NEAR(static_cast<int>((rgba >> 8) & 0xff), paint.b, 2);
    }
}

TEST_F(PopupsTest, UnlockCardsShowTheirPicturesAndOnlyARoleCardPostsWhenItCloses) {
    struct Card {
        bool isRole;
        int index;
        const char* title;
        const char* picture;  // null: the card shows none
    };
    for (const Card& c :
         {Card{true, 3, "wenzi_bingren.png", "bingren_heiren.png"},
          Card{true, 0, "wenzi_bingren.png", nullptr}, Card{false, 1, "wenzi_2lou.png", "keshi_2lou.png"},
          Card{false, 2, "wenzi_3lou.png", "keshi_3lou.png"}}) {
        SCOPED_TRACE(std::string(c.isRole ? "role " : "department ") + std::to_string(c.index));
        posted.clear();
        recorder->clear();
        UnlockTipForm* tip = show(UIFactory::getInstance()->showUnlockTipForm(c.isRole, c.index));
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->getName(), "UnlockTipForm");
        EXPECT_EQ(UIFactory::getInstance()->showUnlockTipForm(c.isRole, c.index), nullptr);
        eng::Widget* card = widget(tip, "Image_unlockbg");
        EXPECT_TRUE(showsFrame(widget(card, "Image_1"), c.title));
        auto* picture = dynamic_cast<eng::ImageView*>(widget(card, "Image_2"));
        if (c.picture != nullptr) {
            EXPECT_TRUE(showsFrame(picture, c.picture));
        } else {
            EXPECT_EQ(picture->getPicture(), nullptr);
        }
        EXPECT_EQ(sounds("unlockkeshi.ogg"), 1u);
        bool glowing = false;
        for (eng::Node* child : card->getChildren()) {
            glowing = glowing || dynamic_cast<eng::Armature*>(child) != nullptr;
        }
        EXPECT_TRUE(glowing);
        advance(6.9f);
        EXPECT_NE(UIManager::getInstance()->findForm(WINDOW_ID_UNLOCK_TIP), nullptr);
        advance(0.6f);
        EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_UNLOCK_TIP), nullptr);
        EXPECT_EQ(posted, c.isRole ? Names{"ShowHandButtonTip"} : Names{});
    }
}

TEST_F(PopupsTest, TheCompletionPopupCheersWithThePatientAndHandsOverToTheDrawingScreenAfterFiveSeconds) {
    // Chosen before the popup opens, since the picture compared below is the current role's.
    player()->setCurrRoleID(EGameRoleType_Girl);
    CompleteForm* complete = show(UIFactory::getInstance()->showCompleteForm());
    ASSERT_NE(complete, nullptr);
    EXPECT_EQ(complete->getName(), "CompleteForm");
    EXPECT_EQ(UIFactory::getInstance()->showCompleteForm(), nullptr);
    EXPECT_TRUE(showsFrame(widget(complete, "Image_person"), player()->getCurrRole()->completeImg.c_str()));
    EXPECT_EQ(sounds("huanhu.ogg"), 1u);
    eng::Node* root = complete->getRootLayout();
    EXPECT_NE(dynamic_cast<eng::ParticleSystem*>(root->getChildByTag(100001)), nullptr);
    EXPECT_NE(dynamic_cast<eng::ParticleSystem*>(root->getChildByTag(100002)), nullptr);
    // 4.9 and 5.1 s bracket the five seconds. Until then there is no drawing form; afterwards it
    // hangs directly on the scene, so it does not depend on the popup that is gone.
    advance(4.9f);
    EXPECT_NE(UIManager::getInstance()->findForm(WINDOW_ID_COMPLETE), nullptr);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_DRAW), nullptr);
    advance(0.2f);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_COMPLETE), nullptr);
    Form* drawing = UIManager::getInstance()->findForm(WINDOW_ID_DRAW);
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->getParent(), scene);
}

TEST_F(PopupsTest, EveryPopupTakesTheTouchesMeantForTheScreenBelowOnWideAndTallScreens) {
    const std::vector<std::function<Form*()>> popups = {
        [] { return UIFactory::getInstance()->showBinglibenForm(0, eng::Vec2(60, 880)); },
        [] { return UIFactory::getInstance()->showCompleteForm(); },
        [] { return UIFactory::getInstance()->showUnlockTipForm(true, 2); },
        [] { return UIFactory::getInstance()->showUnlockTipForm(false, 1); },
        [] { return UIFactory::getInstance()->showAdornForm(); },
        [] { return UIFactory::getInstance()->showBrushForm(); },
        [] { return UIFactory::getInstance()->showPictureForm(); },
        [] { return UIFactory::getInstance()->showBandAidForm(); },
    };
    for (const eng::Size frame : {eng::Size(640, 960), eng::Size(1080, 2400), eng::Size(1536, 2048)}) {
        const DesignResolution design = emulateScreen(frame.width, frame.height);
        for (std::size_t i = 0; i < popups.size(); ++i) {
            SCOPED_TRACE(std::to_string(frame.width) + "x" + std::to_string(frame.height) + " popup " +
                         std::to_string(i));
            // A screen-wide button under the popup, like a tool tray under the record book.
            auto* below = eng::Widget::create();
            below->setAnchorPoint(eng::Vec2(0, 0));
            below->setContentSize(eng::Size(design.width, design.height));
            below->setTouchEnabled(true);
            int touched = 0;
            below->addTouchEventListener([&touched](eng::Ref*, eng::TouchEventType) { ++touched; });
            scene->addChild(below, 0);
            Form* popup = show(popups[i]());
            ASSERT_NE(popup, nullptr);
            for (const eng::Vec2& p :
                 {eng::Vec2(4, 4), eng::Vec2(design.width - 4, design.height - 4),
                  eng::Vec2(design.width / 2, design.height - 4), eng::Vec2(4, design.height / 2)}) {
                tapAt(p);
            }
            EXPECT_EQ(touched, 0);
            popup->removeFromParentAndCleanup(true);
            below->removeFromParentAndCleanup(true);
            step();
        }
    }
}

}  // namespace
