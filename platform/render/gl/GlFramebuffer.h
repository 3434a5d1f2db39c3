#pragma once
// An offscreen render target: a colour texture and, when asked, a depth buffer; or a depth
// texture alone (shadow maps). Resizing keeps the GL names, so passes hold on to them.

#include <epoxy/gl.h>

#include "platform/render/gl/GlTexture.h"

namespace platform {

enum class DepthAttachment { None, Buffer, ShadowTexture };

class GlFramebuffer {
public:
    GlFramebuffer() = default;
    ~GlFramebuffer();
    GlFramebuffer(const GlFramebuffer&) = delete;
    GlFramebuffer& operator=(const GlFramebuffer&) = delete;

    // A colour format with internalFormat 0 makes a depth-only target. False (logged) when the
    // driver refuses the combination.
    bool create(int width, int height, const TextureFormat& color, DepthAttachment depth);
    // Re-creates a created target at a new size with the same formats; nothing happens at the
    // current size.
    bool resize(int width, int height);

    GLuint id() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const GlTexture& color() const { return color_; }
    const GlTexture& depth() const { return depthTexture_; }

private:
    GLuint id_ = 0;
    GLuint depthBuffer_ = 0;
    GlTexture color_;
    GlTexture depthTexture_;
    TextureFormat format_;
    DepthAttachment depthKind_ = DepthAttachment::None;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace platform
