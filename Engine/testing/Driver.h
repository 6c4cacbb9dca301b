#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Vec2.h"
#include "testing/Script.h"

namespace eng {

class Image;
class Node;
class RecordingAudioBackend;

namespace testing {

// Plays the game the way a child would, for tests and for the headless host: steps frames at a
// fixed interval, finds nodes by name path in the running scene, touches them through the
// view's touch entry points (so the real dispatch decides who gets the touch), presses the back
// key, checks what is on screen, in the settings, in the sounds and in the host calls, and
// writes screenshots. Scripts and single commands share one format (docs/driver.md).
//
//     eng::testing::Driver driver;
//     if (!driver.execute("wait until visible Button_start\ntap Button_start")) FAIL() << driver.getError();
//
// Sounds are seen through a RecordingAudioBackend (or an AudioTap) installed in the AudioEngine;
// host calls through eng::HostCallLog. Main thread only.
class Driver {
public:
    // Runs one frame of `dt` seconds; false once the game has ended.
    using FrameFunction = std::function<bool(float dt)>;
    // Checks an expectation with the words after its name: "" when it holds, else what is wrong.
    using Expectation = std::function<std::string(const std::vector<std::string>& args)>;
    // Runs a command of the caller's own with the words after its name: "" when it worked, else
    // what went wrong.
    using Command = std::function<std::string(const std::vector<std::string>& args)>;
    // Checks the words of a command or an expectation when the script is read (Script::Usage).
    using Usage = Script::Usage;

    // Frames run through the director's mainLoop at the director's frame interval.
    Driver();

    void setFrameFunction(FrameFunction frame) { frame_ = std::move(frame); }
    void setFrameInterval(float seconds);
    float getFrameInterval() const { return frameInterval_; }
    // Where "shot NAME" writes NAME.png; the current folder by default. Created when needed.
    void setShotsDirectory(const std::string& directory) { shotsDirectory_ = directory; }
    // Adds (or replaces) "expect NAME ARGS…" for the scripts read from now on; `usage`, when
    // given, checks the words before anything runs.
    void addExpectation(const std::string& name, Expectation check, Usage usage = {});
    // Adds (or replaces) a command "NAME ARGS…" of the caller's own for the scripts read from now
    // on. It counts as input: what expect sound, host and notification look at starts with it.
    void addCommand(const std::string& name, Command run, Usage usage = {});
    // Runs frames as "wait" does, for commands that wait for the game; false once it has ended.
    bool runFrames(int frames) { return step(frames); }

    // Reads the whole script first (a bad line fails before anything runs), then runs it. False
    // at the first failure, with getError() naming the file and line.
    bool runFile(const std::string& path);
    // The two halves of runFile, for a host that checks its script before it starts the game.
    bool loadFile(const std::string& path);
    bool runLoaded() { return run(loaded_); }
    // The same for script text held in memory, named `name` in messages.
    bool execute(const std::string& text, const std::string& name = "<commands>");
    // "<file>:<line>: <what went wrong>" after a failed run; empty otherwise.
    const std::string& getError() const { return error_; }
    // The pictures written so far, full paths in order.
    const std::vector<std::string>& getShots() const { return shots_; }
    int getFramesRun() const { return framesRun_; }
    // The line of the command running or last run.
    int getLine() const { return line_; }
    // "shot NAME" outside a script (the host's picture of a counted run's last frame); false with
    // getError() set when it cannot be written.
    bool saveShot(const std::string& name);
    bool hasEnded() const { return ended_; }

