/*
 * Turns the text of a driver script into a list of commands, or into one message naming the file
 * and the line at fault. load() fetches a file's text and hands it to parse(), which cuts each
 * line into words with tokenize() and passes them to parseLine(), and from there to parseWait() or
 * parseExpect() for those two verbs. The small readers at the top know nothing of lines: they
 * return a bool or a problem text, and the members wrap it through fail(), which also empties the
 * command list. Seconds become frame counts while reading, so a loaded script belongs to the frame
 * interval it was parsed with.
 */
#include "testing/Script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace eng {
namespace testing {
namespace {

// Used by a drag that gives no seconds. At 60 frames a second it comes to 15 frames.
constexpr float kDefaultDragSeconds = 0.25f;
// The limit in seconds of a "wait until" that gives none, 600 frames at 60 a second.
constexpr float kDefaultWaitLimit = 10.0f;
// Longer than any scene of the game: a larger number is a typo, not a wait.
constexpr float kLongestWait = 3600.0f;
// Also the highest count that "expect file" accepts.
constexpr int kLongestWaitFrames = 1000000;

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
    // Looks at the name piece by piece between slashes: "menu/start" passes, while "menu/../start"
    // fails at its second piece and "a//b" at its empty one.
    while (start <= name.size()) {
        const std::size_t slash = name.find('/', start);
        const std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..")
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

}  // namespace

// The set is built once, at the first call. A name added here also needs a branch in
// parseExpect(), or its words go unchecked.
const std::set<std::string>& Script::builtInExpectations() {
    static const std::set<std::string> names{"visible", "hidden",  "gone",  "setting",      "sound", "music",
                                             "host",    "ended",   "text",  "percent",      "enabled",
                                             "disabled", "frame",  "pixel", "notification", "file"};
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
    // Some systems let a folder be opened for reading, and it would then pass as an empty script.
    // The error_code form does not throw; a path that can't be examined goes on to the open below,
    // which reports it.
    if (std::filesystem::is_directory(path, error)) {
        error_ = path + ": is a folder, not a script";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error_ = path + ": cannot read the script (" + std::strerror(errno) + ")";
        return false;
    }
    std::ostringstream text;
    // An empty file adds nothing to the stream, and parse() then succeeds with no commands.
    text << in.rdbuf();
    return parse(text.str(), path, words, frameInterval);
}

bool Script::parse(const std::string& text, const std::string& fileName, const Vocabulary& words,
                   float frameInterval) {
    fileName_ = fileName;
    error_.clear();
    commands_.clear();
    std::istringstream lines(text);
    std::string lineText;
    std::vector<std::string> lineWords;
    // Blank and comment lines advance the count too, so the number in a message matches the line
    // in the file.
    for (int line = 1; std::getline(lines, lineText); ++line) {
        if (!tokenize(lineText, lineWords))
            return fail(line, "a quote is not closed");
        // parseLine() reads its first word without checking, so a line without words must not get
        // there.
        if (lineWords.empty())
            continue;
        if (!parseLine(lineWords, line, words, frameInterval))
            return false;
    }
    return true;
}

bool Script::parseWait(const std::vector<std::string>& words, Command& command, float frameInterval) {
    const std::size_t count = words.size();
    const int line = command.line;
    // Tried before the general "until" branch, whose list of states does not include "posted" and
    // would refuse it.
    if (count >= 3 && words[1] == "until" && words[2] == "posted") {
        if (count < 4 || count > 5)
            return fail(line, "wait until posted takes a notification name and an optional limit in seconds");
        command.kind = Command::Kind::WaitPosted;
        command.what = words[3];
    } else if (count >= 2 && words[1] == "until") {
        // "ended" needs no node: the limit, when given, follows it directly.
        const bool ended = count >= 3 && words[2] == "ended";
        // The count is tested before words[2] is read, so a bare "wait until" ends in this message
        // instead of reading past the end.
        if ((!ended && (count < 4 || count > 5 ||
                        (words[2] != "visible" && words[2] != "hidden" && words[2] != "gone"))) ||
            (ended && count > 4)) {
            return fail(line,
                        "wait until takes visible, hidden or gone and a node, or ended, or posted and a "
                        "notification, then an optional limit in seconds");
        }
        command.kind = Command::Kind::WaitUntil;
        command.what = words[2];
        // The word is stored as it stands, without readTarget(), so a leading "!" or an "@" offset
        // is part of the path here.
        if (!ended)
            command.target.path = words[3];
    } else if (count == 3 && words[2] == "frames") {
        // The kind stays at its default, WaitFrames. A count of 0 is accepted.
        if (!toCount(words[1], command.frames))
            return fail(line, "'" + words[1] + "' is not a number of frames");
        if (command.frames > kLongestWaitFrames)
            return fail(line, "'" + words[1] + "' frames is longer than a script should wait");
        return true;
    } else if (count == 2) {
        const std::string problem = readSeconds(words[1], false, command.seconds);
        if (!problem.empty())
            return fail(line, problem);
        // "wait 0.5" is 30 frames at 60 a second. Unlike the limits below, this may come to 0
        // frames.
        command.frames = framesFor(command.seconds, frameInterval);
        return true;
    } else {
        return fail(line, "wait takes seconds, or a count followed by 'frames', or 'until'");
    }
    // A wait until: the limit, when given, is the last word.
    const std::size_t limitAt = command.what == "ended" ? 3 : 4;
    command.seconds = kDefaultWaitLimit;
    if (count == limitAt + 1) {
        float limit = 0.0f;
        const std::string problem = readSeconds(words[limitAt], true, limit);
        if (!problem.empty())
            return fail(line, "the limit of wait until: " + problem);
        command.seconds = limit;
    }
    // A very short limit such as 0.001 s would round to 0, so one frame is the least a wait gets.
    command.frames = std::max(1, framesFor(command.seconds, frameInterval));
    return true;
}

bool Script::parseExpect(const std::vector<std::string>& words, Command& command, const Vocabulary& vocabulary) {
    const std::size_t count = words.size();
    const int line = command.line;
    if (count < 2)
        return fail(line, "expect what?");
    command.kind = Command::Kind::Expect;
    // "no" straight after "expect" is always the negation: in "expect no sound click" the name is
    // word 2 and `args` holds "click".
    command.negated = words[1] == "no";
    const std::size_t first = command.negated ? 2 : 1;
    // Can be true only for "expect no" with nothing behind it. Past this check the name exists, so
    // the copy of the arguments below starts at the end of the words at the latest.
    if (first >= count)
        return fail(line, "expect no what?");
    command.what = words[first];
    command.args.assign(words.begin() + static_cast<std::ptrdiff_t>(first) + 1, words.end());
    const std::vector<std::string>& args = command.args;
    const std::size_t n = args.size();
    const std::string& what = command.what;
    const bool builtIn = builtInExpectations().count(what) != 0;
    if (!builtIn && vocabulary.expectations.count(what) == 0)
        return fail(line, "no expectation called '" + what + "'");
    // Covers the caller's own expectations as well, so none of those can be negated.
    if (command.negated && what != "sound" && what != "host" && what != "notification" && what != "file") {
        return fail(line, "only a sound, a host call, a notification or a file can be expected not to happen");
    }
    if (!builtIn) {
        const auto usage = vocabulary.expectationUsage.find(what);
        const std::string problem = usage == vocabulary.expectationUsage.end() ? "" : usage->second(args);
        // An empty problem gives true; otherwise fail() records it and gives false. The last line
        // of this method works the same way.
        return problem.empty() || fail(line, problem);
    }
    const char* problem = nullptr;
    if (what == "visible" || what == "hidden" || what == "gone" || what == "sound" || what == "music" ||
        what == "enabled" || what == "disabled" || what == "notification") {
        if (n != 1)
            problem = "takes one name";
    } else if (what == "setting") {
        if (n != 2)
            problem = "takes a key and a value";
    } else if (what == "host") {
        if (n < 1)
            problem = "takes a method name and optional arguments";
    } else if (what == "ended") {
        if (n != 0)
            problem = "takes nothing";
    } else if (what == "text") {
        if (n != 2)
            problem = "takes a node and the text (in quotes when it has blanks; \"\" for none)";
    } else if (what == "percent") {
        if (n != 2 || !isNumberWord(args[1]))
            problem = "takes a loading bar and a percentage";
    } else if (what == "frame") {
        if (n != 2)
            problem = "takes a node and the name of a picture";
    } else if (what == "pixel") {
        bool fits = n == 5 || n == 6;
        // The first two words are the point and may be fractions or negative; the colour parts and
        // the tolerance are whole numbers from 0 to 255. With a wrong number of words `fits`
        // starts false and the loop doesn't run.
        for (std::size_t i = 0; fits && i < n; ++i)
            fits = i < 2 ? isNumberWord(args[i]) : isCountIn(args[i], 0, 255);
        if (!fits)
            problem = "takes a point 'x y' and a colour 'r g b' (0 to 255), then an optional tolerance";
    } else if (what == "file") {
        // A count goes only with the positive form: "expect file a*.png 3" is accepted, "expect no
        // file a*.png 3" is not.
        if (n < 1 || n > 2 || (n == 2 && (command.negated || !isCountIn(args[1], 0, kLongestWaitFrames))))
            problem = "takes a file name (* and ? match any letters) and an optional count of files";
    }
    return problem == nullptr || fail(line, "expect " + what + " " + problem);
}

// Builds the command in a local and appends it only once every check has passed. The built-in
// verbs are compared first, so a caller's command named "tap" would never be reached.
bool Script::parseLine(const std::vector<std::string>& words, int line, const Vocabulary& vocabulary,
                       float frameInterval) {
    Command command;
    command.line = line;
    const std::string& verb = words[0];
    const std::size_t count = words.size();
    std::size_t used = 0;

    if (verb == "wait") {
        if (!parseWait(words, command, frameInterval))
            return false;
    } else if (verb == "tap" || verb == "press" || verb == "move" || verb == "release") {
        command.kind = verb == "tap"     ? Command::Kind::Tap
                       : verb == "press" ? Command::Kind::Press
                       : verb == "move"  ? Command::Kind::Move
                                         : Command::Kind::Release;
        if (verb == "release" && count == 1) {
            command.hasTarget = false;
        } else {
            const std::string problem = count < 2 ? "no target" : readTarget(words, 1, command.target, used);
            // `used` shows whether words are left over: "tap 10 20" uses 2 of 3 words and fits,
            // while "tap A B" uses 1 and fails with the usage sentence alone.
            if (!problem.empty() || 1 + used != count) {
                return fail(line, verb + " takes a node path or a point 'x y'" +
                                      (problem.empty() || problem == "no target" ? "" : ": " + problem));
            }
            command.hasTarget = true;
        }
    } else if (verb == "follow") {
        command.kind = Command::Kind::Follow;
        command.hasTarget = true;
        const std::string problem = count < 2 ? "no target" : readTarget(words, 1, command.target, used);
        // The count must come to the verb, the target and one more word, which guarantees that the
        // seconds read below exist.
        if (!problem.empty() || command.target.isPoint() || 2 + used != count) {
            return fail(line, "follow takes a node path (a point does not move) and seconds" +
                                  (problem.empty() || problem == "no target" ? "" : ": " + problem));
        }
        const std::string seconds = readSeconds(words[1 + used], true, command.seconds);
        if (!seconds.empty())
            return fail(line, seconds);
        command.frames = std::max(1, framesFor(command.seconds, frameInterval));
    } else if (verb == "drag") {
        command.kind = Command::Kind::Drag;
        command.hasTarget = true;
        command.seconds = kDefaultDragSeconds;
        std::size_t toUsed = 0;
        std::string problem = readTarget(words, 1, command.target, used);
        if (problem.empty() && (1 + used >= count || words[1 + used] != "to"))
            problem = "no 'to'";
        // The second target starts after the verb, the first target and "to". In "drag A to 10 20
        // 0.5" the first target uses 1 word and the second 2, so `end` is 5, the index of the
        // optional seconds.
        if (problem.empty())
            problem = readTarget(words, 2 + used, command.to, toUsed);
        const std::size_t end = 2 + used + toUsed;
        if (problem.empty() && end + 1 < count)
            problem = "too many words";
        if (!problem.empty()) {
            // The usage sentence already explains these three problems, so their text is not
            // repeated; a problem found inside a target is added to it.
            const bool plain = problem == "no target" || problem == "no 'to'" || problem == "too many words";
            return fail(line, "drag takes FROM to TO [seconds], each a node path or a point 'x y'" +
                                  (plain ? "" : ": " + problem));
        }
        if (end + 1 == count) {
            const std::string seconds = readSeconds(words[end], false, command.seconds);
            if (!seconds.empty())
                return fail(line, seconds);
        }
        // A drag of 0 seconds is allowed and still gets one frame.
        command.frames = std::max(1, framesFor(command.seconds, frameInterval));
    } else if (verb == "back") {
        if (count != 1)
            return fail(line, "back takes nothing");
        command.kind = Command::Kind::Back;
    } else if (verb == "shot") {
        if (count != 2)
            return fail(line, "shot takes one picture name");
        if (!isShotName(words[1])) {
            return fail(line, "'" + words[1] +
                                  "' is no picture name: it must not be empty, start with /, or go up with ..");
        }
        command.kind = Command::Kind::Shot;
        command.what = words[1];
    } else if (verb == "expect") {
        if (!parseExpect(words, command, vocabulary))
            return false;
    } else if (vocabulary.commands.count(verb) != 0) {
        command.kind = Command::Kind::Custom;
        command.what = verb;
        command.args.assign(words.begin() + 1, words.end());
        const Usage& usage = vocabulary.commands.at(verb);
        // A command registered without a usage check accepts any words.
        const std::string problem = usage ? usage(command.args) : "";
        if (!problem.empty())
            return fail(line, problem);
    } else {
        return fail(line, "unknown command '" + verb + "'");
    }
    commands_.push_back(std::move(command));
    return true;
}

}  // namespace testing
}  // namespace eng
