/*
 * Hands out GL objects for CPU textures and meshes, found by address and checked by version: a new
 * or changed object is uploaded, an unchanged one costs a lookup. Entries hold weak pointers, so a
 * GPU copy does not keep its source alive. A mesh upload also works out what later drawing
 * decisions need, once per version: clusters, flat faces and the longest edge.
 */
#include "platform/sdl/GlResources.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/sdl/GlVertexLayout.h"

namespace rx {

GlResources::GlResources() {
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  const std::uint8_t px[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  // The default minifying filter wants mipmaps; without this the one-level texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlResources::~GlResources() {
  for (auto& [key, e] : textures_) glDeleteTextures(1, &e.id);
  for (auto& [key, e] : meshes_) Free(e.gl);
  glDeleteTextures(1, &white_);
}

void GlResources::Upload(const Texture& t, GLuint id) {
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Row 0 (the top of the picture) goes first, so texture coordinate v = 0 is the top.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
  if (t.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, t.mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// A texture with fewer than width × height × 4 bytes also gets the white pixel, because the upload
// would read past its end.
GLuint GlResources::TextureFor(const std::shared_ptr<Texture>& t) {
  if (!t || t->width <= 0 || t->height <= 0 ||
      t->rgba.size() < static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4) {
    return white_;
  }
  TextureEntry& e = textures_[t.get()];
  // A different owner at this address makes the copy stale; its GL name is kept and filled again.
  if (e.source.lock() != t) {
    e.source = t;
    e.version = -1;
  }
  if (!e.id) glGenTextures(1, &e.id);
  if (e.version != t->version) {
    Upload(*t, e.id);
    e.version = t->version;
  }
  t->gpuHandle = e.id;
  return e.id;
}

// The dot product is measured against the product of the lengths, so the normals need not be unit
// length. One uneven triangle settles the answer for the whole mesh.
bool GlResources::HasFlatFaces(const Mesh& m) {
  // Normals a hundredth of a degree apart light a face alike to the colour's last bit.
  auto same = [](const Vec3& a, const Vec3& b) { return glm::dot(a, b) >= 0.99999f * glm::length(a) * glm::length(b); };
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vec3& first = m.vertices[m.indices[i]].normal;
    if (!same(first, m.vertices[m.indices[i + 1]].normal) || !same(first, m.vertices[m.indices[i + 2]].normal)) {
      return false;
    }
  }
  return true;
}

void GlResources::Upload(const Mesh& m, GlMesh& gl) {
  if (!gl.vao) {
    glGenVertexArrays(1, &gl.vao);
    glGenBuffers(1, &gl.vbo);
    glGenBuffers(1, &gl.ibo);
  }
  glBindVertexArray(gl.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gl.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(Vertex)), m.vertices.data(),
               GL_STATIC_DRAW);
  ClusteredIndices clustered = ClusterMesh(m, kClusterCell);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(clustered.indices.size() * sizeof(std::uint32_t)),
               clustered.indices.data(), GL_STATIC_DRAW);
  // The vertex array records the layout and the index buffer, so this comes while both are still
  // bound.
  ApplyVertexLayout(MeshVertexLayout());
  glBindVertexArray(0);
  gl.indexCount = static_cast<GLsizei>(clustered.indices.size());
  gl.clusters = std::move(clustered.clusters);
  // The kept world bounds belong to the old clusters.
  gl.worldValid = false;
  gl.flatFaces = HasFlatFaces(m);
  gl.longestEdge = LongestEdge(m);
}

float GlResources::LongestEdge(const Mesh& m) {
  float most = 0.0f;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vec3& a = m.vertices[m.indices[i]].position;
    const Vec3& b = m.vertices[m.indices[i + 1]].position;
    const Vec3& c = m.vertices[m.indices[i + 2]].position;
    most = std::max({most, glm::distance(a, b), glm::distance(b, c), glm::distance(c, a)});
  }
  return most;
}

void GlResources::Free(GlMesh& gl) {
  if (gl.vao) glDeleteVertexArrays(1, &gl.vao);
  if (gl.vbo) glDeleteBuffers(1, &gl.vbo);
  if (gl.ibo) glDeleteBuffers(1, &gl.ibo);
  gl = GlMesh{};
}

// The pointer leads into the map's entry: it survives further insertions, but not CollectGarbage
// erasing that entry.
const GlMesh* GlResources::MeshFor(const MeshPtr& m) {
  if (!m || m->indices.empty() || m->vertices.empty()) return nullptr;
  MeshEntry& e = meshes_[m.get()];
  if (e.source.lock() != m) {
    e.source = m;
    e.version = -1;
  }
  if (e.version != m->version) {
    Upload(*m, e.gl);
    e.version = m->version;
  }
  return &e.gl;
}

void GlResources::CollectGarbage() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.source.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.source.expired()) {
      Free(it->second.gl);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace rx
