#pragma once

#include <cstddef>

namespace kel {

// Helpers on NUL-terminated character arrays. The output forms take the destination, its
// capacity in bytes and the source; they write at most capacity - 1 characters and always
// terminate the destination (a capacity of 0 writes nothing).
class KelCString {
public:
    static bool isDigit(const char* text);  // true for ""

    // Decimal digits with an optional leading '-', read up to the first other character;
    // "" and texts without digits give 0, values beyond int are clamped.
    static int string2Int(const char* text);
    // An optional '+' or '-', digits and an optional '.' fraction; "" gives 0.
    static double string2Double(const char* text);

    static void toUpper(char* dest, std::size_t capacity, const char* source);
    static void toLower(char* dest, std::size_t capacity, const char* source);

    static bool isWhiteSpace(const char* text);  // space, tab, LF, CR only; true for ""
    static bool isStartsWidth(const char* text, const char* prefix);
    static bool isEndsWidth(const char* text, const char* suffix);

    static void ltrim(char* dest, std::size_t capacity, const char* source);
    static void rtrim(char* dest, std::size_t capacity, const char* source);
    static void trim(char* dest, std::size_t capacity, const char* source);

    // Copies source, writing `to` wherever `from` occurs, until the source ends or the
    // capacity is used up. An empty `from` copies the source unchanged.
    static void replace(char* dest, std::size_t capacity, const char* source, const char* from,
                        const char* to);
};

}  // namespace kel
