#include "DrawTestEnv.h"
#include "GUI/NotifyName.h"
#include "GUI/PhotoForm.h"
#include "render/Image.h"
#include "render/RenderTexture.h"

namespace {

// A screen that can be photographed: a window-sized picture, as the drawing screen gives.
class PictureScreen : public Form {
public:
    explicit PictureScreen(bool hasPicture) : Form(WINDOW_ID_GAME), hasPicture(hasPicture) {}
    // Null stands for a parent that cannot be photographed. Otherwise each call makes a new target
    // cut to whole pixels, which is why the tests cast the window size the same way before
    // comparing it with the PNG.
    eng::RenderTexture* getPictureRender() override {
        if (!hasPicture)
            return nullptr;
        const eng::Size win = eng::Director::getInstance()->getWinSize();
        return eng::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height),
                                          eng::PixelFormat::RGB565);
    }
    bool hasPicture;
};

class PhotoFormTest : public DrawTest {
protected:
    // Returns null when the factory opens no form, so callers assert on the result. The form
    // becomes a child of the scene, not of the parent screen, so both have to be removed to clear
    // up.
    PhotoForm* openPhoto(bool parentHasPicture = true) {
        parent = eng::createInitialized<PictureScreen>(parentHasPicture);
        scene->addChild(parent);
        PhotoForm* photo = UIFactory::getInstance()->showPhotoForm(parent);
        if (photo != nullptr)
            scene->addChild(photo, 10);
        advance(0.5f);  // grown in
        return photo;
    }

    // An ASSERT in here leaves only this helper: the test is marked failed, but its next line
    // still runs. The form is looked up on every press, so a press after Button_close also needs
    // the shrinking form to be still registered.
    void press(const char* name) {
        Form* photo = UIManager::getInstance()->findForm(WINDOW_ID_PHOTO);
        ASSERT_NE(photo, nullptr);
        eng::Widget* button = eng::Widget::seekByName(photo, name);
        ASSERT_NE(button, nullptr) << name;
        tap(button);
    }

    // Closes a message box that is open and says whether there was one.
    static bool dismissBox() {
        Form* box = openBox();
        if (box == nullptr)
            return false;
        // Taking the box away uses it up, so a later true means that another box has opened since.
        box->removeFromParentAndCleanup(true);
        return true;
    }

    std::string path() const { return picturesDir + "/Pomerle-1.png"; }

    PictureScreen* parent = nullptr;
};

// The photo of the screen below is taken in the frame after the popup opens and framed in the one
// after, the popup hidden meanwhile: a second tap opens no second popup, and the screen may go.
TEST_F(PhotoFormTest, ThePictureIsTakenAndFramedInTheTwoFramesAfterItOpensWhileThePopupStaysHidden) {
    for (bool parentGoes : {false, true}) {
        SCOPED_TRACE(parentGoes ? "the screen below goes at once" : "the screen below stays");
        parent = eng::createInitialized<PictureScreen>(true);
        scene->addChild(parent);
        PhotoForm* photo = UIFactory::getInstance()->showPhotoForm(parent);
        ASSERT_NE(photo, nullptr);
        scene->addChild(photo, 10);
        EXPECT_EQ(UIFactory::getInstance()->showPhotoForm(parent), nullptr) << "one popup";
        if (parentGoes)
            parent->removeFromParentAndCleanup(true);
        for (int frame = 0; frame < 2; ++frame) {
            EXPECT_FALSE(photo->isVisible()) << "frame " << frame;
            step();
        }
        EXPECT_TRUE(photo->isVisible());
        EXPECT_TRUE(photo->isBuilt());
        eng::Node* panel = seekPath(photo, "Panel_photo");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getChildren().size(), 1u) << "the framed picture";
        photo->removeFromParentAndCleanup(true);
        if (!parentGoes)
            parent->removeFromParentAndCleanup(true);
    }
}

TEST_F(PhotoFormTest, SavingWritesTheMarkedPictureOnceTellsTheGalleryTwiceAndSaysSoEachTime) {
    useJavaHost(true, path().c_str());
    PhotoForm* photo = openPhoto();
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(hostCalls("hideBannerAD").size(), 1u);

    press("Button_photos");
    EXPECT_EQ(pictures(), std::vector<std::string>{path()});
    int w = 0, h = 0;
    ASSERT_TRUE(eng::Image::readPngSize(path(), &w, &h));
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    EXPECT_EQ(w, static_cast<int>(win.width));
    EXPECT_EQ(h, static_cast<int>(win.height));
    EXPECT_EQ(hostCalls("flushCameraEnviroment"), std::vector<std::string>{path()})
        << "the save's own callback";
    EXPECT_TRUE(dismissBox()) << "Item1 shown";
    EXPECT_TRUE(EntityMgr::getInstance()->getPlayer()->getIsPopAd());

    // Just over the one second after which the gallery is told again.
    advance(1.1f);
    EXPECT_EQ(hostCalls("flushCameraEnviroment").size(), 2u) << "and again a second later";
    EXPECT_TRUE(photo->isSaved());

    // With the file gone, a second write would show up as a new picture; the form must rely on its
    // own saved state instead.
    std::filesystem::remove(path());
    press("Button_photos");
    EXPECT_TRUE(pictures().empty()) << "nothing written again";
    // Still the one request from the first press: the second press does not ask the host for a
    // path.
    EXPECT_EQ(hostCalls("getCaptureImgPath").size(), 1u);
    EXPECT_TRUE(dismissBox()) << "Item1 again";
    EXPECT_TRUE(hostCalls("sendEmail").empty());
}