    // The node at `path` ("Form/Panel/Button_start": each name is searched depth first below the
    // previous match, starting from the running scene), or nullptr.
    static Node* find(const std::string& path);
    // Visible itself with every parent, and not faded out completely.
    static bool isShown(const Node* node);
    // Where a finger touches the node: the centre of its content, in world coordinates.
    static Vec2 touchPoint(const Node* node);
    // Why a node is not seen ("it is hidden", "its parent 'Panel' is hidden", "it is faded out
    // (opacity 0)"), or "" when it is shown.
    static std::string whyHidden(const Node* node);

private:
    // A command or an expectation: a built-in one is a member of the driver, a caller's its
    // function with the words after its name.
    using BuiltIn = bool (Driver::*)(const Script::Command& command);
    struct Step {
        BuiltIn builtIn = nullptr;
        std::function<std::string(const std::vector<std::string>& args)> own;
        Usage usage;
    };

    void addBuiltIns();
    // A built-in name keeps its meaning.
    void addOwn(std::map<std::string, Step>& table, const std::string& name, Step step);
    bool run(const Script& script);
    bool runCommand(const Script::Command& command);
    // False once the game has ended.
    bool step(int frames);
    bool resolve(const Script::Target& target, Vec2& point);
    // Where a target is now, "" when it can be touched there, else why not.
    std::string locate(const Script::Target& target, Vec2& point) const;
    bool sendTouch(int phase, const Vec2& point);

    // The built-in commands.
    bool wait(const Script::Command& command);
    bool waitUntil(const Script::Command& command);
    bool waitPosted(const Script::Command& command);
    bool tap(const Script::Command& command);
    bool press(const Script::Command& command);
    bool moveFinger(const Script::Command& command);
    bool release(const Script::Command& command);
    bool drag(const Script::Command& command);
    bool follow(const Script::Command& command);
    bool back(const Script::Command& command);
    bool expect(const Script::Command& command);
    bool takeShot(const Script::Command& command);

    // The built-in expectations.
    bool expectShown(const Script::Command& command);  // visible, hidden
    bool expectGone(const Script::Command& command);
    bool expectSetting(const Script::Command& command);
    bool expectSound(const Script::Command& command);
    bool expectMusic(const Script::Command& command);
    bool expectHost(const Script::Command& command);
    bool expectEnded(const Script::Command& command);
    bool expectText(const Script::Command& command);
    bool expectPercent(const Script::Command& command);
    bool expectEnabled(const Script::Command& command);  // enabled, disabled
    bool expectFrame(const Script::Command& command);
    bool expectPixel(const Script::Command& command);
    bool expectFile(const Script::Command& command);
    bool expectNotification(const Script::Command& command);
    // The node at path, or nullptr with the error set.
    Node* nodeOf(const std::string& path);
    // The sound recorder, or nullptr with the error set.
    RecordingAudioBackend* recorderOrFail();

    bool shot(const std::string& name);
    // The scene drawn once more as the last frame left it (taking a picture moves no time); null
    // with the error set when nothing can be drawn.
    const Image* redrawLastFrame(const std::string& purpose);
    // The names posted since the last input, oldest first.
    std::vector<std::string> postedSinceInput() const;
    std::string since() const;
    // Marks the start of what expect sound / host look at: the calls after the last input.
    void markInput();
    bool fail(const std::string& message);

    Script::Vocabulary vocabulary() const;
    // Puts this driver's record on the notification centre.
    void listenToPosts();

    // The names the game posted, as the notification centre's tap hears them.
    struct PostRecord;

    Script loaded_;
    FrameFunction frame_;
    float frameInterval_;
    std::string shotsDirectory_ = ".";
    std::map<std::string, Step> commands_;      // by first word: the built-in ones and the caller's
    std::map<std::string, Step> expectations_;  // by name after "expect"
    std::shared_ptr<PostRecord> posts_;
    std::string error_;
    std::string fileName_;
    int line_ = 0;
    std::vector<std::string> shots_;
    int framesRun_ = 0;
    bool ended_ = false;
    bool fingerDown_ = false;
    Vec2 finger_;
    std::size_t soundMark_ = 0;
    std::size_t hostMark_ = 0;
    std::uint64_t postMark_ = 0;
    int inputLine_ = 0;
};

}  // namespace testing
}  // namespace eng
