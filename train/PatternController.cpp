/*
 * Each driver entry asks for one further section; the box goes off even without a manager, and
 * PatternManager::JoinAfter switches it on again.
 */
#include "train/PatternController.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "train/PatternManager.h"

namespace rx {

void PatternController::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag(kDriverTag)) return;
  if (PatternManager* patterns = PatternManager::Instance()) patterns->SetToNextPattern();
  if (BoxCollider* own = GetComponent<BoxCollider>()) own->SetEnabled(false);
}

}  // namespace rx
