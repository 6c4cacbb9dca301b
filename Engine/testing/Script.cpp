#include "testing/Script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace eng {
namespace testing {
namespace {

constexpr float kDefaultDragSeconds = 0.25f;
constexpr float kDefaultWaitLimit = 10.0f;

bool toFloat(const std::string& word, float& value) {
    if (word.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const float parsed = std::strtof(word.c_str(), &end);
    if (errno != 0 || end != word.c_str() + word.size() || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

bool toCount(const std::string& word, int& value) {
    if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos || word.size() > 9)
        return false;
    value = std::atoi(word.c_str());
    return true;
}

int framesFor(float seconds, float frameInterval) {
    return static_cast<int>(std::lround(seconds / frameInterval));
}

// "X Y" or a path, taken from words[at…]; `used` tells how many words it took.
bool readTarget(const std::vector<std::string>& words, std::size_t at, Script::Target& target,
                std::size_t& used) {
    if (at >= words.size())
        return false;
    float x = 0.0f;
    float y = 0.0f;
    if (toFloat(words[at], x)) {
        if (at + 1 >= words.size() || !toFloat(words[at + 1], y))
            return false;
        target = Script::Target{"", x, y};
        used = 2;
        return true;
    }
    target = Script::Target{words[at], 0.0f, 0.0f};
    used = 1;
    return true;
}

}  // namespace

const std::set<std::string>& Script::builtInExpectations() {
    static const std::set<std::string> names{"visible", "hidden", "gone", "setting",
                                             "sound",   "music",  "host", "ended"};
    return names;
}

bool Script::tokenize(const std::string& line, std::vector<std::string>& words) {
    words.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#')
            break;
        std::string word;
        if (c == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string::npos)
                return false;
            word = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        words.push_back(word);
    }
    return true;
}

bool Script::fail(int line, const std::string& message) {
    error_ = fileName_ + ":" + std::to_string(line) + ": " + message;
    commands_.clear();
    return false;
}

bool Script::load(const std::string& path, const std::set<std::string>& expectations, float frameInterval) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fileName_ = path;
        commands_.clear();
        error_ = path + ": cannot read the script";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), path, expectations, frameInterval);
}

bool Script::parse(const std::string& text, const std::string& fileName,
                   const std::set<std::string>& expectations, float frameInterval) {
    fileName_ = fileName;
    error_.clear();
    commands_.clear();
    std::istringstream lines(text);
    std::string lineText;
    std::vector<std::string> words;
    for (int line = 1; std::getline(lines, lineText); ++line) {
        if (!tokenize(lineText, words))
            return fail(line, "a quote is not closed");
        if (words.empty())
            continue;
        if (!parseLine(words, line, expectations, frameInterval))
            return false;
    }
    return true;
}

