#pragma once
// Where a frame ends up: the window's own framebuffer (0) or an offscreen one, and its size in
// pixels.

#include <epoxy/gl.h>

namespace platform {

struct RenderTarget {
    GLuint framebuffer = 0;
    int width = 0;
    int height = 0;
};

}  // namespace platform
