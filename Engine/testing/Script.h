#pragma once

#include <set>
#include <string>
#include <vector>

namespace eng {
namespace testing {

// A driver script read into commands, checked before anything runs so that a typo on
// line 40 is reported before 39 lines of play. The format is in docs/driver.md.
class Script {
public:
    // Where a command points: a node by name path, or a point in design units.
    struct Target {
        std::string path;  // empty for a point
        float x = 0.0f;
        float y = 0.0f;
        bool isPoint() const { return path.empty(); }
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
            Expect,  // what, args, negated
            Shot,    // name
        };
        Kind kind = Kind::WaitFrames;
        int line = 0;
        int frames = 0;
        float seconds = 0.0f;
        std::string what;
        std::vector<std::string> args;
        bool negated = false;  // "expect no sound …", "expect no host …"
        bool hasTarget = false;
        Target target;
        Target to;
    };

    // The expectations every driver knows; others are added with Driver::addExpectation.
    static const std::set<std::string>& builtInExpectations();

    // Reads `text`, named `fileName` in messages. `expectations` are the names allowed after
    // "expect"; `frameInterval` turns seconds into frames. False with error() set to
    // "<file>:<line>: <what is wrong>" at the first bad line.
    bool parse(const std::string& text, const std::string& fileName,
               const std::set<std::string>& expectations, float frameInterval);
    // parse() of a file's contents; a missing file is an error naming it.
    bool load(const std::string& path, const std::set<std::string>& expectations, float frameInterval);

    const std::vector<Command>& commands() const { return commands_; }
    const std::string& fileName() const { return fileName_; }
    const std::string& error() const { return error_; }

    // Splits a line into words: blanks separate, double quotes group ("Button start"), a word
    // starting with '#' begins a comment. False when a quote is left open.
    static bool tokenize(const std::string& line, std::vector<std::string>& words);

private:
    bool parseLine(const std::vector<std::string>& words, int line, const std::set<std::string>& expectations,
                   float frameInterval);
    bool fail(int line, const std::string& message);

    std::vector<Command> commands_;
    std::string fileName_;
    std::string error_;
};

}  // namespace testing
}  // namespace eng
