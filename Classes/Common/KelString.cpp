#include "Common/KelString.h"

#include <cstdio>

namespace kel {

bool KelString::isDigit(const std::string& text) {
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

std::string KelString::int2String(long long value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%lld", value);
    return buffer;
}

std::string KelString::double2String(double value) {
    char buffer[16];
    // "%f" prints six decimals, so 0.5 becomes "0.500000".
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return buffer;
}

std::string KelString::toUpper(const std::string& text) {
    // The copy must stay non-const: that is what selects the in-place overload below. A const copy
    // would make this function call itself without end. The same holds for the other copying
    // forms.
    std::string copy = text;
    return toUpper(copy);
}

std::string& KelString::toUpper(std::string& text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

std::string KelString::toLower(const std::string& text) {
    std::string copy = text;
    return toLower(copy);
}

std::string& KelString::toLower(std::string& text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

std::string KelString::ltrim(const std::string& text) {
    std::string copy = text;
    return ltrim(copy);
}

std::string& KelString::ltrim(std::string& text) {
    std::size_t first = text.find_first_not_of(' ');
    // npos means the text has no character other than spaces, so all of it is erased.
    text.erase(0, first == std::string::npos ? text.size() : first);
    return text;
}

std::string KelString::rtrim(const std::string& text) {
    std::string copy = text;
    return rtrim(copy);
}

std::string& KelString::rtrim(std::string& text) {
    std::size_t last = text.find_last_not_of(' ');
    // Erases from just after the last non-space, so "ab  " has last = 1 and is cut at 2. A text of
    // only spaces is cut at 0.
    text.erase(last == std::string::npos ? 0 : last + 1);
    return text;
}

std::string KelString::trim(const std::string& text) {
    std::string copy = text;
    return trim(copy);
}

std::string& KelString::trim(std::string& text) {
    return ltrim(rtrim(text));
}

std::string& KelString::replace(std::string& text, const std::string& from, const std::string& to) {
    // find reports an empty string at every position, so the loop below would never end.
    if (from.empty()) {
        return text;
    }
    std::size_t position = 0;
    while ((position = text.find(from, position)) != std::string::npos) {
        text.replace(position, from.size(), to);
        // Replacing "a" by "ba" in "xaxa" gives "xbaxa" and resumes at 3, then gives "xbaxba" and
        // resumes at 6, where the search ends.
        position += to.size();
    }
    return text;
}

std::string& KelString::replace(std::string& text, const char* from, const char* to) {
    // Wrapping the arguments in std::string selects the overload above instead of this one again.
    // A null `from` therefore changes nothing, and a null `to` deletes each occurrence.
    return replace(text, std::string(from != nullptr ? from : ""), std::string(to != nullptr ? to : ""));
}

std::string KelString::replace(const std::string& text, const std::string& from, const std::string& to) {
    std::string copy = text;
    return replace(copy, from, to);
}

std::string KelString::replace(const std::string& text, const char* from, const char* to) {
    std::string copy = text;
    return replace(copy, from, to);
}

}  // namespace kel
