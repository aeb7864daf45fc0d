// The train-selection page as the game builds it: the buttons of the shown train, buying, the video
// and share unlocks, the arrows at both ends, Play by mode, and the camera's neighbour reset and drag.
#include <gtest/gtest.h>

#include "camera/TrainSelectionCamera.h"
#include "frontend/MenuModes.h"
#include "frontend/MenuPageBase.h"
#include "frontend/MenuTrainMovement.h"
#include "frontend/TrainSelectionHandler.h"
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "platform/core/SceneManager.h"
#include "platform/physics/RailTrain.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiFocus.h"
#include "platform/services/Application.h"
#include "platform/store/PlayerPrefs.h"
#include "scenes/TrainCatalog.h"
#include "scenes/TrainSelectionScene.h"
#include "state/GameManager.h"
#include "state/ProgressKeys.h"
#include "tests/frontend/MenuFixture.h"

namespace rx::test {
namespace {

class TrainSelectionTest : public MenuFixture {
 protected:
  TrainSelectionTest() {
    SceneRegistry::Register(MenuModes::kTrainSelectionScene, BuildTrainSelectionScene);
    SceneRegistry::Register(MenuModes::kLevelSelectionScene, [](Scene& s) { s.Create("LevelMapStandIn"); });
  }
  ~TrainSelectionTest() override { TrainSelectionHandler::rewardedVideo = nullptr; }
  void OpenPage() {
    Open(MenuModes::kTrainSelectionScene);
    Step(0.3f);
  }
  TrainSelectionHandler& page() { return *TrainSelectionHandler::Instance(); }
  // A tap on a button of the page and the click delay.
  void Click(const std::string& name) {
    page().OnClick(name);
    Step(0.4f);
  }
  void ShowTrain(int index) {
    while (GlobalVariables::i_CurrentTrainSelected < index) Click("BTN_RIGHT_ARROW");
  }
  bool Active(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }
  int Coins() { return PlayerPrefs::GetInt(ProgressKeys::kTotalCoinsAvaliable); }
  std::string OwnershipLine(int train) {
    for (Text* t : page().TEX_TRAIN_INFO[static_cast<size_t>(train)]->GetComponentsInChildren<Text>(true)) {
      if (t->gameObject()->name == "Ownership") return t->text;
    }
    return "<none>";
  }
};

TEST_F(TrainSelectionTest, OpensOnTrainZeroWithPlayOnly) {
  GlobalVariables::i_CurrentTrainSelected = 7;
  OpenPage();
  EXPECT_EQ(GlobalVariables::i_CurrentTrainSelected, 0);
  EXPECT_TRUE(Active(page().BTN_PLAY));
  EXPECT_FALSE(Active(page().BTN_BUY));
  EXPECT_FALSE(Active(page().TEX_LOCK));
  EXPECT_FALSE(Active(page().BTN_LEFT_ARROW));
  EXPECT_TRUE(Active(page().BTN_RIGHT_ARROW));
  EXPECT_TRUE(Active(page().TEX_TRAIN_INFO[0]));
  EXPECT_FALSE(Active(page().TEX_TRAIN_INFO[1]));
  EXPECT_EQ(OwnershipLine(0), "OWNED");
}

TEST_F(TrainSelectionTest, ArrowsStopAtBothEnds) {
  OpenPage();
  Click("BTN_LEFT_ARROW");
  EXPECT_EQ(GlobalVariables::i_CurrentTrainSelected, 0);
  ShowTrain(24);
  EXPECT_FALSE(Active(page().BTN_RIGHT_ARROW));
  EXPECT_TRUE(Active(page().BTN_LEFT_ARROW));
  Click("BTN_RIGHT_ARROW");
  EXPECT_EQ(GlobalVariables::i_CurrentTrainSelected, 24);
  Step(0.3f);
  EXPECT_TRUE(Active(page().TEX_LOCK));
  EXPECT_TRUE(Active(page().TEX_TRAIN_INFO[24]));
}

TEST_F(TrainSelectionTest, BuyNeedsTheWholePriceAndPaysOnce) {
  OpenPage();
  ShowTrain(5);
  const int price = page().TrainCost[5];
  struct Case {
    int coins;
    bool bought;
  };
  for (Case c : {Case{price - 1, false}, Case{price, true}}) {
    SCOPED_TRACE(c.coins);
    PlayerPrefs::SetInt(ProgressKeys::kTotalCoinsAvaliable, c.coins);
    // A double tap: the second tap comes while the first still waits, a third after the purchase.
    page().OnClick("BTN_BUY");
    page().OnClick("BTN_BUY");
    Step(0.4f);
    Click("BTN_BUY");
    EXPECT_EQ(Coins(), c.bought ? 0 : c.coins);
    EXPECT_EQ(GameManager::Instance()->IsTrainOwned(5), c.bought);
    EXPECT_EQ(Active(page().BTN_PLAY), c.bought);
    EXPECT_EQ(Active(page().BTN_BUY), !c.bought);
    EXPECT_EQ(OwnershipLine(5), c.bought ? "OWNED" : "LOCKED");
    EXPECT_EQ(page()._trainCost->text, MenuPageBase::FormatCoins(price));
    EXPECT_FALSE(Active(page().notEnoughMoneyText));
  }
  Step(0.3f);
  EXPECT_FALSE(Active(page().TEX_LOCK));
}

TEST_F(TrainSelectionTest, AnOwnedTrainIsNeverChargedAgain) {
  GameManager* manager = GameManager::Instance();
  PlayerPrefs::SetInt(ProgressKeys::kTotalCoinsAvaliable, 50000);
  manager->RequestToBuyTrain(6000, 2, GAME_STATE::TRAIN_SELECTION);
  manager->RequestToBuyTrain(6000, 2, GAME_STATE::TRAIN_SELECTION);
  EXPECT_EQ(Coins(), 44000);
  manager->RequestToBuyTrain(100, 0, GAME_STATE::TRAIN_SELECTION);
  EXPECT_EQ(Coins(), 44000);
}

class CountingVideo : public RewardedVideo {
 public:
  bool ready = true;
  bool IsRewardedVideoAvailable() override { return ready; }
  void ShowRewardedVideo(std::function<void()> onEarned) override { onEarned(); }
};

TEST_F(TrainSelectionTest, VideosCountDownToTheUnlock) {
  CountingVideo video;
  TrainSelectionHandler::rewardedVideo = &video;
  OpenPage();
  ShowTrain(2);
  ASSERT_TRUE(Active(page().BTN_VideoUnlock));
  Text* label = page().BTN_VideoUnlock->GetComponentInChildren<Text>(true);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "Watch 5 videos \n to unlock");
  for (int left = 4; left >= 1; --left) {
    Click("BTN_VideoUnlock");
    EXPECT_EQ(label->text, "Watch " + std::to_string(left) + " videos \n to unlock");
    EXPECT_FALSE(GameManager::Instance()->IsTrainOwned(2));
  }
  Click("BTN_VideoUnlock");
  EXPECT_TRUE(GameManager::Instance()->IsTrainOwned(2));
  EXPECT_FALSE(Active(page().BTN_VideoUnlock));
  EXPECT_TRUE(Active(page().BTN_PLAY));
  // Train 4 keeps its button while its own counter is above 0, whatever train 3's says.
  PlayerPrefs::SetInt(TrainSelectionHandler::videosKey2, 0);
  ShowTrain(4);
  EXPECT_TRUE(Active(page().BTN_VideoUnlock));
  ShowTrain(5);
  EXPECT_FALSE(Active(page().BTN_VideoUnlock));
}

TEST_F(TrainSelectionTest, WithoutAVideoTheButtonSaysSo) {
  OpenPage();
  ShowTrain(3);
  Click("BTN_VideoUnlock");
  EXPECT_EQ(PlayerPrefs::GetInt(TrainSelectionHandler::videosKey2, 7), 7);
  ASSERT_TRUE(Active(Ref<GameObject>(page().noticeText->gameObject())));
  EXPECT_EQ(page().noticeText->text, "No video is available right now.");
}

TEST_F(TrainSelectionTest, ShareCopiesTheAddressAndUnlocksTheTrainShownThreeSecondsLater) {
  Application::ClearClipboardTexts();
  OpenPage();
  ShowTrain(9);
  Click("BTN_UNLOCK_FB");
  Step(1.0f);
  ASSERT_TRUE(Active(page().sharepopup));
  Click("BTN_share_FB");
  EXPECT_FALSE(Active(page().sharepopup));
  ASSERT_EQ(Application::ClipboardTexts().size(), 1u);
  EXPECT_EQ(Application::ClipboardTexts()[0].rfind("https://", 0), 0u);
  Click("BTN_RIGHT_ARROW");
  Step(3.0f);
  EXPECT_FALSE(GameManager::Instance()->IsTrainOwned(9));
  EXPECT_TRUE(GameManager::Instance()->IsTrainOwned(10));
}

TEST_F(TrainSelectionTest, PlayLeadsOnByMode) {
  struct Case {
    void (*mode)();
    const char* scene;
    const char* stored;
  };
  for (Case c : {Case{&MenuModes::SetLevels, MenuModes::kLoadingScene, MenuModes::kLevelSelectionScene},
                 Case{&MenuModes::SetRace, MenuModes::kTrainSelectionScene, nullptr}}) {
    c.mode();
    GlobalVariables::sSceneToBeLoaded = "";
    OpenPage();
    Click("BTN_PLAY");
    EXPECT_EQ(scene(), c.scene);
    if (c.stored) {
      EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, c.stored);
    }
  }
  // A race with no race scene in the game: the page stays and says so.
  EXPECT_EQ(page().noticeText->text, "Races are coming soon.");
}

