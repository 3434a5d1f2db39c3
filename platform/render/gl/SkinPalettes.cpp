/*
 * Packs the joint matrices of skinned renderers end to end in one array, then copies that array
 * into a GL texture buffer for shaders to read. collect() rebuilds entries and matrices without
 * GL, upload() sends them and creates the GL objects on its first call, and bind() attaches the
 * texture to a unit. The calls go in that order, because the offsets in the entries index the
 * matrices of the latest collect().
 */
#include "platform/render/gl/SkinPalettes.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/EnabledComponents.h"

namespace platform {

SkinPalettes::~SkinPalettes() {
    if (texture_) glDeleteTextures(1, &texture_);
    if (buffer_) glDeleteBuffers(1, &buffer_);
}

void SkinPalettes::collect(World& world) {
    entries_.clear();
    matrices_.clear();
    const auto* all = world.findService<EnabledComponents<SkinnedMeshRenderer>>();
    if (!all) return;
    // GL 3.3 promises 65536 texels; the real limit is read once a context is there.
    const std::size_t limit = limit_ ? limit_ : 65536 / 4;
    for (const Ref<SkinnedMeshRenderer>& ref : all->items()) {
        SkinnedMeshRenderer* r = ref.get();
        if (!r) continue;
        Entry& e = entries_.emplace_back();
        e.renderer = r;
        e.frame = r->frame();
        // The entry stays in the list with offset kNone, so a renderer that takes no matrices is
        // still reported by entries().
        if (!e.frame.drawable) continue;
        const std::size_t n = e.frame.binding->paletteSize();
        if (n == 0) continue;
        if (matrices_.size() + n > limit) {
            if (!reportedFull_)
                logWarning("Renderer: more skinned characters than the joint buffer holds (", limit,
                           " matrices); '", r->gameObject()->name(), "' and those after it stand in their rest pose");
            reportedFull_ = true;
            continue;
        }
        // With 40 matrices stored and a palette of 25, the offset is 40 and the array grows to 65.
        // An index is kept, not a pointer, because a later resize may move the storage.
        e.offset = matrices_.size();
        matrices_.resize(matrices_.size() + n);
        e.frame.binding->palette(*e.frame.drawable, e.frame.pose, &matrices_[e.offset]);
    }
}

void SkinPalettes::upload() {
    if (!buffer_) {
        glGenBuffers(1, &buffer_);
        glGenTextures(1, &texture_);
        GLint texels = 0;
        glGetIntegerv(GL_MAX_TEXTURE_BUFFER_SIZE, &texels);
        limit_ = std::size_t(std::max(texels, 65536)) / 4;
    }
    glBindBuffer(GL_TEXTURE_BUFFER, buffer_);
    // Never empty: a texture buffer over no storage is incomplete.
    const std::size_t bytes = std::max<std::size_t>(matrices_.size(), 1) * sizeof(glm::mat4);
    if (bytes > capacity_) {
        // The spare half lets the count creep up without a larger allocation each time: 100
        // matrices reserve room for 150.
        capacity_ = bytes + bytes / 2;
        glBufferData(GL_TEXTURE_BUFFER, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
        glBindTexture(GL_TEXTURE_BUFFER, texture_);
        glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, buffer_);
        glBindTexture(GL_TEXTURE_BUFFER, 0);
    } else {
        glBufferData(GL_TEXTURE_BUFFER, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
    }
    if (!matrices_.empty())
        glBufferSubData(GL_TEXTURE_BUFFER, 0, GLsizeiptr(matrices_.size() * sizeof(glm::mat4)), matrices_.data());
    glBindBuffer(GL_TEXTURE_BUFFER, 0);
}

void SkinPalettes::bind(int unit) const {
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_BUFFER, texture_);
}

}  // namespace platform
