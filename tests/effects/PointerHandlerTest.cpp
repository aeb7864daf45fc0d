// The route progress pointer: each train's marker at the start, part way and at the end of its route,
// measured along the route (a marker never runs backwards while its train drives forwards, whatever the
// route does in z), clamped to the bar, and the z axis when a scene gives no route.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/PointerHandler.h"
#include "effects/RoutePath.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "state/GlobalVariables.h"
#include "tests/support/GameFixture.h"

namespace rx::test {
namespace {

// A route that runs up +Z, swings round through +X and comes back down -Z: half of it runs "backwards"
// in z.
std::vector<Vec3> Hairpin() {
  std::vector<Vec3> points;
  for (float z = 0.0f; z < 400.0f; z += 5.0f) points.emplace_back(0.0f, 0.0f, z);
  for (int i = 0; i <= 36; ++i) {
    const float a = kPi * static_cast<float>(i) / 36.0f;
    points.emplace_back(100.0f - 100.0f * std::cos(a), 0.0f, 400.0f + 100.0f * std::sin(a));
  }
  for (float z = 400.0f; z >= 0.0f; z -= 5.0f) points.emplace_back(200.0f, 0.0f, z);
  return points;
}

class PointerTest : public GameFixture {
 protected:
  // The pointer with both markers at (0, -100) of a 200-long bar, the player's train at `start`.
  void MakePointer(const Vec3& start, const Vec3& end) {
    BuildScope build;
    pointer = Make("RouteProgress")->AddComponent<PointerHandler>();
    pointer->pointerToTravel = 200.0f;
    for (Image** marker : {&player, &opponent}) {
      GameObject* go = Make(marker == &player ? "PointerPlayer" : "PointerOpponent");
      go->AddComponent<RectTransform>()->SetAnchoredPosition({0.0f, -100.0f});
      *marker = go->AddComponent<Image>();
    }
    pointer->_pointerPlayer = player;
    pointer->_pointerOpponent = opponent;
    playerTrain = Make("Engine");
    playerTrain->transform()->SetPosition(start);
    pointer->_player = playerTrain;
    GameObject* finish = Make("RouteEnd");
    finish->transform()->SetPosition(end);
    pointer->finalPosition = finish->transform();
  }
  // The opponent's engine at `start`, with its end point; tracking starts for both.
  void AddOpponent(const Vec3& start, const Vec3& end) {
    {
      BuildScope build;
      opponentTrain = Make("OpponentEngine");
      opponentTrain->transform()->SetPosition(start);
      GameObject* finish = Make("RouteEndOpp");
      finish->transform()->SetPosition(end);
      pointer->finalPositionOpp = finish->transform();
    }
    pointer->_opponent = opponentTrain;
  }
  float PlayerMarkerY() const { return player->GetComponent<RectTransform>()->anchoredPosition().y; }
  float OpponentMarkerY() const { return opponent->GetComponent<RectTransform>()->anchoredPosition().y; }
  void MoveTo(GameObject* train, const Vec3& at) {
    train->transform()->SetPosition(at);
    pointer->UpdateToProcess();
  }

