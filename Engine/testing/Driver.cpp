#include "testing/Driver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "audio/AudioEngine.h"
#include "audio/RecordingAudioBackend.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "core/GLView.h"
#include "core/Log.h"
#include "core/Mat4.h"
#include "core/Node.h"
#include "core/Scene.h"
#include "core/Settings.h"
#include "jni/HostCallLog.h"
#include "render/GLRenderBackend.h"

namespace eng {
namespace testing {
namespace {

enum TouchPhase { Begin, Move, End };

constexpr int kFinger = 0;
// How many recorded names a failed sound or host expectation lists.
constexpr std::size_t kListedCalls = 8;

std::string pointText(const Vec2& point) {
    char text[64];
    std::snprintf(text, sizeof text, "(%g, %g)", point.x, point.y);
    return text;
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A resolved path names the sound when it is the sound or ends in "/" + the sound.
bool namesSound(const std::string& path, const std::string& sound) {
    return path == sound || endsWith(path, "/" + sound);
}

Node* seekDescendant(Node* root, const std::string& name) {
    for (Node* child : root->getChildren()) {
        if (child->getName() == name)
            return child;
        if (Node* found = seekDescendant(child, name))
            return found;
    }
    return nullptr;
}

// Why a node is not seen, or "" when it is.
std::string whyHidden(const Node* node) {
    for (const Node* n = node; n != nullptr; n = n->getParent()) {
        if (!n->isVisible()) {
            return n == node ? "it is hidden" : "its parent '" + n->getName() + "' is hidden";
        }
    }
    if (node->getDisplayedOpacity() == 0)
        return "it is faded out (opacity 0)";
    return "";
}

RecordingAudioBackend* soundRecorder() {
    return dynamic_cast<RecordingAudioBackend*>(AudioEngine::getInstance()->getBackend());
}

bool isNumber(const std::string& text, double& value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

}  // namespace

Driver::Driver()
    : frame_([](float dt) {
          Director* director = Director::getInstance();
          director->mainLoop(dt);
          return !director->isEndRequested();
      }),
      frameInterval_(Director::getInstance()->getAnimationInterval()) {}

void Driver::setFrameInterval(float seconds) {
    if (seconds > 0.0f) {
        frameInterval_ = seconds;
    } else {
        ENG_ASSERT(seconds > 0.0f);
    }
}

void Driver::addExpectation(const std::string& name, Expectation check) {
    expectations_[name] = std::move(check);
}

std::set<std::string> Driver::expectationNames() const {
    std::set<std::string> names = Script::builtInExpectations();
    for (const auto& entry : expectations_) names.insert(entry.first);
    return names;
}

bool Driver::runFile(const std::string& path) {
    return loadFile(path) && runLoaded();
}

bool Driver::loadFile(const std::string& path) {
    if (!loaded_.load(path, expectationNames(), frameInterval_)) {
        error_ = loaded_.error();
        return false;
    }
    return true;
}

bool Driver::execute(const std::string& text, const std::string& name) {
    Script script;
    if (!script.parse(text, name, expectationNames(), frameInterval_)) {
        error_ = script.error();
        return false;
    }
    return run(script);
}

bool Driver::run(const Script& script) {
    error_.clear();
    fileName_ = script.fileName();
    for (const Script::Command& command : script.commands()) {
        line_ = command.line;
        const bool waitsForTheEnd =
            command.kind == Script::Command::Kind::WaitUntil && command.what == "ended";
        if (ended_ && command.kind != Script::Command::Kind::Expect && !waitsForTheEnd) {
            return fail("the game has already ended (after frame " + std::to_string(framesRun_) + ")");
        }
        if (!runCommand(command))
            return false;
    }
    return true;
}

bool Driver::fail(const std::string& message) {
    error_ = fileName_ + ":" + std::to_string(line_) + ": " + message;
    return false;
}

bool Driver::step(int frames) {
    for (int i = 0; i < frames && !ended_; ++i) {
        if (!frame_(frameInterval_))
            ended_ = true;
        ++framesRun_;
    }
    return !ended_;
}

void Driver::markInput() {
    const RecordingAudioBackend* recorder = soundRecorder();
    soundMark_ = recorder ? recorder->calls().size() : 0;
    hostMark_ = HostCallLog::recorded();
    inputLine_ = line_;
}

Node* Driver::find(const std::string& path) {
    Director* director = Director::existingInstance();
    Node* node = director ? director->getRunningScene() : nullptr;
    std::size_t start = 0;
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
    return node != nullptr && whyHidden(node).empty();
}

Vec2 Driver::touchPoint(const Node* node) {
    const Size& size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f));
}

bool Driver::resolve(const Script::Target& target, Vec2& point) {
    if (target.isPoint()) {
        point = Vec2(target.x, target.y);
        return true;
    }
    Node* node = find(target.path);
    if (node == nullptr)
        return fail("no node '" + target.path + "' in the running scene");
    const std::string why = whyHidden(node);
    if (!why.empty())
        return fail("cannot touch '" + target.path + "': " + why);
    point = touchPoint(node);
    return true;
}

bool Driver::sendTouch(int phase, const Vec2& point) {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (view == nullptr)
        return fail("no view to touch: the game has not made its window");
    // Design coordinates (y up) to the frame pixels (y down) the host reports touches in.
    const Rect& viewport = view->getViewportRect();
    const Size& frame = view->getFrameSize();
    const float x = viewport.origin.x + point.x * view->getScaleX();
    const float y = frame.height - (viewport.origin.y + point.y * view->getScaleY());
    if (x < 0.0f || y < 0.0f || x > frame.width || y > frame.height) {
        return fail("the point " + pointText(point) + " is off the screen");
    }
    switch (phase) {
        case Begin:
            view->handleTouchBegin(kFinger, x, y);
            break;
        case Move:
            view->handleTouchMove(kFinger, x, y);
            break;
        default:
            view->handleTouchEnd(kFinger, x, y);
            break;
    }
    return true;
}

bool Driver::runCommand(const Script::Command& command) {
    using Kind = Script::Command::Kind;
    Vec2 from;
    Vec2 to;
    switch (command.kind) {
        case Kind::WaitFrames:
            step(command.frames);
            return true;
        case Kind::WaitUntil: {
            if (command.what == "ended") {
                step(command.frames);
                if (ended_)
                    return true;
                char limit[32];
                std::snprintf(limit, sizeof limit, "%g", command.seconds);
                return fail(std::string("the game is still running after ") + limit + " s");
            }
            auto holds = [&command]() {
                Node* node = find(command.target.path);
                if (command.what == "gone")
                    return node == nullptr;
                if (command.what == "visible")
                    return isShown(node);
                return node != nullptr && !isShown(node);
            };
            for (int i = 0; i < command.frames && !holds(); ++i) {
                if (!step(1))
                    return fail("the game ended while waiting for '" + command.target.path + "'");
            }
            if (holds())
                return true;
            char limit[32];
            std::snprintf(limit, sizeof limit, "%g", command.seconds);
            Node* node = find(command.target.path);
            std::string now = node == nullptr ? "there is no such node"
                              : isShown(node) ? "it is visible"
                                              : whyHidden(node);
            return fail("'" + command.target.path + "' is not " + command.what + " after " + limit +
                        " s: " + now);
        }
        case Kind::Tap:
            if (fingerDown_)
                return fail("tap while a finger is down (release it first)");
            if (!resolve(command.target, from))
                return false;
            markInput();
            if (!sendTouch(Begin, from))
                return false;
            step(1);
            if (!sendTouch(End, from))
                return false;
            step(1);
            return true;
        case Kind::Press:
            if (fingerDown_)
                return fail("press while a finger is down (release it first)");
            if (!resolve(command.target, from))
                return false;
            markInput();
            if (!sendTouch(Begin, from))
                return false;
            fingerDown_ = true;
            finger_ = from;
            step(1);
            return true;
        case Kind::Move:
            if (!fingerDown_)
                return fail("move without a finger down (press first)");
            if (!resolve(command.target, to) || !sendTouch(Move, to))
                return false;
            finger_ = to;
            step(1);
            return true;
        case Kind::Release:
            if (!fingerDown_)
                return fail("release without a finger down (press first)");
            to = finger_;
            if (command.hasTarget && !resolve(command.target, to))
                return false;
            if (!sendTouch(End, to))
                return false;
            fingerDown_ = false;
            step(1);
            return true;
        case Kind::Drag: {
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
        case Kind::Back: {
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
        case Kind::Expect:
            return expect(command);
        case Kind::Shot:
            return shot(command.what);
    }
    return true;
}

bool Driver::expect(const Script::Command& command) {
    const std::string& what = command.what;
    const std::vector<std::string>& args = command.args;
    const std::string since = inputLine_ > 0 ? "since line " + std::to_string(inputLine_) : "since the start";

    if (what == "visible" || what == "hidden" || what == "gone") {
        Node* node = find(args[0]);
        if (what == "gone") {
            return node == nullptr || fail("'" + args[0] + "' is still in the running scene");
        }
        if (node == nullptr)
            return fail("no node '" + args[0] + "' in the running scene");
        const std::string why = whyHidden(node);
        if (what == "visible" && !why.empty())
            return fail("'" + args[0] + "' should be visible, but " + why);
        if (what == "hidden" && why.empty())
            return fail("'" + args[0] + "' should be hidden, but it is visible");
        return true;
    }
    if (what == "setting") {
        const Settings* settings = Settings::getInstance();
        const std::string& key = args[0];
        const std::string& want = args[1];
        if (!settings->hasKey(key))
            return fail("setting '" + key + "' is not set (expected " + want + ")");
        std::string have;
        bool same = false;
        double number = 0.0;
        if (want == "true" || want == "false") {
            const bool value = settings->getBoolForKey(key);
            have = value ? "true" : "false";
            same = have == want;
        } else if (isNumber(want, number)) {
            const float value = settings->getFloatForKey(key);
            char text[32];
            std::snprintf(text, sizeof text, "%g", value);
            have = text;
            same = std::fabs(value - number) <= 1e-4 * std::max(1.0, std::fabs(number));
        } else {
            have = settings->getStringForKey(key);
            same = have == want;
        }
        return same || fail("setting '" + key + "' is " + have + ", expected " + want);
    }
    if (what == "sound" || what == "music") {
        RecordingAudioBackend* recorder = soundRecorder();
        if (recorder == nullptr) {
            return fail(
                "sounds are not recorded: install a RecordingAudioBackend or an AudioTap in the AudioEngine");
        }
        if (what == "music") {
            if (recorder->isMusicPlaying() && namesSound(recorder->currentMusic(), args[0]))
                return true;
            return fail("the music should be " + args[0] + ", but " +
                        (recorder->isMusicPlaying() ? "it is " + recorder->currentMusic()
                                                    : std::string("none plays")));
        }
        const auto& calls = recorder->calls();
        std::string played;
        std::size_t listed = 0;
        for (std::size_t i = std::min(soundMark_, calls.size()); i < calls.size(); ++i) {
            if (calls[i].op != "playEffect" && calls[i].op != "playMusic")
                continue;
            if (namesSound(calls[i].path, args[0])) {
                return !command.negated ||
                       fail(calls[i].path + " played " + since + ", and it should not have");
            }
            if (listed++ < kListedCalls)
                played += (played.empty() ? "" : ", ") + calls[i].path;
        }
        return command.negated || fail("no sound " + args[0] + " played " + since +
                                       (played.empty() ? " (none played)" : "; played: " + played));
    }
    if (what == "host") {
        const auto& calls = HostCallLog::calls();
        const std::vector<std::string> wantArgs(args.begin() + 1, args.end());
        std::string made;
        std::size_t listed = 0;
        for (std::size_t i = HostCallLog::indexAfter(hostMark_); i < calls.size(); ++i) {
            if (calls[i].method == args[0] && (wantArgs.empty() || calls[i].arguments == wantArgs)) {
                return !command.negated || fail("the host was asked for " + args[0] + " " + since +
                                                ", and it should not have been");
            }
            if (listed++ < kListedCalls)
                made += (made.empty() ? "" : ", ") + calls[i].method;
        }
        return command.negated || fail("the host was not asked for " + args[0] +
                                       (wantArgs.empty() ? "" : " with these arguments") + " " + since +
                                       (made.empty() ? " (no host calls)" : "; calls: " + made));
    }
    if (what == "ended") {
        return ended_ || fail("the game is still running");
    }
    const std::string problem = expectations_.at(what)(args);
    return problem.empty() || fail(problem);
}

bool Driver::shot(const std::string& name) {
    Director* director = Director::getInstance();
    auto* backend = dynamic_cast<GLRenderBackend*>(director->getRenderBackend());
    if (backend == nullptr)
        return fail("no picture for '" + name + "': nothing is drawn without the gl backend");
    Scene* scene = director->getRunningScene();
    if (scene == nullptr)
        return fail("no picture for '" + name + "': no scene is running");
    std::string path = shotsDirectory_.empty() ? name : shotsDirectory_ + "/" + name;
    if (!endsWith(path, ".png"))
        path += ".png";
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && !FileUtils::createDirectories(path.substr(0, slash))) {
        return fail("cannot make the folder for " + path);
    }
    // The scene is drawn once more as the last frame left it: taking a picture moves no time.
    backend->setKeepLastFrame(true);
    scene->visit(backend->beginFrame(), Mat4::IDENTITY, 0);
    backend->endFrame();
    backend->setKeepLastFrame(false);
    if (!backend->saveLastFrame(path))
        return fail("cannot write " + path);
    logDebug("driver: wrote %s", path.c_str());
    shots_.push_back(path);
    return true;
}

}  // namespace testing
}  // namespace eng
