#pragma once

#include <string>
#include <vector>

#include "core/Mat4.h"
#include "core/Ref.h"
#include "render/GLProgram.h"

namespace eng {

class Texture2D;

// A program plus the uniform values one node draws with. Nodes that share a state
// object batch together; a node with its own uniforms gets its own state.
// Extra textures (second samplers) are bound by uniform name to units 1, 2, ...
// in the order they were first set; the node's own texture is always unit 0
// (u_texture).
class GLProgramState : public Ref {
public:
    static GLProgramState* create(GLProgram* program);
    // The shared state of a built-in program (no uniforms of its own).
    static GLProgramState* getDefault(GLProgram::Builtin which);
    static void purgeDefaults();

    ~GLProgramState() override;

    GLProgram* getProgram() const { return program_; }

    void setUniformInt(const std::string& name, int value);
    void setUniformFloat(const std::string& name, float value);
    void setUniformVec2(const std::string& name, float x, float y);
    void setUniformVec3(const std::string& name, float x, float y, float z);
    void setUniformVec4(const std::string& name, float x, float y, float z, float w);
    void setUniformMat4(const std::string& name, const Mat4& value);
    // Binds a texture to a sampler uniform (retained while set).
    void setUniformTexture(const std::string& name, Texture2D* texture);
    Texture2D* getUniformTexture(const std::string& name) const;

    // Makes the program current with its uniforms; the renderer calls this. False when the
    // program has nothing to draw with (it did not compile): its draws are then left out.
    bool apply(const Mat4& projection) const;

private:
    GLProgramState() = default;

    enum class Kind { Int, Float, Vec2, Vec3, Vec4, Mat4, Texture };
    struct Uniform {
        std::string name;
        Kind kind = Kind::Float;
        float values[16] = {};
        int intValue = 0;
        Texture2D* texture = nullptr;  // retained
        unsigned unit = 0;
    };
    Uniform& uniform(const std::string& name, Kind kind);

    GLProgram* program_ = nullptr;  // retained
    std::vector<Uniform> uniforms_;
    unsigned nextUnit_ = 1;
};

}  // namespace eng
