#pragma once
// A GL 2D texture: colour pictures, render-target attachments and shadow depth maps.

#include <epoxy/gl.h>

namespace platform {

struct TextureFormat {
    GLenum internalFormat = GL_RGBA8;
    GLenum format = GL_RGBA;
    GLenum type = GL_UNSIGNED_BYTE;
};

class GlTexture {
public:
    GlTexture() = default;
    ~GlTexture();
    GlTexture(GlTexture&& other) noexcept;
    GlTexture& operator=(GlTexture&& other) noexcept;
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    // (Re)allocates storage; `pixels` may be null for render targets. Rows run bottom to top.
    void create(int width, int height, const TextureFormat& format, const void* pixels, bool linear,
                bool mipmaps = false);
    // A depth map that shaders read through sampler2DShadow (hardware depth comparison).
    void createShadowMap(int width, int height);
    void reset();

    GLuint id() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void bind(int unit) const;

private:
    GLuint id_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace platform
