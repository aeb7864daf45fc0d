// The screens of a real level scene (the in-level UI as the level builder makes it) at several window
// shapes: what a hidden panel shows, and how its controls are reached.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/GamePlayManager.h"
#include "level/GameStatics.h"
#include "platform/core/Screen.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/UiDrawList.h"
#include "scenes/LevelBuilder.h"
#include "state/GlobalVariables.h"
#include "tests/support/EngineFixture.h"

namespace rx::test {
namespace {

struct WindowSize {
  int w, h;
};
constexpr WindowSize kSizes[] = {{1280, 720}, {720, 1280}, {2560, 1080}, {1024, 768}};

class LevelScreensTest : public EngineFixture {
 protected:
  LevelScreensTest() {
    ResetGameStatics();
    GlobalVariables::isSinglePlayerMode = true;
    RegisterLevelScenes();
  }
  ~LevelScreensTest() override {
    Screen::SetSize(1280, 720);
    Time::SetTimeScale(1.0f);
  }

  void LoadLevel(WindowSize size) {
    engine.reset();
    engine = std::make_unique<Engine>();
    Screen::SetSize(size.w, size.h);
    ASSERT_TRUE(engine->LoadSceneNow("Level1"));
    StepFrames(2);
  }

  // The UI drawn now that covers part of the window.
  static std::vector<std::string> DrawnOnScreen() {
    DrawList2D list;
    BuildUiDrawList(list);
    const Vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    std::vector<std::string> drawn;
    for (const DrawCmd2D& c : list.cmds) {
      const bool inside = c.pos.x < screen.x && c.pos.y < screen.y && c.pos.x + c.size.x > 0 && c.pos.y + c.size.y > 0;
      if (inside) drawn.push_back(c.kind == DrawCmd2D::Kind::Text ? "text \"" + c.text + "\"" : "a rect");
    }
    return drawn;
  }
};

// While the opening camera sweep runs nothing of the in-level UI shows: the driving screen, the door
// buttons, the pop-ups and the tutorial-complete panel wait hidden whatever the window's shape.
TEST_F(LevelScreensTest, HiddenPanelsStayHiddenAtEveryWindowShape) {
  for (WindowSize size : kSizes) {
    SCOPED_TRACE(testing::Message() << size.w << "x" << size.h);
    ASSERT_NO_FATAL_FAILURE(LoadLevel(size));
    ASSERT_EQ(GlobalVariables::mGameState, eGAME_STATE::InitialDelay);
    EXPECT_EQ(DrawnOnScreen(), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace rx::test
