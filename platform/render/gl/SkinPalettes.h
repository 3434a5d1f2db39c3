#pragma once
// The joint matrices of every skinned model drawn this frame, worked out once and shared by the
// shadow maps and every camera: one texture buffer holding all of them, four texels a matrix,
// and each renderer's offset into it, which its instances carry so that characters of one model
// in any poses go out in one instanced draw.

#include <cstddef>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "platform/render/SkinnedMeshRenderer.h"

namespace platform {

class World;

class SkinPalettes {
public:
    static constexpr std::size_t kNone = std::size_t(-1);

    struct Entry {
        const SkinnedMeshRenderer* renderer = nullptr;
        SkinnedMeshRenderer::Frame frame;
        std::size_t offset = kNone;  // first matrix; kNone when the buffer had no room (drawn at rest)
    };

    SkinPalettes() = default;
    ~SkinPalettes();
    SkinPalettes(const SkinPalettes&) = delete;
    SkinPalettes& operator=(const SkinPalettes&) = delete;

    // Asks every enabled SkinnedMeshRenderer for its frame and fills the matrices; no GL.
    void collect(World& world);
    // Sends the matrices to the texture buffer (needs a current GL context).
    void upload();
    void bind(int unit) const;

    const std::vector<Entry>& entries() const { return entries_; }
    const std::vector<glm::mat4>& matrices() const { return matrices_; }

private:
    std::vector<Entry> entries_;
    std::vector<glm::mat4> matrices_;
    std::size_t limit_ = 0;  // matrices the GL buffer can address; 0 until known
    bool reportedFull_ = false;
    GLuint buffer_ = 0;
    GLuint texture_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace platform
