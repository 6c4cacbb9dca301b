#pragma once

#include <string>
#include <vector>

namespace eng {
class SpriteFrame;
}

// Game helpers for configuration texts.
class Utils {
public:
    // Splits the braced list "{a,b,c}" at `separator`: the part between the opening '{'
    // and the first '}', however long, is cut into pieces, empty ones kept
    // ("{a,,b}" gives "a", "", "b"). A text that does not begin with '{', or has nothing
    // inside the braces, gives an empty list; an empty separator gives the inner part as
    // one piece.
    static std::vector<std::string> SplitString(const std::string& text, const std::string& separator);
    // SplitString, then each piece's leading decimal number ("%d"); a piece that is not a
    // number gives 0.
    static std::vector<int> SplitStringToInt(const std::string& text, const std::string& separator);
    // The frame of that name from the sprite-frame cache, else the cache's
    // "chuangketie_bg_01.png", else nullptr; a miss logs one line.
    static eng::SpriteFrame* getSpriteFrame(const std::string& name);
};
