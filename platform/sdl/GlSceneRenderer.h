#pragma once
// Draws the 3D world of a RenderSystem. Per camera, in depth order: the sun's shadow map (GlShadowMap),
// the lit opaque meshes with fog, the sun and up to 8 point or spot lights, the sky behind them (drawn
// last, only where nothing else is), then see-through meshes, sprites and particles back to front;
// finally the multisample resolve and the motion blur over the whole view.
//
// What is drawn is culled: whole renderers and, for large meshes, their clusters are left out when they
// lie outside the view, beyond their layer's cull distance or wholly beyond the fog's end (where they
// would show as nothing but fog); a renderer with a stand-in mesh draws it beyond its lodDistance.
//
// Each run of clusters is drawn by a build of the lit shader with only what it needs compiled in (see
// kLitVertex): a software renderer pays for every line of a shader on every pixel, ifs included. The
// opaque meshes are handed to the driver in parts, so that its threads shade the first while this
// thread prepares the rest: the light-mapped ground, the dearest to shade, goes first and alone.
#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdl/GlFrameStats.h"
#include "platform/sdl/GlPixelCounter.h"
#include "platform/sdl/GlResources.h"
#include "platform/sdl/GlShader.h"
#include "platform/sdl/GlShadowMap.h"

namespace rx {

class Material;
class MeshRenderer;
class SpriteRenderer;
class ParticleSystem;

class GlSceneRenderer {
 public:
  static std::unique_ptr<GlSceneRenderer> Create(GlResources& resources, std::string& error);
  GlSceneRenderer(const GlSceneRenderer&) = delete;
  GlSceneRenderer& operator=(const GlSceneRenderer&) = delete;
  ~GlSceneRenderer();

  // Draws every enabled camera's view into the default framebuffer of width × height pixels, counting
  // what it draws into `stats`.
  void Draw(const RenderSystem& rs, int width, int height, GlFrameStats& stats);
  // Multisampled anti-aliasing of the 3D view: 0 for none, else the samples per pixel (at most what
  // the driver offers).
  void SetMsaa(int samples);
  int msaa() const { return msaa_; }
  // While the world stands still (a paused game), Draw shows the view it drew last instead of drawing
  // it again; the first Draw after this is set draws it once more and keeps it.
  void SetWorldStill(bool still);
  // Where the pixels of each pass are counted (the counter is off unless measuring); may be null.
  void SetPixelCounter(GlPixelCounter* counter) { pixels_ = counter; }

 private:
  struct SunState {
    bool on = false;
    bool shadows = false;
    Vec3 direction{0, -1, 0};  // the way the light travels
    Vec3 color{0, 0, 0};       // colour × intensity
    float strength = 0.0f;
  };
  // The point and spot lights of the camera's view, nearest reach first. Each drawn cluster loops
  // over only those of them that reach its bounds (a bit set of these), so that a pixel pays for
  // the lamps near it rather than for every lamp in view.
  struct LocalLights {
    int count = 0;
    Vec4 posRange[8];
    Vec4 color[8];
    Vec4 dirCos[8];  // spot direction and the cosine of half its angle; w = -2 for a point light
  };
  // What a build of the lit shader has compiled in (see kLitVertex).
  struct LitKey {
    int lights = 0;  // LIGHT_COUNT
    bool textured = false;
    bool sun = false;
    bool shadowed = false;
    bool fog = false;
    bool unlit = false;
    bool vertexLit = false;
    bool pixelFog = false;
    bool lightmapped = false;  // LIGHTMAPPED
    unsigned Index() const;
  };
  // One build of the lit shader and the places of the uniforms every mesh sets.
  struct LitProgram {
    GlShader shader;
    LitKey key;
    GLint model = -1, normalMatrix = -1, color = -1, emission = -1, uvScale = -1, uvOffset = -1, smoothness = -1,
          lightPosRange = -1, lightColor = -1, lightDirCos = -1, lightmapST = -1;
    int lightSet = -1;       // the bit set of lights_ its light uniforms hold this camera (-1: none yet)
    unsigned meshDrawn = 0;  // the DrawMesh whose uniforms it holds (0: none)
    // What its per-mesh uniforms hold, this camera: the last material and model matrix set.
    const Material* material = nullptr;
    bool modelSet = false;
    Mat4 lastModel{1.0f};
  };
  struct Opaque {
    const MeshRenderer* renderer;
    const Material* material;
    const GlMesh* gl;
    const GlMesh* standIn;  // null: none
    Mat4 model;
    Bounds bounds;   // world
    float distance;  // from the camera to the nearest point of the bounds
    bool first = false;  // drawn before the others (see DrawCamera)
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
  // What the current camera sees: the tests every renderer and cluster goes through.
  struct ViewTest {
    ViewVolume volume;
    Vec3 eye;
    float fogReach;  // nothing is drawn wholly beyond it
    bool fog;
    bool shadows;    // the sun casts shadows this frame …
    ViewVolume shadowVolume;  // … into this box: only what lies in it looks its shadow up
  };

