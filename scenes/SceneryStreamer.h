#pragma once
// Builds the meshes along a level's line piece by piece as they come into sight, so that a level can
// start as soon as what its first views show is there. Each piece is a stretch of scenery or track
// placed when the level was built (scenery's random numbers drawn as building it at once would draw
// them), so it looks the same whenever it is built.
//
// Each frame (LateUpdate, after the cameras have moved) the streamer builds every piece that lies
// within sight of a perspective camera (the fog's end, or the camera's far plane without fog) plus
// kMargin, whole, and then goes on with the nearest of the rest until kVerticesPerFrame vertices'
// worth of work has been done, so that a few seconds after the start every piece is there and driving
// builds nothing. A piece added in steps (AddInSteps) is built a share at a time over several frames
// when it is out of sight; a piece is counted built only once it is finished.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace rx {

class MeshBuilder;

class SceneryStreamer final : public Behaviour {
 public:
  // How far beyond a camera's sight a piece is built at once (world units): more than any camera
  // moves in a frame, short of a cut to another view.
  static constexpr float kMargin = 150.0f;
  // The work done each frame on pieces beyond those in sight, by the vertices of their meshes (a piece
  // added whole counts whole): well under a millisecond.
  static constexpr size_t kVerticesPerFrame = 6000;

  // Goes on building a piece under `parent` while `budget` (vertices) lasts, taking off it the work
  // done; true once the piece is finished. It stops early only when the budget is spent, and with the
  // largest budget it finishes the piece.
  using StepFn = std::function<bool(Transform* parent, size_t& budget)>;

  // A piece to build later: `build` makes its objects under the parent it is given (this object's
  // transform); everything it makes lies within `bounds` (in this object's space), and its meshes
  // hold about `vertices` vertices.
  void Add(const Bounds& bounds, size_t vertices, std::function<void(Transform* parent)> build);
  // The same for a piece built a share at a time by `step`.
  void AddInSteps(const Bounds& bounds, size_t vertices, StepFn step);
  // The same for a piece of one mesh: its first steps have each of `place` in turn put parts of the
  // mesh into the builder they are given (a deferred one: the parts are noted, and added over the next
  // steps), each in a frame with half its budget or more left and taking the rest; the last has `make`
  // make the piece's objects under the parent of the finished builder.
  void AddMeshInSteps(const Bounds& bounds, size_t vertices, std::vector<std::function<void(MeshBuilder&)>> place,
                      std::function<void(Transform* parent, MeshBuilder& mesh)> make);

  // A piece that places all its parts in its first step (its random draws, the route's poses, the
  // parts noted) takes that to cost what adding this share of its vertices does.
  static constexpr size_t kPlacingShare = 8;

  // Builds every piece within sight (plus kMargin) of any of `eyes` (world points), as the level's
  // camera there would see.
  void BuildInSight(const std::vector<Vec3>& eyes);
  // Builds piece `i` now (finishes it, when it was begun), when it is not built yet.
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
    StepFn step;
    bool built = false;
  };
  // Goes on with piece `i` while `budget` lasts; whether it is built now.
  bool Step(size_t i, size_t& budget);
  // How far a camera sees (the fog's end; `farPlane` when there is no fog), plus kMargin.
  static float Reach(float farPlane);

  std::vector<Piece> pieces_;
  size_t pending_ = 0;  // pieces not built yet
};

}  // namespace rx
