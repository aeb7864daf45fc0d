#pragma once
// A particle effect: rain, snow, smoke or sparks. Particles start in a box (`shapeSize`, centred on
// the object) and fly off along `direction` (the object's +Y unless set), spread by `spread`, under
// `gravity`. They are simulated on the CPU every frame in the tween phase on scaled time, headless as
// well, so their count and motion never depend on whether anything is drawn.
//
// Play starts emitting (and emits `burstCount` at once); Stop ends the emission and lets the live
// particles run out; deactivating the object clears them. ApplyPreset sets the fields for one kind.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rx {

enum class ParticleKind {
  Rain,    // thin fast streaks falling straight down
  Snow,    // soft flakes drifting down
  Smoke,   // puffs that rise, grow and fade
  Sparks,  // bright streaks thrown out and falling, drawn additively
};

struct Particle {
  Vec3 position{0, 0, 0};  // world space, or the object's space when !worldSpace
  Vec3 velocity{0, 0, 0};  // units/s
  float age = 0.0f;        // seconds
  float lifetime = 1.0f;   // seconds
  float size = 0.1f;       // world units at birth
  float seed = 0.0f;       // 0 … 1, fixed per particle (flutter phase, shade)
};

class ParticleSystem final : public Behaviour {
 public:
  ParticleKind kind = ParticleKind::Smoke;
  float emissionRate = 10.0f;  // particles per second while emitting
  int burstCount = 0;          // emitted at once by Play
  int maxParticles = 200;
  float startLifetime = 2.0f;  // seconds (each particle ±20 %)
  float startSpeed = 1.0f;     // units/s (each particle ±20 %)
  float startSize = 0.3f;      // world units
  float endSizeFactor = 1.0f;  // size at the end of life, as a factor of the start size
  Vec4 startColor{1, 1, 1, 1};
  Vec4 endColor{1, 1, 1, 0};   // colour at the end of life (alpha 0 fades out)
  Vec3 gravity{0, 0, 0};       // world units/s²
  Vec3 direction{0, 1, 0};     // in the object's space
  float spread = 0.2f;         // 0: exactly along direction … 1: any direction of the half sphere
  Vec3 shapeSize{0, 0, 0};     // box of start positions in the object's space
  bool playOnAwake = true;     // start playing when enabled
  bool looping = true;         // false: emission stops `duration` seconds after Play
  float duration = 5.0f;
  bool worldSpace = true;      // particles stay where they were born when the object moves

  // Sets every field above for `k` (and kind itself) to a good-looking default.
  void ApplyPreset(ParticleKind k);

  void Play();
  void Stop();   // no new particles; the live ones run out
  void Clear();  // removes every live particle
  // Emits `count` particles now (up to maxParticles).
  void Emit(int count);
  bool isPlaying() const { return playing_; }    // emitting, or particles still alive after Stop
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Colour and size of a particle at its age.
  Vec4 ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;

  // Advances the effect by `dt` seconds (called by the RenderSystem each frame).
  void Simulate(float dt);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  float Random01();
  void EmitOne();

  std::vector<Particle> particles_;
  float emitCarry_ = 0.0f;  // fraction of a particle owed to the next frame
  float playTime_ = 0.0f;
  bool playing_ = false;
  bool emitting_ = false;
  std::uint32_t rng_ = 0;  // own sequence, so effects never disturb the game's random numbers
};

}  // namespace rx