  explicit GlSceneRenderer(GlResources& resources) : resources_(resources) {}
  bool Init(std::string& error);
  void DrawCamera(const RenderSystem& rs, const Camera& cam, int width, int height, GLuint target,
                  GlFrameStats& stats);
  void PrepareSun(const RenderSystem& rs);
  void CountPixels(GlPassStats& pass);
  void StopCounting();
  void GatherLights(const RenderSystem& rs, const Vec3& eye);
  void DrawSky(const RenderSystem& rs, const Camera& cam, GlPassStats& pass);
  // The lit program of `key` in use, its frame uniforms set; null if it cannot build.
  LitProgram* UseLit(LitKey key);
  // The bit set of lights_ whose reach touches `world` (none for unlit materials).
  unsigned LightsReaching(const Bounds& world) const;
  // Sets p's light uniforms to the lights of `set`, the rest of its LIGHT_COUNT reaching nothing.
  void UseLights(LitProgram& p, unsigned set);
  void SetLitUniforms(LitProgram& p, const RenderSystem& rs, const Camera& cam);
  void SetBatchUniforms(const RenderSystem& rs, const Camera& cam);
  // One mesh with its material: the clusters in view and short of the fog's end (its stand-in's where
  // they lie beyond its lodDistance), each looking shadows up only where it lies in the shadowed box.
  void DrawMesh(const MeshRenderer& r, const Material& mat, const GlMesh& gm, const GlMesh* standIn, const Mat4& model,
                const Bounds& bounds, const ViewTest& view, GlPassStats& pass);
  void DrawSprite(const SpriteRenderer& s, const Camera& cam, GlPassStats& pass);
  void DrawParticles(const ParticleSystem& p, const Camera& cam, GlPassStats& pass);
  void DrawBatch(GLuint texture, bool additive, GlPassStats& pass);
  void EnsureSceneTarget(int width, int height);
  void EnsureBlurHistory(int width, int height);
  void EnsureMsaaTarget(int width, int height);
  void FreeTargets();
  void ComposeBlur(float amount, int width, int height, GlPassStats& pass);

  GlResources& resources_;
  // The builds of the lit shader, by LitKey::Index, each built when first needed.
  std::unordered_map<unsigned, std::unique_ptr<LitProgram>> litPrograms_;
  LitProgram* LitVariant(const LitKey& key, std::string& error);
  unsigned meshDraws_ = 0;  // counts DrawMesh calls (LitProgram::meshDrawn)
  long long lastOpaqueTriangles_ = 0;  // the opaque pass's triangles in the last camera drawn
  bool litFailureLogged_ = false;
  // Per camera: the lit programs whose frame uniforms are set already.
  std::vector<const LitProgram*> litReady_;
  const RenderSystem* frameRs_ = nullptr;
  const Camera* frameCam_ = nullptr;
  GlShader sky_, batch_, blend_, copy_;
  GLuint emptyVao_ = 0;
  GLuint batchVao_ = 0, batchVbo_ = 0;
  std::vector<BatchVertex> batchVerts_;
  GlRuns nearRuns_, farRuns_;
  GLuint particleTexture_ = 0;

  std::unique_ptr<GlShadowMap> shadows_;
  GlPixelCounter* pixels_ = nullptr;
  SunState sun_;
  LocalLights lights_;

  // The view in one colour texture (for the motion blur, and as the multisample resolve's target).
  int sceneWidth_ = 0, sceneHeight_ = 0;
  GLuint sceneFbo_ = 0, sceneTex_ = 0, sceneDepth_ = 0;
  // Motion blur: the view is mixed with the previous result.
  int historyWidth_ = 0, historyHeight_ = 0;
  GLuint historyFbo_[2] = {0, 0}, historyTex_[2] = {0, 0};
  int historyCurrent_ = 0;
  bool historyValid_ = false;
  // The view kept while the world stands still: the framebuffer it was left in.
  bool still_ = false;
  GLuint stillFbo_ = 0;
  int stillWidth_ = 0, stillHeight_ = 0;
  // Multisampling: the view is drawn here and resolved into the scene target.
  int msaa_ = 0;
  int msaaWidth_ = 0, msaaHeight_ = 0, msaaSamples_ = 0;
  GLuint msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
};

}  // namespace rx
