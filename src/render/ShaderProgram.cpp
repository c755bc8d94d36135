/*
 * Turns a pair of shader sources into one linked program and owns it until destruction. Each stage
 * is compiled on its own, then both are attached and linked; the first failure stops the build,
 * stores a message and leaves no shader object behind. Building and destroying both call OpenGL,
 * so the context must be current for both.
 */
#include "ShaderProgram.h"

#include <vector>

namespace zel::render {

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

GLuint ShaderProgram::compile(GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed char, so the log reads as an empty string when the driver gives no text.
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    error_ = "shader '" + name_ + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
             ") does not compile: " + log.data();
    glDeleteShader(shader);
    return 0;
}

bool ShaderProgram::build(const std::string& name, const char* vertexSource,
                          const char* fragmentSource) {
    name_ = name;
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // A deleted shader that is still attached lives on until its program is deleted, so the
    // shaders need no further tracking whether or not the link succeeds.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok) return true;
    GLint length = 0;
    glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
    glGetProgramInfoLog(program_, length, nullptr, log.data());
    error_ = "shader '" + name_ + "' does not link: " + log.data();
    glDeleteProgram(program_);
    // Back to 0 so the destructor does not delete the program a second time.
    program_ = 0;
    return false;
}

}  // namespace zel::render
