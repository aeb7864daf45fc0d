// The game's content: every data file loads and validates, every level builds into a scene holding
// every object the components bind by name, tag or field, and every train template builds a drivable
// train with its coaches, doors, door points and lights.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "camera/TrainStaticCamera.h"
#include "frontend/ButtonAnims.h"
#include "level/GamePlayManager.h"
#include "level/InstructionTriggerScript.h"
#include "level/GameTimerHandler.h"
#include "level/LevelData.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PathMover.h"
#include "platform/physics/RailSegment.h"
#include "platform/physics/RailTrain.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/GameContent.h"
#include "scenes/LevelBuilder.h"
#include "scenes/LevelDataDir.h"
#include "scenes/LevelRoute.h"
#include "scenes/SceneryStreamer.h"
#include "scenes/ThemePictures.h"
#include "state/GlobalVariables.h"
#include "state/LevelManager.h"
#include "tests/support/GameFixture.h"
#include "train/AITrainSignalHandler.h"
#include "train/AIWayPointMovement.h"
#include "train/CarAIEnableOnTrigger.h"
#include "train/CharAIEnableOnTrigger.h"
#include "train/OnTriggerFunctionalities.h"
#include "train/TrackChangeHandler.h"
#include "train/TrackChangerIndicator.h"
#include "train/TrainAIEnableOnTrigger.h"
#include "train/TrainBreakScript.h"
#include "train/TrainCollisionHandler.h"
#include "train/TrainManager.h"
#include "train/TrainMovementScript.h"
#include "train/TrainSignalHandler.h"
#include "train/TrainStationTransform.h"
#include "train/TriggerPropertiesForTrain.h"

namespace rx {
namespace {

std::vector<int> LevelNumbersOnDisk() {
  std::vector<int> numbers;
  for (int n = 1; n <= 30; ++n) {
    if (std::filesystem::exists(DataPath("levels/" + LevelFileName(n)))) numbers.push_back(n);
  }
  return numbers;
}

// The levels whose scenes the checks build: all of them, or under the sanitizers (where building a
// level takes some forty times as long) a sample that between them holds every kind of content: the
// tutorial, the bridge view, snow and a tunnel list, night, a city and footpaths, rain, tunnel and
// bridge pieces and both kinds of junction.
#ifdef RX_LEVEL_SAMPLE
constexpr bool kSampled = true;
#else
constexpr bool kSampled = false;
#endif
std::vector<int> LevelsToBuild() {
  std::vector<int> numbers = LevelNumbersOnDisk();
  if (kSampled) std::erase_if(numbers, [](int n) { return n != 1 && n != 3 && n != 9 && n != 30; });
  return numbers;
}

// The merged meshes of the scenery along the line: trees, woods, buildings with their windows, the
// landmarks (cranes, lighthouses) and the telegraph poles.
bool IsScenery(const std::string& name) {
  for (const char* prefix : {"Trees_", "Woods_", "Houses_", "Windows_", "Landmarks_", "Poles_"}) {
    if (name.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  return all;
}

TEST(ContentFiles, ThemesTrainsAndLevelsAreValid) {
  ASSERT_TRUE(GameThemes().ok()) << Joined(GameThemes().errors);
  const TrainCatalog& trains = GameTrains();
  ASSERT_TRUE(trains.ok()) << Joined(trains.errors);
  ASSERT_EQ(trains.trains.size(), 25u);
  std::set<std::string> looks;
  for (const TrainTemplateDef& t : trains.trains) {
    // Each train looks different: shape, livery and colours together.
    const TrainDef& d = t.train;
    looks.insert(d.engineShape + t.livery + std::to_string(d.bodyColor.r) + std::to_string(d.bodyColor.g) +
                 std::to_string(d.trimColor.b));
    EXPECT_GE(d.coachCount, 2);
    EXPECT_LE(d.coachCount, 4);
    // The wheels' cap never holds a train below its top speed.
    EXPECT_GE(d.EffectiveMaxAngularVelocity() * d.wheelRadius, d.TopVelocity()) << d.name;
  }
  EXPECT_EQ(looks.size(), 25u);
  std::vector<int> levels = LevelNumbersOnDisk();
  ASSERT_GE(levels.size(), 3u);
  for (int n : levels) {
    LevelLoad load = LoadGameLevel(n);
    EXPECT_TRUE(load.ok()) << Joined(load.errors);
    // Each level dresses in the theme of its picture on the level page.
    if (load.ok()) {
      const ThemeDef* theme = GameThemes().Find(load.level->theme);
      ASSERT_NE(theme, nullptr);
      EXPECT_EQ(theme->picture, ThemePictureForLevel(n)) << "level " << n << " in theme " << theme->name;
    }
  }
  // Ten themes, one for each of the level page's pictures.
  for (int picture = 0; picture < kThemePictures; ++picture) {
    EXPECT_NE(GameThemes().ForPicture(picture), nullptr) << "picture " << picture;
  }
  for (const ThemeDef& theme : GameThemes().themes) EXPECT_GE(theme.picture, 0) << theme.name << " has no picture";
}

// The level page paints each picture from the theme that claims it, so a level's picture shows the
// sky and water its level is built with (a picture painted from another theme's list was the fault).
TEST(ContentFiles, ThemePicturesArePaintedFromTheirOwnThemes) {
  const auto pictures = PaintThemePictures(GameThemes());
  ASSERT_EQ(pictures.size(), static_cast<size_t>(kThemePictures));
  for (int i = 0; i < kThemePictures; ++i) {
    const ThemeDef* theme = GameThemes().ForPicture(i);
    ASSERT_NE(theme, nullptr);
    const Texture& tex = *pictures[static_cast<size_t>(i)]->texture;
    auto pixel = [&](int x, int y) {
      const uint8_t* p = &tex.rgba[static_cast<size_t>((y * tex.width + x) * 4)];
      return Vec3(p[0], p[1], p[2]) / 255.0f;
    };
    const Vec3 top = pixel(tex.width / 2, 0);
    EXPECT_NEAR(glm::length(top - Vec3(theme->skyZenith)), 0.0f, 0.01f) << theme->name << "'s picture " << i;
    // The bottom row is open water for the themes that have it, never for the others.
    const Vec3 bottom = pixel(2, tex.height - 1);
    const bool water = glm::length(bottom - Vec3(theme->waterColor)) < 0.15f;
    EXPECT_EQ(water, theme->water) << theme->name << "'s picture " << i;
  }
}

// Every level has a route of its own: no two levels lay the same run of five track pieces (the same
// kinds, lengths, turns and grades), and no two routes run together: at the same distance along them
// they lie within 10 units of each other for less than a third of the shorter one.
TEST(ContentFiles, NoTwoLevelsShareARoute) {
  struct Route {
    int level;
    std::vector<TrackPieceDef> pieces;
    std::vector<Vec3> points;  // every 20 units along the rails
  };
  auto same = [](const TrackPieceDef& a, const TrackPieceDef& b) {
    return a.kind == b.kind && std::fabs(a.length - b.length) < 5.0f && std::fabs(a.radius - b.radius) < 25.0f &&
           std::fabs(a.angle - b.angle) < 1.0f && std::fabs(a.grade - b.grade) < 0.3f;
  };
  constexpr size_t kRun = 5;
  std::vector<Route> routes;
  for (int n : LevelNumbersOnDisk()) {
    LevelLoad load = LoadGameLevel(n);
    ASSERT_TRUE(load.ok()) << Joined(load.errors);
    const LevelRoute route(load.level->route);
    Route r{n, load.level->route.pieces, {}};
    for (float d = 0.0f; d <= route.length(); d += 20.0f) r.points.push_back(route.PointAt(d, 0.0f));
    routes.push_back(std::move(r));
  }
  for (size_t a = 0; a < routes.size(); ++a) {
    for (size_t b = a + 1; b < routes.size(); ++b) {
      const Route& x = routes[a];
      const Route& y = routes[b];
      const size_t n = std::min(x.points.size(), y.points.size());
      size_t together = 0;
      for (size_t i = 0; i < n; ++i) together += glm::length(x.points[i] - y.points[i]) < 10.0f;
      EXPECT_LT(static_cast<double>(together), static_cast<double>(n) / 3.0)
          << "levels " << x.level << " and " << y.level << " run together for " << together * 20 << " units";
      for (size_t i = 0; i + kRun <= x.pieces.size(); ++i) {
        for (size_t j = 0; j + kRun <= y.pieces.size(); ++j) {
          size_t k = 0;
          while (k < kRun && same(x.pieces[i + k], y.pieces[j + k])) ++k;
          EXPECT_LT(k, kRun) << "levels " << x.level << " and " << y.level << " lay the same pieces from route.pieces["
                             << i << "] and route.pieces[" << j << "]";
        }
      }
    }
  }
}

TEST(ContentFiles, TrainsFileRejectsBrokenEntries) {
  std::string file = "trains.json";
  TrainCatalog few = ParseTrains(R"({"trains": [{"name": "A", "price": 5, "topSpeed": 500, "coaches": 6,
      "engine": "hover", "colors": {"body": "#ff0000", "trim": "red", "coach": "#ffffff"}}]})", file);
  EXPECT_FALSE(few.ok());
  std::string all = Joined(few.errors);
  for (const char* expected : {"trains.json: trains: holds 1 trains; the game has 25",
                               "trains.json: trains[0].topSpeed: must be between 60 and 260, found 500",
                               "trains.json: trains[0].coaches: must be 2, 3 or 4, found 6",
                               "trains.json: trains[0].engine: unknown engine \"hover\"",
                               "trains.json: trains[0].colors.trim: expected a colour",
                               "trains.json: trains[0].price: the first train is owned from the start"}) {
    EXPECT_NE(all.find(expected), std::string::npos) << "missing: " << expected << "\nin:\n" << all;
  }
}

TEST(ContentFiles, DataFolderIsFoundFromTheEnvironmentOrTheSourceTree) {
  // Without a setting the source tree's folder is used (tests run from their build folder).
  unsetenv("RX_DATA_DIR");
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(DataDir()) / "themes.json")) << DataDir();
  setenv("RX_DATA_DIR", "/opt/railexpress-data", 1);
  EXPECT_EQ(DataDir(), "/opt/railexpress-data");
  EXPECT_EQ(DataPath("levels/level01.json"), "/opt/railexpress-data/levels/level01.json");
  // A program's own setting wins over the environment.
  SetDataDir("/tmp/content");
  EXPECT_EQ(DataDir(), "/tmp/content");
  SetDataDir("");
  unsetenv("RX_DATA_DIR");
}

