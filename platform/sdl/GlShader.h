#pragma once
// One linked GLSL program with cached uniform locations.
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace rx {

class GlShader {
 public:
  GlShader() = default;
  GlShader(const GlShader&) = delete;
  GlShader& operator=(const GlShader&) = delete;
  ~GlShader();

  // Compiles and links two shader bodies (see GlShaders.h), each preceded by the GLSL prelude and
  // `defines` ("#define NAME VALUE" lines); false with the driver's log in `error` (prefixed by `name`).
  bool Build(const char* name, const char* vertexBody, const char* fragmentBody, std::string& error,
             const std::string& defines = {});
  void Use() const { glUseProgram(program_); }
  // -1 when the program has no such uniform (the driver dropped it); GL ignores -1.
  GLint Loc(const char* uniform);

 private:
  GLuint program_ = 0;
  std::unordered_map<std::string, GLint> locations_;
};

}  // namespace rx
