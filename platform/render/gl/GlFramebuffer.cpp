/*
 * Builds a render target from a colour texture, a depth attachment or both, and rebuilds it in
 * place when the size changes. create() stores the formats and size that resize() later compares
 * and reuses. GL names are generated on first use and kept, and the destructor frees the
 * framebuffer and renderbuffer.
 */
#include "platform/render/gl/GlFramebuffer.h"

#include <ios>

#include "platform/core/Log.h"

namespace platform {

GlFramebuffer::~GlFramebuffer() {
    if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
    if (id_) glDeleteFramebuffers(1, &id_);
}

bool GlFramebuffer::create(int width, int height, const TextureFormat& color, DepthAttachment depth) {
    format_ = color;
    depthKind_ = depth;
    // Sizes below 1 become 1, so a minimised window does not ask for an empty attachment.
    width_ = width < 1 ? 1 : width;
    height_ = height < 1 ? 1 : height;
    if (!id_) glGenFramebuffers(1, &id_);
    glBindFramebuffer(GL_FRAMEBUFFER, id_);
    if (color.internalFormat != 0) {
        color_.create(width_, height_, color, nullptr, true);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_.id(), 0);
    } else {
        // With no colour attachment, GL 3.3 calls the framebuffer incomplete unless its draw and
        // read buffers are set to none.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }
    if (depth == DepthAttachment::Buffer) {
        if (!depthBuffer_) glGenRenderbuffers(1, &depthBuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    } else if (depth == DepthAttachment::ShadowTexture) {
        depthTexture_.createShadowMap(width_, height_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture_.id(), 0);
    }
    // The check looks at the bound framebuffer, so it has to come before the unbind. Afterwards
    // framebuffer 0 is bound, and callers must bind this target before drawing into it.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        logError("render target ", width_, "x", height_, ": the driver refuses it (status 0x", std::hex, status,
                 std::dec, "); what is drawn into it is lost");
        return false;
    }
    return true;
}

bool GlFramebuffer::resize(int width, int height) {
    // Cheap enough to call every frame: an unchanged size touches no GL state.
    if (id_ && width == width_ && height == height_) return true;
    return create(width, height, format_, depthKind_);
}

}  // namespace platform