// A level scene built the way the game builds it: through the registry and a scene load.
class LevelSceneTest : public test::GameFixture {
 protected:
  LevelSceneTest() { RegisterGameContent(); }
  void Load(int level, int train = 0) {
    ResetGameStatics();
    GlobalVariables::i_CurrentTrainSelected = train;
    RegisterLevelScenes();
    Debug::ClearCapture();
    ASSERT_TRUE(engine->LoadSceneNow("Level" + std::to_string(level)));
    StepFrames(3);
    // The checks look at all of the scenery, not only what the cameras have come near.
    SceneryStreamer::BuildAllInScene();
  }

  // Error lines the scene's components wrote while they started (a missing object, a missing template).
  static std::string StartErrors() {
    std::string errors;
    for (const std::string& line : Debug::Captured()) {
      if (line.find("scene has no") != std::string::npos || line.find("no train template") != std::string::npos) {
        errors += line + "\n";
      }
    }
    return errors;
  }

  // Builds every level on disk in turn, each the way the game builds it, and runs
  // `check(number, definition)` on it; a failed ASSERT in `check` ends that level's check only.
  // Under the sanitizers each check builds one level of the sample, the next check the next one, so
  // that every check runs instrumented and every sample level is built, in a quarter of the time.
  template <class Check>
  void ForEachLevel(Check check) {
    std::vector<int> levels = LevelsToBuild();
    if (kSampled && !levels.empty()) {
      static size_t turn = 0;
      levels = {levels[turn++ % levels.size()]};
    }
    for (int n : levels) {
      SCOPED_TRACE("level " + std::to_string(n));
      Load(n);
      const LevelDef def = *LoadGameLevel(n).level;
      check(n, def);
    }
  }

  // How many trigger volumes of each kind the scene holds.
  static std::map<eTRIGGER_STATE, int> VolumeKinds() {
    std::map<eTRIGGER_STATE, int> kinds;
    for (TriggerPropertiesForTrain* t : All<TriggerPropertiesForTrain>()) kinds[t->mTriggerState]++;
    return kinds;
  }
  // The route's rails "Rail_1", "Rail_2" … in scene order.
  static std::vector<RailSegment*> RouteRails() {
    std::vector<RailSegment*> rails;
    for (RailSegment* seg : All<RailSegment>()) {
      if (seg->gameObject()->name.rfind("Rail_", 0) == 0) rails.push_back(seg);
    }
    return rails;
  }

  // Inside every tunnel: lamps that glow along its walls, and a floor of its own from the walls to
  // the ballast (the ground outside, grass or snow, showed on the floor).
  static void CheckTunnelInsides(const LevelDef& def) {
    const LevelRoute route(def.route);
    for (size_t i = 0; i < def.tunnels.size(); ++i) {
      const TunnelDef& t = def.tunnels[i];
      const std::string tag = std::to_string(i + 1);
      SCOPED_TRACE("tunnel " + tag);
      auto* bore = On<MeshRenderer>("Tunnel_" + tag);
      auto* lamps = On<MeshRenderer>("TunnelLamps_" + tag);
      ASSERT_NE(bore, nullptr);
      ASSERT_NE(lamps, nullptr);
      ASSERT_TRUE(lamps->mesh && !lamps->mesh->vertices.empty());
      EXPECT_TRUE(lamps->material && lamps->material->unlit);
      EXPECT_FALSE(lamps->castShadows);
      const Bounds inside = bore->mesh->bounds().Transformed(bore->transform()->localToWorldMatrix());
      for (const Vertex& v : lamps->mesh->vertices) {
        ASSERT_TRUE(inside.Contains(Vec3(lamps->transform()->localToWorldMatrix() * Vec4(v.position, 1.0f))));
      }
      // Halfway through, between the ballast's edge and the wall on each side, an upward face of the
      // tunnel lies just under the rails.
      const float mid = (t.from + t.to) * 0.5f;
      const Mat4& m = bore->transform()->localToWorldMatrix();
      for (float side : {-1.0f, 1.0f}) {
        const Vec3 p = route.PointAt(mid, side * 3.3f);
        bool floored = false;
        const auto& vs = bore->mesh->vertices;
        const auto& is = bore->mesh->indices;
        for (size_t k = 0; k + 2 < is.size() && !floored; k += 3) {
          const Vec3 a(m * Vec4(vs[is[k]].position, 1.0f)), b(m * Vec4(vs[is[k + 1]].position, 1.0f)),
              c(m * Vec4(vs[is[k + 2]].position, 1.0f));
          const Vec3 n = glm::cross(b - a, c - a);
          if (n.y <= 0.9f * glm::length(n)) continue;  // faces up
          // The point's x/z inside the triangle's, and the face there within a metre under the rail tops.
          auto edge = [&](const Vec3& u, const Vec3& w) {
            return (w.x - u.x) * (p.z - u.z) - (w.z - u.z) * (p.x - u.x);
          };
          const float e0 = edge(a, b), e1 = edge(b, c), e2 = edge(c, a);
          const bool within = (e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0);
          if (!within) continue;
          const float y = (a.y * e1 + b.y * e2 + c.y * e0) / (e0 + e1 + e2);
          floored = y < p.y && y > p.y - 1.0f;
        }
        EXPECT_TRUE(floored) << "no floor " << side * 3.3f << " beside the rails";
      }
    }
  }

