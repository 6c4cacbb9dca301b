#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "core/Ref.h"

namespace eng {

// A linked GLSL ES 1.00 program. Every program reads the same vertex layout:
//   attribute vec4 a_position; attribute vec4 a_color; attribute vec2 a_texCoord;
// and may use the uniforms u_MVPMatrix (projection of the current target) and
// u_texture (the sprite's own texture, unit 0). Vertex colours are premultiplied.
class GLProgram : public Ref {
public:
    enum class Builtin {
        Sprite,  // texture * vertex colour
        Color,   // vertex colour only (colour layers, draw nodes)
        // The texture alone, ignoring a_color: the renderer draws plain-sprite batches whose vertex
        // colours are all opaque white with it (the same pixels as Sprite, one varying fewer).
        Texture,
        // The texture's alpha times vertex colour: text, whose glyphs are coverage only (A8).
        Text,
    };

    // The shared built-in programs; they live until purgeCache().
    static GLProgram* builtin(Builtin which);

    // Compiles and links; nullptr after logging the compiler's or linker's message.
    // Without a GL context the program is made without compiling anything.
    static GLProgram* createWithSources(const std::string& vertexSource, const std::string& fragmentSource,
                                        const std::string& name);
    // Loads a .vsh/.fsh pair resolved through the file search paths; cached by the
    // pair. A missing file or a failed compile logs once and yields the built-in
    // sprite program, so the node still draws.
    static GLProgram* createWithFiles(const std::string& vertexFile, const std::string& fragmentFile);

    // Drops the cached programs (when the GL context goes away).
    static void purgeCache();

    ~GLProgram() override;

    uint32_t getName() const { return name_; }
    const std::string& getDebugName() const { return debugName_; }
    // -1 when the program has no such active uniform (or no context).
    int getUniformLocation(const std::string& uniform) const;
    int getMVPLocation() const { return mvpLocation_; }
    int getTextureLocation() const { return textureLocation_; }

    static constexpr unsigned kAttribPosition = 0;
    static constexpr unsigned kAttribColor = 1;
    static constexpr unsigned kAttribTexCoord = 2;

private:
    GLProgram() = default;
    bool build(const std::string& vertexSource, const std::string& fragmentSource);

    uint32_t name_ = 0;
    int mvpLocation_ = -1;
    int textureLocation_ = -1;
    std::string debugName_;
    mutable std::unordered_map<std::string, int> uniformLocations_;
};

}  // namespace eng