TEST_F(TrainSelectionTest, BackAndCoinsReturnToTheirMenuPages) {
  for (auto [button, index] : {std::pair{"BTN_BACK", 0}, std::pair{"TEX_COINS_PLUS", 2}}) {
    OpenPage();
    Click(button);
    EXPECT_EQ(scene(), "GameUI");
    Step(0.5f);
    EXPECT_EQ(MenuFixture::page(), index);
  }
}

TEST_F(TrainSelectionTest, CameraDragStaysInItsBandAndNeighboursGoBack) {
  OpenPage();
  Step(1.2f);
  auto* camera = static_cast<TrainSelectionCamera*>(page()._cameraScr.get());
  ASSERT_TRUE(page().mb_IsCameraRotationEnable);
  SelectionTrainScript* first = page()._selectionTrainScrs[0].get();
  const Vec3 start = first->_startPos;
  // A drag from the middle far to the right and down: clamped to +3 sideways and to the band's top.
  camera->_startTouchPoint = Vec3(640.0f, 360.0f, 0.0f);
  camera->_currentTouchPoint = Vec3(640.0f + 1000.0f, 360.0f - 1000.0f, 0.0f);
  camera->CalculatePosChange();
  const Vec3 moved = first->TrainFrontViewCameraPos->localPosition();
  EXPECT_FLOAT_EQ(moved.x, start.x + 3.0f);
  EXPECT_FLOAT_EQ(moved.y, start.y + 3.0f);
  // A drag that starts in the top tenth moves nothing.
  camera->_startTouchPoint = Vec3(640.0f, 700.0f, 0.0f);
  camera->_currentTouchPoint = Vec3(100.0f, 100.0f, 0.0f);
  camera->CalculatePosChange();
  EXPECT_EQ(first->TrainFrontViewCameraPos->localPosition(), moved);
  // Stepping to train 1 puts train 0's viewpoint back.
  Click("BTN_RIGHT_ARROW");
  EXPECT_EQ(first->TrainFrontViewCameraPos->localPosition(), start);
  EXPECT_FALSE(page().mb_IsCameraRotationEnable);
  Step(1.0f);
  EXPECT_TRUE(page().mb_IsCameraRotationEnable);
}

