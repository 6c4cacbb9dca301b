#include "testing/Script.h"

#include <fnmatch.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "core/FileUtils.h"

namespace eng {
namespace testing {
namespace {

constexpr float kDefaultDragSeconds = 0.25f;
constexpr float kDefaultWaitLimit = 10.0f;
// Longer than any scene of the game: a larger number is a typo, not a wait.
constexpr float kLongestWait = 3600.0f;
constexpr int kLongestWaitFrames = 1000000;
// The longest script played is some 10 KB; a device, a pipe or a runaway file is refused unread.
constexpr std::size_t kMaxScriptBytes = std::size_t{1} << 20;

// The whole word has to be one finite number: "1.5s" stops short of the end, and "inf" and "nan"
// parse but are not finite. `value` is written only on success, so a caller's default survives a
// refused word.
bool toFloat(const std::string& word, float& value) {
    if (word.empty())
        return false;
    char* end = nullptr;
    // strtof reports a range error through errno but never resets it, so a value left by an
    // earlier call would make a good number fail.
    errno = 0;
    const float parsed = std::strtof(word.c_str(), &end);
    if (errno != 0 || end != word.c_str() + word.size() || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

// Takes digits alone, so "-1", "+5" and "2.0" are refused. The cap of nine digits keeps the
// largest value at 999999999, which fits a 32-bit int, so atoi cannot overflow.
bool toCount(const std::string& word, int& value) {
    if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos || word.size() > 9)
        return false;
    value = std::atoi(word.c_str());
    return true;
}

// Rounds to the nearest frame: at 60 a second 0.25 s gives 15 frames, while 0.005 s is 0.3 of a
// frame and gives 0. Callers that need at least one frame raise the result themselves. The
// interval must be above zero.
int framesFor(float seconds, float frameInterval) {
    return static_cast<int>(std::lround(seconds / frameInterval));
}

// A number of seconds from 0 (or above 0 when `positive`) up to an hour; "" or what is wrong.
std::string readSeconds(const std::string& word, bool positive, float& seconds) {
    // toFloat() stores the number before its range is checked, so `seconds` can hold a refused
    // value when a problem is returned.
    if (!toFloat(word, seconds) || seconds < 0.0f || (positive && seconds == 0.0f)) {
        return "'" + word + "' is not a" + (positive ? " positive" : "") + " number of seconds";
    }
    if (seconds > kLongestWait)
        return "'" + word + "' seconds is longer than an hour";
    return "";
}

// "X Y", or a node path with an optional "!" or "!!" in front and "@DX,DY" behind, taken from
// words[at…]; `used` tells how many words it took. "" or what is wrong with it.
std::string readTarget(const std::vector<std::string>& words, std::size_t at, Script::Target& target,
                       std::size_t& used) {
    if (at >= words.size())
        return "no target";
    // Clears the offset and the reach left from earlier use, since the code below sets them only
    // when the word has those parts.
    target = Script::Target{};
    const std::string& word = words[at];
    float x = 0.0f;
    // A word that reads as a number always starts a point, quoted or not, because tokenize() drops
    // the quotes. A node called "12" can still be reached as "!12", which is no number.
    if (toFloat(word, x)) {
        float y = 0.0f;
        if (at + 1 >= words.size() || !toFloat(words[at + 1], y))
            return "a point takes two numbers 'x y'";
        target.x = x;
        target.y = y;
        used = 2;
        return "";
    }
    std::size_t begin = 0;
    // "!!" has to be tried before "!", which matches the start of both.
    if (word.compare(0, 2, "!!") == 0) {
        target.reach = Script::Reach::Hidden;
        begin = 2;
    } else if (word.compare(0, 1, "!") == 0) {
        target.reach = Script::Reach::Faded;
        begin = 1;
    }
    std::string path = word.substr(begin);
    // Searching from the end lets a node name contain '@' itself, as long as an offset follows:
    // "a@b@1,2" is the path "a@b" with the offset 1,2. "a@b" alone is refused, as "b" has no
    // comma.
    const std::size_t at_sign = path.rfind('@');
    if (at_sign != std::string::npos) {
        const std::string offset = path.substr(at_sign + 1);
        const std::size_t comma = offset.find(',');
        if (comma == std::string::npos || !toFloat(offset.substr(0, comma), target.x) ||
            !toFloat(offset.substr(comma + 1), target.y)) {
            return "'" + word + "' has no offset DX,DY after @ (design units, e.g. @28,-40)";
        }
        path.erase(at_sign);
    }
    // An empty path would make isPoint() true, so "!" or "!!@5,5" must fail here rather than turn
    // into a point. Slashes at either end or in a row would leave an empty name between them.
    if (path.empty() || path.front() == '/' || path.back() == '/' || path.find("//") != std::string::npos) {
        return "'" + word + "' is no node path";
    }
    target.path = path;
    used = 1;
    return "";
}

// A picture name that stays inside the shots folder.
bool isShotName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.back() == '/')
        return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t slash = name.find('/', start);
        const std::string part =
            name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return true;
}

// A file pattern that stays inside the data folder: relative, and no part of it can match "..",
// as a leading dot is matched when the pattern is looked up.
bool isDataFilePattern(const std::string& pattern) {
    if (pattern.empty() || pattern.front() == '/')
        return false;
    std::size_t start = 0;
    while (start <= pattern.size()) {
        const std::size_t slash = pattern.find('/', start);
        const std::string part =
            pattern.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (fnmatch(part.c_str(), "..", FNM_PERIOD) == 0)
            return false;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return true;
}

bool isNumberWord(const std::string& word) {
    float value = 0.0f;
    return toFloat(word, value);
}

// Whole numbers from `lowest` to `highest`.
bool isCountIn(const std::string& word, int lowest, int highest) {
    int value = 0;
    return toCount(word, value) && value >= lowest && value <= highest;
}

using Words = std::vector<std::string>;
using Command = Script::Command;

// "wait until ..." ends with an optional limit in seconds at words[limitAt].
std::string readLimit(const Words& words, std::size_t limitAt, Command& command, float frameInterval) {
    command.seconds = kDefaultWaitLimit;
    if (words.size() == limitAt + 1) {
        float limit = 0.0f;
        const std::string problem = readSeconds(words[limitAt], true, limit);
        if (!problem.empty())
            return "the limit of wait until: " + problem;
        command.seconds = limit;
    }
    command.frames = std::max(1, framesFor(command.seconds, frameInterval));
    return "";
}

std::string readWaitPosted(const Words& words, Command& command, float frameInterval) {
    if (words.size() < 4 || words.size() > 5)
        return "wait until posted takes a notification name and an optional limit in seconds";
    command.kind = Command::Kind::WaitPosted;
    command.what = words[3];
    return readLimit(words, 4, command, frameInterval);
}

std::string readWaitUntil(const Words& words, Command& command, float frameInterval) {
    const std::size_t count = words.size();
    // "ended" needs no node: the limit, when given, follows it directly.
    const bool ended = count >= 3 && words[2] == "ended";
    if ((!ended &&
         (count < 4 || count > 5 || (words[2] != "visible" && words[2] != "hidden" && words[2] != "gone"))) ||
        (ended && count > 4)) {
        return "wait until takes visible, hidden or gone and a node, or ended, or posted and a notification, "
               "then an "
               "optional limit in seconds";
    }
    command.kind = Command::Kind::WaitUntil;
    command.what = words[2];
    if (!ended)
        command.target.path = words[3];
    return readLimit(words, ended ? 3 : 4, command, frameInterval);
}

std::string readWait(const Words& words, Command& command, float frameInterval) {
    const std::size_t count = words.size();
    if (count >= 3 && words[1] == "until" && words[2] == "posted")
        return readWaitPosted(words, command, frameInterval);
    if (count >= 2 && words[1] == "until")
        return readWaitUntil(words, command, frameInterval);
    command.kind = Command::Kind::WaitFrames;
    if (count == 3 && words[2] == "frames") {
        if (!toCount(words[1], command.frames))
            return "'" + words[1] + "' is not a number of frames";
        if (command.frames > kLongestWaitFrames)
            return "'" + words[1] + "' frames is longer than a script should wait";
        return "";
    }
    if (count != 2)
        return "wait takes seconds, or a count followed by 'frames', or 'until'";
    const std::string problem = readSeconds(words[1], false, command.seconds);
    if (!problem.empty())
        return problem;
    command.frames = framesFor(command.seconds, frameInterval);
    return "";
}

// tap, press, move and release: one target; release also none (where the finger is).
std::string readTouch(const Words& words, Command& command, Command::Kind kind) {
    const std::string& verb = words[0];
    command.kind = kind;
    if (kind == Command::Kind::Release && words.size() == 1)
        return "";
    std::size_t used = 0;
    const std::string problem = words.size() < 2 ? "no target" : readTarget(words, 1, command.target, used);
    if (!problem.empty() || 1 + used != words.size()) {
        return verb + " takes a node path or a point 'x y'" +
               (problem.empty() || problem == "no target" ? "" : ": " + problem);
    }
    command.hasTarget = true;
    return "";
}

std::string readFollow(const Words& words, Command& command, float frameInterval) {
    command.kind = Command::Kind::Follow;
    command.hasTarget = true;
    std::size_t used = 0;
    const std::string problem = words.size() < 2 ? "no target" : readTarget(words, 1, command.target, used);
    if (!problem.empty() || command.target.isPoint() || 2 + used != words.size()) {
        return "follow takes a node path (a point does not move) and seconds" +
               (problem.empty() || problem == "no target" ? "" : ": " + problem);
    }
    const std::string seconds = readSeconds(words[1 + used], true, command.seconds);
    if (!seconds.empty())
        return seconds;
    command.frames = std::max(1, framesFor(command.seconds, frameInterval));
    return "";
}

std::string readDrag(const Words& words, Command& command, float frameInterval) {
    command.kind = Command::Kind::Drag;
    command.hasTarget = true;
    command.seconds = kDefaultDragSeconds;
    const std::size_t count = words.size();
    std::size_t used = 0, toUsed = 0;
    std::string problem = readTarget(words, 1, command.target, used);
    if (problem.empty() && (1 + used >= count || words[1 + used] != "to"))
        problem = "no 'to'";
    if (problem.empty())
        problem = readTarget(words, 2 + used, command.to, toUsed);
    const std::size_t end = 2 + used + toUsed;
    if (problem.empty() && end + 1 < count)
        problem = "too many words";
    if (!problem.empty()) {
        const bool plain = problem == "no target" || problem == "no 'to'" || problem == "too many words";
        return "drag takes FROM to TO [seconds], each a node path or a point 'x y'" +
               (plain ? "" : ": " + problem);
    }
    if (end + 1 == count) {
        const std::string seconds = readSeconds(words[end], false, command.seconds);
        if (!seconds.empty())
            return seconds;
    }
    command.frames = std::max(1, framesFor(command.seconds, frameInterval));
    return "";
}

std::string readBack(const Words& words, Command& command) {
    command.kind = Command::Kind::Back;
    return words.size() == 1 ? "" : "back takes nothing";
}

std::string readShot(const Words& words, Command& command) {
    if (words.size() != 2)
        return "shot takes one picture name";
    if (!isShotName(words[1]))
        return "'" + words[1] + "' is no picture name: it must not be empty, start with /, or go up with ..";
    command.kind = Command::Kind::Shot;
    command.what = words[1];
    return "";
}

// A caller's command: its words as they are, checked by its usage when it has one.
std::string readCustom(const Words& words, Command& command, const Script::Usage& usage) {
    command.kind = Command::Kind::Custom;
    command.what = words[0];
    command.args.assign(words.begin() + 1, words.end());
    return usage ? usage(command.args) : "";
}

// How the words after a built-in expectation must look: nullptr when they fit, else how it is used.
using ExpectationUsage = const char* (*)(const Words& args, bool negated);

const char* oneName(const Words& args, bool) {
    return args.size() == 1 ? nullptr : "takes one name";
}

struct BuiltInExpectation {
    const char* name;
    bool negatable;  // "expect no ...": only what may or may not happen
    ExpectationUsage usage;
};

const BuiltInExpectation kBuiltInExpectations[] = {
    {"visible", false, oneName},
    {"hidden", false, oneName},
    {"gone", false, oneName},
    {"setting", false,
     [](const Words& args, bool) { return args.size() == 2 ? nullptr : "takes a key and a value"; }},
    {"sound", true, oneName},
    {"music", false, oneName},
    {"host", true,
     [](const Words& args, bool) {
         return !args.empty() ? nullptr : "takes a method name and optional arguments";
     }},
    {"ended", false, [](const Words& args, bool) { return args.empty() ? nullptr : "takes nothing"; }},
    {"text", false,
     [](const Words& args, bool) {
         return args.size() == 2 ? nullptr
                                 : "takes a node and the text (in quotes when it has blanks; \"\" for none)";
     }},
    {"percent", false,
     [](const Words& args, bool) {
         return args.size() == 2 && isNumberWord(args[1]) ? nullptr : "takes a loading bar and a percentage";
     }},
    {"enabled", false, oneName},
    {"disabled", false, oneName},
    {"frame", false,
     [](const Words& args, bool) {
         return args.size() == 2 ? nullptr : "takes a node and the name of a picture";
     }},
    {"pixel", false,
     [](const Words& args, bool) {
         bool fits = args.size() == 5 || args.size() == 6;
         for (std::size_t i = 0; fits && i < args.size(); ++i)
             fits = i < 2 ? isNumberWord(args[i]) : isCountIn(args[i], 0, 255);
         return fits ? nullptr
                     : "takes a point 'x y' and a colour 'r g b' (0 to 255), then an optional tolerance";
     }},
    {"notification", true, oneName},
    {"file", true,
     [](const Words& args, bool negated) {
         const std::size_t n = args.size();
         const bool fits = n == 1 || (n == 2 && !negated && isCountIn(args[1], 0, kLongestWaitFrames));
         if (!fits)
             return "takes a file name (* and ? match any letters) and an optional count of files";
         return isDataFilePattern(args[0]) ? nullptr
                                           : "looks only in the data folder: the name must not be empty, "
                                             "start with /, or go up with ..";
     }},
};

// An expectation a script may name: whether "expect no" fits it, and what checks its words ("" when
// they fit, else what is wrong).
struct ExpectationRule {
    bool negatable = false;
    std::function<std::string(const Words& args, bool negated)> check;
};
using ExpectationRules = std::map<std::string, ExpectationRule>;

// The built-in expectations, then the caller's (a built-in name keeps its meaning).
ExpectationRules expectationRules(const Script::Vocabulary& vocabulary) {
    ExpectationRules rules;
    for (const BuiltInExpectation& e : kBuiltInExpectations) {
        rules[e.name] = {e.negatable, [e](const Words& args, bool negated) {
                             const char* problem = e.usage(args, negated);
                             return problem ? std::string("expect ") + e.name + " " + problem : std::string();
                         }};
    }
    for (const std::string& name : vocabulary.expectations) {
        auto usage = vocabulary.expectationUsage.find(name);
        ExpectationRule rule;
        if (usage != vocabulary.expectationUsage.end() && usage->second)
            rule.check = [check = usage->second](const Words& args, bool) { return check(args); };
        rules.emplace(name, rule);
    }
    return rules;
}

std::string readExpect(const Words& words, Command& command, const ExpectationRules& rules) {
    const std::size_t count = words.size();
    if (count < 2)
        return "expect what?";
    command.kind = Command::Kind::Expect;
    command.negated = words[1] == "no";
    const std::size_t first = command.negated ? 2 : 1;
    if (first >= count)
        return "expect no what?";
    command.what = words[first];
    command.args.assign(words.begin() + static_cast<std::ptrdiff_t>(first) + 1, words.end());
    const auto rule = rules.find(command.what);
    if (rule == rules.end())
        return "no expectation called '" + command.what + "'";
    if (command.negated && !rule->second.negatable)
        return "only a sound, a host call, a notification or a file can be expected not to happen";
    return rule->second.check ? rule->second.check(command.args, command.negated) : "";
}

}  // namespace

const std::set<std::string>& Script::builtInExpectations() {
    static const std::set<std::string> names = [] {
        std::set<std::string> all;
        for (const BuiltInExpectation& e : kBuiltInExpectations) all.insert(e.name);
        return all;
    }();
    return names;
}

// Leaves the usage map empty, so parseExpect() accepts any words after these names.
Script::Vocabulary::Vocabulary(std::set<std::string> names) : expectations(std::move(names)) {}

// Writes the form that readTarget() reads, such as "!!Panel/Button@28,-40". An offset of 0,0 is
// left out, and %g keeps six significant digits.
std::string Script::Target::text() const {
    if (isPoint()) {
        char point[64];
        std::snprintf(point, sizeof point, "%g %g", x, y);
        return point;
    }
    std::string written = reach == Reach::Hidden ? "!!" : reach == Reach::Faded ? "!" : "";
    written += path;
    if (x != 0.0f || y != 0.0f) {
        char offset[64];
        std::snprintf(offset, sizeof offset, "@%g,%g", x, y);
        written += offset;
    }
    return written;
}

// On an open quote the words before it stay in `words`, so the result is meaningful only when this
// returns true.
bool Script::tokenize(const std::string& line, std::vector<std::string>& words) {
    words.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // '\r' counts as a blank so that lines ending in CR LF read the same; load() opens the
        // file in binary mode, which leaves that character in.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Reached only at the start of a word, so "a#b" stays one word and a quoted "#1" is kept.
        if (c == '#')
            break;
        std::string word;
        if (c == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string::npos)
                return false;
            // Two quotes with nothing between them give an empty word, which still counts; that is
            // how "expect text" is told to look for no text. There is no escape for a quote inside
            // quotes.
            word = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        words.push_back(word);
    }
    return true;
}

// Drops the commands read so far, so a script that failed can't be run in part. The constant false
// lets callers write `return fail(...)`.
bool Script::fail(int line, const std::string& message) {
    error_ = fileName_ + ":" + std::to_string(line) + ": " + message;
    commands_.clear();
    return false;
}

bool Script::load(const std::string& path, const Vocabulary& words, float frameInterval) {
    fileName_ = path;
    commands_.clear();
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        error_ = path + ": is a folder, not a script";
        return false;
    }
    std::string text;
    std::string why;
    if (!FileUtils::readRegularFile(path, text, &why, kMaxScriptBytes)) {
        error_ = path + ": cannot read the script (" + why + ")";
        return false;
    }
    return parse(text, path, words, frameInterval);
}

