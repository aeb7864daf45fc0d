/*
 * Keeps a list of scenery pieces, each with a box, a vertex count and a step function, and runs
 * the steps as cameras come near. The three adding methods end in AddInSteps, and building ends in
 * Step, which alone marks a piece built and lowers the pending count. A step gets its budget by
 * reference and takes its work off it; the largest size_t value asks for the whole piece now.
 * LateUpdate shares out the frame's budget, while BuildInSight and BuildAll work without one.
 */
#include "scenes/SceneryStreamer.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "scenes/LevelMeshes.h"

namespace rx {

namespace {
// The far plane of the level's camera, for sight asked of points with no camera there.
constexpr float kLevelFarPlane = 1600.0f;
}  // namespace

void SceneryStreamer::Add(const Bounds& bounds, size_t vertices, std::function<void(Transform*)> build) {
  AddInSteps(bounds, vertices, [vertices, build = std::move(build)](Transform* parent, size_t& budget) {
    build(parent);
    // A whole piece can cost more than is left, so the charge is capped: 9000 vertices against
    // 6000 leaves 0 instead of wrapping round. A piece of no vertices still costs 1, so it too
    // uses up some of the budget.
    budget -= std::min(budget, std::max<size_t>(1, vertices));
    return true;
  });
}

void SceneryStreamer::AddInSteps(const Bounds& bounds, size_t vertices, StepFn step) {
  pieces_.push_back({bounds, vertices, std::move(step), false});
  ++pending_;
}

void SceneryStreamer::AddMeshInSteps(const Bounds& bounds, size_t vertices,
                                     std::vector<std::function<void(MeshBuilder&)>> place,
                                     std::function<void(Transform*, MeshBuilder&)> make) {
  struct State {
    std::vector<std::function<void(MeshBuilder&)>> place;
    std::function<void(Transform*, MeshBuilder&)> make;
    size_t placed = 0;  // stages of placing done
    MeshBuilder mesh = MeshBuilder::Deferred();
  };
  auto state = std::make_shared<State>(State{std::move(place), std::move(make)});
  AddInSteps(bounds, vertices, [state](Transform* parent, size_t& budget) {
    State& s = *state;
    // Build passes this largest value. If placing had already begun in an earlier frame, the
    // deferred builder is kept, since it holds the parts noted so far.
    const bool whole = budget == std::numeric_limits<size_t>::max();
    // Built whole from the start, the parts go straight into the mesh.
    if (whole && s.placed == 0) s.mesh = MeshBuilder();
    // A stage of placing starts only with half a frame's budget or more left, and ends the frame's work.
    while (s.placed < s.place.size()) {
      // With 6000 a frame the threshold is 3000: at 2500 left, the stage waits for a later frame.
      if (budget < kVerticesPerFrame / 2) {
        budget = 0;
        return false;
      }
      s.place[s.placed++](s.mesh);
      if (!whole) budget = 0;
    }
    if (!s.mesh.Flush(budget)) return false;
    s.make(parent, s.mesh);
    s.place.clear();
    return true;
  });
}

Bounds SceneryStreamer::PieceBounds(size_t i) const {
  return pieces_[i].bounds.Transformed(transform()->localToWorldMatrix());
}

bool SceneryStreamer::Step(size_t i, size_t& budget) {
  // p refers into pieces_, so a step must not add pieces to this streamer: that could move the
  // list while p is still in use.
  Piece& p = pieces_[i];
  if (p.built) return true;
  if (!p.step(transform(), budget)) return false;
  p.built = true;
  --pending_;
  p.step = nullptr;  // what it held (a plan, a line) is not needed again
  return true;
}

void SceneryStreamer::Build(size_t i) {
  size_t all = std::numeric_limits<size_t>::max();
  Step(i, all);
}

void SceneryStreamer::BuildAll() {
  for (size_t i = 0; i < pieces_.size(); ++i) Build(i);
}

float SceneryStreamer::Reach(float farPlane) {
  const RenderSettings& look = RenderSettings::Current();
  // Fog that is off or has no end distance counts as infinite, so the far plane decides. With fog
  // ending at 500 and a far plane of 1600 the reach is 500 + 150 = 650.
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
  // Pieces in sight are built even past the budget: 4000 vertices of them leave 2000 here, and
  // 7000 leave 0.
  size_t budget = work < kVerticesPerFrame ? kVerticesPerFrame - work : 0;
  while (budget > 0) {
    size_t nearest = pieces_.size();
    for (size_t i = 0; i < pieces_.size(); ++i) {
      // The test for none found yet comes first, so gaps is not read past its end; on a tie the
      // earlier piece wins.
      if (!pieces_[i].built && (nearest == pieces_.size() || gaps[i] < gaps[nearest])) nearest = i;
    }
    if (nearest == pieces_.size() || !Step(nearest, budget)) break;
  }
}

void SceneryStreamer::BuildAllInScene() {
  for (SceneryStreamer* s : Engine::Current().FindObjectsOfType<SceneryStreamer>(true)) s->BuildAll();
}

}  // namespace rx