// The trains near the camera show their full models and the rest their stand-ins, also after a glide;
// equal parts of different trains are one mesh object.
TEST_F(TrainSelectionTest, OnlyTrainsNearTheCameraShowTheirFullModels) {
  OpenPage();
  auto detailed = [&] {
    std::set<int> shown;
    for (size_t k = 0; k < page()._selectionTrainScrs.size(); ++k) {
      SelectionTrainScript* train = page()._selectionTrainScrs[k].get();
      EXPECT_NE(train->detailShown(), train->standIn->activeSelf()) << k;
      if (train->detailShown()) shown.insert(static_cast<int>(k));
    }
    return shown;
  };
  EXPECT_EQ(detailed(), (std::set<int>{0, 1}));
  Click("BTN_RIGHT_ARROW");
  // While the camera glides from train 0 to train 1, both ends keep their neighbours.
  EXPECT_EQ(detailed(), (std::set<int>{0, 1, 2}));
  Step(TrainSelectionHandler::kGlideSeconds);
  ShowTrain(12);
  Step(TrainSelectionHandler::kGlideSeconds);
  EXPECT_EQ(detailed(), (std::set<int>{11, 12, 13}));

  std::set<const Mesh*> wheelSets;
  size_t wheelObjects = 0;
  for (const Ref<SelectionTrainScript>& train : page()._selectionTrainScrs) {
    for (MeshRenderer* r : train->detail->GetComponentsInChildren<MeshRenderer>(true)) {
      if (r->gameObject()->name != "WheelSet") continue;
      wheelSets.insert(r->mesh.get());
      ++wheelObjects;
    }
  }
  EXPECT_GT(wheelObjects, 25u * 8u);
  std::set<float> radii;
  for (const TrainTemplateDef& def : GameTrains().trains) radii.insert(def.train.wheelRadius);
  EXPECT_EQ(wheelSets.size(), radii.size()) << "one wheel-set mesh per wheel size";
}

