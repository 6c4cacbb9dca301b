#include "Content.h"
#include "particles/EmitterConfig.h"

namespace tools {

// Every emitter is read as the game reads it; of what it accepts, only its picture is checked here.
void checkParticles(Content& content) {
    for (const std::string& rel : content.filesIn("Particles", ".plist")) {
        std::string text;
        if (!content.readText(rel, text))
            continue;
        const eng::EmitterConfigResult emitter = eng::parseEmitterConfig(text, rel);
        if (!emitter.ok()) {
            // The message names the file already.
            const std::string prefix = rel + ": ";
            const std::string& m = emitter.message;
            content.problem(rel, startsWith(m, prefix) ? m.substr(prefix.size()) : m);
            continue;
        }
        const std::string& texture = emitter.config.textureFile;
        if (texture.empty())
            continue;  // the built-in soft dot
        const fs::path beside = fs::path(rel).parent_path() / texture;
        if (!isFile(content.root() / beside) && content.resolve(texture).empty())
            content.problem(rel, "textureFileName " + quote(texture) + " not found");
    }
}

}  // namespace tools
