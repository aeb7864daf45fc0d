#pragma once
// The passenger figure ("prefab"): a simple low-poly person in one of several looks, as the level
// builders place on platforms and as the passengers who get off are created from.
//
// A built figure (root "Passenger", feet at the root's origin, facing +Z, about 1.75 units tall):
//   root  PathMover (stopped; the builder gives it a route when the figure strolls about),
//         CharacterAnimSelector (its pose flags drive the animator below)
//   Body  Animator with the passenger poses (Animator::Character) and the figure's one mesh
// Tweens and the path mover move the root; the animator moves only Body, so the two never fight.
#include "platform/core/Engine.h"

namespace rx {

// How many looks there are (commuter, red dress, backpacker, suit, elderly, student).
int PassengerLookCount();

// The figure of look `look`, taken modulo PassengerLookCount() (negative values wrap too). Every
// figure of one look shares its mesh.
Template MakePassengerTemplate(int look);

}  // namespace rx
