#pragma once
// A target worth points: 20 when its `level` is 2, else 10, worked out when created. ScoreOnDestroy
// adds them to ScoreManager::score and to the stored "Score".
#include "platform/core/Component.h"

namespace rx {

class ballDestroy : public Behaviour {
 public:
  int level = 1;

  void Start() override;
  void ScoreOnDestroy();

  int score() const { return score_; }

 private:
  int score_ = 10;
};

}  // namespace rx
