/*
 * Feeds a layout table's rows to OpenGL as float attributes and holds the table for mesh vertices.
 */
#include "platform/sdl/GlVertexLayout.h"

#include "platform/render/Mesh.h"

namespace rx {

void ApplyVertexLayout(const GlVertexLayout& layout) {
  for (const GlVertexAttrib& a : layout.attribs) {
    glEnableVertexAttribArray(a.location);
    // With a buffer bound to GL_ARRAY_BUFFER, GL reads the pointer argument as a byte offset into
    // that buffer.
    glVertexAttribPointer(a.location, a.components, GL_FLOAT, GL_FALSE, layout.stride,
                          reinterpret_cast<const void*>(a.offset));
  }
}

const GlVertexLayout& MeshVertexLayout() {
  // Built on the first call and shared afterwards.
  static const GlVertexLayout layout(sizeof(Vertex), {{0, 3, offsetof(Vertex, position)},
                                                      {1, 3, offsetof(Vertex, normal)},
                                                      {2, 2, offsetof(Vertex, uv)},
                                                      {3, 4, offsetof(Vertex, color)}});
  return layout;
}

}  // namespace rx
