#pragma once

#include <string>
#include <vector>

#include "GUI/Form.h"

// The loading screen: a loading animation while the sprite sheets are added one per frame, then
// the player is made and, two seconds later, the home screen follows.
class LogoForm : public Form {
public:
    LogoForm();
    bool init() override;

    void updateLoading(float dt);
    void loadPlist(const std::string& file);
    void goHome(float dt);

    int getNextSheet() const { return nextSheet; }
    const std::vector<std::string>& getSheetList() const { return sheetList; }

private:
    std::vector<std::string> sheetList;  // in the order of "Config/gather.json"
    int nextSheet = 0;
};
