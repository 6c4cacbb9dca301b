#include "ScriptCommands.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Common/SoundManage.h"
#include "Entity/EntityMgr.h"
#include "Entity/GameTypes.h"
#include "Entity/Player.h"
#include "GUI/AdornForm.h"
#include "GUI/BandAidForm.h"
#include "GUI/BrushForm.h"
#include "GUI/DrawForm.h"
#include "GUI/Form.h"
#include "GUI/Game/BinglibenForm.h"
#include "GUI/Game/CompleteForm.h"
#include "GUI/Game/GameForm.h"
#include "GUI/Game/InsideForm.h"
#include "GUI/Game/PinjieForm.h"
#include "GUI/Game/UnlockTipForm.h"
#include "GUI/HomeForm.h"
#include "GUI/LogoForm.h"
#include "GUI/NotifyName.h"
#include "GUI/PhotoForm.h"
#include "GUI/PictureForm.h"
#include "GUI/UIFactory.h"
#include "Scene/Pomerle.h"
#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "anim/Bone.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "core/NotificationCenter.h"
#include "core/Scene.h"
#include "platform/Application.h"
#include "platform/SDLGLView.h"
#include "testing/Driver.h"

namespace {

using Args = std::vector<std::string>;

// The forms "open FORM" makes, by class name, each through UIFactory: one line per form. An entry
// returns the new form, or nullptr when UIFactory refused it (one of its kind is open, or it
// could not be built). A form without a parent is added to the game's current scene.
Player* currentPlayer() {
    return EntityMgr::getInstance()->getPlayer();
}

// The record page on the patient of the player's department, grown from the treatment screen's
// note button when there is one.
Form* openRecord() {
    static const EGameBingliben pages[EGameKeshiType_Count] = {EGameBingliben_Xray, EGameBingliben_Neike,
                                                               EGameBingliben_Heci};
    const Player* player = currentPlayer();
    const int keshi = player ? player->getCurrKeshi() : EGameKeshiType_Xray;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::Vec2 from(win.width / 2, win.height / 2);
    if (eng::Node* note = eng::testing::Driver::find("GameForm/Image_note"))
        from = eng::testing::Driver::touchPoint(note);
    return UIFactory::getInstance()->showBinglibenForm(
        keshi >= 0 && keshi < EGameKeshiType_Count ? pages[keshi] : -1, from);
}

// The unlock card of what the last "start" chose: its floor when that floor can be unlocked (the
// second and third), else its patient.
Form* openUnlockTip() {
    const Player* player = currentPlayer();
    const int keshi = player ? player->getCurrKeshi() : EGameKeshiType_Xray;
    if (keshi == EGameKeshiType_Neike || keshi == EGameKeshiType_Heci)
        return UIFactory::getInstance()->showUnlockTipForm(false, keshi);
    return UIFactory::getInstance()->showUnlockTipForm(true, player ? player->getCurrRoleID() : 0);
}

const std::map<std::string, std::function<Form*()>>& openableForms() {
    static const std::map<std::string, std::function<Form*()>> forms{
        {"HomeForm", []() -> Form* { return UIFactory::getInstance()->showHomeForm(); }},
        {"LogoForm", []() -> Form* { return UIFactory::getInstance()->showLogoForm(); }},
        {"BinglibenForm", openRecord},
        {"CompleteForm", []() -> Form* { return UIFactory::getInstance()->showCompleteForm(); }},
        {"UnlockTipForm", openUnlockTip},
        {"AdornForm", []() -> Form* { return UIFactory::getInstance()->showAdornForm(); }},
        {"BrushForm", []() -> Form* { return UIFactory::getInstance()->showBrushForm(); }},
        {"PictureForm", []() -> Form* { return UIFactory::getInstance()->showPictureForm(); }},
        {"BandAidForm", []() -> Form* { return UIFactory::getInstance()->showBandAidForm(); }},
        {"DrawForm", []() -> Form* { return UIFactory::getInstance()->showDrawForm(); }},
        // A photo of the drawing screen when one is open, else of the treatment screen.
        {"PhotoForm",
         []() -> Form* {
             UIManager* forms = UIManager::getInstance();
             Form* parent = forms->findForm(WINDOW_ID_DRAW);
             return UIFactory::getInstance()->showPhotoForm(parent ? parent
                                                                   : forms->findForm(WINDOW_ID_GAME));
         }},
    };
    return forms;
}

// The forms "open FORM MACHINE" makes for the machine tool that opens them (the inside views and
// the puzzles): the same rule, with the machine's id.
const std::map<std::string, std::function<Form*(int)>>& openableFormsForMachine() {
    static const std::map<std::string, std::function<Form*(int)>> forms{
        {"InsideForm",
         [](int machine) -> Form* { return UIFactory::getInstance()->showInsideForm(machine); }},
        {"PinjieForm",
         [](int machine) -> Form* { return UIFactory::getInstance()->showPinjieForm(machine); }},
    };
    return forms;
}

// How long "start" lets the loading screen run before it gives up.
constexpr float kLoadingLimit = 15.0f;

// A whole number from `lowest` to `highest`.
bool readNumber(const std::string& word, int lowest, int highest, int& value) {
    if (word.empty() || word.size() > 6 || word.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::atoi(word.c_str());
    return value >= lowest && value <= highest;
}

std::string range(int lowest, int highest) {
    return std::to_string(lowest) + " to " + std::to_string(highest);
}

std::string startUsage(const Args& args) {
    int value = 0;
    if (args.size() != 2 || !readNumber(args[0], 0, EGameRoleType_Count - 1, value) ||
        !readNumber(args[1], 0, EGameKeshiType_Count - 1, value)) {
        return "start takes a role (" + range(0, EGameRoleType_Count - 1) + ") and a department (" +
               range(0, EGameKeshiType_Count - 1) + ")";
    }
    return "";
}

// Sets the player's role and department and enters the game scene the way the department
// selection's door does, once the loading screen has made the player.
std::string start(eng::testing::Driver& driver, const Args& args) {
    Pomerle* game = Pomerle::getInstance();
    const int frames = static_cast<int>(kLoadingLimit / driver.getFrameInterval());
    // As a door: from a settled screen, so a scene change still on its way (and the forms of the
    // scene it replaces) is over first.
    for (int i = 0; i < frames && (EntityMgr::getInstance()->getPlayer() == nullptr ||
                                   game->getCurrentSceneID() < SCENE_HOME ||
                                   eng::Director::getInstance()->getNextScene() != nullptr);
         ++i) {
        if (!driver.runFrames(1))
            return "the game ended while it was loading";
    }
    Player* player = EntityMgr::getInstance()->getPlayer();
    if (player == nullptr || game->getCurrentSceneID() < SCENE_HOME)
        return "the game is still loading after " + std::to_string(static_cast<int>(kLoadingLimit)) + " s";
    // From a treatment, through the floors as a child goes: the screen that is left must be gone
    // before the next one is made, or the game refuses a second treatment screen.
    if (game->getCurrentSceneID() == SCENE_GAME) {
        game->onStatusChanged(SCENE_SELECT_KESHI);
        if (!driver.runFrames(2))
            return "the game ended while it left the treatment";
    }
    player->setCurrRoleID(std::atoi(args[0].c_str()));
    player->setCurrKeshi(std::atoi(args[1].c_str()));
    game->onStatusChanged(SCENE_GAME);
    SoundManage::getInstance()->stopSound();
    if (game->getCurrentSceneID() != SCENE_GAME)
        return "the game did not enter the game scene";
    // The treatment screen is built in the frames after its scene was made: what the script does
    // next (a form it opens on the scene) comes after it, as a child's taps would.
    while (game->getCurrentScene() != nullptr && game->getCurrentScene()->hasBuildSteps()) {
        if (!driver.runFrames(1))
            return "the game ended while it built the treatment";
    }
    return "";
}

std::string formNames() {
    std::string names;
    for (const auto& entry : openableForms()) names += (names.empty() ? "" : ", ") + entry.first;
    for (const auto& entry : openableFormsForMachine()) names += ", " + entry.first + " MACHINE";
    return names;
}

}  // namespace

std::vector<std::string> openableFormNames() {
    std::vector<std::string> names;
    for (const auto& entry : openableForms()) names.push_back(entry.first);
    return names;
}

namespace {

std::string openUsage(const Args& args) {
    const std::string name = args.empty() ? "" : args[0];
    if (openableFormsForMachine().count(name) != 0) {
        int machine = 0;
        return args.size() == 2 && readNumber(args[1], 0, EGameItemType_Count - 1, machine)
                   ? ""
                   : "open " + name + " takes the machine tool that opens it (" +
                         range(0, EGameItemType_Count - 1) + "): open " + name + " MACHINE";
    }
    if (args.size() != 1)
        return "open takes the class name of a form";
    if (openableForms().count(name) == 0) {
        return "open knows no form '" + name + "' (it knows " + formNames() +
               "; forms are added in host/desktop/ScriptCommands.cpp)";
    }
    return "";
}

std::string openForm(const Args& args) {
    Form* form = args.size() == 2 ? openableFormsForMachine().at(args[0])(std::atoi(args[1].c_str()))
                                  : openableForms().at(args[0])();
    if (form == nullptr)
        return "UIFactory did not open " + args[0] +
               ": one is open already, or it could not be built (see the log)";
    if (form->getParent() == nullptr) {
        eng::Scene* scene = Pomerle::getInstance()->getCurrentScene();
        if (scene == nullptr)
            scene = eng::Director::getInstance()->getRunningScene();
        if (scene == nullptr)
            return "no scene to open " + args[0] + " on";
        scene->addChild(form);
    }
    return "";
}

std::string useUsage(const Args& args) {
    int tool = 0;
    return args.size() == 1 && readNumber(args[0], 0, EGameItemType_Count - 1, tool)
               ? ""
               : "use takes a tool ID, " + range(0, EGameItemType_Count - 1);
}

// Marks the tool used, as the tool widget does when the tool's last ailment is cured.
std::string use(const Args& args) {
    Player* player = currentPlayer();
    if (player == nullptr)
        return "there is no player yet (the loading screen makes it)";
    player->setItemUse(std::atoi(args[0].c_str()), EItemUseType_Used);
    return "";
}

std::string sceneUsage(const Args& args) {
    int scene = 0;
    return args.size() == 1 && readNumber(args[0], SCENE_LOGO, SCENE_GAME, scene)
               ? ""
               : "expect scene takes a scene number, " + range(SCENE_LOGO, SCENE_GAME);
}

std::string expectScene(const Args& args) {
    const int have = Pomerle::getInstance()->getCurrentSceneID();
    return std::to_string(have) == args[0]
               ? ""
               : "the game is in scene " + std::to_string(have) + ", not " + args[0];
}

// The player's values a script can check, by the word that names them.
const std::map<std::string, std::function<int(const Player&)>>& playerValues() {
    static const std::map<std::string, std::function<int(const Player&)>> values{
        {"role", [](const Player& p) { return p.getCurrRoleID(); }},
        {"department", [](const Player& p) { return p.getCurrKeshi(); }},
        {"bandaid", [](const Player& p) { return p.getBandAidIndex(); }},
        {"adornment", [](const Player& p) { return p.getAdornIndex(); }},
        {"colour", [](const Player& p) { return p.getBrushIndex(); }},
        {"pattern", [](const Player& p) { return p.getPictureIndex(); }},
    };
    return values;
}

std::string playerUsage(const Args& args) {
    int value = 0;
    if (args.size() == 2 && (args[0] == "used" || args[0] == "unused"))
        return readNumber(args[1], 0, EGameItemType_Count - 1, value)
                   ? ""
                   : "expect player " + args[0] + " takes a tool ID, " + range(0, EGameItemType_Count - 1);
    if (args.size() == 2 && playerValues().count(args[0]) != 0 && readNumber(args[1], 0, 999, value))
        return "";
    std::string fields;
    for (const auto& entry : playerValues()) fields += entry.first + ", ";
    return "expect player takes " + fields + "used or unused, then a number";
}

std::string expectPlayer(const Args& args) {
    const Player* player = EntityMgr::getInstance()->getPlayer();
    if (player == nullptr)
        return "there is no player yet (the loading screen makes it)";
    const std::string& field = args[0];
    if (field == "used" || field == "unused") {
        const int tool = std::atoi(args[1].c_str());
        const bool used = player->getItemUse(tool) == EItemUseType_Used;
        if (used == (field == "used"))
            return "";
        return "tool " + args[1] + " is " + (used ? "used" : "not used") +
               (field == "used" ? ", expected used" : ", expected unused");
    }
    const int have = playerValues().at(field)(*player);
    return std::to_string(have) == args[1]
               ? ""
               : "the player's " + field + " is " + std::to_string(have) + ", not " + args[1];
}

// The armature at the path (the node itself, or the first armature below it), or nullptr.
eng::Armature* findArmature(const std::string& path) {
    eng::Node* node = eng::testing::Driver::find(path);
    if (node == nullptr)
        return nullptr;
    if (auto* armature = dynamic_cast<eng::Armature*>(node))
        return armature;
    for (eng::Node* child : node->getChildren()) {
        if (auto* armature = dynamic_cast<eng::Armature*>(child))
            return armature;
    }
    return nullptr;
}

std::string movementUsage(const Args& args) {
    return args.size() == 2 ? "" : "expect movement takes a node path and a movement name";
}

// The armature at PATH plays the movement NAME (its patient's blink, a tool's hit).
std::string expectMovement(const Args& args) {
    eng::Armature* armature = findArmature(args[0]);
    if (armature == nullptr)
        return "no armature at '" + args[0] + "'";
    const std::string& playing = armature->getAnimation()->getCurrentMovementID();
    if (playing == args[1])
        return "";
    return "'" + args[0] + "' plays '" + playing + "', not '" + args[1] + "'";
}

bool readOffset(const std::string& word, float& value) {
    char* end = nullptr;
    value = std::strtof(word.c_str(), &end);
    return !word.empty() && end == word.c_str() + word.size();
}

std::string boneUsage(const Args& args) {
    float x = 0, y = 0;
    return args.size() == 4 && readOffset(args[2], x) && readOffset(args[3], y)
               ? ""
               : "expect bone takes a node path, a bone name and its offset X Y";
}

// The bone BONE of the armature at PATH is moved X, Y from its animated place (the patient's
// eyeballs following a drag), within a hundredth.
std::string expectBone(const Args& args) {
    eng::Armature* armature = findArmature(args[0]);
    if (armature == nullptr)
        return "no armature at '" + args[0] + "'";
    const eng::Bone* bone = armature->getBone(args[1]);
    if (bone == nullptr)
        return "'" + args[0] + "' has no bone '" + args[1] + "'";
    float x = 0, y = 0;
    readOffset(args[2], x);
    readOffset(args[3], y);
    const eng::Vec2& have = bone->getPosition();
    if (std::fabs(have.x - x) <= 0.01f && std::fabs(have.y - y) <= 0.01f)
        return "";
    return "bone '" + args[1] + "' is at " + std::to_string(have.x) + ", " + std::to_string(have.y) +
           ", not " + args[2] + ", " + args[3];
}

GameForm* treatmentScreen() {
    return dynamic_cast<GameForm*>(UIManager::getInstance()->findForm(WINDOW_ID_GAME));
}

std::string pageUsage(const Args& args) {
    int page = 0;
    return args.size() == 1 && readNumber(args[0], 0, 3, page) ? ""
                                                               : "page takes a page of the treatment, 0 to 3";
}

// Brings the treatment to page N the way finished inside views and puzzles do: an open view or
// puzzle goes, then the department's next-page flow runs once for every page.
std::string page(const Args& args) {
    GameForm* form = treatmentScreen();
    if (form == nullptr)
        return "there is no treatment screen";
    const int want = std::atoi(args[0].c_str());
    if (want < form->getPage())
        return "the treatment is on page " + std::to_string(form->getPage()) +
               " already: pages only go forward";
    if (Form* inside = UIManager::getInstance()->findForm(WINDOW_ID_INSIDE)) {
        inside->removeFromParentAndCleanup(true);
        eng::NotificationCenter::getInstance()->postNotification(NotifyName::setScheduleforLoadingBar);
    }
    if (Form* puzzle = UIManager::getInstance()->findForm(WINDOW_ID_PINJIE))
        puzzle->removeFromParentAndCleanup(true);
    while (form->getPage() < want) form->onNextFormCallback(nullptr);
    return "";
}

std::string treatmentUsage(const char* what, int highest, const Args& args) {
    int value = 0;
    return args.size() == 1 && readNumber(args[0], 0, highest, value)
               ? ""
               : std::string("expect ") + what + " takes a number, " + range(0, highest);
}

// The treatment's page (0-3) or the target phase of its tool touches (0-4) is N.
std::string expectTreatment(const char* what, int have, const Args& args) {
    return std::to_string(have) == args[0]
               ? ""
               : std::string("the treatment's ") + what + " is " + std::to_string(have) + ", not " + args[0];
}

std::string expectPage(const Args& args) {
    GameForm* form = treatmentScreen();
    return form ? expectTreatment("page", form->getPage(), args) : "there is no treatment screen";
}

std::string expectPhase(const Args& args) {
    GameForm* form = treatmentScreen();
    return form ? expectTreatment("phase", form->getTargetPhase(), args) : "there is no treatment screen";
}

std::string resizeUsage(const Args& args) {
    int value = 0;
    return args.size() == 2 && readNumber(args[0], 16, 8192, value) && readNumber(args[1], 16, 8192, value)
               ? ""
               : "resize takes a width and a height in pixels, " + range(16, 8192) + " each";
}

// The screen becomes W x H pixels, as a window resized or a phone turned: a window of its own is
// asked for that size (the window system's answer arrives as an event), a view without one is
// told at once.
std::string resize(const Args& args) {
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    eng::Application* app = eng::Application::getInstance();
    if (view == nullptr || app == nullptr)
        return "there is no screen to resize";
    const int width = std::atoi(args[0].c_str());
    const int height = std::atoi(args[1].c_str());
    if (auto* window = dynamic_cast<eng::SDLGLView*>(view)) {
        window->resizeWindow(width, height);
    } else {
        app->resize(width, height);
    }
    return "";
}

}  // namespace

void addScriptCommands(eng::testing::Driver& driver) {
    driver.addCommand(
        "start", [&driver](const Args& args) { return start(driver, args); }, startUsage);
    driver.addCommand("open", openForm, openUsage);
    driver.addCommand("use", use, useUsage);
    driver.addExpectation("scene", expectScene, sceneUsage);
    driver.addExpectation("player", expectPlayer, playerUsage);
    driver.addExpectation("movement", expectMovement, movementUsage);
    driver.addExpectation("bone", expectBone, boneUsage);
    driver.addCommand("page", page, pageUsage);
    driver.addCommand("resize", resize, resizeUsage);
    driver.addExpectation("page", expectPage,
                          [](const Args& args) { return treatmentUsage("page", 3, args); });
    driver.addExpectation("phase", expectPhase,
                          [](const Args& args) { return treatmentUsage("phase", 4, args); });
}
