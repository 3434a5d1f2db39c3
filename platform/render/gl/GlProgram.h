#pragma once
// A linked GL shader program. Uniform locations are looked up once, when a pass is set up,
// never per frame.

#include <string>

#include <epoxy/gl.h>

namespace platform {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false with the compiler's log (naming `name`) when either fails,
    // leaving the program empty so draws with it do nothing.
    bool build(const std::string& name, const char* vertexSource, const char* fragmentSource);
    bool valid() const { return id_ != 0; }
    GLuint id() const { return id_; }
    void use() const { glUseProgram(id_); }
    // -1 for a uniform the program does not use (GL ignores writes to -1).
    GLint uniform(const char* name) const;
    // Points a sampler uniform at a texture unit.
    void bindSampler(const char* name, int unit) const;

private:
    GLuint id_ = 0;
};

}  // namespace platform
