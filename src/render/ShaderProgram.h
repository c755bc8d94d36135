// A linked GLSL ES 3.0 program built from a vertex and a fragment shader source.
#pragma once

#include <string>

#include "Gl.h"

namespace zel::render {

class ShaderProgram {
  public:
    ShaderProgram() = default;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ~ShaderProgram();

    // Compiles and links; on failure returns false and sets error() to the compiler's log,
    // naming the program.
    bool build(const std::string& name, const char* vertexSource, const char* fragmentSource);
    const std::string& error() const { return error_; }

    GLuint id() const { return program_; }
    void use() const { glUseProgram(program_); }
    // Location of a uniform, -1 (ignored by glUniform*) when the program has none by that name.
    GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }

  private:
    GLuint compile(GLenum stage, const char* source);
    GLuint program_ = 0;
    std::string name_;
    std::string error_;
};

}  // namespace zel::render
