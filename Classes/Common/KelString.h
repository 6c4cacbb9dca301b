#pragma once

#include <string>

namespace kel {

// Helpers on byte strings; the case functions change ASCII letters only, the trims remove
// the space character only. Each operation exists as a copy (const string&) and, where it
// makes sense, in place (string&).
class KelString {
public:
    static bool isDigit(const std::string& text);  // true for ""

    // Formatted into a 16-byte buffer: a result longer than 15 characters is cut.
    static std::string int2String(long long value);
    static std::string double2String(double value);  // "%f"

    static std::string toUpper(const std::string& text);
    static std::string& toUpper(std::string& text);
    static std::string toLower(const std::string& text);
    static std::string& toLower(std::string& text);

    static std::string ltrim(const std::string& text);
    static std::string& ltrim(std::string& text);
    static std::string rtrim(const std::string& text);
    static std::string& rtrim(std::string& text);
    static std::string trim(const std::string& text);
    static std::string& trim(std::string& text);

    // Replaces every occurrence of `from` by `to`, left to right. Each search resumes after
    // the inserted text, so the replacement is never searched again (replacing "a" by "ba"
    // ends) and an occurrence right after a removed one is still found ("aab" without "a"
    // is "b"). An empty `from` leaves the text as it is.
    static std::string& replace(std::string& text, const std::string& from, const std::string& to);
    static std::string& replace(std::string& text, const char* from, const char* to);
    static std::string replace(const std::string& text, const std::string& from, const std::string& to);
    static std::string replace(const std::string& text, const char* from, const char* to);
};

}  // namespace kel
