#pragma once
// The free-coins panel (page 5): three one-time offers of 500 coins each, for liking the maker's
// social page, subscribing to its video channel and following its photo page. An offer not yet taken
// marks itself "Done" in the store, opens the page, adds 500 to the stored balance and dims its button
// (alpha 0.25). An offer taken before, in this run or an earlier one, shows dimmed from the start and
// grants nothing again.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rx {

class FreeCoinsPage : public Behaviour {
 public:
  static constexpr int kReward = 500;
  static constexpr float kTakenAlpha = 0.25f;

  Ref<Image> FB_Btn;
  Ref<Image> Subscibe_Btn;
  Ref<Image> Follow_Btn;
  // The balance on the panel (the stored one, every frame).
  Ref<Text> coinsText;
  // The addresses the offers open.
  std::string socialPageUrl;
  std::string videoChannelUrl;
  std::string photoPageUrl;

  static FreeCoinsPage* Instance();
  // Puts this class's statics back to their process-start values (ResetGameStatics calls this).
  static void ResetStatics() { instance_ = {}; }

  void Start() override;
  void Update() override;

  void Fb_Like();
  void Subscribe();
  void Follow();
  // Back to the main menu.
  void HidePage();
  void DownLoadFreeGame();

  // Whether the offer stored under `marker` was taken.
  static bool Taken(const std::string& marker);

 private:
  void TakeOffer(const std::string& marker, const std::string& url, const Ref<Image>& button);
  static void Dim(const Ref<Image>& button);

  static inline InstanceCache<FreeCoinsPage> instance_;
};

}  // namespace rx
