#pragma once
#include <string>
#include <string_view>
#include <variant>

#include <GLES3/gl3.h>

namespace engine {

/// A linked GLSL ES 3.00 program. Vertex inputs use explicit locations in the source, so only
/// uniforms are looked up. Needs a current GL context for its whole life; move-only.
class GlProgram {
 public:
  /// Compiles and links; the error names the program and carries the driver's log.
  static std::variant<GlProgram, std::string> Build(std::string_view name, std::string_view vertexSource,
                                                    std::string_view fragmentSource);

  GlProgram() = default;
  GlProgram(GlProgram&& other) noexcept : id_(other.id_) { other.id_ = 0; }
  GlProgram& operator=(GlProgram&& other) noexcept;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram();

  void Use() const { glUseProgram(id_); }
  /// Location of uniform `name`; -1 when the program has none (the driver may drop unused ones).
  GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
  GLuint Id() const { return id_; }

 private:
  explicit GlProgram(GLuint id) : id_(id) {}
  GLuint id_ = 0;
};

}  // namespace engine
