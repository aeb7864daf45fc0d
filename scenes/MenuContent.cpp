/*
 * Reads the menu's JSON, from text or from a file, into a MenuContentDef and checks it on the way.
 * Both entry points end in MenuFrom, where one ContentReader collects the problems, and a single
 * problem is enough to withhold the whole content. GameMenuContent keeps the result for the game's
 * own file.
 */
#include "scenes/MenuContent.h"

#include "platform/core/Debug.h"
#include "platform/services/Application.h"
#include "scenes/LevelDataDir.h"
#include "scenes/LevelJson.h"

namespace rx {
namespace {

// The address is tested only after a successful read, so a missing link is not also reported as a
// bad address.
void ReadLink(ContentReader& r, const Json& links, const char* key, std::string& out) {
  if (!r.Read(links, "links", key, out, Need::Required)) return;
  if (!Application::IsOpenableURL(out)) r.Error(ContentReader::Join("links", key), "is not an http or https address");
}

// A null root means the text could not be parsed or loaded; the reader's errors are still passed
// on.
MenuContentLoad MenuFrom(ContentReader& r, const Json* root) {
  MenuContentLoad out;
  MenuContentDef def;
  if (root && r.ExpectObject(*root, "")) {
    r.CheckKeys(*root, "", {"links", "coinPacks", "raceTracks"});
    if (const Json* links = r.Object(*root, "", "links", Need::Required)) {
      r.CheckKeys(*links, "links", {"developerPage", "gamePage", "socialPage", "videoChannel", "photoPage"});
      ReadLink(r, *links, "developerPage", def.links.developerPage);
      ReadLink(r, *links, "gamePage", def.links.gamePage);
      ReadLink(r, *links, "socialPage", def.links.socialPage);
      ReadLink(r, *links, "videoChannel", def.links.videoChannel);
      ReadLink(r, *links, "photoPage", def.links.photoPage);
    }
    if (const Json* packs = r.Array(*root, "", "coinPacks", Need::Required)) {
      // A wrong count does not stop the loop, so faults inside the packs are reported in the same
      // run.
      if (packs->empty() || packs->size() > 6) r.Error("coinPacks", "needs 1 to 6 packs");
      for (size_t i = 0; i < packs->size(); ++i) {
        const std::string path = ContentReader::Index("coinPacks", i);
        if (!r.ExpectObject((*packs)[i], path)) continue;
        r.CheckKeys((*packs)[i], path, {"name", "coins"});
        CoinPackDef pack;
        r.Read((*packs)[i], path, "name", pack.name, Need::Required);
        if (r.Read((*packs)[i], path, "coins", pack.coins, Need::Required) && pack.coins <= 0) {
          r.Error(ContentReader::Join(path, "coins"), "must be above 0");
        }
        def.coinPacks.push_back(pack);
      }
    }
    if (r.ReadStrings(*root, "", "raceTracks", def.raceTracks, Need::Required) && def.raceTracks.size() != 3) {
      r.Error("raceTracks", "needs exactly 3 names");
    }
  }
  // All or nothing: one pack with 0 coins also leaves the links and track names empty.
  if (r.ok()) out.menu = std::move(def);
  out.errors = r.errors();
  return out;
}

}  // namespace

MenuContentLoad ParseMenuContent(const std::string& text, const std::string& file) {
  ContentReader r(file);
  Json root;
  const bool parsed = r.Parse(text, root);
  return MenuFrom(r, parsed ? &root : nullptr);
}

MenuContentLoad LoadMenuContentFile(const std::string& path) {
  ContentReader r(path);
  Json root;
  const bool loaded = r.Load(root);
  return MenuFrom(r, loaded ? &root : nullptr);
}

const MenuContentLoad& GameMenuContent() {
  // The static is initialised once, so later calls neither read the file nor log again.
  static const MenuContentLoad content = [] {
    MenuContentLoad c = LoadMenuContentFile(DataPath("menu.json"));
    for (const std::string& e : c.errors) Debug::LogError(e);
    return c;
  }();
  return content;
}

}  // namespace rx