  static GameObject* Named(const std::string& name) { return GameObject::Find(name); }
  template <class T>
  static T* On(const std::string& name) {
    GameObject* go = Named(name);
    return go ? go->GetComponent<T>() : nullptr;
  }
  template <class T>
  static std::vector<T*> All() {
    return Engine::Current().FindObjectsOfType<T>(true);
  }
};

TEST_F(LevelSceneTest, EveryLevelHoldsTheControllersUiAndTheCamerasViewpoints) {
  ForEachLevel([&](int, const LevelDef& def) {
    EXPECT_EQ(StartErrors(), "");

    // The level controller's objects, by name and with the component it takes from each.
    // The weather effects are found at the start and switched off until a weather volume turns them on.
    GamePlayManager* gpm = GamePlayManager::Instance();
    ASSERT_NE(gpm, nullptr);
    ASSERT_NE(gpm->SnowEffect.get(), nullptr);
    ASSERT_NE(gpm->RainEffect.get(), nullptr);
    EXPECT_FALSE(gpm->SnowEffect->activeSelf());
    for (const char* name : {"LC_Star1", "LC_Star2", "LC_Star3", "LC_XPEarned", "LC_RewardEarned",
                             "LF_Coins", "LF_Distance"}) {
      EXPECT_NE(Named(name), nullptr) << name;
    }
    EXPECT_NE(On<Slider>("Accelerometer"), nullptr);
    EXPECT_NE(On<Slider>("DirectionChangeSlider"), nullptr);
    for (const char* name : {"WarningText", "SpeedText", "MaxSpeedText", "XPGained", "CrashResetAlert", "TimesUpText"}) {
      EXPECT_NE(On<Text>(name), nullptr) << name;
    }
    EXPECT_NE(On<Image>("Sound"), nullptr);
    for (const char* name : {"LevelComplete", "LevelFailed", "LevelCrashed", "PausePopUp", "ExitCanvas", "RateCanvas",
                             "ShareCanvas"}) {
      EXPECT_NE(On<ButtonAnims>(name), nullptr) << name;
      EXPECT_NE(On<Canvas>(name), nullptr) << name;
    }
    for (const char* name : {"GamePlayUICanvas", "HUD-Display", "Catch-LeaveTrain"}) {
      EXPECT_NE(On<Canvas>(name), nullptr) << name;
    }
    for (const char* name : {"Halt", "Reverse", "Horn", "Light", "CameraButton", "PauseButton", "DoorOpen", "Resume",
                             "Retry", "Home", "NextLevel", "ReverseBtn", "CloseCrash", "InsOkButton"}) {
      EXPECT_NE(Named(name), nullptr) << name;
    }
    // The brake button comes first in scene order, so it is TrainBreakScript's Instance.
    ASSERT_NE(TrainBreakScript::Instance(), nullptr);
    EXPECT_EQ(TrainBreakScript::Instance()->gameObject()->name, "Halt");
    EXPECT_TRUE(On<TrainBreakScript>("Reverse")->isReverse);
    ASSERT_NE(On<LevelData>("LevelData"), nullptr);
    EXPECT_EQ(On<LevelData>("LevelData")->_levelInfo.at(0)._LevelSec, def.time);
    EXPECT_NE(FindObjectOfType<GameTimerHandler>(), nullptr);

    // The driving camera's viewpoints and anchors.
    for (const char* name : {"Pos1", "Pos2", "Pos3", "DriverView", "FreeHandDriverView", "FreeDoorView", "BridgeView_1",
                             "TrainFullView", "TrainFrontView"}) {
      EXPECT_NE(Named(name), nullptr) << name;
    }
  });
}

// The route records: one station record per further station, with its volume and objects.
TEST_F(LevelSceneTest, RouteRecordsListEveryFurtherStationWithItsPassengers) {
  ForEachLevel([&](int, const LevelDef& def) {
    LevelManager* manager = LevelManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->_stationCharacterInfo.size(), def.stations.size() - 1);
    for (size_t i = 0; i < manager->_stationCharacterInfo.size(); ++i) {
      const StationCharacterInfo& s = manager->_stationCharacterInfo[i];
      ASSERT_NE(s._StationTrigger.get(), nullptr);
      EXPECT_EQ(s._StationTrigger->GetComponent<TriggerPropertiesForTrain>()->mTriggerState, eTRIGGER_STATE::StationStop);
      EXPECT_NE(s._StationStopPoint.get(), nullptr);
      EXPECT_NE(s._StationRoadBlocker.get(), nullptr);
      EXPECT_EQ(s._characterInStation.size(), static_cast<size_t>(def.stations[i + 1].passengers));
    }
    EXPECT_EQ(manager->_characterInStation.size(), static_cast<size_t>(def.stations[0].passengers));
    EXPECT_EQ(manager->_Characters.size(), def.leaving.size());
  });
}

// Every volume kind the level file asks for, with the companion its kind needs.
TEST_F(LevelSceneTest, EveryVolumeTheFileAsksForIsBuiltWithItsCompanion) {
  ForEachLevel([&](int n, const LevelDef& def) {
    std::map<eTRIGGER_STATE, int> kinds;
    for (TriggerPropertiesForTrain* t : All<TriggerPropertiesForTrain>()) {
      kinds[t->mTriggerState]++;
      ASSERT_NE(t->GetComponent<BoxCollider>(), nullptr);
      EXPECT_TRUE(t->GetComponent<BoxCollider>()->isTrigger);
      switch (t->mTriggerState) {
        case eTRIGGER_STATE::LeftTrainStationTrigger:
        case eTRIGGER_STATE::RightTrainStationTrigger:
          ASSERT_NE(t->GetComponent<TrainStationTransform>(), nullptr);
          EXPECT_NE(t->GetComponent<TrainStationTransform>()->_stationTransform.get(), nullptr);
          break;
        case eTRIGGER_STATE::HornGateClose: {
          auto* gates = t->GetComponent<OnTriggerFunctionalities>();
          ASSERT_NE(gates, nullptr);
          EXPECT_EQ(gates->mTriggerState, eTRIGGER_STATE::HornGateClose);
          ASSERT_EQ(gates->_ArrayOfObjects.size(), 2u);
          EXPECT_NEAR(gates->_ArrayOfObjects[0]->transform()->localEulerAngles().x, 310.0f, 0.1f);
          break;
        }
        case eTRIGGER_STATE::StaticCameraEntry:
          ASSERT_NE(t->GetComponent<TrainStaticCamera>(), nullptr);
          break;
        case eTRIGGER_STATE::SpeedLimiter:
          EXPECT_GE(t->SpeedLimit, 10);
          break;
        default:
          break;
      }
    }
    const int further = static_cast<int>(def.stations.size()) - 1;
    EXPECT_EQ(kinds[eTRIGGER_STATE::StationStop], further);
    EXPECT_EQ(kinds[eTRIGGER_STATE::LeftTrainStationTrigger] + kinds[eTRIGGER_STATE::RightTrainStationTrigger], further);
    EXPECT_EQ(kinds[eTRIGGER_STATE::SpeedLimiter], static_cast<int>(def.speedLimits.size()));
    // Every crossing has its horn zone; a road its gates and (with traffic) its cars, a footpath its crowd.
    int gated = 0, withCars = 0, footpaths = 0;
    for (const CrossingDef& c : def.crossings) {
      const bool road = c.kind == CrossingKind::Road;
      gated += road && c.gates;
      withCars += road && c.traffic > 0;
      footpaths += !road;
    }
    EXPECT_EQ(kinds[eTRIGGER_STATE::Horn], static_cast<int>(def.crossings.size()));
    EXPECT_EQ(kinds[eTRIGGER_STATE::HornGateClose], gated);
    EXPECT_GE(def.crossings.size(), 1u) << "every level has a level crossing";
    EXPECT_EQ(kinds[eTRIGGER_STATE::AICarStart], withCars);
    EXPECT_EQ(kinds[eTRIGGER_STATE::AICharacterStart], footpaths + (n == 1 ? 1 : 0));
    EXPECT_EQ(kinds[eTRIGGER_STATE::TunnelStaticCameraEntry], static_cast<int>(def.tunnels.size()));
    EXPECT_EQ(kinds[eTRIGGER_STATE::TunnelStaticCameraExit], static_cast<int>(def.tunnels.size()));
    EXPECT_EQ(kinds[eTRIGGER_STATE::StaticCameraEntry], static_cast<int>(def.staticCameras.size()));
    EXPECT_EQ(kinds[eTRIGGER_STATE::StaticCameraExit], static_cast<int>(def.staticCameras.size()));
    CheckTunnelInsides(def);
  });
}

