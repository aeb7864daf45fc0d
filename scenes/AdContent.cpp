/*
 * Turns the house advert JSON into checked settings and cards, and installs advert networks built
 * from the cards. ParseAdContent takes text and GameAdContent the game's data file; both pass
 * through AdsFrom, which records faults in the shared ContentReader and carries on, so one pass
 * can report several. Settings and cards are handed out only when the reader has no errors, and
 * InstallHouseAdverts installs nothing otherwise.
 */
#include "scenes/AdContent.h"

#include <array>
#include <utility>

#include "platform/core/Debug.h"
#include "platform/services/Application.h"
#include "scenes/LevelDataDir.h"
#include "scenes/LevelJson.h"

namespace rx {
namespace {

// Serves both to translate the names and to check that each kind has a card. The kinds' enum
// values also index perKind, so they must stay within 0 to 3 unless that array grows too.
constexpr std::array<std::pair<const char*, HouseAdKind>, 4> kKinds{{{"interstitial", HouseAdKind::Interstitial},
                                                                     {"rewarded", HouseAdKind::Rewarded},
                                                                     {"banner", HouseAdKind::Banner},
                                                                     {"appopen", HouseAdKind::AppOpen}}};

// A null root means the text could not be parsed or loaded: all reading is skipped and the
// reader's errors are passed on.
AdContentLoad AdsFrom(ContentReader& r, const Json* root) {
  AdContentLoad out;
  AdSettingsDef settings;
  std::vector<HouseAdCard> cards;
  if (root && r.ExpectObject(*root, "")) {
    r.CheckKeys(*root, "", {"settings", "cards"});
    if (const Json* s = r.Object(*root, "", "settings", Need::Required)) {
      r.CheckKeys(*s, "settings", {"appKey", "packageName", "storeDetailsPage", "rewardnum", "testDevices"});
      r.Read(*s, "settings", "appKey", settings.appKey, Need::Required);
      r.Read(*s, "settings", "packageName", settings.packageName, Need::Required);
      // The address is tested only after it has been read, so a missing one is not also reported
      // as an unusable address.
      if (r.Read(*s, "settings", "storeDetailsPage", settings.storeDetailsPage, Need::Required) &&
          !Application::IsOpenableURL(settings.storeDetailsPage)) {
        r.Error("settings.storeDetailsPage", "is not an http or https address");
      }
      r.Read(*s, "settings", "rewardnum", settings.rewardnum);
      r.ReadStrings(*s, "settings", "testDevices", settings.testDevices);
    }
    if (const Json* list = r.Array(*root, "", "cards", Need::Required)) {
      std::array<int, 4> perKind{};
      for (size_t i = 0; i < list->size(); ++i) {
        const std::string path = ContentReader::Index("cards", i);
        if (!r.ExpectObject((*list)[i], path)) continue;
        r.CheckKeys((*list)[i], path, {"kind", "title", "line", "icon", "colour"});
        HouseAdCard card;
        std::string kind;
        if (r.Read((*list)[i], path, "kind", kind, Need::Required)) {
          bool known = false;
          for (const auto& [name, k] : kKinds) {
            if (kind == name) {
              card.kind = k;
              known = true;
              // Only a recognised kind is counted. If the sole banner card is spelt "baner", two
              // errors result: the unknown kind here and the missing banner card after the loop.
              ++perKind[static_cast<size_t>(k)];
            }
          }
          if (!known) r.Error(ContentReader::Join(path, "kind"), "must be interstitial, rewarded, banner or appopen");
        }
        r.Read((*list)[i], path, "title", card.title, Need::Required);
        r.Read((*list)[i], path, "line", card.line);
        r.Read((*list)[i], path, "icon", card.icon);
        r.ReadColour((*list)[i], path, "colour", card.color);
        // A card with faults is added too; that does no harm, because any error makes the whole
        // list be dropped below.
        cards.push_back(std::move(card));
      }
      for (const auto& [name, k] : kKinds) {
        if (perKind[static_cast<size_t>(k)] == 0) r.Error("cards", std::string("needs at least one ") + name + " card");
      }
    }
  }
  // All or nothing: one bad card leaves both settings and cards at their defaults, while the
  // errors are returned in either case.
  if (r.ok()) {
    out.settings = std::move(settings);
    out.cards = std::move(cards);
  }
  out.errors = r.errors();
  return out;
}

}  // namespace

AdContentLoad ParseAdContent(const std::string& text, const std::string& file) {
  ContentReader r(file);
  Json root;
  const bool parsed = r.Parse(text, root);
  return AdsFrom(r, parsed ? &root : nullptr);
}

// The static is filled on the first call, so the file is read and its errors are logged once per
// run. Later changes to the file are not seen until a restart.
const AdContentLoad& GameAdContent() {
  static const AdContentLoad content = [] {
    ContentReader r(DataPath("ads/house_ads.json"));
    Json root;
    const bool loaded = r.Load(root);
    AdContentLoad c = AdsFrom(r, loaded ? &root : nullptr);
    for (const std::string& e : c.errors) Debug::LogError(e);
    return c;
  }();
  return content;
}

void InstallHouseAdverts() {
  const AdContentLoad& content = GameAdContent();
  if (!content.ok()) return;
  auto main = std::make_shared<HouseAdNetwork>(content.cards);
  // Between the main menu's bottom rows of round buttons (they end 510 units from the left edge and
  // start 318 from the right), on every screen at least 1280 units wide.
  main->bannerPlace = UiPlace::At(UiAnchor::Bottom, {100.0f, 4.0f}, {400.0f, 56.0f});
  AdNetworks::Install(AdNetworkSlot::Main, main);
  // A second network object with the same cards; the banner place set above belongs to the main
  // one alone.
  AdNetworks::Install(AdNetworkSlot::MobileAds, std::make_shared<HouseAdNetwork>(content.cards));
}

}  // namespace rx
