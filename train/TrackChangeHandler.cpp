/*
 * Switches a junction by swapping which of two rail groups has its colliders enabled, starting
 * with the straight one.
 */
#include "train/TrackChangeHandler.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace rx {

void TrackChangeHandler::Start() { OnResetChangeTrack(); }

void TrackChangeHandler::OnChangeTrackClick() {
  // With one parent missing nothing changes, so the straight rails are never turned off without
  // others to replace them.
  if (!_CurrentTrack || !_NewTrack) return;
  SetChildColliders(_CurrentTrack, false);
  SetChildColliders(_NewTrack, true);
}

void TrackChangeHandler::OnResetChangeTrack() {
  if (!_CurrentTrack || !_NewTrack) return;
  SetChildColliders(_CurrentTrack, true);
  SetChildColliders(_NewTrack, false);
}

void TrackChangeHandler::SetChildColliders(Transform* parent, bool enabled) {
  // Only direct children are visited; colliders deeper down keep their state.
  for (Transform* child : parent->children()) {
    // Children without a collider (sleepers, signs) are skipped.
    if (Collider* collider = child->gameObject()->GetComponent<Collider>()) collider->SetEnabled(enabled);
  }
}

}  // namespace rx
