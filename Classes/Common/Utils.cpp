#include "Common/Utils.h"

#include <climits>
#include <cstdlib>

#include "core/Log.h"
#include "render/SpriteFrameCache.h"

std::vector<std::string> Utils::SplitString(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    if (text.empty() || text[0] != '{') {
        return pieces;
    }
    std::size_t close = text.find('}', 1);
    // Takes the text up to the first '}', or to the end when there is none: both "{1,2}" and
    // "{1,2" give "1,2".
    std::string inner = text.substr(1, (close == std::string::npos ? text.size() : close) - 1);
    if (inner.empty()) {
        return pieces;
    }
    // An empty separator would be found at the same position forever in the loop below.
    if (separator.empty()) {
        pieces.push_back(inner);
        return pieces;
    }
    // The added separator closes the last piece, so the loop needs no special case after it. Empty
    // pieces are kept: "{1,,2}" gives "1", "" and "2".
    inner += separator;
    std::size_t position = 0;
    std::size_t found;
    while ((found = inner.find(separator, position)) != std::string::npos) {
        pieces.push_back(inner.substr(position, found - position));
        position = found + separator.size();
    }
    return pieces;
}

std::vector<int> Utils::SplitStringToInt(const std::string& text, const std::string& separator) {
    std::vector<int> numbers;
    for (const std::string& piece : SplitString(text, separator)) {
        // strtol gives 0 for a piece without a leading number, so "{1,,x}" becomes 1, 0, 0 and
        // positions are preserved.
        long value = std::strtol(piece.c_str(), nullptr, 10);
        if (value > INT_MAX) {
            value = INT_MAX;
        } else if (value < INT_MIN) {
            value = INT_MIN;
        }
        numbers.push_back(static_cast<int>(value));
    }
    return numbers;
}

eng::SpriteFrame* Utils::getSpriteFrame(const std::string& name) {
    static const char* const kFallback = "chuangketie_bg_01.png";
    eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
    if (eng::SpriteFrame* frame = cache->findSpriteFrame(name))
        return frame;
    eng::SpriteFrame* fallback = cache->findSpriteFrame(kFallback);
    if (fallback) {
        eng::logWarning("Utils::getSpriteFrame: no frame \"%s\"; showing \"%s\"", name.c_str(), kFallback);
    } else {
        eng::logError("Utils::getSpriteFrame: neither \"%s\" nor \"%s\" is loaded", name.c_str(), kFallback);
    }
    return fallback;
}