// Road traffic: each crossing's car volume lies well before the road and lists cars that wait off
// the track, stopped, and whose paths lead away from the crossing (never over the rails).
TEST_F(LevelSceneTest, CrossingCarsWaitOffTheTrackAndDriveAwayFromIt) {
  ForEachLevel([&](int, const LevelDef& def) {
    const LevelRoute route(def.route);
    for (size_t i = 0; i < def.crossings.size(); ++i) {
      SCOPED_TRACE("crossing " + std::to_string(i + 1));
      const CrossingDef& c = def.crossings[i];
      GameObject* volume = Named("CarStart_" + std::to_string(i + 1));
      if (c.kind != CrossingKind::Road || c.traffic == 0) {
        EXPECT_EQ(volume, nullptr);
        continue;
      }
      ASSERT_NE(volume, nullptr);
      EXPECT_EQ(volume->GetComponent<TriggerPropertiesForTrain>()->mTriggerState, eTRIGGER_STATE::AICarStart);
      auto* cars = volume->GetComponent<CarAIEnableOnTrigger>();
      ASSERT_NE(cars, nullptr);
      ASSERT_EQ(cars->_CarsAIScript.size(), static_cast<size_t>(c.traffic));
      const Vec3 centre = route.PointAt(c.at, 0.0f);
      const Vec3 before = route.PointAt(c.at - 150.0f, 0.0f);
      const float lead = glm::length(volume->transform()->position() - centre);
      EXPECT_GE(lead, 140.0f);
      EXPECT_LE(lead, 260.0f);
      EXPECT_LT(glm::length(volume->transform()->position() - before), glm::length(volume->transform()->position() - centre));
      for (const Ref<PathMover>& car : cars->_CarsAIScript) {
        ASSERT_NE(car.get(), nullptr);
        EXPECT_FALSE(car->isMoving());
        EXPECT_NE(car->gameObject()->tag, "Obstacle");
        ASSERT_GE(car->points.size(), 2u);
        const float start = glm::length(car->WorldPoint(0) - centre);
        EXPECT_GT(start, 6.0f) << "waits outside the gates";
        float last = start;
        for (int k = 1; k < static_cast<int>(car->points.size()); ++k) {
          const float next = glm::length(car->WorldPoint(k) - centre);
          EXPECT_GT(next, last) << "drives away from the track";
          last = next;
        }
        EXPECT_GT(last, 100.0f);
      }
    }
  });
}

// A footpath's crowd waits beside the track, off the rails, and walks over it to the far side and on down
// the path once the train nears; the volume that sends them lies so far ahead that the last of them is
// clear of the track before a train at the level's highest limit gets there.
TEST_F(LevelSceneTest, FootpathCrowdsCrossAheadOfTheTrainAndLeaveTheTrackClear) {
  int footpaths = 0;
  ForEachLevel([&](int, const LevelDef& def) {
    const LevelRoute route(def.route);
    int highest = 0;
    for (const SpeedLimitDef& l : def.speedLimits) highest = std::max(highest, l.limit);
    const float fastest = std::sqrt(5.0f * static_cast<float>(highest));  // units a second
    for (size_t i = 0; i < def.crossings.size(); ++i) {
      const CrossingDef& c = def.crossings[i];
      if (c.kind != CrossingKind::Footpath) continue;
      ++footpaths;
      SCOPED_TRACE("footpath " + std::to_string(i + 1));
      auto* crowd = On<CharAIEnableOnTrigger>("CrowdStart_" + std::to_string(i + 1));
      ASSERT_NE(crowd, nullptr);
      EXPECT_EQ(crowd->_CharsAIScript.size(), static_cast<size_t>(c.traffic));
      const Vec3 centre = route.PointAt(c.at, 0.0f);
      const float lead = glm::length(crowd->transform()->position() - centre);
      const Vec3 right = route.PoseAt(c.at).right;
      for (const Ref<GameObject>& walker : crowd->_CharsAIScript) {
        ASSERT_NE(walker.get(), nullptr);
        auto* mover = walker->GetComponent<PathMover>();
        ASSERT_NE(mover, nullptr);
        EXPECT_FALSE(mover->isMoving());
        ASSERT_EQ(mover->points.size(), 3u);
        // Off the rails at the start, on the far side after crossing, and further away at the end.
        const float start = glm::dot(mover->WorldPoint(0) - centre, right);
        const float over = glm::dot(mover->WorldPoint(1) - centre, right);
        const float end = glm::dot(mover->WorldPoint(2) - centre, right);
        EXPECT_GT(std::fabs(start), 4.0f);
        EXPECT_GT(std::fabs(over), 4.0f);
        EXPECT_LT(start * over, 0.0f) << "crosses the track";
        EXPECT_GT(std::fabs(end), std::fabs(over) + 20.0f);
        // Clear of the track in time, with a third to spare.
        const float crossing = glm::length(mover->WorldPoint(1) - mover->WorldPoint(0)) / mover->speed;
        EXPECT_LT(crossing * 1.5f, lead / fastest);
      }
    }
  });
  if (!kSampled) {
    EXPECT_GE(footpaths, 10) << "the levels have footpaths with crowds";
  }
}

