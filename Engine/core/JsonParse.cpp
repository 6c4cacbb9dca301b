#include "core/JsonParse.h"

#include <rapidjson/error/en.h>

namespace eng {
namespace {

bool isNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Finds the first number token whose significand or exponent is longer than the limits; returns
// its offset, or text.size() when there is none. Outside strings a maximal run of number
// characters is exactly one number in valid JSON (the 'e' of true and false forms a run without
// digits, which never trips a limit).
std::size_t findOverlongNumber(const std::string& text) {
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < size && text[i] != '"'; ++i) {
                if (text[i] == '\\') {
                    ++i;
                }
            }
            ++i;
            continue;
        }
        if (!isNumberChar(c)) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        std::size_t significand = 0;
        std::size_t exponent = 0;
        bool inExponent = false;
        for (; i < size && isNumberChar(text[i]); ++i) {
            const char d = text[i];
            if (d == 'e' || d == 'E') {
                inExponent = true;
            } else if (d >= '0' && d <= '9') {
                ++(inExponent ? exponent : significand);
            }
        }
        if (significand > JSON_MAX_NUMBER_DIGITS || exponent > JSON_MAX_EXPONENT_DIGITS) {
            return start;
        }
    }
    return size;
}

}  // namespace

JsonParseResult parseJson(const std::string& text, rapidjson::Document& document) {
    JsonParseResult result;
    const std::size_t badNumber = findOverlongNumber(text);
    if (badNumber < text.size()) {
        result.error = JsonParseResult::Error::BadNumber;
        result.offset = badNumber;
        result.message = "number with more than " + std::to_string(JSON_MAX_NUMBER_DIGITS) +
                         " digits or an exponent of more than " + std::to_string(JSON_MAX_EXPONENT_DIGITS) +
                         " digits";
        rapidjson::Document().Swap(document);
        return result;
    }
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (!document.HasParseError()) {
        return result;
    }
    const rapidjson::ParseErrorCode code = document.GetParseError();
    result.error = code == rapidjson::kParseErrorDocumentEmpty ? JsonParseResult::Error::Empty
                                                               : JsonParseResult::Error::Syntax;
    result.offset = document.GetErrorOffset();
    result.message = rapidjson::GetParseError_En(code);
    // Drop whatever the failed parse allocated; the caller sees a null document.
    rapidjson::Document().Swap(document);
    return result;
}

}  // namespace eng