TEST_F(PhotoFormTest, WithoutAPathOrAWritablePlaceNothingIsWrittenFlushedOrAnnouncedAndALaterPressRetries) {
    struct Case {
        const char* what;
        std::string refusedPath;
    } cases[] = {
        {"the host gives no path", ""},
        {"the folder does not exist", picturesDir + "/missing/Pomerle-1.png"},
    };
    for (const Case& c : cases) {
        useJavaHost(true, c.refusedPath.c_str());
        // Both rounds share one log, so calls of the first would be counted in the second.
        eng::HostCallLog::clear();
        PhotoForm* photo = openPhoto();
        ASSERT_NE(photo, nullptr) << c.what;
        press("Button_photos");
        press("Button_email");
        EXPECT_TRUE(pictures().empty()) << c.what;
        EXPECT_TRUE(hostCalls("flushCameraEnviroment").empty()) << c.what;
        EXPECT_FALSE(dismissBox()) << c.what << ": no saved message";
        // Long enough for a waiting e-mail to go out, had the refused press left one behind.
        advance(1.1f);
        EXPECT_TRUE(hostCalls("sendEmail").empty()) << c.what;
        EXPECT_TRUE(photo->getSavedPath().empty()) << c.what;

        // Only the host's answer changes; the form stays open, so a save here proves that the
        // failed one did not mark it as saved.
        useJavaHost(true, path().c_str());
        press("Button_photos");
        EXPECT_EQ(pictures(), std::vector<std::string>{path()}) << c.what << ": the retry saves";
        EXPECT_TRUE(dismissBox()) << c.what;
        advance(1.1f);
        EXPECT_TRUE(hostCalls("sendEmail").empty()) << c.what << ": the refused e-mail is not sent later";
        // The next round opens its own pair. A leftover form could be the one press() finds, and a
        // leftover picture would break the check that nothing was written.
        photo->removeFromParentAndCleanup(true);
        parent->removeFromParentAndCleanup(true);
        std::filesystem::remove(path());
    }
}

TEST_F(PhotoFormTest, EmailSavesFirstAndOffersThePictureWhenTheGalleryKnowsIt) {
    useJavaHost(true, path().c_str());
    ASSERT_NE(openPhoto(), nullptr);
    press("Button_email");
    EXPECT_EQ(pictures(), std::vector<std::string>{path()});
    EXPECT_FALSE(dismissBox()) << "e-mail shows no saved message";
    advance(0.5f);
    press("Button_email");  // during the wait: served when it ends, once
    EXPECT_TRUE(hostCalls("sendEmail").empty());
    // This makes 1.1 s since the first press but only 0.6 s since the second, so the single e-mail
    // is timed from the first.
    advance(0.6f);
    EXPECT_EQ(hostCalls("sendEmail"), std::vector<std::string>{path()});
    press("Button_email");  // saved: at once
    EXPECT_EQ(hostCalls("sendEmail").size(), 2u);
}

TEST_F(PhotoFormTest, ClosingPostsOnceShrinksAwayAndDropsAWaitingFlush) {
    useJavaHost(true, path().c_str());
    ASSERT_NE(openPhoto(), nullptr);
    Posted visible(NotifyName::setDrawFormBtnVisible);
    press("Button_email");
    press("Button_close");
    press("Button_close");
    press("Button_photos");  // on its way out: nothing more
    EXPECT_EQ(visible.count, 1);
    EXPECT_FALSE(dismissBox());
    advance(0.6f);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_PHOTO), nullptr);
    // Now 1.6 s after the e-mail press: a flush that outlived its form would have fired by now.
    advance(1.0f);
    EXPECT_EQ(hostCalls("flushCameraEnviroment").size(), 1u) << "only the save's own";
    EXPECT_TRUE(hostCalls("sendEmail").empty());
}

TEST_F(PhotoFormTest, WhenTheHostCannotSaveTheButtonsDoNothing) {
    useJavaHost(false, path().c_str());
    ASSERT_NE(openPhoto(), nullptr);
    // Drops the sounds of opening the form, so that only the two presses can put a button sound in
    // the record.
    recorder->clear();
    press("Button_photos");
    press("Button_email");
    EXPECT_TRUE(pictures().empty());
    EXPECT_FALSE(dismissBox());
    EXPECT_FALSE(effectPlayed(RES_SOUND_ID_BUTTON));
    EXPECT_TRUE(hostCalls("getCaptureImgPath").empty());
}

TEST_F(PhotoFormTest, WithoutJavaOrWithoutAParentPictureNothingIsSavedAndNothingBreaks) {
    withoutJava();
    Posted unvisible(NotifyName::setDrawFormBtnUNVisible);
    ASSERT_NE(openPhoto(false), nullptr);
    EXPECT_EQ(unvisible.count, 1);
    press("Button_photos");
    EXPECT_FALSE(dismissBox());
    // Clears the first pair, so that the second half tests a form whose parent does have a
    // picture.
    UIManager::getInstance()->findForm(WINDOW_ID_PHOTO)->removeFromParentAndCleanup(true);
    parent->removeFromParentAndCleanup(true);

    ASSERT_NE(openPhoto(true), nullptr);  // the bridge's fallbacks: saving allowed, no path
    press("Button_photos");
    EXPECT_FALSE(dismissBox());
    EXPECT_TRUE(hostCalls("flushCameraEnviroment").empty());
}

}  // namespace