// Level 1's crowd: walkers on the last platform, started by a volume before it.
TEST_F(LevelSceneTest, LevelOnesCrowdWaitsAlongTheBackOfTheLastPlatform) {
  Load(1);
  const LevelDef def = *LoadGameLevel(1).level;
  const LevelRoute route(def.route);
  CharAIEnableOnTrigger* crowd = nullptr;
  for (CharAIEnableOnTrigger* c : All<CharAIEnableOnTrigger>()) crowd = c;
  ASSERT_NE(crowd, nullptr);
  EXPECT_EQ(crowd->GetComponent<TriggerPropertiesForTrain>()->mTriggerState, eTRIGGER_STATE::AICharacterStart);
  ASSERT_GE(crowd->_CharsAIScript.size(), 3u);
  ASSERT_LE(crowd->_CharsAIScript.size(), 4u);
  const StationDef& last = def.stations.back();
  const Vec3 platformStart = route.PointAt(last.PlatformStart(), 0.0f);
  EXPECT_LT(glm::length(crowd->transform()->position() - route.PointAt(0.0f, 0.0f)),
            glm::length(platformStart - route.PointAt(0.0f, 0.0f)));
  for (const Ref<GameObject>& walker : crowd->_CharsAIScript) {
    ASSERT_NE(walker.get(), nullptr);
    auto* mover = walker->GetComponent<PathMover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_FALSE(mover->isMoving());
    ASSERT_GE(mover->points.size(), 2u);
    // Along the back of the platform, well clear of the track and still on the platform.
    for (int k = 0; k < static_cast<int>(mover->points.size()); ++k) {
      const Vec3 p = mover->WorldPoint(k);
      float nearest = 1e9f;
      for (float d = last.PlatformStart(); d <= last.PlatformEnd(); d += 0.5f) {
        Vec3 q = route.PointAt(d, 0.0f);
        nearest = std::min(nearest, glm::length(Vec3(p.x - q.x, 0.0f, p.z - q.z)));
      }
      EXPECT_GT(nearest, 5.0f);
      EXPECT_LT(nearest, 8.2f);
    }
  }
}

// The track: one segment "Rail_k" per piece, joined end to end, as long as the route. Where the
// route takes the diverging way, the switch starts on the straight way: the dead-end branch.
TEST_F(LevelSceneTest, TrackIsOneRailPerPieceJoinedEndToEnd) {
  ForEachLevel([&](int, const LevelDef& def) {
    const std::vector<RailSegment*> rails = RouteRails();
    ASSERT_EQ(rails.size(), def.route.pieces.size());
    auto junctionAt = [&](double at) -> const JunctionDef* {
      for (const JunctionDef& j : def.junctions) {
        if (std::fabs(j.at - at) < 0.5) return &j;
      }
      return nullptr;
    };
    double length = 0.0;
    for (size_t i = 0; i < rails.size(); ++i) {
      length += rails[i]->length();
      if (i + 1 < rails.size()) {
        EXPECT_LT(glm::length(rails[i]->EndPoint() - rails[i + 1]->StartPoint()), 0.01f);
        const JunctionDef* j = junctionAt(length);
        if (j && j->route == JunctionWay::Diverging) {
          ASSERT_NE(rails[i]->NextDrivable(), nullptr);
          EXPECT_EQ(rails[i]->NextDrivable()->gameObject()->name.rfind("Branch_", 0), 0u);
          EXPECT_EQ(rails[i]->next.size(), 2u);
        } else {
          EXPECT_EQ(rails[i]->NextDrivable(), rails[i + 1]);
        }
      }
    }
    EXPECT_NEAR(length, def.route.Length(), 0.5);
  });
}

// Junctions: the switch with its marker and two rail groups, the offer with its lamps, the
// withdraw volume, the dead end closed by an "Obstacle", the level's list of switches to take.
TEST_F(LevelSceneTest, JunctionsHaveTheirSwitchOfferLampsAndDeadEnd) {
  ForEachLevel([&](int, const LevelDef& def) {
    std::map<eTRIGGER_STATE, int> kinds = VolumeKinds();
    LevelManager* manager = LevelManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(kinds[eTRIGGER_STATE::DirectionChangeEnable], static_cast<int>(def.junctions.size()));
    EXPECT_EQ(kinds[eTRIGGER_STATE::DirectionChangeDisable], static_cast<int>(def.junctions.size()));
    size_t taken = 0;
    for (size_t j = 0; j < def.junctions.size(); ++j) {
      const std::string tag = std::to_string(j + 1);
      auto* sw = On<TrackChangeHandler>("Switch_" + tag);
      ASSERT_NE(sw, nullptr);
      ASSERT_EQ(sw->transform()->childCount(), 3u);
      EXPECT_EQ(sw->transform()->GetChild(0)->gameObject()->name, "DirectionMarker_" + tag);
      ASSERT_NE(sw->_CurrentTrack.get(), nullptr);
      ASSERT_NE(sw->_NewTrack.get(), nullptr);
      for (Transform* group : {sw->_CurrentTrack.get(), sw->_NewTrack.get()}) {
        ASSERT_EQ(group->childCount(), 1u);
        auto* seg = group->GetChild(0)->gameObject()->GetComponent<RailSegment>();
        ASSERT_NE(seg, nullptr);
        EXPECT_NE(seg->rail(), nullptr);
      }
      const std::string routeGroup = def.junctions[j].route == JunctionWay::Diverging ? "Diverging" : "Straight";
      EXPECT_EQ((def.junctions[j].route == JunctionWay::Diverging ? sw->_NewTrack : sw->_CurrentTrack)
                    ->GetChild(0)->gameObject()->name.rfind("Rail_", 0), 0u) << routeGroup;
      auto* offer = On<TriggerPropertiesForTrain>("DirectionChangeEnable_" + tag);
      ASSERT_NE(offer, nullptr);
      EXPECT_EQ(offer->mDirection,
                def.junctions[j].side == PlatformSide::Left ? eDIRECTION_TO_CHANGE::Left : eDIRECTION_TO_CHANGE::Right);
      auto* lamps = offer->GetComponent<TrackChangerIndicator>();
      ASSERT_NE(lamps, nullptr);
      for (size_t k = 0; k < 3; ++k) {
        ASSERT_NE(lamps->_PathIndicator[k].get(), nullptr);
        EXPECT_NE(lamps->_PathIndicator[k]->gameObject()->GetComponent<MeshRenderer>(), nullptr);
        EXPECT_NE(lamps->_RedMaterial[k], nullptr);
        EXPECT_NE(lamps->_GreenMaterial[k], nullptr);
      }
      EXPECT_EQ(On<TriggerPropertiesForTrain>("DirectionChangeDisable_" + tag)->mDirection, offer->mDirection);
      GameObject* end = Named("BranchEndStop_" + tag);
      ASSERT_NE(end, nullptr);
      EXPECT_EQ(end->tag, "Obstacle");
      if (def.junctions[j].route == JunctionWay::Diverging) {
        ASSERT_LT(taken, manager->_scrTrackChange.size());
        EXPECT_EQ(manager->_scrTrackChange[taken].trackChanger.get(), sw);
        EXPECT_EQ(manager->_scrTrackChange[taken].startCollider.get(), offer->gameObject());
        ++taken;
      }
    }
    EXPECT_EQ(manager->_scrTrackChange.size(), taken);
  });
}