bool Script::parseLine(const std::vector<std::string>& words, int line,
                       const std::set<std::string>& expectations, float frameInterval) {
    Command command;
    command.line = line;
    const std::string& verb = words[0];
    const std::size_t count = words.size();
    std::size_t used = 0;

    if (verb == "wait") {
        if (count >= 2 && words[1] == "until") {
            // "ended" needs no node: the limit, when given, follows it directly.
            const bool ended = count >= 3 && words[2] == "ended";
            const std::size_t limitAt = ended ? 3 : 4;
            if ((!ended && (count < 4 || count > 5 ||
                            (words[2] != "visible" && words[2] != "hidden" && words[2] != "gone"))) ||
                (ended && count > 4)) {
                return fail(line,
                            "wait until takes visible, hidden or gone and a node, or ended, then an optional "
                            "limit in seconds");
            }
            command.kind = Command::Kind::WaitUntil;
            command.what = words[2];
            if (!ended)
                command.target.path = words[3];
            command.seconds = kDefaultWaitLimit;
            if (count == limitAt + 1 &&
                (!toFloat(words[limitAt], command.seconds) || command.seconds <= 0.0f)) {
                return fail(line, "the limit of wait until must be a positive number of seconds, not '" +
                                      words[limitAt] + "'");
            }
            command.frames = framesFor(command.seconds, frameInterval);
        } else if (count == 3 && words[2] == "frames") {
            if (!toCount(words[1], command.frames))
                return fail(line, "'" + words[1] + "' is not a number of frames");
        } else if (count == 2) {
            if (!toFloat(words[1], command.seconds) || command.seconds < 0.0f) {
                return fail(line, "'" + words[1] + "' is not a number of seconds");
            }
            command.frames = framesFor(command.seconds, frameInterval);
        } else {
            return fail(line, "wait takes seconds, or a count followed by 'frames', or 'until'");
        }
    } else if (verb == "tap" || verb == "press" || verb == "move" || verb == "release") {
        command.kind = verb == "tap"     ? Command::Kind::Tap
                       : verb == "press" ? Command::Kind::Press
                       : verb == "move"  ? Command::Kind::Move
                                         : Command::Kind::Release;
        if (verb == "release" && count == 1) {
            command.hasTarget = false;
        } else if (!readTarget(words, 1, command.target, used) || 1 + used != count) {
            return fail(line, verb + " takes a node path or a point 'x y'");
        } else {
            command.hasTarget = true;
        }
    } else if (verb == "drag") {
        command.kind = Command::Kind::Drag;
        command.hasTarget = true;
        command.seconds = kDefaultDragSeconds;
        std::size_t toUsed = 0;
        if (!readTarget(words, 1, command.target, used) || 1 + used >= count || words[1 + used] != "to" ||
            !readTarget(words, 2 + used, command.to, toUsed)) {
            return fail(line, "drag takes FROM to TO [seconds], each a node path or a point 'x y'");
        }
        const std::size_t end = 2 + used + toUsed;
        if (end + 1 == count) {
            if (!toFloat(words[end], command.seconds) || command.seconds < 0.0f) {
                return fail(line, "'" + words[end] + "' is not a number of seconds");
            }
        } else if (end != count) {
            return fail(line, "drag takes FROM to TO [seconds], each a node path or a point 'x y'");
        }
        command.frames = std::max(1, framesFor(command.seconds, frameInterval));
    } else if (verb == "back") {
        if (count != 1)
            return fail(line, "back takes nothing");
        command.kind = Command::Kind::Back;
    } else if (verb == "shot") {
        if (count != 2)
            return fail(line, "shot takes one picture name");
        command.kind = Command::Kind::Shot;
        command.what = words[1];
    } else if (verb == "expect") {
        if (count < 2)
            return fail(line, "expect what?");
        command.kind = Command::Kind::Expect;
        command.negated = words[1] == "no";
        const std::size_t first = command.negated ? 2 : 1;
        if (first >= count)
            return fail(line, "expect no what?");
        command.what = words[first];
        command.args.assign(words.begin() + static_cast<std::ptrdiff_t>(first) + 1, words.end());
        const std::size_t n = command.args.size();
        const std::string& what = command.what;
        if (expectations.count(what) == 0)
            return fail(line, "no expectation called '" + what + "'");
        if (command.negated && what != "sound" && what != "host") {
            return fail(line, "only a sound or a host call can be expected not to happen");
        }
        if ((what == "visible" || what == "hidden" || what == "gone" || what == "sound" || what == "music") &&
            n != 1) {
            return fail(line, "expect " + what + " takes one name");
        }
        if (what == "setting" && n != 2)
            return fail(line, "expect setting takes a key and a value");
        if (what == "host" && n < 1)
            return fail(line, "expect host takes a method name and optional arguments");
        if (what == "ended" && n != 0)
            return fail(line, "expect ended takes nothing");
    } else {
        return fail(line, "unknown command '" + verb + "'");
    }
    commands_.push_back(std::move(command));
    return true;
}

}  // namespace testing
}  // namespace eng
