#pragma once
// The drawing side of an engine: which cameras, lights, renderers, particle systems and blur effects
// are alive, the scene's RenderSettings, and a screen overlay. It also runs what must run every frame
// whether or not anything is drawn, so that headless runs behave as windowed ones:
//   - in the tween phase: particle systems simulate and motion-blur amounts move towards their target;
//   - in the drawing phase: the draw hook installed by a window backend (none headless) is called.
// Components register themselves when they wake and leave when they are destroyed.
#include <functional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/RenderSettings.h"

namespace rx {

class Camera;
class Light;
class MeshRenderer;
class SpriteRenderer;
class ParticleSystem;
class MotionBlur;

class RenderSystem final : public EngineSystem {
 public:
  // The current engine's render system (created on first use).
  static RenderSystem& Current();

  RenderSettings settings;
  // Screen-space drawing on top of everything else (the UI included), in screen pixels from the
  // bottom-left corner. Cleared at the start of every frame; fill it during the frame's updates.
  DrawList2D overlay;

  // Installed by a window backend; called once per frame in the drawing phase. Empty headless.
  void SetDrawHook(std::function<void()> hook) { drawHook_ = std::move(hook); }
  bool hasDrawHook() const { return static_cast<bool>(drawHook_); }

  // Creation order; includes disabled and inactive ones (callers check isActiveAndEnabled).
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_; }
  const std::vector<SpriteRenderer*>& spriteRenderers() const { return spriteRenderers_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particleSystems_; }
  const std::vector<MotionBlur*>& motionBlurs() const { return motionBlurs_; }
  // The strongest blur among active motion-blur effects, 0 … 1 (0: none).
  float motionBlurAmount() const;

  void Add(Camera* c) { cameras_.push_back(c); }
  void Add(Light* l) { lights_.push_back(l); }
  void Add(MeshRenderer* r) { meshRenderers_.push_back(r); }
  void Add(SpriteRenderer* r) { spriteRenderers_.push_back(r); }
  void Add(ParticleSystem* p) { particleSystems_.push_back(p); }
  void Add(MotionBlur* m) { motionBlurs_.push_back(m); }
  void Remove(Camera* c) { Erase(cameras_, c); }
  void Remove(Light* l) { Erase(lights_, l); }
  void Remove(MeshRenderer* r) { Erase(meshRenderers_, r); }
  void Remove(SpriteRenderer* r) { Erase(spriteRenderers_, r); }
  void Remove(ParticleSystem* p) { Erase(particleSystems_, p); }
  void Remove(MotionBlur* m) { Erase(motionBlurs_, m); }

  // EngineSystem
  int Priority() const override { return 50; }
  void OnInput() override { overlay.Clear(); }
  void OnTweens(float scaledDt, float unscaledDt) override;
  void OnDraw() override;
  void OnSceneUnloaded() override { settings = RenderSettings{}; }

 private:
  template <class T>
  static void Erase(std::vector<T*>& list, T* item) {
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i] == item) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }

  std::function<void()> drawHook_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<MeshRenderer*> meshRenderers_;
  std::vector<SpriteRenderer*> spriteRenderers_;
  std::vector<ParticleSystem*> particleSystems_;
  std::vector<MotionBlur*> motionBlurs_;
};

}  // namespace rx
