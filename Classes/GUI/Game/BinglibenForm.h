#pragma once

#include <vector>

#include "Entity/GameTypes.h"
#include "GUI/PopupForm.h"
#include "ui/Widget.h"

// The medical record book: one page listing the tools of a treatment step, with a tick beside
// each tool already used. It grows from the note button that opened it, and closing a complete
// page announces that the step is done.
class BinglibenForm : public PopupForm {
public:
    BinglibenForm(EGameBingliben type, const eng::Vec2& from);
    ~BinglibenForm() override;

    bool init() override;

    // The tools of a page, in page order; empty for a type outside the book.
    static std::vector<int> pageItems(int type);

    void updateNoteCompleteTag(eng::Ref* sender);
    void onCloseButtonClicked(eng::Ref* sender, eng::TouchEventType type);
    void playDuihaoSound();

    bool getIsPageComplete() const { return isPageComplete; }

private:
    void initItemAndstatus();
    // Shows line n's tool picture and its box.
    void showLine(int line);
    // `done` of the page's tools are done: the page may now be complete (never the other way).
    void noteDone(int done);
    // Line n's tick ("Image_2" + n) inside the book; none when the layout lacks it.
    eng::Widget* tickOfLine(int line) const;
    static bool isItemDone(int itemID);
    // Shows a hidden tick at opacity 0 and fades it in with the tick sound after `delay` seconds.
    void fadeInTick(eng::Widget* tick, float delay);
    void postCompletion() const;

    eng::Widget* rootPanel = nullptr;  // non-owning, like the book: children of the form
    eng::Widget* bookImage = nullptr;  // "Image_bg"
    eng::Widget* closeButton = nullptr;
    int type = -1;
    std::vector<int> items;
    bool isPageComplete = false;
    eng::Vec2 from;
};
