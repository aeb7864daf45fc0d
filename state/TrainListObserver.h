#pragma once
// A page that shows train ownership (the train-selection page). GameManager finds the loaded one after
// every change of the train list and asks it to refresh, so the page's buttons never show a stale lock.
#include "platform/core/Component.h"

namespace rx {

class TrainListObserver : public Behaviour {
 public:
  // Brings buttons, lock icon, price and panels in line with the train now shown.
  virtual void ResetData() = 0;
};

}  // namespace rx