Script::Readers Script::readers(const Vocabulary& vocabulary, float frameInterval) {
    using Kind = Command::Kind;
    auto touch = [](Kind kind) {
        return [kind](const Words& w, Command& c) { return readTouch(w, c, kind); };
    };
    auto timed = [frameInterval](std::string (*read)(const Words&, Command&, float)) {
        return [read, frameInterval](const Words& w, Command& c) { return read(w, c, frameInterval); };
    };
    Readers all{
        {"wait", timed(readWait)},
        {"tap", touch(Kind::Tap)},
        {"press", touch(Kind::Press)},
        {"move", touch(Kind::Move)},
        {"release", touch(Kind::Release)},
        {"follow", timed(readFollow)},
        {"drag", timed(readDrag)},
        {"back", readBack},
        {"shot", readShot},
        {"expect", [rules = expectationRules(vocabulary)](const Words& w,
                                                          Command& c) { return readExpect(w, c, rules); }},
    };
    // A caller's command never takes the place of a built-in one.
    for (const auto& [verb, usage] : vocabulary.commands)
        all.emplace(verb, [usage = usage](const Words& w, Command& c) { return readCustom(w, c, usage); });
    return all;
}

bool Script::parse(const std::string& text, const std::string& fileName, const Vocabulary& words,
                   float frameInterval) {
    fileName_ = fileName;
    error_.clear();
    commands_.clear();
    const Readers table = readers(words, frameInterval);
    std::istringstream lines(text);
    std::string lineText;
    std::vector<std::string> lineWords;
    for (int line = 1; std::getline(lines, lineText); ++line) {
        if (!tokenize(lineText, lineWords))
            return fail(line, "a quote is not closed");
        if (lineWords.empty())
            continue;
        if (!parseLine(lineWords, line, table))
            return false;
    }
    return true;
}

bool Script::parseLine(const std::vector<std::string>& words, int line, const Readers& table) {
    const auto reader = table.find(words[0]);
    if (reader == table.end())
        return fail(line, "unknown command '" + words[0] + "'");
    Command command;
    command.line = line;
    command.verb = words[0];
    const std::string problem = reader->second(words, command);
    if (!problem.empty())
        return fail(line, problem);
    commands_.push_back(std::move(command));
    return true;
}

}  // namespace testing
}  // namespace eng
