#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace eng {
namespace testing {

// A driver script read into commands, checked before anything runs so that a typo on
// line 40 is reported before 39 lines of play. The format is in docs/driver.md.
class Script {
public:
    // How far a touch may go past what a child could see: a shown node only; one faded out to
    // opacity 0, which the touch dispatcher still delivers to ("!PATH"); or the place where a
    // hidden node is, which the dispatcher does not deliver to ("!!PATH").
    enum class Reach { Shown, Faded, Hidden };

    // Where a command points: a node by name path (with an offset from its touch point, in
    // design units: "PATH@DX,DY"), or a point in design units.
    struct Target {
        std::string path;  // empty for a point
        float x = 0.0f;    // the point, or the offset from the node's touch point
        float y = 0.0f;
        Reach reach = Reach::Shown;
        bool isPoint() const { return path.empty(); }
        // The target as a script writes it, for messages.
        std::string text() const;
    };

    // Checks the words after a caller's own command or expectation when the script is read:
    // "" when they fit, else what is wrong ("start takes a role and a department").
    using Usage = std::function<std::string(const std::vector<std::string>& args)>;

    // The words a script may use besides the built-in ones.
    struct Vocabulary {
        Vocabulary() = default;
        // Built-in commands and these expectation names, their words not checked.
        Vocabulary(std::set<std::string> names);  // NOLINT: a plain name set reads as a vocabulary
        std::set<std::string> expectations;       // the names allowed after "expect"
        std::map<std::string, Usage> expectationUsage;
        std::map<std::string, Usage> commands;  // commands of the caller's own
    };

    struct Command {
        enum class Kind {
            WaitFrames,  // frames
            WaitUntil,   // what (visible | hidden | gone), path, seconds (the limit)
            Tap,         // target
            Press,       // target
            Move,        // target
            Release,     // target, or none: where the finger is
            Drag,        // target → to, seconds
            Back,
            Follow,      // target (a node), seconds, frames
            WaitPosted,  // what (the notification), seconds, frames (the limit)
            Expect,      // what, args, negated
            Shot,        // name
            Custom,      // what (a caller's command), args
        };
        Kind kind = Kind::WaitFrames;
        std::string verb;  // the line's first word: "tap", "wait", a caller's command
        int line = 0;
        int frames = 0;
        float seconds = 0.0f;
        std::string what;
        std::vector<std::string> args;
        bool negated = false;  // "expect no sound …", "expect no host …", …
        bool hasTarget = false;
        Target target;
        Target to;
    };

    // The expectations every driver knows; others are added with Driver::addExpectation.
    static const std::set<std::string>& builtInExpectations();

    // Reads `text`, named `fileName` in messages. `words` holds the expectations and commands
    // allowed besides the built-in ones; `frameInterval` turns seconds into frames. False with
    // error() set to "<file>:<line>: <what is wrong>" at the first bad line.
    bool parse(const std::string& text, const std::string& fileName, const Vocabulary& words,
               float frameInterval);
    // parse() of a file's contents; a missing file or a folder is an error naming it.
    bool load(const std::string& path, const Vocabulary& words, float frameInterval);

    const std::vector<Command>& commands() const { return commands_; }
    const std::string& fileName() const { return fileName_; }
    const std::string& error() const { return error_; }

    // Splits a line into words: blanks separate, double quotes group ("Button start"), a word
    // starting with '#' begins a comment. False when a quote is left open.
    static bool tokenize(const std::string& line, std::vector<std::string>& words);

private:
    // Reads a line's words into the command: "" when they fit, else what is wrong.
    using Reader = std::function<std::string(const std::vector<std::string>& words, Command& command)>;
    // One reader per command a script may use, the built-in ones and the caller's, by first word.
    using Readers = std::map<std::string, Reader>;

    static Readers readers(const Vocabulary& vocabulary, float frameInterval);
    bool parseLine(const std::vector<std::string>& words, int line, const Readers& table);
    bool fail(int line, const std::string& message);

    std::vector<Command> commands_;
    std::string fileName_;
    std::string error_;
};

}  // namespace testing
}  // namespace eng
