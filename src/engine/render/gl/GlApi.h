#pragma once
// The GL the backend draws with. A desktop build has OpenGL 3.3 core through libepoxy; a
// build with RIVULET_GL_ES set has OpenGL ES 3.0 (WebGL 2 in a browser), whose differences
// the backend meets in the few places below rather than in copies of its code:
// - shaders: the same sources behind a different first line (ShaderPrelude);
// - sRGB: ES converts on every sRGB target and has no switch for it (SrgbWrites), and its
//   window is not sRGB, so the finished picture reaches the window through a shader that
//   encodes it (SrgbEncodedPresent) instead of a byte copy.

#if RIVULET_GL_ES
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace rivulet::engine::gl {

#if RIVULET_GL_ES
inline constexpr bool kOpenGlEs = true;
inline constexpr const char* ShaderPrelude = "#version 300 es\n"
                                             "precision highp float;\n"
                                             "precision highp int;\n"
                                             "precision highp sampler2DShadow;\n";
#else
inline constexpr bool kOpenGlEs = false;
inline constexpr const char* ShaderPrelude = "#version 330 core\n";
#endif

// Turns the desktop's linear-to-sRGB conversion on writes on or off; ES always converts.
inline void SrgbWrites(bool on) {
#if RIVULET_GL_ES
    (void)on;
#else
    if (on)
        glEnable(GL_FRAMEBUFFER_SRGB);
    else
        glDisable(GL_FRAMEBUFFER_SRGB);
#endif
}

// Whether the window's framebuffer takes the picture's sRGB bytes as they are (a blit) or
// needs them encoded by a shader (ES: its blit from an sRGB picture decodes them).
inline constexpr bool SrgbEncodedPresent = kOpenGlEs;

} // namespace rivulet::engine::gl
