#pragma once

#include <string>
#include <vector>

#include "GUI/Form.h"

namespace eng {
class ImageView;
}

// The loading screen: a loading animation while the sprite sheets are added one per frame, a row of
// dots that fill as they load, then the player is made and, two seconds later, the home screen
// follows.
class LogoForm : public Form {
public:
    LogoForm();
    bool init() override;
    // Starts decoding the picture of the screen's own sheet on a worker thread. The launch calls it
    // before it opens the window, so that init() finds the picture decoded.
    static void prefetchPictures();

    void updateLoading(float dt);
    void loadPlist(const std::string& file);
    void goHome(float dt);

    int getNextSheet() const { return nextSheet; }
    const std::vector<std::string>& getSheetList() const { return sheetList; }
    // How many of the DOT_COUNT progress dots are filled.
    int getFilledDots() const { return filledDots; }

    static constexpr int DOT_COUNT = 5;

private:
    void addProgressDots(const eng::Vec2& centre);
    void showProgress();

    std::vector<std::string> sheetList;  // in the order of "Config/gather.json"
    int nextSheet = 0;
    bool handOverStarted = false;       // the player made and the way home timed
    bool fontPrepared = false;          // the texts' glyph atlas made while the hand-over waits
    std::vector<eng::ImageView*> dots;  // children of the form
    int filledDots = 0;
};
