/*
 * Runs a particle effect on the CPU: Play and Emit add particles, Simulate ages, moves and removes
 * them before emitting new ones, and ColorOf and SizeOf derive the look from a particle's age.
 * Emitting and playing are separate states, so after Stop the effect counts as playing until the
 * last particle dies. Randomness comes from a generator per system, which needs a nonzero seed
 * before its first draw.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/render/RenderSystem.h"

namespace rx {
namespace {

std::uint32_t NextSeed() {
  // Distinct, repeatable sequences: the n-th particle system made in a process gets the n-th seed.
  static std::uint32_t counter = 0x9E3779B9u;
  counter = counter * 1664525u + 1013904223u;
  // The set low bit keeps the seed from being zero, a state xorshift never leaves and which `rng_`
  // uses for "not seeded yet".
  return counter | 1u;
}

}  // namespace

// Emission rate times lifetime gives the steady particle count, which has to fit under
// `maxParticles`: snow holds about 160 × 6 = 960 of its 1200.
void ParticleSystem::ApplyPreset(ParticleKind k) {
  kind = k;
  switch (k) {
    case ParticleKind::Rain:
      emissionRate = 500.0f;
      burstCount = 0;
      maxParticles = 1500;
      startLifetime = 1.0f;
      startSpeed = 16.0f;
      startSize = 0.025f;
      endSizeFactor = 1.0f;
      startColor = Vec4(0.72f, 0.78f, 0.88f, 0.55f);
      endColor = Vec4(0.72f, 0.78f, 0.88f, 0.45f);
      gravity = Vec3(0.0f);
      direction = Vec3(0, -1, 0);
      spread = 0.02f;
      shapeSize = Vec3(30.0f, 0.0f, 30.0f);
      looping = true;
      break;
    case ParticleKind::Snow:
      emissionRate = 160.0f;
      burstCount = 0;
      maxParticles = 1200;
      startLifetime = 6.0f;
      startSpeed = 1.3f;
      startSize = 0.09f;
      endSizeFactor = 1.0f;
      startColor = Vec4(1, 1, 1, 0.95f);
      endColor = Vec4(1, 1, 1, 0.6f);
      gravity = Vec3(0.0f);
      direction = Vec3(0, -1, 0);
      spread = 0.15f;
      shapeSize = Vec3(30.0f, 0.0f, 30.0f);
      looping = true;
      break;
    case ParticleKind::Smoke:
      emissionRate = 14.0f;
      burstCount = 0;
      maxParticles = 120;
      startLifetime = 3.5f;
      startSpeed = 1.6f;
      startSize = 0.5f;
      endSizeFactor = 3.5f;
      startColor = Vec4(0.55f, 0.55f, 0.56f, 0.65f);
      endColor = Vec4(0.75f, 0.75f, 0.76f, 0.0f);
      gravity = Vec3(0.0f, 0.25f, 0.0f);
      direction = Vec3(0, 1, 0);
      spread = 0.25f;
      shapeSize = Vec3(0.3f, 0.1f, 0.3f);
      looping = true;
      break;
    case ParticleKind::Sparks:
      emissionRate = 0.0f;
      burstCount = 80;
      maxParticles = 300;
      startLifetime = 0.7f;
      startSpeed = 6.0f;
      startSize = 0.05f;
      endSizeFactor = 0.5f;
      startColor = Vec4(1.0f, 0.85f, 0.4f, 1.0f);
      endColor = Vec4(1.0f, 0.35f, 0.05f, 0.0f);
      gravity = Vec3(0.0f, -9.81f, 0.0f);
      direction = Vec3(0, 1, 0);
      spread = 0.9f;
      shapeSize = Vec3(0.2f);
      looping = false;
      duration = 0.5f;
      break;
  }
}

void ParticleSystem::Awake() {
  if (rng_ == 0) rng_ = NextSeed();
  RenderSystem::Current().Add(this);
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  Clear();
  playing_ = emitting_ = false;
}

void ParticleSystem::OnDestroy() { RenderSystem::Current().Remove(this); }

void ParticleSystem::Play() {
  // A second call while emitting must not fire the burst again; after Stop, a new call restarts
  // emission even if old particles are still alive.
  if (emitting_) return;
  playing_ = emitting_ = true;
  playTime_ = 0.0f;
  emitCarry_ = 0.0f;
  if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Stop() { emitting_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

float ParticleSystem::Random01() {
  // xorshift32: plenty for scattering particles.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
  return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Emit(int count) {
  if (rng_ == 0) rng_ = NextSeed();
  // Particles over the limit are dropped, not queued for later.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  Particle p;
  Vec3 local((Random01() - 0.5f) * shapeSize.x, (Random01() - 0.5f) * shapeSize.y, (Random01() - 0.5f) * shapeSize.z);
  // A direction within the spread cone around `direction`.
  Vec3 dir = glm::length(direction) > 0.0f ? glm::normalize(direction) : Vec3(0, 1, 0);
  Vec3 jitter(Random01() * 2.0f - 1.0f, Random01() * 2.0f - 1.0f, Random01() * 2.0f - 1.0f);
  Vec3 v = dir + jitter * spread * 1.2f;
  if (glm::dot(v, dir) <= 0.05f) v = dir;  // never against the emission direction
  v = glm::normalize(v) * startSpeed * (0.8f + 0.4f * Random01());
  if (worldSpace) {
    const Transform* t = transform();
    p.position = t->TransformPoint(local);
    p.velocity = t->TransformDirection(v);
  } else {
    p.position = local;
    p.velocity = v;
  }
  // The floor keeps the division by lifetime in ColorOf and SizeOf valid when `startLifetime` is
  // 0.
  p.lifetime = std::max(startLifetime * (0.8f + 0.4f * Random01()), 1e-3f);
  p.size = startSize * (0.8f + 0.4f * Random01());
  p.seed = Random01();
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0.0f) return;
  // Object-space particles keep their velocity in the object's axes, so world gravity is turned
  // into them, anew each step because the object may rotate.
  const Vec3 g = worldSpace ? gravity : transform()->InverseTransformDirection(gravity);
  // Age and move; dead particles are swapped out (their order does not matter).
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle takes this slot and `i` stays put, so the moved one is still aged in
      // this step.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity += g * dt;
    p.position += p.velocity * dt;
    if (kind == ParticleKind::Snow) {
      // Flakes flutter sideways, each in its own phase.
      float phase = p.age * 1.7f + p.seed * 2.0f * kPi;
      // The sway is added to the position and not to the velocity, so it does not build up over
      // time.
      p.position.x += std::sin(phase) * 0.5f * dt;
      p.position.z += std::cos(phase * 0.8f) * 0.3f * dt;
    }
    ++i;
  }
  if (!emitting_) {
    if (particles_.empty()) playing_ = false;
    return;
  }
  playTime_ += dt;
  // Smoke at 14 per second gains 0.28 in a 0.02 s step: three steps emit nothing, the fourth
  // reaches 1.12, emits one and carries 0.12 over.
  emitCarry_ += emissionRate * dt;
  int n = static_cast<int>(emitCarry_);
  emitCarry_ -= static_cast<float>(n);
  Emit(n);
  if (!looping && playTime_ >= duration) emitting_ = false;
}

Vec4 ParticleSystem::ColorOf(const Particle& p) const {
  float t = Mathf::Clamp01(p.age / p.lifetime);
  return glm::mix(startColor, endColor, t);
}

float ParticleSystem::SizeOf(const Particle& p) const {
  float t = Mathf::Clamp01(p.age / p.lifetime);
  // Smoke halfway through its life has 1 + 2.5 × 0.5 = 2.25 times its birth size.
  return p.size * Mathf::LerpUnclamped(1.0f, endSizeFactor, t);
}

}  // namespace rx
