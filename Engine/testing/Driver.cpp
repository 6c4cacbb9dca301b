#include "testing/Driver.h"

#include <glob.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "audio/AudioEngine.h"
#include "audio/RecordingAudioBackend.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "core/GLView.h"
#include "core/Log.h"
#include "core/Mat4.h"
#include "core/Node.h"
#include "core/NotificationCenter.h"
#include "core/Scene.h"
#include "core/Settings.h"
#include "jni/HostCallLog.h"
#include "render/GLRenderBackend.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/LoadingBar.h"
#include "ui/Text.h"

namespace eng {
namespace testing {
namespace {

// The part of a gesture that sendTouch reports. It is passed as an int, and the switch there takes
// every value but Begin and Move as End.
enum TouchPhase { Begin, Move, End };

// Every touch uses this one id, so a script has one finger; fingerDown_ and finger_ keep its state
// between commands.
constexpr int kFinger = 0;
// How many recorded names a failed sound or host expectation lists.
constexpr std::size_t kListedCalls = 8;
// How far each channel of a pixel may be from the colour expected, unless the script says.
constexpr int kPixelTolerance = 2;

// Uses %g, so trailing zeros are dropped: 120 and 45.50 read as (120, 45.5).
std::string pointText(const Vec2& point) {
    char text[64];
    std::snprintf(text, sizeof text, "(%g, %g)", point.x, point.y);
    return text;
}

bool endsWith(const std::string& text, const std::string& tail) {
    // The sizes are compared first because the subtraction would wrap round when the tail is
    // longer than the text.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A resolved path names the sound when it is the sound or ends in "/" + the sound.
bool namesSound(const std::string& path, const std::string& sound) {
    // The added slash makes the match begin at a folder border: "hit.ogg" names "sfx/hit.ogg" but
    // not "sfx/bighit.ogg".
    return path == sound || endsWith(path, "/" + sound);
}

// Searches depth first in child order, so of two nodes with one name the one in the earlier branch
// wins, even if it lies deeper. The root itself is not compared, which lets find go on from a node
// to a name below it.
Node* seekDescendant(Node* root, const std::string& name) {
    for (Node* child : root->getChildren()) {
        if (child->getName() == name)
            return child;
        if (Node* found = seekDescendant(child, name))
            return found;
    }
    return nullptr;
}

// The node itself or the first of its parents that is hidden, or nullptr.
const Node* hiddenBy(const Node* node) {
    for (const Node* n = node; n != nullptr; n = n->getParent()) {
        if (!n->isVisible())
            return n;
    }
    return nullptr;
}

std::string numberText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The first `kListedCalls` of `names`, joined for a message.
std::string listed(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size() && i < kListedCalls; ++i) text += (i ? ", " : "") + names[i];
    // Eight names are listed in full; from the ninth on the text ends in the ellipsis.
    if (names.size() > kListedCalls)
        text += ", …";
    return text;
}

// Asks the engine on each call, so a backend exchanged between commands is noticed. An AudioTap
// counts as well, since it derives from the recording backend; with another kind of backend the
// cast gives nullptr.
RecordingAudioBackend* soundRecorder() {
    return dynamic_cast<RecordingAudioBackend*>(AudioEngine::getInstance()->getBackend());
}

// True only if strtod uses up the whole text: "12" and "1e3" are numbers, "12px" is not. A failed
// parse can still have changed value, so read it only after true.
bool isNumber(const std::string& text, double& value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

}  // namespace

// The most recent posts with a running count, so marks keep telling new posts from old ones.
struct Driver::PostRecord {
    static constexpr std::size_t kKept = 512;
    std::deque<std::string> names;
    std::uint64_t total = 0;

