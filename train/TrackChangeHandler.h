#pragma once
// One junction switch. It is not a moving part: it is a pair of rail groups, the straight way under
// _CurrentTrack and the diverging way under _NewTrack, each made of child objects whose colliders are
// the rails of their RailSegments. Taking the switch turns the straight way's colliders off and the
// diverging way's on, so the train rolls onto the other track at the junction.
//
// The switch's first child object is its direction marker (an arrow by the track), hidden once the
// switch is taken (GamePlayManager::RequestToSwipe).
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rx {

class Transform;

class TrackChangeHandler : public Behaviour {
 public:
  // Parents of the straight and of the diverging rail objects.
  Ref<Transform> _CurrentTrack;
  Ref<Transform> _NewTrack;

  // Every switch starts on the straight way.
  void Start() override;

  // Takes the diverging way. Does nothing unless both parents are set.
  void OnChangeTrackClick();
  // Back to the straight way (also when an endless section is reused). Does nothing unless both
  // parents are set.
  void OnResetChangeTrack();

 private:
  static void SetChildColliders(Transform* parent, bool enabled);
};

}  // namespace rx
