#include "scenes/SceneryStreamer.h"

#include <algorithm>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"

namespace rx {

namespace {
// The far plane of the level's camera, for sight asked of points with no camera there.
constexpr float kLevelFarPlane = 1600.0f;
}  // namespace

void SceneryStreamer::Add(const Bounds& bounds, size_t vertices, std::function<void(Transform*)> build) {
  pieces_.push_back({bounds, vertices, std::move(build), false});
  ++pending_;
}

Bounds SceneryStreamer::PieceBounds(size_t i) const {
  return pieces_[i].bounds.Transformed(transform()->localToWorldMatrix());
}

void SceneryStreamer::Build(size_t i) {
  Piece& p = pieces_[i];
  if (p.built) return;
  p.built = true;
  --pending_;
  p.build(transform());
  p.build = nullptr;  // what it held (a plan, a line) is not needed again
}

void SceneryStreamer::BuildAll() {
  for (size_t i = 0; i < pieces_.size(); ++i) Build(i);
}

float SceneryStreamer::Reach(float farPlane) {
  const RenderSettings& look = RenderSettings::Current();
  const float fog = look.fog && look.fogEndDistance > 0.0f ? look.fogEndDistance : std::numeric_limits<float>::infinity();
  return std::min(fog, farPlane) + kMargin;
}

void SceneryStreamer::BuildInSight(const std::vector<Vec3>& eyes) {
  const float reach = Reach(kLevelFarPlane);
  for (size_t i = 0; i < pieces_.size(); ++i) {
    if (pieces_[i].built) continue;
    const Bounds box = PieceBounds(i);
    if (std::any_of(eyes.begin(), eyes.end(), [&](const Vec3& eye) { return box.DistanceTo(eye) <= reach; })) Build(i);
  }
}

void SceneryStreamer::LateUpdate() {
  if (pending_ == 0) return;
  struct Eye {
    Vec3 at;
    float reach;
  };
  std::vector<Eye> eyes;
  for (Camera* cam : Camera::allCameras()) {
    if (!cam->orthographic) eyes.push_back({cam->transform()->position(), Reach(cam->farClipPlane)});
  }
  if (eyes.empty()) return;
  // Everything in sight first, then the nearest of the rest within the frame's share of work.
  std::vector<float> gaps(pieces_.size(), std::numeric_limits<float>::infinity());
  size_t work = 0;
  for (size_t i = 0; i < pieces_.size(); ++i) {
    if (pieces_[i].built) continue;
    const Bounds box = PieceBounds(i);
    bool inSight = false;
    for (const Eye& e : eyes) {
      const float gap = box.DistanceTo(e.at);
      inSight = inSight || gap <= e.reach;
      gaps[i] = std::min(gaps[i], gap);
    }
    if (inSight) {
      Build(i);
      work += pieces_[i].vertices;
    }
  }
  while (work < kVerticesPerFrame) {
    size_t nearest = pieces_.size();
    for (size_t i = 0; i < pieces_.size(); ++i) {
      if (!pieces_[i].built && (nearest == pieces_.size() || gaps[i] < gaps[nearest])) nearest = i;
    }
    if (nearest == pieces_.size()) break;
    Build(nearest);
    work += std::max<size_t>(1, pieces_[nearest].vertices);
  }
}

void SceneryStreamer::BuildAllInScene() {
  for (SceneryStreamer* s : Engine::Current().FindObjectsOfType<SceneryStreamer>(true)) s->BuildAll();
}

}  // namespace rx
