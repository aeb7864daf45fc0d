#pragma once
// The loading page (scene "LoadingPage"): it opens the scene named in GlobalVariables::sSceneToBeLoaded.
// When it starts its bar is empty; 2 s later the load begins, asynchronously, and every frame while it
// runs the bar shows the load's progress plus 0.1 (never more than full).
//
// With an empty name nothing is loaded and the bar stays empty; the page then offers its way back to
// the menu (`backButton`). A name that no scene of the game has is logged once and the menu scene
// "GameUI" opens instead, so a player is never stranded.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"

namespace rx {

class LoadingPage : public Behaviour {
 public:
  static constexpr float kStartDelay = 2.0f;
  static constexpr float kProgressLead = 0.1f;

  // The fill bar.
  Ref<Image> _ProgressBarSlider;
  // Shown when there is nothing to load.
  Ref<GameObject> backButton;

  static LoadingPage* Instance();
  // Puts this class's statics back to their process-start values (ResetGameStatics calls this).
  static void ResetStatics() { instance_ = {}; }

  void Start() override;
  void Update() override;

  void BeginLoad();
  // Leaves for the menu scene (the way back when there is nothing to load).
  void BackToMenu();
  bool loading() const { return op_ != nullptr; }
  // The load under way (null before it begins).
  std::shared_ptr<AsyncOperation> operation() const { return op_; }

 private:
  std::shared_ptr<AsyncOperation> op_;
  bool leaving_ = false;

  static inline InstanceCache<LoadingPage> instance_;
};

}  // namespace rx
