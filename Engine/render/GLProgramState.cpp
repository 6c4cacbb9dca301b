#include "render/GLProgramState.h"

#include <algorithm>
#include <array>

#include "render/GLSupport.h"
#include "render/Texture2D.h"

namespace eng {
namespace {

// One slot per built-in program, indexed by GLProgram::Builtin: every sprite asks for its default
// state each frame, so this is a plain array rather than a map.
constexpr std::size_t kBuiltins = static_cast<std::size_t>(GLProgram::Builtin::Text) + 1;

// Slots start as null, which means not made yet. Builtin::Texture has to stay the last enumerator
// for the size to fit: its value 2 gives three slots.
std::array<GLProgramState*, kBuiltins>& defaults() {
    static std::array<GLProgramState*, kBuiltins> states{};
    return states;
}

}  // namespace

GLProgramState* GLProgramState::create(GLProgram* program) {
    if (!program)
        return nullptr;
    auto* state = new GLProgramState();
    state->program_ = program;
    program->retain();
    state->autorelease();
    return state;
}

// The slot owns the state, so callers borrow it. It is shared, so a uniform set on it reaches
// everything else drawn with the same default.
GLProgramState* GLProgramState::getDefault(GLProgram::Builtin which) {
    GLProgramState*& slot = defaults()[static_cast<std::size_t>(which)];
    if (!slot) {
        slot = new GLProgramState();
        slot->program_ = GLProgram::builtin(which);
        slot->program_->retain();
    }
    return slot;
}

// These states hold references to the built-in programs, which would otherwise outlive
// GLProgram::purgeCache().
void GLProgramState::purgeDefaults() {
    for (GLProgramState*& state : defaults()) safeRelease(state);
}

GLProgramState::~GLProgramState() {
    for (Uniform& u : uniforms_) safeRelease(u.texture);
    safeRelease(program_);
}

GLProgramState::Uniform& GLProgramState::uniform(const std::string& name, Kind kind) {
    auto found =
        std::find_if(uniforms_.begin(), uniforms_.end(), [&](const Uniform& u) { return u.name == name; });
    if (found == uniforms_.end()) {
        uniforms_.push_back(Uniform{});
        found = uniforms_.end() - 1;
        found->name = name;
    }
    found->kind = kind;
    return *found;
}

void GLProgramState::setUniformInt(const std::string& name, int value) {
    uniform(name, Kind::Int).intValue = value;
}

void GLProgramState::setUniformFloat(const std::string& name, float value) {
    uniform(name, Kind::Float).values[0] = value;
}

void GLProgramState::setUniformVec2(const std::string& name, float x, float y) {
    Uniform& u = uniform(name, Kind::Vec2);
    u.values[0] = x;
    u.values[1] = y;
}

void GLProgramState::setUniformVec3(const std::string& name, float x, float y, float z) {
    Uniform& u = uniform(name, Kind::Vec3);
    u.values[0] = x;
    u.values[1] = y;
    u.values[2] = z;
}

void GLProgramState::setUniformVec4(const std::string& name, float x, float y, float z, float w) {
    Uniform& u = uniform(name, Kind::Vec4);
    u.values[0] = x;
    u.values[1] = y;
    u.values[2] = z;
    u.values[3] = w;
}

void GLProgramState::setUniformMat4(const std::string& name, const Mat4& value) {
    // All 16 floats are copied, so later changes to the caller's matrix have no effect here.
    std::copy(value.m, value.m + 16, uniform(name, Kind::Mat4).values);
}

void GLProgramState::setUniformTexture(const std::string& name, Texture2D* texture) {
    Uniform& u = uniform(name, Kind::Texture);
    if (texture)
        texture->retain();
    safeRelease(u.texture);
    u.texture = texture;
    if (u.unit == 0)
        u.unit = nextUnit_++;
}

Texture2D* GLProgramState::getUniformTexture(const std::string& name) const {
    for (const Uniform& u : uniforms_) {
        if (u.name == name && u.kind == Kind::Texture)
            return u.texture;
    }
    return nullptr;
}

bool GLProgramState::apply(const Mat4& projection) const {
    const GLuint name = program_->getName();
    if (name == 0)
        return false;
    detail::useProgram(name);
    if (program_->getMVPLocation() >= 0) {
        glUniformMatrix4fv(program_->getMVPLocation(), 1, GL_FALSE, projection.m);
    }
    if (program_->getTextureLocation() >= 0)
        glUniform1i(program_->getTextureLocation(), 0);
    for (const Uniform& u : uniforms_) {
        const int location = program_->getUniformLocation(u.name);
        if (location < 0)
            continue;
        switch (u.kind) {
            case Kind::Int:
                glUniform1i(location, u.intValue);
                break;
            case Kind::Float:
                glUniform1f(location, u.values[0]);
                break;
            case Kind::Vec2:
                glUniform2fv(location, 1, u.values);
                break;
            case Kind::Vec3:
                glUniform3fv(location, 1, u.values);
                break;
            case Kind::Vec4:
                glUniform4fv(location, 1, u.values);
                break;
            case Kind::Mat4:
                glUniformMatrix4fv(location, 1, GL_FALSE, u.values);
                break;
            case Kind::Texture:
                glUniform1i(location, static_cast<GLint>(u.unit));
                // A second sampler's texture may be one whose pixels are read again when drawn.
                if (u.texture)
                    u.texture->prepareForDrawing();
                detail::bindTexture(u.unit, u.texture ? u.texture->getName() : 0);
                break;
        }
    }
    return true;
}

}  // namespace eng
