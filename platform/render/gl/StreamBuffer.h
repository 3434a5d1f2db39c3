#pragma once
// A GL vertex buffer refilled every frame (instances, interface quads). Its storage grows to
// the largest frame seen and is then reused.

#include <cstddef>

#include <epoxy/gl.h>

namespace platform {

class StreamBuffer {
public:
    StreamBuffer() = default;
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    // Leaves the buffer bound to GL_ARRAY_BUFFER.
    void upload(const void* data, std::size_t bytes);
    GLuint id() const { return id_; }

private:
    GLuint id_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace platform
