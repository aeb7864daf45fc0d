// Targets popped by a tap: a balloon straight ahead of the camera, at the middle of a 1280 × 720 screen.
#include <gtest/gtest.h>

#include "effects/ScoreManager.h"
#include "effects/TapToPop.h"
#include "effects/ballDestroy.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "tests/platform/ui/UiFixture.h"

namespace rx::test {
namespace {

const Vec2 kMiddle{640.0f, 360.0f};

class TapToPopTest : public UiFixture {
 protected:
  TapToPopTest() {
    ScoreManager::ResetStatics();
    GameObject* cam = Make("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    balloon = Make("Balloon");
    balloon->transform()->SetPosition(Vec3(0.0f, 0.0f, 10.0f));
    balloon->AddComponent<SphereCollider>()->radius = 1.0f;
    balloon->AddComponent<ballDestroy>()->level = 2;
    popper = Make("Balloons")->AddComponent<TapToPop>();
    popper->returnTime = 5.0f;
    Frame();
  }
  ~TapToPopTest() override { ScoreManager::ResetStatics(); }

  void Tap(Vec2 p) {
    Frame([&] { Input::FeedMouseButton(0, true, p); });
    Frame([&] { Input::FeedMouseButton(0, false, p); });
  }

  GameObject* balloon = nullptr;
  TapToPop* popper = nullptr;
};

TEST_F(TapToPopTest, ATapScoresOnceTheBalloonBurstsAndFloatsBack) {
  Tap(kMiddle);
  EXPECT_EQ(ScoreManager::score, 20);
  EXPECT_EQ(PlayerPrefs::GetInt("Score", 0), 20);
  Tap(kMiddle);  // bursting: a second tap, or a double tap, scores nothing
  EXPECT_EQ(ScoreManager::score, 20);
  Frames(20);
  EXPECT_FALSE(balloon->activeSelf());
  Tap(kMiddle);  // gone: nothing there to score
  EXPECT_EQ(ScoreManager::score, 20);
  for (int i = 0; i < 5 * 60; ++i) Frame();
  ASSERT_TRUE(balloon->activeSelf());
  EXPECT_EQ(balloon->transform()->localScale(), Vec3(1.0f));
  Tap(kMiddle);
  EXPECT_EQ(ScoreManager::score, 40);
  EXPECT_EQ(PlayerPrefs::GetInt("Score", 0), 40);
}

TEST_F(TapToPopTest, APressOnThePageOrBesideTheBalloonPopsNothing) {
  Canvas* canvas = MakeCanvas("Page", 0);
  Button* button = MakeButton(canvas, "Play", UiPlace::Centered({200, 200}, {0, 0}));
  int clicks = 0;
  button->onClick = [&](const std::string&) { ++clicks; };
  Frame();
  Tap(kMiddle);
  EXPECT_EQ(clicks, 1);  // the button's, not the balloon's
  EXPECT_EQ(ScoreManager::score, 0);
  Tap(kMiddle + Vec2(400.0f, 0.0f));
  EXPECT_EQ(ScoreManager::score, 0);
  EXPECT_TRUE(balloon->activeSelf());
}

// Without a pointer: Space or the pad's X pops the popper's own balloons one a press, in turn, and a
// held key pops no more.
TEST_F(TapToPopTest, SpaceOrPadXPopsItsOwnBalloonsOneAPress) {
  for (const char* name : {"Own_1", "Own_2"}) {
    GameObject* own = Make(name);
    own->transform()->SetParent(popper->transform());
    own->AddComponent<ballDestroy>();
  }
  Frame([] { Input::FeedKey(Key::Space, true); });
  EXPECT_EQ(ScoreManager::score, 10);
  Frames(5);  // still held
  EXPECT_EQ(ScoreManager::score, 10);
  Frame([] { Input::FeedKey(Key::Space, false); });
  Frame([] { Input::FeedPadButton(PadButton::X, true); });
  Frame([] { Input::FeedPadButton(PadButton::X, false); });
  EXPECT_EQ(ScoreManager::score, 20);
  Frame([] { Input::FeedKey(Key::Space, true); });  // both bursting or gone: nothing left afloat
  Frame([] { Input::FeedKey(Key::Space, false); });
  EXPECT_EQ(ScoreManager::score, 20);
  EXPECT_TRUE(balloon->activeSelf()) << "the balloon that is not its own stays";
}

}  // namespace
}  // namespace rx::test
