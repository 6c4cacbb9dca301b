#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <string>

namespace eng {

// How parsing a JSON text from a file ended.
struct JsonParseResult {
    enum class Error {
        None,
        Empty,      // no text at all
        BadNumber,  // a number with an absurd mantissa or exponent
        Syntax,     // anything else the parser rejects
    };
    Error error = Error::None;
    std::size_t offset = 0;  // byte offset of the error in the text
    std::string message;     // empty when error is None

    bool ok() const { return error == Error::None; }
};

// Longer numbers are refused before parsing: the parser's exponent arithmetic overflows on a
// long fraction with a long exponent ("0.00000000000001e-2147483639" reads its power table far
// out of bounds), and no value in any of our files comes near these lengths.
constexpr std::size_t JSON_MAX_NUMBER_DIGITS = 64;
constexpr std::size_t JSON_MAX_EXPONENT_DIGITS = 4;

// Parses text that came from a file, whatever its bytes: strict JSON, iterative (deep nesting
// cannot exhaust the call stack), absurd numbers refused. On failure `document` is left null.
JsonParseResult parseJson(const std::string& text, rapidjson::Document& document);

}  // namespace eng
