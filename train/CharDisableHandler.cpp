/*
 * Filters entries by the name of the collider that comes in, then hides the object and switches
 * its own box off, so the coaches that follow change nothing.
 */
#include "train/CharDisableHandler.h"

#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"

namespace rx {
namespace {

bool IsCoach(std::string_view name) {
  return name == "Compartment1" || name == "Compartment2" || name == "Compartment3" || name == "Compartment4";
}

}  // namespace

void CharDisableHandler::OnTriggerEnter(Collider& other) {
  if (!IsCoach(other.name())) return;
  if (GameObject* go = disableObject) go->SetActive(false);
  // The box goes off even when disableObject is empty.
  if (BoxCollider* own = GetComponent<BoxCollider>()) own->SetEnabled(false);
}

}  // namespace rx
