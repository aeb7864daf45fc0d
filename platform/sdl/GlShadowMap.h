#pragma once
// The sun's shadow map, with the still part kept from frame to frame.
//
// Scheme: casters are culled against the box the map covers (SunShadowVolume) and drawn with back
// faces culled. A caster whose pose and mesh have not changed for kStillFrames frames counts as still;
// the still casters are drawn into a cached map, whole only when the box moves (the view has gone
// more than the volume's slack) or the sun turns. A caster that comes to rest is drawn into the cache
// on its own; one that moves again, changes mesh, hides or goes away is taken out by clearing the
// texels it covered and drawing the still casters over them again (the whole cache when that is over
// a quarter of it). Every
// frame the working map the shaders sample is the cached one with the moving casters (the trains, cars,
// walkers) drawn on top: only the texels the moving casters covered when that map was last used are
// copied back from the cache first, so a frame costs the moving casters and a small copy, not the
// scenery. A moving caster whose shadow cannot fall on anything the camera sees (its box swept along
// the sunlight until past the box's far side stays outside the view volume) is left out that frame. There are two working maps, used in turn, so that drawing the next frame's map need not
// wait for the last frame's lookups.
#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/SunShadowVolume.h"
#include "platform/sdl/GlFrameStats.h"
#include "platform/sdl/GlResources.h"
#include "platform/sdl/GlShader.h"

namespace rx {

class Camera;
class Mesh;
class MeshRenderer;
class RenderSystem;

class GlShadowMap {
 public:
  static constexpr int kSize = 2048;      // texels a side
  static constexpr int kStillFrames = 30;  // unchanged for this many frames: drawn into the cache

  // Needs a current GL context; null with the reason in `error`.
  static std::unique_ptr<GlShadowMap> Create(GlResources& resources, std::string& error);
  GlShadowMap(const GlShadowMap&) = delete;
  GlShadowMap& operator=(const GlShadowMap&) = delete;
  ~GlShadowMap();

  // Brings the map up to date for `cam`'s view lit by a sun shining along `sunDirection`, counting
  // what it draws into `stats.shadow` (and stats.shadowCacheRedrawn). Leaves the framebuffer binding
  // and viewport to the caller.
  void Render(const RenderSystem& rs, const Camera& cam, const Vec3& sunDirection, GlFrameStats& stats);
  // Forgets the cached still casters (the next Render draws them again).
  void Invalidate() { cacheValid_ = false; }

  // The map to sample: compare-mode depth, linear filtering (one lookup gives a soft edge).
  GLuint texture() const { return work_[current_].texture; }
  const Mat4& viewProjection() const { return volume_.viewProjection(); }
  // World units a lookup moves off the surface along its normal (keeps lit faces from self-shadowing).
  float normalOffset() const { return volume_.texel() * 1.5f; }
  // Depth, in the map's 0 … 1, by which a lookup is brought towards the sun.
  float depthBias() const { return 0.095f / volume_.depthRange(); }

 private:
  struct Track {
    Mat4 matrix{1.0f};
    const Mesh* mesh = nullptr;
    int version = 0;
    std::uint64_t seen = 0;         // last frame it was an active caster
    std::uint64_t changedAt = 0;    // last frame its pose or mesh changed
    std::uint64_t cacheMade = 0;    // the frame the cache it is in was made (0: in none)
    std::uint64_t cachedAt = 0;     // the frame it was drawn into that cache
  };
  struct Caster {
    const MeshRenderer* renderer;
    const GlMesh* gl;
    const GlMesh* standIn;  // null: none
    Mat4 model;
    Bounds bounds;  // world
    bool doubleSided;
  };

  struct WorkMap {
    GLuint texture = 0, fbo = 0;
    std::array<int, 4> dirty{0, 0, 0, 0};  // texels the moving casters drew on, last time it was used
  };

  explicit GlShadowMap(GlResources& resources) : resources_(resources) {}
  bool Init(std::string& error);
  void DrawCasters(const std::vector<Caster>& casters, const Vec3& eye, GlPassStats& pass);
  void CopyFromCache(const std::array<int, 4>& rect, const WorkMap& to);

  GlResources& resources_;
  GlShader depth_;
  GLint mvpLoc_ = -1;
  GLuint cacheTexture_ = 0, cacheFbo_ = 0;  // the still casters
  std::array<WorkMap, 2> work_;  // the cache plus the moving casters: what is sampled, in turn
  int current_ = 0;
  bool copyImage_ = false;                  // glCopyImageSubData (a plain copy) rather than a blit
  SunShadowVolume volume_{kSize};
  std::unordered_map<const MeshRenderer*, Track> tracks_;
  struct Cached {
    const MeshRenderer* renderer;
    std::array<int, 4> texels;  // the map's texels its drawing covered
  };
  std::vector<Cached> cached_;  // what the cache holds
  std::uint64_t frame_ = 0;
  std::uint64_t generation_ = 0;  // the frame the cache was drawn
  bool cacheValid_ = false;
  std::vector<Caster> still_, moving_;
  GlRuns nearRuns_, farRuns_;
};

}  // namespace rx