// The show train drives itself round its closed loop on its own wheels: it gathers speed up to its cap
// and, lap after lap, never meets a buffer stop.
TEST_F(TrainSelectionTest, TheShowTrainRunsRoundItsLoop) {
  OpenPage();
  GameObject* show = GameObject::Find("MenuTrain");
  ASSERT_NE(show, nullptr);
  auto* rails = show->GetComponent<RailTrain>();
  auto* drive = show->GetComponent<MenuTrainMovement>();
  ASSERT_TRUE(rails && drive);
  ASSERT_FALSE(drive->_WheelRigidBodys.empty());
  GameObject* engine = show->transform()->Find("Engine")->gameObject();
  const Vec3 start = engine->transform()->position();
  float fastest = 0.0f;
  float travelled = 0.0f;
  Vec3 last = start;
  for (int second = 0; second < 90; ++second) {
    Step(1.0f);
    const Vec3 now = engine->transform()->position();
    travelled += glm::length(now - last);
    last = now;
    fastest = std::max(fastest, static_cast<float>(std::fabs(rails->speed())));
    // On the loop's ground: between its straights and within its half circles' reach.
    EXPECT_GE(now.x, -116.0f);
    EXPECT_LE(now.x, -62.0f);
    EXPECT_GE(now.z, -97.0f);
    EXPECT_LE(now.z, 27.0f);
  }
  const float cap = std::sqrt((kShowTrainMaxSpeed + 1.0f) * 5.0f);
  EXPECT_GT(std::fabs(rails->speed()), 1.0f) << "still running after a minute and a half";
  EXPECT_LE(fastest, cap * 1.05f);
  EXPECT_GT(travelled, 2.0f * 303.0f) << "at least two laps";
  EXPECT_GT(glm::length(drive->_WheelRigidBodys.front()->angularVelocity), 0.5f) << "the wheels turn";
}

