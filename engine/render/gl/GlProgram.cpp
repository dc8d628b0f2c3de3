/*
 * Compiles a vertex and a fragment shader, links them and hands the result over as an object that
 * owns the program name. Each failure path deletes the GL objects made so far and returns the
 * driver's log as text. An id of 0 means no program is owned, which is how moves pass on
 * ownership.
 */
#include "engine/render/gl/GlProgram.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // GL's length counts the terminator and is 0 for an empty log, so at least one zero byte is kept
  // to end the string.
  std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)), '\0');
  isProgram ? glGetProgramInfoLog(object, length, nullptr, text.data())
            : glGetShaderInfoLog(object, length, nullptr, text.data());
  std::string log(text.data());
  for (char& c : log) c = c == '\n' ? ' ' : c;  // one line for the log
  return log;
}

GLuint Compile(GLenum stage, std::string_view source, std::string& error) {
  const GLuint shader = glCreateShader(stage);
  const char* text = source.data();
  // The length is passed because a string_view need not end in a zero byte.
  const GLint length = static_cast<GLint>(source.size());
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // The log has to be read before the shader is deleted.
    error = (stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

std::variant<GlProgram, std::string> GlProgram::Build(std::string_view name, std::string_view vertexSource,
                                                      std::string_view fragmentSource) {
  std::string error;
  const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vertex) return "shader program " + std::string(name) + ", " + error;
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fragment) {
    glDeleteShader(vertex);
    return "shader program " + std::string(name) + ", " + error;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // Done before the link check, so success and failure both let go of the shaders.
  glDeleteShader(vertex);  // flagged; freed with the program
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = InfoLog(program, true);
    glDeleteProgram(program);
    return "shader program " + std::string(name) + ", link: " + error;
  }
  return GlProgram(program);
}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
  // Without this test, a self-move would delete the program and keep its dead name.
  if (this != &other) {
    if (id_) glDeleteProgram(id_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

GlProgram::~GlProgram() {
  // A moved-from object holds 0, so each program is deleted once.
  if (id_) glDeleteProgram(id_);
}

}  // namespace engine