  PointerHandler* pointer = nullptr;
  Image* player = nullptr;
  Image* opponent = nullptr;
  GameObject* playerTrain = nullptr;
  GameObject* opponentTrain = nullptr;
};

// Both markers start at the same point and climb with their own train's progress along its route:
// start, part way, the end, and never past the top of the bar.
TEST_F(PointerTest, BothMarkersFollowTheirTrainsAlongTheirRoutes) {
  const std::vector<Vec3> route = Hairpin();
  std::vector<Vec3> beside;
  for (const Vec3& p : route) beside.push_back(p + Vec3(-10.0f, 0.0f, 0.0f));
  MakePointer(route.front(), Vec3(200.0f, 0.0f, 0.0f));
  pointer->routePlayer = RoutePath(route);
  pointer->routeOpponent = RoutePath(beside);
  AddOpponent(beside.front(), Vec3(190.0f, 0.0f, 0.0f));
  pointer->StartToProcess();
  const float length = pointer->routePlayer.length();
  EXPECT_NEAR(pointer->totalDistance, length, 0.5f);

  struct Step {
    Vec3 player;
    Vec3 opponent;
    float playerShare;
    float opponentShare;
  };
  const Step steps[] = {
      {{0, 0, 0}, {-10, 0, 0}, 0.0f, 0.0f},
      {{0, 0, 200}, {-10, 0, 100}, 200.0f / length, 100.0f / pointer->routeOpponent.length()},
      // On the way back down: less z than before, further along the route.
      {{200, 0, 300}, {-10, 0, 300}, (length - 300.0f) / length, 300.0f / pointer->routeOpponent.length()},
      {{200, 0, 0}, {190, 0, 0}, 1.0f, 1.0f},
      {{200, 0, -80}, {190, 0, -40}, 1.0f, 1.0f},  // past the end
  };
  for (const Step& s : steps) {
    playerTrain->transform()->SetPosition(s.player);
    opponentTrain->transform()->SetPosition(s.opponent);
    pointer->UpdateToProcess();
    EXPECT_NEAR(PlayerMarkerY(), -100.0f + 200.0f * s.playerShare, 1.0f) << s.player.z;
    EXPECT_NEAR(OpponentMarkerY(), -100.0f + 200.0f * s.opponentShare, 1.5f) << s.opponent.z;
  }
}

// Driving forwards round the hairpin the marker only climbs; backing up lowers it again.
TEST_F(PointerTest, NeverRunsBackwardsWhileTheTrainDrivesForwards) {
  const std::vector<Vec3> route = Hairpin();
  MakePointer(route.front(), route.back());
  pointer->routePlayer = RoutePath(route);
  pointer->StartToProcess();
  float last = PlayerMarkerY();
  for (size_t i = 1; i < route.size(); ++i) {
    // Half-way between two points and a little off the line, as an engine on its rails is.
    MoveTo(playerTrain, (route[i - 1] + route[i]) * 0.5f + Vec3(0.8f, 0.0f, 0.0f));
    EXPECT_GE(PlayerMarkerY(), last - 1e-3f) << i;
    last = PlayerMarkerY();
  }
  EXPECT_NEAR(last, 100.0f, 1.0f);
  MoveTo(playerTrain, route[route.size() / 2]);
  EXPECT_LT(PlayerMarkerY(), last - 50.0f);
}

// Without a route the world z distance counts, as the level's own bar does on a straight line; without
// an opponent only the player's marker moves; a route that ends where it starts shows nothing.
TEST_F(PointerTest, WithoutARouteAlongZAndWithoutAnOpponentAlone) {
  MakePointer(Vec3(0, 0, 100), Vec3(0, 0, 500));
  pointer->StartToProcess();
  EXPECT_FLOAT_EQ(pointer->totalDistance, 400.0f);
  MoveTo(playerTrain, Vec3(3, 0, 300));
  EXPECT_NEAR(PlayerMarkerY(), 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(OpponentMarkerY(), -100.0f);

  RestartProcess();
  MakePointer(Vec3(0, 0, 300), Vec3(0, 0, 300));
  pointer->StartToProcess();
  MoveTo(playerTrain, Vec3(0, 0, 320));
  EXPECT_FALSE(std::isnan(PlayerMarkerY()));
  EXPECT_FLOAT_EQ(PlayerMarkerY(), -100.0f);
}

// The spawner's train: in single-player mode tracking starts at once; in a race it waits for the race
// manager, and the markers stay put until then.
TEST_F(PointerTest, StartsWithTheSpawnInSinglePlayerOnly) {
  for (bool race : {false, true}) {
    RestartProcess();
    MakePointer(Vec3(0, 0, 0), Vec3(0, 0, 400));
    GlobalVariables::isSinglePlayerMode = !race;
    GlobalVariables::isMultiPlayerMode = race;
    GameObject* root = Make("Train");
    pointer->OnPlayerTrainSpawned(*root, playerTrain);
    MoveTo(playerTrain, Vec3(0, 0, 200));
    EXPECT_FLOAT_EQ(PlayerMarkerY(), race ? -100.0f : 0.0f);
  }
}

}  // namespace
}  // namespace rx::test