    void add(const std::string& name) {
        names.push_back(name);
        if (names.size() > kKept)
            names.pop_front();
        // The total never goes down, so total - names.size() is the running number of the oldest
        // name still kept. After 600 posts that is 600 - 512 = 88.
        ++total;
    }
};

Driver::Driver()
    : frame_([](float dt) {
          Director* director = Director::getInstance();
          director->mainLoop(dt);
          return !director->isEndRequested();
      }),
      frameInterval_(Director::getInstance()->getAnimationInterval()),
      posts_(std::make_shared<PostRecord>()) {
    addBuiltIns();
    listenToPosts();
}

void Driver::listenToPosts() {
    // The tap shares the record, so a centre that outlives the driver never reaches a freed one.
    NotificationCenter::getInstance()->setPostTap(
        [record = posts_](const std::string& name) { record->add(name); });
}

void Driver::setFrameInterval(float seconds) {
    // Zero, a negative value and NaN all fail this test and leave the interval as it was. The
    // interval goes both to the parser and to every step, so set it before a script is loaded to
    // have both work with the same value.
    if (seconds > 0.0f) {
        frameInterval_ = seconds;
    } else {
        ENG_ASSERT(seconds > 0.0f);
    }
}

void Driver::addBuiltIns() {
    const std::pair<const char*, BuiltIn> commands[] = {
        {"wait", &Driver::wait},       {"tap", &Driver::tap},         {"press", &Driver::press},
        {"move", &Driver::moveFinger}, {"release", &Driver::release}, {"drag", &Driver::drag},
        {"follow", &Driver::follow},   {"back", &Driver::back},       {"expect", &Driver::expect},
        {"shot", &Driver::takeShot},
    };
    for (const auto& [verb, run] : commands) commands_[verb].builtIn = run;
    const std::pair<const char*, BuiltIn> expectations[] = {
        {"visible", &Driver::expectShown},   {"hidden", &Driver::expectShown},
        {"gone", &Driver::expectGone},       {"setting", &Driver::expectSetting},
        {"sound", &Driver::expectSound},     {"music", &Driver::expectMusic},
        {"host", &Driver::expectHost},       {"ended", &Driver::expectEnded},
        {"text", &Driver::expectText},       {"percent", &Driver::expectPercent},
        {"enabled", &Driver::expectEnabled}, {"disabled", &Driver::expectEnabled},
        {"frame", &Driver::expectFrame},     {"pixel", &Driver::expectPixel},
        {"file", &Driver::expectFile},       {"notification", &Driver::expectNotification},
    };
    for (const auto& [name, check] : expectations) expectations_[name].builtIn = check;
}

void Driver::addOwn(std::map<std::string, Step>& table, const std::string& name, Step step) {
    Step& entry = table[name];
    if (entry.builtIn) {
        logWarning("driver: '%s' is built in and keeps its meaning", name.c_str());
        return;
    }
    entry = std::move(step);
}

void Driver::addExpectation(const std::string& name, Expectation check, Usage usage) {
    addOwn(expectations_, name, {nullptr, std::move(check), std::move(usage)});
}

void Driver::addCommand(const std::string& name, Command run, Usage usage) {
    addOwn(commands_, name, {nullptr, std::move(run), std::move(usage)});
}

Script::Vocabulary Driver::vocabulary() const {
    // The script knows the built-in words itself.
    Script::Vocabulary words;
    for (const auto& [name, step] : expectations_) {
        if (step.builtIn)
            continue;
        words.expectations.insert(name);
        if (step.usage)
            words.expectationUsage[name] = step.usage;
    }
    for (const auto& [verb, step] : commands_) {
        if (!step.builtIn)
            words.commands[verb] = step.usage;
    }
    return words;
}

bool Driver::runFile(const std::string& path) {
    return loadFile(path) && runLoaded();
}

// Only parses, against the words registered so far, and steps no frame; a script can thus be
// checked without touching the game.
bool Driver::loadFile(const std::string& path) {
    if (!loaded_.load(path, vocabulary(), frameInterval_)) {
        error_ = loaded_.error();
        return false;
    }
    return true;
}

// Works on a script of its own and leaves loaded_ alone, so a file loaded earlier stays ready to
// run.
bool Driver::execute(const std::string& text, const std::string& name) {
    Script script;
    if (!script.parse(text, name, vocabulary(), frameInterval_)) {
        error_ = script.error();
        return false;
    }
    return run(script);
}

// Runs the commands in order up to the first failure. The finger, the count of frames and ended_
// are not reset, so a second script goes on with the game as the first one left it.
bool Driver::run(const Script& script) {
    error_.clear();
    // The centre may have been made anew since (tests destroy it between cases).
    listenToPosts();
    fileName_ = script.fileName();
    for (const Script::Command& command : script.commands()) {
        // Set before the command runs, since fail and markInput both read it.
        line_ = command.line;
        // Waiting for the end is still allowed after the end: step then runs nothing and ended_ is
        // already true, so the wait succeeds at once.
        const bool waitsForTheEnd =
            command.kind == Script::Command::Kind::WaitUntil && command.what == "ended";
        // Expectations still work on an ended game, for instance to see what it stored. Input,
        // other waits and shots are refused with a clear message, because step would no longer run
        // a frame for them.
        if (ended_ && command.kind != Script::Command::Kind::Expect && !waitsForTheEnd) {
            return fail("the game has already ended (after frame " + std::to_string(framesRun_) + ")");
        }
        if (!runCommand(command))
            return false;
    }
    return true;
}

// Returns false in every case, so a caller can write its condition, then || and this call; the
// message is put together only if the condition does not hold. Without a file name the line is
// left out as well.
bool Driver::fail(const std::string& message) {
    error_ = fileName_.empty() ? message : fileName_ + ":" + std::to_string(line_) + ": " + message;
    return false;
}

// For callers outside a script. The file name is cleared so that a failure is not reported at the
// last line of the script that ran before.
bool Driver::saveShot(const std::string& name) {
    error_.clear();
    fileName_.clear();
    return shot(name);
}

// The frame that ends the game is counted, and none is run after it. If 5 frames are asked for and
// the third ends the game, framesRun_ grows by 3 and the result is false. Callers may ignore the
// result, because run checks ended_ before the next command.
bool Driver::step(int frames) {
    for (int i = 0; i < frames && !ended_; ++i) {
        if (!frame_(frameInterval_))
            ended_ = true;
        ++framesRun_;
    }
    return !ended_;
}

// Notes how far the recordings have come. It has to run before the touch or key is sent: a sound
// played right inside the handler would otherwise lie before the mark and be missed by the next
// check.
void Driver::markInput() {
    const RecordingAudioBackend* recorder = soundRecorder();
    soundMark_ = recorder ? recorder->calls().size() : 0;
    hostMark_ = HostCallLog::recorded();
    postMark_ = posts_->total;
    inputLine_ = line_;
}

std::vector<std::string> Driver::postedSinceInput() const {
    // All three numbers are running counts of posts. With a total of 600 and 512 names kept, front
    // is 88. A mark of 590 then skips 502 names and returns the last 10; a mark of 40 is older
    // than what is kept, so it is raised to 88 and all 512 come back.
    const std::uint64_t front = posts_->total - posts_->names.size();
    const std::uint64_t from = std::max(front, postMark_);
    return std::vector<std::string>(posts_->names.begin() + static_cast<std::ptrdiff_t>(from - front),
                                    posts_->names.end());
}

std::string Driver::since() const {
    return inputLine_ > 0 ? "since line " + std::to_string(inputLine_) : "since the start";
}

// Follows the path name by name, and each name may lie at any depth: "menu/play" takes the first
// menu below the scene, then the first play below that menu. There is no second try, so another
// menu further on is not searched if this one holds no play. An empty name, from an empty path, a
// double slash or a slash at either end, gives nullptr.
Node* Driver::find(const std::string& path) {
    Director* director = Director::existingInstance();
    Node* node = director ? director->getRunningScene() : nullptr;
    std::size_t start = 0;
    // The bound includes the size itself: after a slash at the end, start equals it, and the empty
    // name that follows must still be seen and refused.
    while (node != nullptr && start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string name =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (name.empty())
            return nullptr;
        node = seekDescendant(node, name);
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return node;
}

bool Driver::isShown(const Node* node) {
    // The null test has to come first, because whyHidden reads the node's opacity without one.
    return node != nullptr && whyHidden(node).empty();
}

// An empty answer means the node is shown. The visible flags of the node and all its parents are
// looked at before the opacity. Position plays no part: a node off the screen or covered by
// another still counts as shown.
std::string Driver::whyHidden(const Node* node) {
    if (const Node* hidden = hiddenBy(node))
        return hidden == node ? "it is hidden" : "its parent '" + hidden->getName() + "' is hidden";
    if (node->getDisplayedOpacity() == 0)
        return "it is faded out (opacity 0)";
    return "";
}

// The middle of the content box, turned into world coordinates: a node of 80 by 40 is touched at
// its local point (40, 20).
Vec2 Driver::touchPoint(const Node* node) {
    const Size& size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f));
}

// Returns the problem as text, or an empty text on success, and does not call fail. That leaves
// the meaning to the caller: resolve makes it a failure, follow takes it as the end of its work.
// The point is written only on success.
std::string Driver::locate(const Script::Target& target, Vec2& point) const {
    if (target.isPoint()) {
        point = Vec2(target.x, target.y);
        return "";
    }
    using Reach = Script::Reach;
    const Node* node = find(target.path);
    if (node == nullptr)
        return "no node '" + target.path + "' in the running scene";
    if (hiddenBy(node) != nullptr && target.reach != Reach::Hidden) {
        // The dispatcher delivers nothing to a hidden node: touching it needs the caller to say so.
        return "cannot touch '" + target.path + "': " + whyHidden(node) + " (!!" + target.path +
               " touches the place where it is)";
    }
    // Opacity 0 is the weaker obstacle: it stops only a plain target, while the test above lets
    // nothing but Reach::Hidden through.
    if (node->getDisplayedOpacity() == 0 && target.reach == Reach::Shown) {
        return "cannot touch '" + target.path + "': " + whyHidden(node) + " (!" + target.path +
               " touches it all the same)";
    }
    // For a node, x and y are an offset from its middle in world units, so they do not grow or
    // turn with the node. For a plain point they were the place itself.
    point = touchPoint(node) + Vec2(target.x, target.y);
    return "";
}

bool Driver::resolve(const Script::Target& target, Vec2& point) {
    const std::string problem = locate(target, point);
    return problem.empty() || fail(problem);
}

bool Driver::sendTouch(int phase, const Vec2& point) {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (view == nullptr)
        return fail("no view to touch: the game has not made its window");
    const Vec2 pixel = view->designToFrame(point);
    const Size& frame = view->getFrameSize();
    if (pixel.x < 0.0f || pixel.y < 0.0f || pixel.x > frame.width || pixel.y > frame.height) {
        return fail("the point " + pointText(point) + " is off the screen");
    }
    switch (phase) {
        case Begin:
            view->handleTouchBegin(kFinger, pixel.x, pixel.y);
            break;
        case Move:
            view->handleTouchMove(kFinger, pixel.x, pixel.y);
            break;
        default:
            view->handleTouchEnd(kFinger, pixel.x, pixel.y);
            break;
    }
    return true;
}

bool Driver::waitUntil(const Script::Command& command) {
    const std::string limit = numberText(command.seconds);
    if (command.what == "ended") {
        // A game that ends early stops the stepping too, so a generous limit costs no extra
        // frames.
        step(command.frames);
        return ended_ || fail("the game is still running after " + limit + " s");
    }
    // Looks the node up again on each call, as a frame may have removed or replaced it. A word
    // other than gone and visible is taken as hidden, and that needs a node that exists: a missing
    // one is gone, not hidden.
    auto holds = [&command]() {
        Node* node = find(command.target.path);
        if (command.what == "gone")
            return node == nullptr;
        if (command.what == "visible")
            return isShown(node);
        return node != nullptr && !isShown(node);
    };
    // The condition is tested before the first step, so a wait for something that is already true
    // runs no frame.
    for (int i = 0; i < command.frames && !holds(); ++i) {
        if (!step(1))
            return fail("the game ended while waiting for '" + command.target.path + "'");
    }
    // The loop also stops when the frames are used up, without testing what the last of them did;
    // this asks once more.
    if (holds())
        return true;
    Node* node = find(command.target.path);
    const std::string now = node == nullptr ? "there is no such node"
                            : isShown(node) ? "it is visible"
                                            : whyHidden(node);
    return fail("'" + command.target.path + "' is not " + command.what + " after " + limit + " s: " + now);
}

bool Driver::waitPosted(const Script::Command& command) {
    auto posted = [this, &command]() {
        const std::vector<std::string> names = postedSinceInput();
        return std::find(names.begin(), names.end(), command.what) != names.end();
    };
    for (int i = 0; i < command.frames && !posted(); ++i) {
        if (!step(1))
            return fail("the game ended while waiting for '" + command.what + "' to be posted");
    }
    if (posted())
        return true;
    const std::vector<std::string> names = postedSinceInput();
    return fail("'" + command.what + "' was not posted " + since() + " within " +
                numberText(command.seconds) + " s" +
                (names.empty() ? " (nothing was posted)" : "; posted: " + listed(names)));
}

bool Driver::follow(const Script::Command& command) {
    if (!fingerDown_)
        return fail("follow without a finger down (press first)");
    Vec2 point;
    // At the start the target must be there and within reach, or the command fails. Only inside
    // the loop does losing it count as a normal end.
    if (!resolve(command.target, point))
        return false;
    // The place is worked out anew for each frame, since the target may have moved in the last
    // one. Afterwards the finger stays down at its last place until a release.
    for (int i = 0; i < command.frames; ++i) {
        // The node going away (or out of reach) is what following it is for: it ends the follow.
        if (!locate(command.target, point).empty())
            break;
        if (!sendTouch(Move, point))
            return false;
        finger_ = point;
        // If the game ends here, the follow itself still succeeds; run refuses the next command
        // that needs a running game.
        if (!step(1))
            break;
    }
    return true;
}

bool Driver::runCommand(const Script::Command& command) {
    const Step& step = commands_.at(command.verb);
    if (step.builtIn)
        return (this->*step.builtIn)(command);
    markInput();
    const std::string problem = step.own(command.args);
    return problem.empty() || fail(problem);
}

bool Driver::wait(const Script::Command& command) {
    switch (command.kind) {
        case Script::Command::Kind::WaitUntil:
            return waitUntil(command);
        case Script::Command::Kind::WaitPosted:
            return waitPosted(command);
        default:
            step(command.frames);
            return true;
    }
}

bool Driver::tap(const Script::Command& command) {
    Vec2 point;
    if (fingerDown_)
        return fail("tap while a finger is down (release it first)");
    if (!resolve(command.target, point))
        return false;
    markInput();
    if (!sendTouch(Begin, point))
        return false;
    step(1);
    if (!sendTouch(End, point))
        return false;
    step(1);
    return true;
}

bool Driver::press(const Script::Command& command) {
    Vec2 point;
    if (fingerDown_)
        return fail("press while a finger is down (release it first)");
    if (!resolve(command.target, point))
        return false;
    markInput();
    if (!sendTouch(Begin, point))
        return false;
    fingerDown_ = true;
    finger_ = point;
    step(1);
    return true;
}

bool Driver::moveFinger(const Script::Command& command) {
    Vec2 point;
    if (!fingerDown_)
        return fail("move without a finger down (press first)");
    if (!resolve(command.target, point) || !sendTouch(Move, point))
        return false;
    finger_ = point;
    step(1);
    return true;
}

bool Driver::release(const Script::Command& command) {
    if (!fingerDown_)
        return fail("release without a finger down (press first)");
    Vec2 point = finger_;
    if (command.hasTarget && !resolve(command.target, point))
        return false;
    if (!sendTouch(End, point))
        return false;
    fingerDown_ = false;
    step(1);
    return true;
}

bool Driver::drag(const Script::Command& command) {
    Vec2 from;
    Vec2 to;
    if (fingerDown_)
        return fail("drag while a finger is down (release it first)");
    if (!resolve(command.target, from) || !resolve(command.to, to))
        return false;
    markInput();
    if (!sendTouch(Begin, from))
        return false;
    step(1);
    for (int i = 1; i <= command.frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(command.frames);
        if (!sendTouch(Move, from + (to - from) * t))
            return false;
        step(1);
    }
    if (!sendTouch(End, to))
        return false;
    step(1);
    return true;
}

bool Driver::back(const Script::Command&) {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (view == nullptr)
        return fail("no view to press the back key on");
    markInput();
    view->handleKey(KeyCode::Back, true);
    step(1);
    view->handleKey(KeyCode::Back, false);
    step(1);
    return true;
}

bool Driver::takeShot(const Script::Command& command) {
    return shot(command.what);
}

bool Driver::expect(const Script::Command& command) {
    const Step& step = expectations_.at(command.what);
    if (step.builtIn)
        return (this->*step.builtIn)(command);
    const std::string problem = step.own(command.args);
    return problem.empty() || fail(problem);
}

Node* Driver::nodeOf(const std::string& path) {
    Node* node = find(path);
    if (node == nullptr)
        fail("no node '" + path + "' in the running scene");
    return node;
}

bool Driver::expectShown(const Script::Command& command) {
    const std::string& path = command.args[0];
    Node* node = nodeOf(path);
    if (node == nullptr)
        return false;
    const std::string why = whyHidden(node);
    if (command.what == "visible" && !why.empty())
        return fail("'" + path + "' should be visible, but " + why);
    if (command.what == "hidden" && why.empty())
        return fail("'" + path + "' should be hidden, but it is visible");
    return true;
}

bool Driver::expectGone(const Script::Command& command) {
    return find(command.args[0]) == nullptr ||
           fail("'" + command.args[0] + "' is still in the running scene");
}

bool Driver::expectSetting(const Script::Command& command) {
    Settings* settings = Settings::getInstance();
    const std::string& key = command.args[0];
    const std::string& want = command.args[1];
    // What is stored counts, not what the game holds in memory.
    if (!settings->flush()) {
        return fail("the settings cannot be written to " + settings->getFilePath() + " (see the log), so '" +
                    key + "' is not stored");
    }
    if (!settings->hasKey(key))
        return fail("setting '" + key + "' is not set (expected " + want + ")");
    std::string have;
    bool same = false;
    double number = 0.0;
    if (want == "true" || want == "false") {
        have = settings->getBoolForKey(key) ? "true" : "false";
        same = have == want;
    } else if (isNumber(want, number)) {
        const float value = settings->getFloatForKey(key);
        have = numberText(value);
        same = std::fabs(value - number) <= 1e-4 * std::max(1.0, std::fabs(number));
    } else {
        have = settings->getStringForKey(key);
        same = have == want;
    }
    return same || fail("setting '" + key + "' is " + have + ", expected " + want);
}

RecordingAudioBackend* Driver::recorderOrFail() {
    RecordingAudioBackend* recorder = soundRecorder();
    if (recorder == nullptr)
        fail("sounds are not recorded: install a RecordingAudioBackend or an AudioTap in the AudioEngine");
    return recorder;
}

bool Driver::expectMusic(const Script::Command& command) {
    const RecordingAudioBackend* recorder = recorderOrFail();
    if (recorder == nullptr)
        return false;
    const std::string& music = command.args[0];
    if (recorder->isMusicPlaying() && namesSound(recorder->currentMusic(), music))
        return true;
    return fail(
        "the music should be " + music + ", but " +
        (recorder->isMusicPlaying() ? "it is " + recorder->currentMusic() : std::string("none plays")));
}

bool Driver::expectSound(const Script::Command& command) {
    const RecordingAudioBackend* recorder = recorderOrFail();
    if (recorder == nullptr)
        return false;
    const std::string& sound = command.args[0];
    const auto& calls = recorder->calls();
    std::string played;
    std::size_t listed = 0;
    for (std::size_t i = std::min(soundMark_, calls.size()); i < calls.size(); ++i) {
        if (calls[i].op != "playEffect" && calls[i].op != "playMusic")
            continue;
        if (namesSound(calls[i].path, sound))
            return !command.negated ||
                   fail(calls[i].path + " played " + since() + ", and it should not have");
        if (listed++ < kListedCalls)
            played += (played.empty() ? "" : ", ") + calls[i].path;
    }
    return command.negated || fail("no sound " + sound + " played " + since() +
                                   (played.empty() ? " (none played)" : "; played: " + played));
}

bool Driver::expectHost(const Script::Command& command) {
    const std::string& method = command.args[0];
    const auto& calls = HostCallLog::calls();
    const std::vector<std::string> wantArgs(command.args.begin() + 1, command.args.end());
    std::string made;
    std::size_t listed = 0;
    for (std::size_t i = HostCallLog::indexAfter(hostMark_); i < calls.size(); ++i) {
        if (calls[i].method == method && (wantArgs.empty() || calls[i].arguments == wantArgs)) {
            return !command.negated ||
                   fail("the host was asked for " + method + " " + since() + ", and it should not have been");
        }
        if (listed++ < kListedCalls)
            made += (made.empty() ? "" : ", ") + calls[i].method;
    }
    return command.negated ||
           fail("the host was not asked for " + method + (wantArgs.empty() ? "" : " with these arguments") +
                " " + since() + (made.empty() ? " (no host calls)" : "; calls: " + made));
}

bool Driver::expectEnded(const Script::Command&) {
    return ended_ || fail("the game is still running");
}

bool Driver::expectText(const Script::Command& command) {
    const std::string& path = command.args[0];
    const std::string& want = command.args[1];
    Node* node = nodeOf(path);
    if (node == nullptr)
        return false;
    const std::string* have = nullptr;
    if (auto* text = dynamic_cast<Text*>(node)) {
        have = &text->getString();
    } else if (auto* label = dynamic_cast<Label*>(node)) {
        have = &label->getString();
    } else if (auto* button = dynamic_cast<Button*>(node)) {
        have = &button->getTitleText();
    } else {
        return fail("'" + path + "' holds no text (it is no Text, Label or Button)");
    }
    return *have == want || fail("'" + path + "' reads \"" + *have + "\", expected \"" + want + "\"");
}

bool Driver::expectPercent(const Script::Command& command) {
    const std::string& path = command.args[0];
    Node* node = nodeOf(path);
    if (node == nullptr)
        return false;
    auto* bar = dynamic_cast<LoadingBar*>(node);
    if (bar == nullptr)
        return fail("'" + path + "' is no loading bar");
    const double want = std::strtod(command.args[1].c_str(), nullptr);
    return std::fabs(bar->getPercent() - want) <= 0.01 ||
           fail("'" + path + "' is at " + numberText(bar->getPercent()) + "%, expected " + command.args[1] +
                "%");
}

bool Driver::expectEnabled(const Script::Command& command) {
    const std::string& path = command.args[0];
    Node* node = nodeOf(path);
    if (node == nullptr)
        return false;
    auto* widget = dynamic_cast<Widget*>(node);
    if (widget == nullptr)
        return fail("'" + path + "' is no widget: it takes no touches of its own");
    const bool enabled = widget->isEnabled() && widget->isTouchEnabled();
    if (command.what == "enabled" && !enabled) {
        return fail("'" + path + "' should be enabled, but " +
                    (widget->isEnabled() ? "it does not take touches (touch is off)" : "it is disabled"));
    }
    return command.what == "enabled" || !enabled ||
           fail("'" + path + "' should be disabled, but it takes touches");
}

// The picture an image view or a sprite shows.
bool Driver::expectFrame(const Script::Command& command) {
    const std::string& path = command.args[0];
    const std::string& want = command.args[1];
    Node* node = nodeOf(path);
    if (node == nullptr)
        return false;
    Sprite* sprite = dynamic_cast<Sprite*>(node);
    if (auto* image = dynamic_cast<ImageView*>(node))
        sprite = image->getPictureSprite();
    else if (sprite == nullptr)
        return fail("'" + path + "' shows no picture of its own (it is no ImageView or Sprite)");
    SpriteFrame* picture = Widget::findPicture(want);
    if (picture == nullptr)
        return fail("there is no picture called '" + want + "' (no sprite frame, no image file)");
    if (sprite != nullptr && sprite->isFrameDisplayed(picture))
        return true;
    std::string shows = "nothing";
    if (sprite != nullptr) {
        shows = SpriteFrameCache::getInstance()->findName(sprite->getSpriteFrame());
        if (shows.empty() && sprite->getTexture() != nullptr)
            shows = sprite->getTexture()->getPath();
        if (shows.empty())
            shows = "another picture";
    }
    return fail("'" + path + "' shows " + shows + ", not " + want);
}

bool Driver::expectPixel(const Script::Command& command) {
    const std::vector<std::string>& args = command.args;
    const Vec2 point(std::strtof(args[0].c_str(), nullptr), std::strtof(args[1].c_str(), nullptr));
    const int want[3] = {std::atoi(args[2].c_str()), std::atoi(args[3].c_str()), std::atoi(args[4].c_str())};
    const int tolerance = args.size() > 5 ? std::atoi(args[5].c_str()) : kPixelTolerance;
    const std::string where = "the pixel at " + pointText(point);
    const Image* frame = redrawLastFrame("no colour for " + where);
    if (frame == nullptr)
        return false;
    const GLView* view = Director::getInstance()->getOpenGLView();
    // The kept frame is the window's picture: frame pixels times the window's zoom.
    const Vec2 pixel = view->designToFrame(point) * view->getFrameZoomFactor();
    const int x = static_cast<int>(std::floor(pixel.x));
    const int y = static_cast<int>(std::floor(pixel.y));
    if (x < 0 || y < 0 || x >= frame->width() || y >= frame->height())
        return fail(where + " is off the screen");
    const std::uint32_t rgba = frame->pixel(x, y);
    const int have[3] = {static_cast<int>(rgba >> 24), static_cast<int>((rgba >> 16) & 0xff),
                         static_cast<int>((rgba >> 8) & 0xff)};
    bool close = true;
    for (int i = 0; i < 3; ++i) close = close && std::abs(have[i] - want[i]) <= tolerance;
    if (close)
        return true;
    char text[128];
    std::snprintf(text, sizeof text, " is %d %d %d, expected %d %d %d (tolerance %d)", have[0], have[1],
                  have[2], want[0], want[1], want[2], tolerance);
    return fail(where + text);
}

bool Driver::expectFile(const Script::Command& command) {
    const std::string& pattern = command.args[0];
    const std::string folder = FileUtils::getInstance()->getWritablePath();
    std::vector<std::string> found;
    glob_t matches{};
    if (glob((folder + pattern).c_str(), 0, nullptr, &matches) == 0) {
        for (std::size_t i = 0; i < matches.gl_pathc; ++i)
            found.emplace_back(matches.gl_pathv[i] + folder.size());
    }
    globfree(&matches);
    const std::string in = " in the data folder " + folder;
    if (command.negated) {
        return found.empty() ||
               fail("'" + pattern + "' should not be" + in + ", but there is " + listed(found));
    }
    if (command.args.size() == 1) {
        return !found.empty() || fail("no file matches '" + pattern + "'" + in);
    }
    const std::size_t want = std::strtoul(command.args[1].c_str(), nullptr, 10);
    return found.size() == want ||
           fail(std::to_string(found.size()) + " files match '" + pattern + "'" + in + ", expected " +
                command.args[1] + (found.empty() ? "" : ": " + listed(found)));
}

bool Driver::expectNotification(const Script::Command& command) {
    const std::vector<std::string> names = postedSinceInput();
    const bool posted = std::find(names.begin(), names.end(), command.args[0]) != names.end();
    if (command.negated) {
        return !posted ||
               fail("'" + command.args[0] + "' was posted " + since() + ", and it should not have been");
    }
    return posted || fail("'" + command.args[0] + "' was not posted " + since() +
                          (names.empty() ? " (nothing was posted)" : "; posted: " + listed(names)));
}

// Reports its own failure, with purpose at the head of the message, and returns nullptr, so
// callers just pass false on. The image returned belongs to the backend and must not be kept past
// the next drawing.
const Image* Driver::redrawLastFrame(const std::string& purpose) {
    Director* director = Director::getInstance();
    auto* backend = dynamic_cast<GLRenderBackend*>(director->getRenderBackend());
    if (backend == nullptr) {
        fail(purpose + ": nothing is drawn without the gl backend");
        return nullptr;
    }
    Scene* scene = director->getRunningScene();
    if (scene == nullptr) {
        fail(purpose + ": no scene is running");
        return nullptr;
    }
    // The scene is drawn once more as the last frame left it: looking moves no time.
    backend->setKeepLastFrame(true);
    scene->visit(backend->beginFrame(), Mat4::IDENTITY, 0);
    backend->endFrame();
    // Switched off at once, so the setting covers this one frame and not those the game draws
    // afterwards.
    backend->setKeepLastFrame(false);
    return &backend->getLastFrame();
}

// The name may contain folders and may lack the ending: with "out" as the directory, "menu/start"
// is written to "out/menu/start.png".
bool Driver::shot(const std::string& name) {
    std::string path = shotsDirectory_.empty() ? name : shotsDirectory_ + "/" + name;
    if (!endsWith(path, ".png"))
        path += ".png";
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && !FileUtils::createDirectories(path.substr(0, slash))) {
        return fail("cannot make the folder for " + path);
    }
    if (redrawLastFrame("no picture for '" + name + "'") == nullptr)
        return false;
    // A static cast is enough, because redrawLastFrame has just established that the backend is of
    // this type.
    auto* backend = static_cast<GLRenderBackend*>(Director::getInstance()->getRenderBackend());
    if (!backend->saveLastFrame(path))
        return fail("cannot write " + path);
    logDebug("driver: wrote %s", path.c_str());
    // Added after the write succeeded, so the list holds only pictures that were saved.
    shots_.push_back(path);
    return true;
}

}  // namespace testing
}  // namespace eng
