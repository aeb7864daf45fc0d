#pragma once
// GPU copies of the CPU textures and meshes the frame uses. A copy is made on first use and again when
// the CPU object's `version` changes; copies whose CPU object is gone are freed by CollectGarbage.
#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace rx {

struct GlMesh {
  GLuint vao = 0;
  GLuint vbo = 0;
  GLuint ibo = 0;
  GLsizei indexCount = 0;
};

class GlResources {
 public:
  GlResources();
  GlResources(const GlResources&) = delete;
  GlResources& operator=(const GlResources&) = delete;
  ~GlResources();

  // The GL texture of `t` (a white pixel for null).
  GLuint TextureFor(const std::shared_ptr<Texture>& t);
  GLuint whiteTexture() const { return white_; }
  // The GL buffers of `m`; null for an empty mesh.
  const GlMesh* MeshFor(const MeshPtr& m);
  // Frees the copies of textures and meshes that no longer exist on the CPU side.
  void CollectGarbage();

  size_t textureCount() const { return textures_.size(); }
  size_t meshCount() const { return meshes_.size(); }

 private:
  struct TextureEntry {
    std::weak_ptr<Texture> source;
    GLuint id = 0;
    int version = -1;
  };
  struct MeshEntry {
    std::weak_ptr<Mesh> source;
    GlMesh gl;
    int version = -1;
  };
  static void Upload(const Texture& t, GLuint id);
  static void Upload(const Mesh& m, GlMesh& gl);
  static void Free(GlMesh& gl);

  GLuint white_ = 0;
  // Keyed by address; the weak pointer tells a live object from a new one at a reused address.
  std::unordered_map<const Texture*, TextureEntry> textures_;
  std::unordered_map<const Mesh*, MeshEntry> meshes_;
};

}  // namespace rx
