#pragma once
// A game engine with scripted networks in both ad slots and the ad services made as the start-up
// does (AdManager, AdNetworkAdapter and MobileAdsController on one persistent object).
#include <memory>

#include "platform/ads/AdNetwork.h"
#include "services/AdManager.h"
#include "services/AdNetworkAdapter.h"
#include "services/MobileAdsController.h"
#include "tests/support/GameFixture.h"
#include "tests/support/ScriptedAdNetwork.h"

namespace rx::test {

class AdFixture : public GameFixture {
 protected:
  AdFixture() {
    AdNetworks::Install(AdNetworkSlot::Main, main);
    AdNetworks::Install(AdNetworkSlot::MobileAds, mobile);
  }
  ~AdFixture() override {
    engine.reset();
    AdNetworks::Clear();
  }

  AdManager* MakeAds(int rewardnum = 0) {
    BuildScope scope;
    GameObject* go = GameObject::Create("AdManager");
    go->AddComponent<AdNetworkAdapter>();
    controller = go->AddComponent<MobileAdsController>();
    controller->clock = [this] { return now; };
    auto* ads = go->AddComponent<AdManager>();
    ads->rewardnum = rewardnum;
    return ads;
  }

  std::shared_ptr<ScriptedAdNetwork> main = std::make_shared<ScriptedAdNetwork>();
  std::shared_ptr<ScriptedAdNetwork> mobile = std::make_shared<ScriptedAdNetwork>();
  MobileAdsController* controller = nullptr;
  double now = 100.0;
};

}  // namespace rx::test
