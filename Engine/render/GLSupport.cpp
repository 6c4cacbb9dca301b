#include "render/GLSupport.h"

#include <array>

#if defined(__SANITIZE_ADDRESS__)
#define ENG_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENG_LEAK_CHECKS 1
#endif
#endif
#ifdef ENG_LEAK_CHECKS
#include <sanitizer/lsan_interface.h>
#endif

namespace eng::detail {
namespace {

struct Cache {
    bool context = false;
    std::array<GLuint, 8> textures{};
    unsigned activeUnit = 0;
    GLuint program = 0;
    GLenum blendSrc = GL_ONE;
    GLenum blendDst = GL_ZERO;
    bool blendKnown = false;
};

Cache& cache() {
    static Cache c;
    return c;
}

}  // namespace

#ifdef ENG_LEAK_CHECKS
DriverAllocationScope::DriverAllocationScope() {
    __lsan_disable();
}
DriverAllocationScope::~DriverAllocationScope() {
    __lsan_enable();
}
#else
DriverAllocationScope::DriverAllocationScope() = default;
DriverAllocationScope::~DriverAllocationScope() = default;
#endif

bool hasGLContext() {
    return cache().context;
}

void setGLContext(bool available) {
    cache().context = available;
    resetStateCache();
}

void bindTexture(unsigned unit, GLuint texture) {
    Cache& c = cache();
    if (unit >= c.textures.size() || c.textures[unit] == texture)
        return;
    if (c.activeUnit != unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        c.activeUnit = unit;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    c.textures[unit] = texture;
}

void useProgram(GLuint program) {
    Cache& c = cache();
    if (c.program == program)
        return;
    glUseProgram(program);
    c.program = program;
}

void setBlend(GLenum src, GLenum dst) {
    Cache& c = cache();
    if (c.blendKnown && c.blendSrc == src && c.blendDst == dst)
        return;
    if (src == GL_ONE && dst == GL_ZERO) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(src, dst);
    }
    c.blendSrc = src;
    c.blendDst = dst;
    c.blendKnown = true;
}

void resetStateCache() {
    Cache& c = cache();
    const bool context = c.context;
    // Clears blendKnown too, so the next setBlend reaches GL whatever it asks for.
    c = Cache{};
    c.context = context;
    if (context) {
        glActiveTexture(GL_TEXTURE0);
    }
}

void forgetTexture(GLuint texture) {
    for (GLuint& t : cache().textures) {
        if (t == texture)
            t = ~0u;
    }
}

void forgetProgram(GLuint program) {
    if (cache().program == program)
        cache().program = ~0u;
}

}  // namespace eng::detail