// Guarded crossings: the signal's volumes and lamps, the computer train and its line's volume.
TEST_F(LevelSceneTest, GuardedCrossingsHaveTheirSignalAndComputerTrain) {
  ForEachLevel([&](int, const LevelDef& def) {
    std::map<eTRIGGER_STATE, int> kinds = VolumeKinds();
    EXPECT_EQ(kinds[eTRIGGER_STATE::TrainSignalAlert], static_cast<int>(def.signals.size()));
    EXPECT_EQ(kinds[eTRIGGER_STATE::TrainSignalAlertExit], static_cast<int>(def.signals.size()));
    EXPECT_EQ(kinds[eTRIGGER_STATE::AITrainStart], static_cast<int>(def.signals.size()));
    for (size_t i = 0; i < def.signals.size(); ++i) {
      const std::string tag = std::to_string(i + 1);
      auto* signal = On<TrainSignalHandler>("TrainSignalAlert_" + tag);
      ASSERT_NE(signal, nullptr);
      ASSERT_EQ(signal->SignalEffect.size(), 2u);
      EXPECT_NE(signal->mg_signalRed.get(), nullptr);
      EXPECT_NE(signal->mg_signalGreen.get(), nullptr);
      EXPECT_EQ(signal->_trainAlertEntryCollider.get(), signal->GetComponent<BoxCollider>());
      ASSERT_NE(signal->_trainAlertExitCollider.get(), nullptr);
      EXPECT_EQ(signal->_trainAlertExitCollider->GetComponent<TriggerPropertiesForTrain>()->mTriggerState,
                eTRIGGER_STATE::TrainSignalAlertExit);
      ASSERT_NE(signal->AISignalCollider.get(), nullptr);
      auto* passed = signal->AISignalCollider->GetComponent<AITrainSignalHandler>();
      ASSERT_NE(passed, nullptr);
      EXPECT_EQ(passed->_trainSignalHandler.get(), signal);
      auto* start = On<TrainAIEnableOnTrigger>("AITrainStart_" + tag);
      ASSERT_NE(start, nullptr);
      AIWayPointMovement* ai = start->_TrainAIScript.get();
      ASSERT_NE(ai, nullptr);
      EXPECT_TRUE(ai->mb_IsOrientToPath);
      EXPECT_FLOAT_EQ(ai->mf_Speed, def.signals[i].speed);
      ASSERT_EQ(ai->_WayPoints.size(), 2u);
      int cars = 0;
      for (Transform* car : ai->transform()->children()) {
        if (car->gameObject()->tag != "Obstacle") continue;
        ++cars;
        ASSERT_NE(car->gameObject()->GetComponent<BoxCollider>(), nullptr);
        EXPECT_FALSE(car->gameObject()->GetComponent<BoxCollider>()->isTrigger);
      }
      EXPECT_GE(cars, 1);
      // It looks like a train: one of the game's trains, engine first, with its wheels.
      Transform* look = nullptr;
      for (Transform* child : ai->transform()->children()) {
        if (child->gameObject()->name.rfind("DisplayTrain_", 0) == 0) look = child;
      }
      ASSERT_NE(look, nullptr) << "level " << def.level << " signal " << tag;
      ASSERT_NE(look->Find("Engine"), nullptr);
      EXPECT_NE(look->Find("Engine")->Find("EngineBody"), nullptr);
      EXPECT_NE(look->Find("Engine")->Find("WheelSet"), nullptr);
      // Where the two lines cross, a diamond.
      EXPECT_NE(GameObject::Find("Diamond_" + tag), nullptr);
    }
  });
}

// Level 1 teaches: one lesson volume of each kind, none carrying train volume data.
TEST_F(LevelSceneTest, OnlyLevelOneTeachesWithOneLessonOfEachKind) {
  ForEachLevel([&](int n, const LevelDef&) {
    std::map<e_INSTRUCTION_TRIGGER, int> lessons;
    for (InstructionTriggerScript* t : All<InstructionTriggerScript>()) {
      lessons[t->mTriggerState]++;
      EXPECT_NE(t->GetComponent<Collider>(), nullptr);
      EXPECT_EQ(t->GetComponent<TriggerPropertiesForTrain>(), nullptr);
    }
    if (n == 1) {
      for (e_INSTRUCTION_TRIGGER k : {e_INSTRUCTION_TRIGGER::SpeedTrigger, e_INSTRUCTION_TRIGGER::HornTrigger,
                                      e_INSTRUCTION_TRIGGER::StationStopTrigger, e_INSTRUCTION_TRIGGER::AITrainSignalTrigger}) {
        EXPECT_EQ(lessons[k], 1) << ToString(k);
      }
      EXPECT_EQ(lessons[e_INSTRUCTION_TRIGGER::ChangeDirectionLeft_Trigger] + lessons[e_INSTRUCTION_TRIGGER::ChangeDirectionRight_Trigger], 1);
    } else {
      EXPECT_TRUE(lessons.empty());
    }
  });
}

// The player's train stands on the rails at the start platform.
TEST_F(LevelSceneTest, PlayersTrainStandsOnTheRailsAtTheStartPlatform) {
  ForEachLevel([&](int, const LevelDef& def) {
    const std::vector<RailSegment*> rails = RouteRails();
    TrainMovementScript* train = TrainMovementScript::Instance();
    ASSERT_NE(train, nullptr);
    RailTrain* rail = train->GetComponent<RailTrain>();
    ASSERT_NE(rail, nullptr);
    EXPECT_TRUE(rail->isPlaced());
    double engineAt = rail->DistanceOnSegmentAt(0.0f);
    for (RailSegment* seg : rails) {
      if (seg == rail->SegmentAt(0.0f)) break;
      engineAt += seg->length();
    }
    EXPECT_NEAR(engineAt, StartDistance(def), 1.0);
  });
}

// Every "BridgeView_1" stretch has a bridge under its track, and no tree, house or pole stands near a
// fixed camera's lens (the scenery is merged, so every vertex of it is checked).
TEST_F(LevelSceneTest, FixedCamerasWatchABridgeOverClearGround) {
  for (int n : LevelsToBuild()) {
    SCOPED_TRACE("level " + std::to_string(n));
    Load(n);
    const LevelDef def = *LoadGameLevel(n).level;
    const LevelRoute route(def.route);
    auto vertices = [](GameObject* go) {
      std::vector<Vec3> out;
      auto* r = go ? go->GetComponent<MeshRenderer>() : nullptr;
      if (r && r->mesh) {
        for (const Vertex& v : r->mesh->vertices) out.push_back(go->transform()->TransformPoint(v.position));
      }
      return out;
    };
    // A face of the mesh lies right under `p` (seen from above), at most `depth` below it: a deck.
    // (The swept faces span whole straight stretches, so there need be no vertex near `p`.)
    auto under = [](GameObject* go, const Vec3& p, float depth) {
      auto* r = go ? go->GetComponent<MeshRenderer>() : nullptr;
      if (!r || !r->mesh) return false;
      const std::vector<Vertex>& vs = r->mesh->vertices;
      const std::vector<std::uint32_t>& is = r->mesh->indices;
      for (size_t t = 0; t + 2 < is.size(); t += 3) {
        const Vec3 a = go->transform()->TransformPoint(vs[is[t]].position);
        const Vec3 b = go->transform()->TransformPoint(vs[is[t + 1]].position);
        const Vec3 c = go->transform()->TransformPoint(vs[is[t + 2]].position);
        const float det = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
        if (std::fabs(det) < 1e-6f) continue;
        const float u = ((b.z - c.z) * (p.x - c.x) + (c.x - b.x) * (p.z - c.z)) / det;
        const float v = ((c.z - a.z) * (p.x - c.x) + (a.x - c.x) * (p.z - c.z)) / det;
        if (u < 0.0f || v < 0.0f || u + v > 1.0f) continue;
        const float y = a.y * u + b.y * v + c.y * (1.0f - u - v);
        if (y <= p.y && y >= p.y - depth) return true;
      }
      return false;
    };

    std::vector<Vec3> spots{Named("BridgeView_1")->transform()->position()};
    int bridgeViews = 0;
    for (size_t i = 0; i < def.staticCameras.size(); ++i) {
      const StaticCameraDef& c = def.staticCameras[i];
      if (c.view == e_CAMERA_MODE::OnPlaceView) {
        GameObject* anchor = Named("StaticCamera_" + std::to_string(i + 1));
        ASSERT_NE(anchor, nullptr);
        spots.push_back(anchor->transform()->position());
      }
      if (c.view != e_CAMERA_MODE::BridgeView_1) continue;
      ++bridgeViews;
      // The bridge that carries the stretch: "Bridge_k" for the k-th bridge of the level.
      size_t k = 0;
      while (k < def.bridges.size() && !(def.bridges[k].from <= c.from && c.to <= def.bridges[k].to)) ++k;
      ASSERT_LT(k, def.bridges.size()) << "no bridge under staticCameras[" << i << "]";
      GameObject* bridgeGo = Named("Bridge_" + std::to_string(k + 1));
      const std::vector<Vec3> bridge = vertices(bridgeGo);
      ASSERT_FALSE(bridge.empty()) << "Bridge_" << k + 1;
      // Deck and girders from end to end under the rails; piers reach into the ground.
      for (float d : {c.from + 1.0f, (c.from + c.to) * 0.5f, c.to - 1.0f}) {
        EXPECT_TRUE(under(bridgeGo, route.PointAt(d, 0.0f, -0.4f), 1.3f)) << d;
      }
      EXPECT_TRUE(std::any_of(bridge.begin(), bridge.end(), [&](const Vec3& v) { return v.y < route.groundY() - 1.0f; }));
    }
    // Every bridge of the level, from its pieces, its list or a bridge view, stands under the rails.
    for (size_t k = 0; k < def.bridges.size(); ++k) {
      GameObject* bridgeGo = Named("Bridge_" + std::to_string(k + 1));
      const BridgeDef& b = def.bridges[k];
      for (float d : {b.from + 1.0f, (b.from + b.to) * 0.5f, b.to - 1.0f}) {
        EXPECT_TRUE(under(bridgeGo, route.PointAt(d, 0.0f, -0.4f), 1.3f)) << "Bridge_" << k + 1 << " at " << d;
      }
    }
    if (n == 3) {
      EXPECT_EQ(bridgeViews, 1);
      EXPECT_EQ(def.bridges.size(), 1u);
    }

    for (Renderer* r : All<Renderer>()) {
      const std::string& name = r->gameObject()->name;
      if (!IsScenery(name)) continue;
      for (const Vec3& v : vertices(r->gameObject())) {
        for (const Vec3& spot : spots) {
          ASSERT_GE(glm::length(Vec2(v.x - spot.x, v.z - spot.z)), 20.0f) << name << " stands before a camera";
        }
      }
    }
  }
}

