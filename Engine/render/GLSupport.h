#pragma once

// Internal to the render and platform modules: the GL headers and the little
// state shared by every GL object. Game code never includes this.
#include <GLES2/gl2.h>

#include <cstdint>

namespace eng::detail {

// True while a GL context is current; false in the `none` backend, where GL
// objects keep their sizes and settings but create nothing on the GPU.
bool hasGLContext();
void setGLContext(bool available);

// Cached glBindTexture / glUseProgram / glBlendFunc so repeated binds cost nothing.
void bindTexture(unsigned unit, GLuint texture);
void useProgram(GLuint program);
void setBlend(GLenum src, GLenum dst);
// Forgets the cache (after a GL object was deleted or the context changed).
void resetStateCache();
// Called by objects that delete GL names, so a recycled name is rebound.
void forgetTexture(GLuint texture);
void forgetProgram(GLuint program);

// The GL driver makes allocations that live as long as the process (its JIT
// caches, its window-system connection) and unloads itself at exit before leak
// checkers run, so those allocations show up as leaks nobody can fix. Code that
// calls into the driver for the first time holds one of these; it does nothing
// outside sanitizer builds.
class DriverAllocationScope {
public:
    DriverAllocationScope();
    ~DriverAllocationScope();
    DriverAllocationScope(const DriverAllocationScope&) = delete;
    DriverAllocationScope& operator=(const DriverAllocationScope&) = delete;
};

// Drops the shared glyph atlases (their textures belong to the context).
void resetFontAtlases();

}  // namespace eng::detail
