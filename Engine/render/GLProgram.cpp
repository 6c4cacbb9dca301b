#include "render/GLProgram.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/FileUtils.h"
#include "core/Log.h"
#include "render/GLSupport.h"
#include "render/ResourcePath.h"

namespace eng {
namespace {

// Shared by the sprite and colour programs. The colour fragment shader does not read v_texCoord,
// which GLSL ES allows.
const char* const kVertexShader = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

// Both factors are premultiplied, so multiplying all four channels gives a premultiplied result
// without a further step.
const char* const kSpriteFragment = R"(
precision lowp float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

// Leaves out a_color and its varying; the array may still be supplied, as the program does not
// read it.
const char* const kTextureVertexShader = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

const char* const kTextureFragment = R"(
precision lowp float;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

const char* const kTextFragment = R"(
precision lowp float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord).a;
}
)";

const char* const kColorFragment = R"(
precision lowp float;
varying lowp vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

// Raw pointers that each stand for one owned reference, released in purgeCache().
struct ProgramCache {
    std::map<GLProgram::Builtin, GLProgram*> builtins;
    std::map<std::pair<std::string, std::string>, GLProgram*> files;
};

ProgramCache& cache() {
    static ProgramCache c;
    return c;
}

std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The log length counts the terminator and is 0 when there is no log; the single zero byte
    // then makes an empty string.
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

// Returns 0 on failure, which GL never uses as the name of a shader. The failed shader object is
// deleted here, so the caller has nothing to clean up.
GLuint compile(GLenum type, const std::string& source, const std::string& name) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        logError("GLProgram: %s shader of \"%s\" does not compile: %s",
                 type == GL_VERTEX_SHADER ? "vertex" : "fragment", name.c_str(), shaderLog(shader).c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

bool readText(const std::string& file, std::string* text) {
    const std::string path = detail::resolveResourcePath(file);
    std::string why;
    if (!FileUtils::readRegularFile(path, *text, &why)) {
        logError("GLProgram: cannot read shader file \"%s\": %s", file.c_str(), why.c_str());
        return false;
    }
    return true;
}

}  // namespace

GLProgram* GLProgram::builtin(Builtin which) {
    GLProgram*& slot = cache().builtins[which];
    if (!slot) {
        const char* vertex = kVertexShader;
        const char* fragment = kSpriteFragment;
        const char* name = "builtin sprite";
        if (which == Builtin::Color) {
            fragment = kColorFragment;
            name = "builtin color";
        } else if (which == Builtin::Texture) {
            vertex = kTextureVertexShader;
            fragment = kTextureFragment;
            name = "builtin texture";
        } else if (which == Builtin::Text) {
            fragment = kTextFragment;
            name = "builtin text";
        }
        slot = new GLProgram();
        slot->debugName_ = name;
        if (!slot->build(vertex, fragment)) {
            // Our own sources always compile; reaching here means the driver is broken.
            logError("GLProgram: the built-in %s program failed", slot->debugName_.c_str());
        }
    }
    return slot;
}

GLProgram* GLProgram::createWithSources(const std::string& vertexSource, const std::string& fragmentSource,
                                        const std::string& name) {
    auto* program = new GLProgram();
    program->debugName_ = name;
    if (!program->build(vertexSource, fragmentSource)) {
        delete program;
        return nullptr;
    }
    // Not cached: the caller has to retain the program to keep it.
    program->autorelease();
    return program;
}

GLProgram* GLProgram::createWithFiles(const std::string& vertexFile, const std::string& fragmentFile) {
    const auto key = std::make_pair(vertexFile, fragmentFile);
    auto found = cache().files.find(key);
    if (found != cache().files.end())
        return found->second;

    std::string vertexSource;
    std::string fragmentSource;
    GLProgram* program = nullptr;
    if (readText(vertexFile, &vertexSource) && readText(fragmentFile, &fragmentSource)) {
        program = createWithSources(vertexSource, fragmentSource, vertexFile + " + " + fragmentFile);
    }
    if (!program) {
        logWarning("GLProgram: \"%s\" + \"%s\" falls back to the sprite program", vertexFile.c_str(),
                   fragmentFile.c_str());
        return builtin(Builtin::Sprite);
    }
    program->retain();
    cache().files[key] = program;
    return program;
}

// Only the cache's references go. A GLProgramState that retained a program keeps it alive, so the
// default states need GLProgramState::purgeDefaults() as well. The next request builds the program
// afresh.
void GLProgram::purgeCache() {
    ProgramCache& c = cache();
    for (auto& entry : c.builtins) safeRelease(entry.second);
    for (auto& entry : c.files) safeRelease(entry.second);
    c.builtins.clear();
    c.files.clear();
}

GLProgram::~GLProgram() {
    // GL calls need a context; without one the object is just freed. The name is forgotten before
    // it is deleted, because GL may hand the same number to a later program.
    if (name_ != 0 && detail::hasGLContext()) {
        detail::forgetProgram(name_);
        glDeleteProgram(name_);
    }
}

bool GLProgram::build(const std::string& vertexSource, const std::string& fragmentSource) {
    if (!detail::hasGLContext())
        return true;
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, debugName_);
    if (!vs)
        return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, debugName_);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glBindAttribLocation(program, kAttribPosition, "a_position");
    glBindAttribLocation(program, kAttribColor, "a_color");
    glBindAttribLocation(program, kAttribTexCoord, "a_texCoord");
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        glGetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
        logError("GLProgram: \"%s\" does not link: %s", debugName_.c_str(), text.data());
        glDeleteProgram(program);
        return false;
    }
    name_ = program;
    mvpLocation_ = glGetUniformLocation(program, "u_MVPMatrix");
    textureLocation_ = glGetUniformLocation(program, "u_texture");
    return true;
}

int GLProgram::getUniformLocation(const std::string& uniform) const {
    if (name_ == 0)
        return -1;
    auto found = uniformLocations_.find(uniform);
    if (found != uniformLocations_.end())
        return found->second;
    const int location = glGetUniformLocation(name_, uniform.c_str());
    uniformLocations_[uniform] = location;
    return location;
}

}  // namespace eng