// The scenery (trees, woods, buildings, landmarks, poles; merged, so every vertex of it is checked)
// never stands on the track (within 3 units of the middle of any rails, branches included), on a
// platform, between a fixed camera beside the line and the stretch of track it watches, or out in a
// theme's open water.
TEST_F(LevelSceneTest, SceneryStandsClearOfTheTrackPlatformsAndFixedCameras) {
  constexpr float kCell = 8.0f;
  constexpr float kTrackHalf = 3.0f;     // the ballast's shoulders
  constexpr float kPlatformNear = 1.95f; // a platform's edge and far side from the track's middle
  constexpr float kPlatformFar = 8.25f;
  ForEachLevel([&](int, const LevelDef& def) {
    const LevelRoute route(def.route);
    // Points along every rail of the scene, in a grid on the ground plane.
    std::map<std::pair<int, int>, std::vector<Vec3>> track;
    auto cell = [&](float x, float z) {
      return std::pair{static_cast<int>(std::floor(x / kCell)), static_cast<int>(std::floor(z / kCell))};
    };
    for (RailSegment* seg : All<RailSegment>()) {
      for (double d = 0.0; d <= seg->length(); d += 1.0) {
        const Vec3 p = seg->PoseAt(d).position;
        track[cell(p.x, p.z)].push_back(p);
      }
    }
    auto onTrack = [&](const Vec3& v) {
      const auto [cx, cz] = cell(v.x, v.z);
      for (int dx = -1; dx <= 1; ++dx) {
        for (int dz = -1; dz <= 1; ++dz) {
          auto it = track.find({cx + dx, cz + dz});
          if (it == track.end()) continue;
          for (const Vec3& p : it->second) {
            if (glm::length(Vec2(v.x - p.x, v.z - p.z)) < kTrackHalf) return true;
          }
        }
      }
      return false;
    };
    // The platforms, one unit of their length at a time, in a grid like the track's: which platform,
    // if any, covers a point (along its length, on its side, between its edge and its back).
    struct PlatformSlice {
      const StationDef* station;
      RailPose pose;
      float sign;
    };
    std::map<std::pair<int, int>, std::vector<PlatformSlice>> platforms;
    for (const StationDef& st : def.stations) {
      const float sign = st.side == PlatformSide::Left ? -1.0f : 1.0f;
      for (float d = st.PlatformStart(); d <= st.PlatformEnd(); d += 1.0f) {
        const RailPose pose = route.PoseAt(d);
        const Vec3 middle = pose.position + pose.right * (sign * (kPlatformNear + kPlatformFar) * 0.5f);
        platforms[cell(middle.x, middle.z)].push_back({&st, pose, sign});
      }
    }
    auto onPlatform = [&](const Vec3& v) -> const StationDef* {
      const auto [cx, cz] = cell(v.x, v.z);
      for (int dx = -1; dx <= 1; ++dx) {
        for (int dz = -1; dz <= 1; ++dz) {
          auto it = platforms.find({cx + dx, cz + dz});
          if (it == platforms.end()) continue;
          for (const PlatformSlice& slice : it->second) {
            const Vec3 off = v - slice.pose.position;
            const float along = glm::dot(off, slice.pose.forward);
            const float lateral = glm::dot(off, slice.pose.right) * slice.sign;
            if (std::fabs(along) <= 0.5f && lateral >= kPlatformNear && lateral <= kPlatformFar) return slice.station;
          }
        }
      }
      return nullptr;
    };
    // Sight lines from each fixed camera beside the line to the track it watches.
    struct Sight {
      Vec3 from, to;
    };
    std::vector<Sight> sights;
    for (size_t i = 0; i < def.staticCameras.size(); ++i) {
      const StaticCameraDef& c = def.staticCameras[i];
      GameObject* lens = c.view == e_CAMERA_MODE::OnPlaceView ? Named("StaticCamera_" + std::to_string(i + 1))
                         : c.view == e_CAMERA_MODE::BridgeView_1 ? Named("BridgeView_1")
                                                                  : nullptr;
      if (!lens) continue;
      for (float d = c.from; d <= c.to; d += 10.0f) sights.push_back({lens->transform()->position(), route.PointAt(d, 0.0f, 1.5f)});
    }
    auto blocksSight = [&](const Vec3& v) {
      for (const Sight& s : sights) {
        const Vec2 a(s.from.x, s.from.z), b(s.to.x, s.to.z), p(v.x, v.z);
        const Vec2 ab = b - a;
        const float t = std::clamp(glm::dot(p - a, ab) / std::max(1e-4f, glm::dot(ab, ab)), 0.0f, 1.0f);
        // Near the line seen from above, and as high as the line is there.
        if (t < 0.98f && glm::length(p - (a + ab * t)) < 1.5f && v.y > Mathf::Lerp(s.from.y, s.to.y, t) - 0.5f) return true;
      }
      return false;
    };
    // A theme's open water: no scenery stands out in it. Which side of the line a point lies on, and
    // how far off, from the nearest of the route's points (coarsely gridded, the water lies far out).
    const ThemeDef* theme = GameThemes().Find(def.theme);
    ASSERT_NE(theme, nullptr);
    constexpr float kWide = 64.0f;
    std::map<std::pair<int, int>, std::vector<RailPose>> along;
    for (float d = 0.0f; theme->water && d <= route.length(); d += 4.0f) {
      const RailPose pose = route.PoseAt(d);
      along[{static_cast<int>(std::floor(pose.position.x / kWide)), static_cast<int>(std::floor(pose.position.z / kWide))}]
          .push_back(pose);
    }
    auto inWater = [&](const Vec3& v) {
      if (!theme->water) return false;
      const int cx = static_cast<int>(std::floor(v.x / kWide)), cz = static_cast<int>(std::floor(v.z / kWide));
      float best = 1e9f, lateral = 0.0f;
      for (int dx = -4; dx <= 4; ++dx) {
        for (int dz = -4; dz <= 4; ++dz) {
          auto it = along.find({cx + dx, cz + dz});
          if (it == along.end()) continue;
          for (const RailPose& pose : it->second) {
            const float gap = glm::length(Vec2(v.x - pose.position.x, v.z - pose.position.z));
            if (gap < best) {
              best = gap;
              lateral = glm::dot(v - pose.position, pose.right);
            }
          }
        }
      }
      return lateral * static_cast<float>(theme->waterSide) > theme->waterFrom;
    };
    int checked = 0;
    for (Renderer* r : All<Renderer>()) {
      const std::string& name = r->gameObject()->name;
      if (!IsScenery(name)) continue;
      auto* mesh = r->gameObject()->GetComponent<MeshRenderer>();
      if (!mesh || !mesh->mesh) continue;
      for (const Vertex& vertex : mesh->mesh->vertices) {
        const Vec3 v = r->transform()->TransformPoint(vertex.position);
        ++checked;
        ASSERT_FALSE(onTrack(v)) << name << " stands on the track at (" << v.x << ", " << v.z << ")";
        const StationDef* platform = onPlatform(v);
        ASSERT_EQ(platform, nullptr) << name << " stands on the platform of " << platform->name;
        ASSERT_FALSE(blocksSight(v)) << name << " stands in front of a fixed camera at (" << v.x << ", " << v.z << ")";
        // (A crane's boom reaches out over its quay's water.)
        if (name.rfind("Landmarks_", 0) != 0) {
          ASSERT_FALSE(inWater(v)) << name << " stands in the water at (" << v.x << ", " << v.z << ")";
        }
      }
    }
    EXPECT_GT(checked, 1000);
  });
}

