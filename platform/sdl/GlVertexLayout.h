#pragma once
// How a vertex struct's fields map onto the shaders' attribute locations. Every vertex array the
// renderers set up goes through ApplyVertexLayout, so a layout is written down in one table next to
// its struct and nowhere else.
#include <epoxy/gl.h>

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace rx {

struct GlVertexAttrib {
  GLuint location;      // `layout(location = N)` in the vertex shader
  GLint components;     // floats: 2, 3 or 4
  std::size_t offset;   // bytes from the start of the vertex
};

struct GlVertexLayout {
  GLsizei stride = 0;  // bytes per vertex
  std::vector<GlVertexAttrib> attribs;

  GlVertexLayout(std::size_t vertexSize, std::initializer_list<GlVertexAttrib> list)
      : stride(static_cast<GLsizei>(vertexSize)), attribs(list) {}
};

// Points the bound vertex array's attributes at the buffer bound to GL_ARRAY_BUFFER, laid out as
// `layout` says, and enables them.
void ApplyVertexLayout(const GlVertexLayout& layout);

// rx::Vertex of platform/render/Mesh.h: position 0, normal 1, uv 2, colour 3.
const GlVertexLayout& MeshVertexLayout();

}  // namespace rx
