#include "Content.h"

namespace tools {

// The game plays Ogg Vorbis only, and refuses anything else unplayed; the lint says so first.
void checkSounds(Content& content) {
    for (const std::string& rel : content.filesIn("Sound", ".ogg")) {
        std::string bytes;
        if (!readFile(content.root() / rel, bytes) || bytes.compare(0, 4, "OggS") != 0)
            content.problem(rel, "not an Ogg Vorbis file");
    }
}

}  // namespace tools