TEST_F(LevelSceneTest, EveryTrainTemplateBuildsItsCoachesDoorsAndLights) {
  const TrainCatalog& trains = GameTrains();
  ASSERT_TRUE(trains.ok());
  for (size_t id = 0; id < trains.trains.size(); ++id) {
    const TrainDef& d = trains.trains[id].train;
    SCOPED_TRACE(d.name);
    GameObject* root = Instantiate(MakeTrainTemplate(trains.trains[id]));
    auto* move = root->GetComponent<TrainMovementScript>();
    ASSERT_NE(move, nullptr);
    EXPECT_FLOAT_EQ(move->_fMaxSpeedOfTrain, d.topSpeed);
    EXPECT_EQ(move->_iConstantForMoveVelocity, d.EffectiveTorqueConstant());
    EXPECT_GT(move->_iConstantForMoveVelocity, 0);
    ASSERT_EQ(move->_WheelRigidBodys.size(), 2u);
    ASSERT_NE(move->_EngineRigidBody.get(), nullptr);
    EXPECT_EQ(move->_EngineRigidBody->gameObject()->tag, "TrainDriver");
    ASSERT_NE(move->_scrEngineColliderScript.get(), nullptr);
    EXPECT_TRUE(move->_scrEngineColliderScript->IsEngine);
    EXPECT_EQ(move->_TrainLights.size(), 2u);
    const auto coaches = static_cast<size_t>(d.coachCount);
    EXPECT_EQ(move->_CompartmentDoors.size(), coaches);
    EXPECT_EQ(move->_LeftSideDoorPoints.size(), coaches);
    EXPECT_EQ(move->_RightSideDoorPoints.size(), coaches);
    for (size_t c = 1; c <= coaches; ++c) {
      Transform* coach = root->transform()->Find("Compartment" + std::to_string(c));
      ASSERT_NE(coach, nullptr) << c;
      EXPECT_NE(coach->gameObject()->GetComponent<BoxCollider>(), nullptr);
      auto* handler = coach->gameObject()->GetComponent<TrainCollisionHandler>();
      ASSERT_NE(handler, nullptr);
      EXPECT_FALSE(handler->IsEngine);
      const Doors& doors = move->_CompartmentDoors[c - 1];
      for (GameObject* leaf : {doors._DoorLF.get(), doors._DoorLB.get(), doors._DoorRF.get(), doors._DoorRB.get()}) {
        ASSERT_NE(leaf, nullptr);
        EXPECT_EQ(leaf->transform()->parent(), coach);
      }
      // Left leaves on the coach's left (-X), front leaves towards its front (+Z).
      EXPECT_LT(doors._DoorLF->transform()->localPosition().x, 0.0f);
      EXPECT_GT(doors._DoorRB->transform()->localPosition().x, 0.0f);
      EXPECT_GT(doors._DoorLF->transform()->localPosition().z, doors._DoorLB->transform()->localPosition().z);
      EXPECT_LT(move->_LeftSideDoorPoints[c - 1]->transform()->localPosition().x, 0.0f);
      EXPECT_GT(move->_RightSideDoorPoints[c - 1]->transform()->localPosition().x, 0.0f);
    }
    EXPECT_EQ(root->transform()->Find("Compartment" + std::to_string(coaches + 1)), nullptr);
    // Bodies: engine and coaches, each with two wheel bodies, all held by the train's RailTrain.
    RailTrain* rail = root->GetComponent<RailTrain>();
    ASSERT_NE(rail, nullptr);
    EXPECT_EQ(rail->entries().size(), (1 + coaches) * 3);
    float span = 0.0f;
    for (const RailTrain::BodyEntry& p : rail->entries()) span = std::min(span, p.offset);
    EXPECT_LT(-span, TrainLength(d));
    engine->DestroyImmediate(root);
  }
}

TEST_F(LevelSceneTest, ABadLevelFileBuildsNothingOfTheLevel) {
  const std::string folder = (std::filesystem::temp_directory_path() / "rx_content_bad").string();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder + "/levels");
  for (const char* f : {"themes.json", "trains.json"}) {
    std::filesystem::copy_file(DataPath(f), folder + "/" + f);
  }
  {
    LevelLoad good = LoadGameLevel(1);
    ASSERT_TRUE(good.ok());
  }
  std::filesystem::copy_file(DataPath("levels/level01.json"), folder + "/levels/level01.json");
  // Level 1 with a station past the end of its route.
  std::string text;
  {
    std::ifstream in(folder + "/levels/level01.json");
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  Json j = Json::parse(text);
  j["stations"][1]["at"] = 99999;
  {
    std::ofstream out(folder + "/levels/level01.json");
    out << j.dump(2);
  }
  SetDataDir(folder);
  Debug::ClearCapture();
  RegisterLevelScenes();
  ASSERT_TRUE(engine->LoadSceneNow("Level1"));
  StepFrames(2);
  SetDataDir("");
  EXPECT_EQ(Debug::CountContaining("level01.json: stations[1].at:"), 1);
  EXPECT_NE(GameObject::Find("LevelErrorCanvas"), nullptr);
  for (const char* name : {"GamePlayManager", "TrainManager", "Rails", "LevelData", "Main Camera"}) {
    EXPECT_EQ(GameObject::Find(name), nullptr) << name;
  }
  EXPECT_EQ(TrainMovementScript::Instance(), nullptr);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace rx
