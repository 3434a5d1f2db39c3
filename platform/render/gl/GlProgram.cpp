/*
 * Compiles a vertex and a fragment shader, links them and owns the resulting program. build() sets
 * id_ only once linking has succeeded, so a nonzero id_ means a usable program, and uniform() and
 * bindSampler() rely on that. Ownership moves but is never shared, which keeps a program from
 * being deleted twice.
 */
#include "platform/render/gl/GlProgram.h"

#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace platform {
namespace {

std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the closing zero. At least one zero byte is kept, so an empty
    // log comes back as an empty string.
    std::vector<char> text(std::size_t(length > 1 ? length : 1), '\0');
    if (program) glGetProgramInfoLog(object, GLsizei(text.size()), nullptr, text.data());
    else glGetShaderInfoLog(object, GLsizei(text.size()), nullptr, text.data());
    return text.data();
}

// Returns 0 on failure, after logging and deleting the shader, so the caller has nothing to free
// for that stage.
GLuint compile(const std::string& name, GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        logError("shader '", name, "': the ", stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
                 " stage does not compile; its draws are skipped:\n", infoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

GlProgram::GlProgram(GlProgram&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    // The old program passes to the other object, whose destructor deletes it. Assigning an object
    // to itself changes nothing.
    std::swap(id_, other.id_);
    return *this;
}

bool GlProgram::build(const std::string& name, const char* vertexSource, const char* fragmentSource) {
    // The old program goes first, so a failed rebuild leaves none. Uniform locations and sampler
    // units set on it have to be looked up and set again.
    if (id_) glDeleteProgram(id_);
    id_ = 0;
    const GLuint vs = compile(name, GL_VERTEX_SHADER, vertexSource);
    // The fragment stage is skipped once the vertex stage has failed, so only the first error is
    // logged.
    const GLuint fs = vs ? compile(name, GL_FRAGMENT_SHADER, fragmentSource) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL only marks an attached shader for deletion, so both live on until the program itself is
    // deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        logError("shader '", name, "': the program does not link; its draws are skipped:\n", infoLog(program, true));
        glDeleteProgram(program);
        return false;
    }
    id_ = program;
    return true;
}

GLint GlProgram::uniform(const char* name) const { return id_ ? glGetUniformLocation(id_, name) : -1; }

void GlProgram::bindSampler(const char* name, int unit) const {
    if (!id_) return;
    // glUniform1i writes to the program in use, so this one is made current, and it stays current
    // afterwards.
    glUseProgram(id_);
    glUniform1i(uniform(name), unit);
}

}  // namespace platform
