#pragma once
// Draws the 3D world of a RenderSystem: per camera (in depth order) the sky or clear colour, the sun's
// shadow map, lit opaque meshes with fog, the sun and up to 8 point or spot lights, then see-through
// meshes, sprites and particles back to front; and finally the motion blur over the whole view.
#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdl/GlResources.h"
#include "platform/sdl/GlShader.h"

namespace rx {

class MeshRenderer;
class SpriteRenderer;
class ParticleSystem;

class GlSceneRenderer {
 public:
  static std::unique_ptr<GlSceneRenderer> Create(GlResources& resources, std::string& error);
  GlSceneRenderer(const GlSceneRenderer&) = delete;
  GlSceneRenderer& operator=(const GlSceneRenderer&) = delete;
  ~GlSceneRenderer();

  // Draws every enabled camera's view into the default framebuffer of width × height pixels.
  void Draw(const RenderSystem& rs, int width, int height);

  int lastDrawCalls() const { return drawCalls_; }
  long long lastTriangles() const { return triangles_; }

 private:
  struct SunState {
    bool on = false;
    bool shadows = false;
    Vec3 direction{0, -1, 0};  // the way the light travels
    Vec3 color{0, 0, 0};       // colour × intensity
    float strength = 0.0f;
    Mat4 viewProj{1.0f};
    float normalOffset = 0.0f;  // world units a shadow lookup moves off the surface
  };
  struct LocalLights {
    int count = 0;
    Vec4 posRange[8];
    Vec4 color[8];
    Vec4 dirCos[8];  // spot direction and the cosine of half its angle; w = -2 for a point light
  };
  struct Transparent {
    int order;
    float distance;
    const MeshRenderer* mesh;
    const SpriteRenderer* sprite;
    const ParticleSystem* particles;
  };
  struct BatchVertex {
    Vec3 pos;
    Vec2 uv;
    Vec4 color;
  };

  explicit GlSceneRenderer(GlResources& resources) : resources_(resources) {}
  bool Init(std::string& error);
  void DrawCamera(const RenderSystem& rs, const Camera& cam, int width, int height);
  void PrepareSun(const RenderSystem& rs, const Camera& cam);
  void RenderShadowMap(const RenderSystem& rs);
  void GatherLights(const RenderSystem& rs, const Vec3& eye);
  void DrawSky(const RenderSystem& rs, const Camera& cam);
  void SetLitUniforms(const RenderSystem& rs, const Camera& cam);
  void SetBatchUniforms(const RenderSystem& rs, const Camera& cam);
  void DrawMesh(const MeshRenderer& r);
  void DrawSprite(const SpriteRenderer& s, const Camera& cam);
  void DrawParticles(const ParticleSystem& p, const Camera& cam);
  void DrawBatch(GLuint texture, bool additive);
  void EnsureBlurTargets(int width, int height);
  void ComposeBlur(float amount, int width, int height);

  GlResources& resources_;
  // The lit shader for 0 … 8 point and spot lights, built when first needed, and the one in use.
  GlShader* LitVariant(int lights, std::string& error);
  std::array<std::unique_ptr<GlShader>, Light::kMaxLocalLights + 1> litVariants_;
  GlShader* lit_ = nullptr;
  bool litFailureLogged_ = false;
  GlShader depth_, sky_, batch_, blend_, copy_;
  GLuint emptyVao_ = 0;
  GLuint batchVao_ = 0, batchVbo_ = 0;
  std::vector<BatchVertex> batchVerts_;
  GLuint particleTexture_ = 0;

  static constexpr int kShadowSize = 2048;
  GLuint shadowFbo_ = 0, shadowTexture_ = 0;
  SunState sun_;
  LocalLights lights_;

  // Motion blur: the view is drawn into sceneTex_, then mixed with the previous result.
  int blurWidth_ = 0, blurHeight_ = 0;
  GLuint sceneFbo_ = 0, sceneTex_ = 0, sceneDepth_ = 0;
  GLuint historyFbo_[2] = {0, 0}, historyTex_[2] = {0, 0};
  int historyCurrent_ = 0;
  bool historyValid_ = false;

  int drawCalls_ = 0;
  long long triangles_ = 0;
};

}  // namespace rx
