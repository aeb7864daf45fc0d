#pragma once
// Builds the meshes along a level's line piece by piece as they come into sight, so that a level can
// start as soon as what its first views show is there. Each piece is a stretch of scenery or track
// placed when the level was built (scenery's random numbers drawn as building it at once would draw
// them), so it looks the same whenever it is built.
//
// Each frame (LateUpdate, after the cameras have moved) the streamer builds every piece that lies
// within sight of a perspective camera (the fog's end, or the camera's far plane without fog) plus
// kMargin, and then the nearest of the rest until kVerticesPerFrame vertices have been built, so that
// a few seconds after the start every piece is there and driving builds nothing.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace rx {

class SceneryStreamer final : public Behaviour {
 public:
  // How far beyond a camera's sight a piece is built at once (world units): more than any camera
  // moves in a frame, short of a cut to another view.
  static constexpr float kMargin = 150.0f;
  // The pieces built each frame beyond those in sight, by the vertices of their meshes (at least one
  // piece): a millisecond or two of work.
  static constexpr size_t kVerticesPerFrame = 20000;

  // A piece to build later: `build` makes its objects under the parent it is given (this object's
  // transform); everything it makes lies within `bounds` (in this object's space), and its meshes
  // hold about `vertices` vertices.
  void Add(const Bounds& bounds, size_t vertices, std::function<void(Transform* parent)> build);

  // Builds every piece within sight (plus kMargin) of any of `eyes` (world points), as the level's
  // camera there would see.
  void BuildInSight(const std::vector<Vec3>& eyes);
  // Builds piece `i` now, when it is not built yet.
  void Build(size_t i);
  void BuildAll();

  size_t pieceCount() const { return pieces_.size(); }
  size_t pendingCount() const { return pending_; }
  bool built(size_t i) const { return pieces_[i].built; }
  // A piece's box in world space.
  Bounds PieceBounds(size_t i) const;

  void LateUpdate() override;

  // Builds every piece of every streamer in the current scene, for checks and tools that look at all
  // of it.
  static void BuildAllInScene();

 private:
  struct Piece {
    Bounds bounds;
    size_t vertices = 0;
    std::function<void(Transform*)> build;
    bool built = false;
  };
  // How far a camera sees (the fog's end; `farPlane` when there is no fog), plus kMargin.
  static float Reach(float farPlane);

  std::vector<Piece> pieces_;
  size_t pending_ = 0;  // pieces not built yet
};

}  // namespace rx
