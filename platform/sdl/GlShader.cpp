/*
 * Turns a pair of GLSL bodies into a linked program: each stage is compiled on its own, then both
 * are joined, and a failure at any step releases what was made so far and passes on the driver's
 * log. Uniform locations are looked up afterwards, on first request.
 */
#include "platform/sdl/GlShader.h"

#include <vector>

#include "platform/sdl/GlShaders.h"

namespace rx {
namespace {

// Returns 0 on failure, with the shader already deleted; `log` is written only then.
GLuint Compile(GLenum kind, const char* source, std::string& log) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = GL_FALSE;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The extra byte keeps the text terminated even if the driver reports a length of 0.
    std::vector<char> text(static_cast<size_t>(len) + 1, '\0');
    glGetShaderInfoLog(s, len, nullptr, text.data());
    log = text.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

// Needs the GL context to be current still.
GlShader::~GlShader() {
  if (program_) glDeleteProgram(program_);
}

bool GlShader::Build(const char* name, const char* vertexBody, const char* fragmentBody, std::string& error,
                     const std::string& defines) {
  // The prelude goes first because #version must precede the defines. Both stages share them, so
  // that outputs and inputs under the same #if match.
  const std::string head = std::string(glsl::kPrelude) + defines;
  const std::string vertexSource = head + vertexBody;
  const std::string fragmentSource = head + fragmentBody;
  std::string log;
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource.c_str(), log);
  if (!vs) {
    error = std::string(name) + " vertex shader: " + log;
    return false;
  }
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource.c_str(), log);
  if (!fs) {
    glDeleteShader(vs);
    error = std::string(name) + " fragment shader: " + log;
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // Attached shaders are only marked here; GL frees them along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> text(static_cast<size_t>(len) + 1, '\0');
    glGetProgramInfoLog(program_, len, nullptr, text.data());
    error = std::string(name) + " link: " + text.data();
    glDeleteProgram(program_);
    program_ = 0;
    return false;
  }
  return true;
}

GLint GlShader::Loc(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  // A -1 is cached too, so a missing uniform is queried once.
  GLint loc = glGetUniformLocation(program_, uniform);
  locations_.emplace(uniform, loc);
  return loc;
}

}  // namespace rx