// Every button the page shows, in each of its states, is reached from the focus's first place by the
// arrow keys and pressed by Return; Escape presses Back, or the pop-up's Close while it is open.
TEST_F(TrainSelectionTest, KeysReachAndPressEveryShownButton) {
  EventSystem::Current().bindings().SetCallback("Back", [] { EventSystem::Current().focus().PressCancel(); });
  UiFocus& focus = EventSystem::Current().focus();
  std::vector<std::string> pressed;
  // The buttons report to a recorder only, so a press shows here and changes nothing on the page.
  auto record = [&] {
    for (Button* b : FindObjectsOfType<Button>(false)) {
      b->onClick = [&pressed](const std::string& name) { pressed.push_back(name); };
    }
  };
  // The arrow-key way from the focus's first place to each button it reaches.
  auto paths = [&] {
    focus.Hide();
    EXPECT_TRUE(focus.Move(Vec2(0.0f)));
    std::map<GameObject*, std::vector<Key>> way{{focus.focused(), {}}};
    std::vector<GameObject*> todo{focus.focused()};
    const std::pair<Vec2, Key> keys[] = {
        {Vec2(1, 0), Key::Right}, {Vec2(-1, 0), Key::Left}, {Vec2(0, 1), Key::Up}, {Vec2(0, -1), Key::Down}};
    while (!todo.empty()) {
      GameObject* from = todo.front();
      todo.erase(todo.begin());
      for (const auto& [d, key] : keys) {
        focus.SetFocus(from);
        if (!focus.Move(d) || way.count(focus.focused())) continue;
        way[focus.focused()] = way[from];
        way[focus.focused()].push_back(key);
        todo.push_back(focus.focused());
      }
    }
    focus.Hide();
    return way;
  };
  auto check = [&](const char* where, const std::set<std::string>& expected) -> std::vector<std::string> {
    SCOPED_TRACE(where);
    record();
    const auto way = paths();
    std::set<std::string> reached;
    for (GameObject* b : focus.Reachable()) {
      auto found = way.find(b);
      if (found == way.end()) {
        ADD_FAILURE() << "the keys never reach " << b->name;
        continue;
      }
      // The first arrow only shows the focus; the path's keys then lead to the button.
      PressKey(Key::Down);
      focus.Hide();
      EXPECT_TRUE(focus.Move(Vec2(0.0f)));
      for (Key k : found->second) PressKey(k);
      if (focus.focused() != b) {
        ADD_FAILURE() << "the keys lead elsewhere than " << b->name;
        continue;
      }
      pressed.clear();
      PressKey(Key::Return);
      EXPECT_EQ(pressed, std::vector<std::string>{b->name});
      reached.insert(b->name);
      Step(0.5f);  // the press effect over, the buttons back in place
    }
    for (const std::string& name : expected) EXPECT_TRUE(reached.count(name)) << name << " is not pressable by keys";
    pressed.clear();
    PressKey(Key::Escape);
    return pressed;
  };

  OpenPage();
  EXPECT_EQ(check("train 0", {"BTN_BACK", "TEX_COINS_PLUS", "BTN_RIGHT_ARROW", "BTN_PLAY"}),
            std::vector<std::string>{"BTN_BACK"});
  OpenPage();
  ShowTrain(2);
  Step(0.3f);
  EXPECT_EQ(check("a train for videos",
                  {"BTN_BACK", "TEX_COINS_PLUS", "BTN_LEFT_ARROW", "BTN_RIGHT_ARROW", "BTN_BUY", "BTN_UNLOCK_FB",
                   "BTN_VideoUnlock"}),
            std::vector<std::string>{"BTN_BACK"});
  OpenPage();
  ShowTrain(24);
  Click("BTN_UNLOCK_FB");
  Step(1.2f);
  ASSERT_TRUE(Active(page().sharepopup));
  EXPECT_EQ(check("the share pop-up", {"BTN_share_FB", "BTN_close_FB"}), std::vector<std::string>{"BTN_close_FB"});
}

}  // namespace
}  // namespace rx::test
