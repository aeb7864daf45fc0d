#pragma once
// What the menu pages show that is content rather than code (data/menu.json): the addresses the
// pages open, the coin packs the store shows and the names of the three race tracks.
//
//   { "links": { "developerPage": "https://…", "gamePage": "https://…", "socialPage": "https://…",
//                "videoChannel": "https://…", "photoPage": "https://…" },
//     "coinPacks": [ { "name": "Handful", "coins": 5000 }, … ],   1 to 6 packs
//     "raceTracks": ["Green Valley", "Harbour Line", "Mountain Pass"] }   exactly 3
//
// Every address must be one the game may open (http or https, no blanks).
#include <string>
#include <vector>

namespace rx {

struct MenuLinks {
  std::string developerPage;  // the maker's page in the app store ("More games")
  std::string gamePage;       // the game's page in the app store (rating)
  std::string socialPage;     // the free-coins offers: like, subscribe, follow
  std::string videoChannel;
  std::string photoPage;
};

struct CoinPackDef {
  std::string name;
  int coins = 0;
};

struct MenuContentDef {
  MenuLinks links;
  std::vector<CoinPackDef> coinPacks;
  std::vector<std::string> raceTracks;
};

struct MenuContentLoad {
  MenuContentDef menu;              // set only when the file is valid
  std::vector<std::string> errors;  // "<file>: <path>: <problem>"
  bool ok() const { return errors.empty(); }
};

MenuContentLoad ParseMenuContent(const std::string& text, const std::string& file);
MenuContentLoad LoadMenuContentFile(const std::string& path);

// The game's menu content (DataPath("menu.json")), read on first use. When the file is bad the errors
// are logged once and the menus open nothing and show no packs.
const MenuContentLoad& GameMenuContent();

}  // namespace rx
