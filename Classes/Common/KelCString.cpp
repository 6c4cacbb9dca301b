#include "Common/KelCString.h"

#include <climits>
#include <cstring>

namespace kel {
namespace {

bool isDigitChar(char c) {
    return c >= '0' && c <= '9';
}

// Copies source[begin, end) and terminates, keeping within the capacity.
void copyRange(char* dest, std::size_t capacity, const char* begin, const char* end) {
    if (dest == nullptr || capacity == 0) {
        return;
    }
    std::size_t n = static_cast<std::size_t>(end - begin);
    // Capacity 0 has already returned, so capacity - 1 cannot wrap around. With capacity 4,
    // "hello" becomes "hel".
    if (n > capacity - 1) {
        n = capacity - 1;
    }
    // memmove allows the ranges to overlap, which lets the trims write into the buffer they read
    // from; memcpy would not.
    std::memmove(dest, begin, n);
    dest[n] = '\0';
}

template <typename Convert>
void copyConverted(char* dest, std::size_t capacity, const char* source, Convert convert) {
    if (dest == nullptr || capacity == 0) {
        return;
    }
    std::size_t n = 0;
    // The null test has to come before source[n] is read. The loop stops while one byte is still
    // free, so dest[n] below stays inside the buffer.
    for (; source != nullptr && source[n] != '\0' && n + 1 < capacity; ++n) {
        dest[n] = convert(source[n]);
    }
    dest[n] = '\0';
}

const char* skipSpaces(const char* text) {
    while (*text == ' ') {
        ++text;
    }
    return text;
}

const char* endWithoutSpaces(const char* begin) {
    const char* end = begin + std::strlen(begin);
    // The end > begin test stops the scan at the start when the text is empty or all spaces;
    // otherwise end[-1] would read before the text.
    while (end > begin && end[-1] == ' ') {
        --end;
    }
    return end;
}

}  // namespace

bool KelCString::isDigit(const char* text) {
    // Null skips the loop and so counts as all digits, just like "".
    for (; text != nullptr && *text != '\0'; ++text) {
        if (!isDigitChar(*text)) {
            return false;
        }
    }
    return true;
}

int KelCString::string2Int(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    const bool negative = *text == '-';
    if (negative) {
        ++text;
    }
    long long value = 0;
    for (; isDigitChar(*text); ++text) {
        // Accumulation stops once the value passes INT_MAX + 1, the magnitude of INT_MIN, so long
        // long cannot overflow however many digits follow. "99999999999" stops growing at
        // 9999999999 and is clamped to INT_MAX, while "-2147483648" reaches INT_MIN exactly.
        if (value <= static_cast<long long>(INT_MAX) + 1) {
            value = value * 10 + (*text - '0');
        }
    }
    value = negative ? -value : value;
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

double KelCString::string2Double(const char* text) {
    if (text == nullptr) {
        return 0.0;
    }
    if (std::strchr(text, '.') == nullptr) {
        // string2Int accepts only a leading '-', so a '+' is stepped over here; otherwise "+5"
        // would give 0.
        return string2Int(*text == '+' ? text + 1 : text);
    }
    double sign = 1.0;
    if (*text == '+' || *text == '-') {
        sign = *text == '-' ? -1.0 : 1.0;
        ++text;
    }
    double value = 0.0;
    for (; isDigitChar(*text); ++text) {
        value = value * 10.0 + (*text - '0');
    }
    if (*text == '.') {
        // Each fraction digit is weighted by a tenth of the previous weight: "-1.25" builds 1,
        // adds 2 * 0.1 and 5 * 0.01, and the sign is applied last.
        double scale = 0.1;
        for (++text; isDigitChar(*text); ++text) {
            value += (*text - '0') * scale;
            scale /= 10.0;
        }
    }
    return sign * value;
}

void KelCString::toUpper(char* dest, std::size_t capacity, const char* source) {
    copyConverted(dest, capacity, source,
                  [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
}

void KelCString::toLower(char* dest, std::size_t capacity, const char* source) {
    copyConverted(dest, capacity, source,
                  [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
}

bool KelCString::isWhiteSpace(const char* text) {
    for (; text != nullptr && *text != '\0'; ++text) {
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r') {
            return false;
        }
    }
    return true;
}

bool KelCString::isStartsWidth(const char* text, const char* prefix) {
    // An empty or null prefix matches anything, even a null text, so this test comes before the
    // one on text.
    if (prefix == nullptr || *prefix == '\0') {
        return true;
    }
    return text != nullptr && std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool KelCString::isEndsWidth(const char* text, const char* suffix) {
    if (suffix == nullptr || *suffix == '\0') {
        return true;
    }
    if (text == nullptr) {
        return false;
    }
    const std::size_t length = std::strlen(text);
    const std::size_t suffixLength = std::strlen(suffix);
    // The length comparison must come first: with a suffix longer than the text, the pointer
    // passed to strcmp would lie before the start of the text.
    return suffixLength <= length && std::strcmp(text + length - suffixLength, suffix) == 0;
}

void KelCString::ltrim(char* dest, std::size_t capacity, const char* source) {
    const char* begin = skipSpaces(source != nullptr ? source : "");
    copyRange(dest, capacity, begin, begin + std::strlen(begin));
}

void KelCString::rtrim(char* dest, std::size_t capacity, const char* source) {
    const char* begin = source != nullptr ? source : "";
    copyRange(dest, capacity, begin, endWithoutSpaces(begin));
}

void KelCString::trim(char* dest, std::size_t capacity, const char* source) {
    // For a text of spaces only, begin lands on the terminator and endWithoutSpaces returns the
    // same pointer, so the result is "".
    const char* begin = skipSpaces(source != nullptr ? source : "");
    copyRange(dest, capacity, begin, endWithoutSpaces(begin));
}

void KelCString::replace(char* dest, std::size_t capacity, const char* source, const char* from,
                         const char* to) {
    if (dest == nullptr || capacity == 0) {
        return;
    }
    source = source != nullptr ? source : "";
    to = to != nullptr ? to : "";
    const std::size_t fromLength = from != nullptr ? std::strlen(from) : 0;
    std::size_t n = 0;
    while (*source != '\0' && n + 1 < capacity) {
        if (fromLength > 0 && std::strncmp(source, from, fromLength) == 0) {
            for (const char* t = to; *t != '\0' && n + 1 < capacity; ++t) {
                dest[n++] = *t;
            }
            source += fromLength;
        } else {
            dest[n++] = *source++;
        }
    }
    dest[n] = '\0';
}

}  // namespace kel
