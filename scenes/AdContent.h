#pragma once
// The house adverts and the ad settings, read from data/ads/house_ads.json:
//
//   { "settings": { "appKey": "…", "packageName": "…", "storeDetailsPage": "https://…",
//                   "rewardnum": 0, "testDevices": ["…"] },
//     "cards": [ { "kind": "interstitial" | "rewarded" | "banner" | "appopen", "title": "…",
//                  "line": "…", "icon": "…", "colour": [r, g, b, a] }, … ] }
//
// Every kind needs at least one card. A bad file is reported with the file, the JSON path and the
// problem, and the game then runs without house adverts.
#include <string>
#include <vector>

#include "platform/ads/HouseAdNetwork.h"

namespace rx {

struct AdSettingsDef {
  std::string appKey;
  std::string packageName;
  std::string storeDetailsPage;
  int rewardnum = 0;
  std::vector<std::string> testDevices;
};

struct AdContentLoad {
  AdSettingsDef settings;
  std::vector<HouseAdCard> cards;   // set only when the file is valid
  std::vector<std::string> errors;  // "<file>: <path>: <problem>"
  bool ok() const { return errors.empty(); }
};

AdContentLoad ParseAdContent(const std::string& text, const std::string& file);
// The game's file (DataPath("ads/house_ads.json")), read on first use; errors are logged once.
const AdContentLoad& GameAdContent();

// Installs the house-advert network in both ad-network slots (the program does this; tests install
// their own networks or none).
void InstallHouseAdverts();

}  // namespace rx
