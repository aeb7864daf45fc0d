// The menu scene drawn in a window (SDL's offscreen driver) on a 16:9, a 20:9 and a 4:3 screen: every
// page shows the 3D backdrop (not one flat colour) behind its buttons, and each page's buttons change
// the pixels where they stand. With RX_MENU_SHOTS set to a folder, the pictures are kept there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/Program.h"
#include "frontend/UIHandler.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiLayout.h"
#include "state/GlobalVariables.h"

namespace rx::app {
namespace {

using Pixels = std::vector<std::uint8_t>;

// Holds one Program at a time and a temporary folder for its saves. A test calls Open, starts the
// program, moves time on with Frames and then calls CheckPage, which pictures the same moment
// without and with the UI. UiShare compares the two pictures, so what differs inside a button's
// rectangle is what the UI drew there.
class MenuWindowTest : public ::testing::Test {
 protected:
  // Set before any Program exists, because SDL reads the variable when its video starts. The final
  // 1 replaces a value already in the environment.
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

  MenuWindowTest() {
    Debug::SetConsoleEnabled(false);
    // The process id keeps test processes that run side by side out of each other's folder.
    dir = std::filesystem::temp_directory_path() / ("rx_menu_window_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
  }
  void Open(int width, int height) {
    // The old program goes first. Assigning the new one over it would build the second while the
    // first still lived, and the first's teardown would then run after the globals were reset.
    program.reset();
    GlobalVariables::ResetToDefaults();
    AppOptions options;
    options.mute = true;
    options.seed = 3;
    options.scene = "GameUI";
    options.width = width;
    options.height = height;
    options.saveDir = (dir / "saves").string();
    program = std::make_unique<Program>(options);
  }
  ~MenuWindowTest() override {
    // Members are destroyed only after this body, so without the explicit reset the program would
    // outlive its save folder.
    program.reset();
    std::filesystem::remove_all(dir);
  }

  void Frames(int n) {
    ProgramStepper frames(*program);
    for (int i = 0; i < n; ++i) frames.Step(Program::kFixedFrame, [] {});
  }

  // Fraction of the pixels inside `name`'s rectangle that the UI changes.
  double UiShare(const std::string& name, const Pixels& world, const Pixels& withUi) const {
    const GameObject* go = GameObject::Find(name);
    UiFrame f;
    // A missing object or one without a frame counts as 0, so CheckPage reports the button as not
    // drawn.
    if (!go || !UiLayout::FrameOf(go, f)) return 0.0;
    const int w = program->capturedWidth(), h = program->capturedHeight();
    const Vec2 a = f.toScreen.Apply(f.rect.min), b = f.toScreen.Apply(f.rect.max());
    // The corners may come in either order, hence min and max. Clamping to the picture keeps the
    // pixel index in range and leaves out parts beyond the edge.
    const int x0 = std::clamp(static_cast<int>(std::min(a.x, b.x)), 0, w), x1 = std::clamp(static_cast<int>(std::max(a.x, b.x)), 0, w);
    // Screen y grows upwards while picture rows run from the top, so the larger y gives the first
    // row: with h = 720, a button from y 100 to 180 covers rows 540 to 619.
    const int y0 = std::clamp(h - static_cast<int>(std::max(a.y, b.y)), 0, h), y1 = std::clamp(h - static_cast<int>(std::min(a.y, b.y)), 0, h);
    int differing = 0, area = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        // Four bytes a pixel, row after row: x = 10, y = 2 in a picture 1280 wide starts at byte
        // 10280.
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        ++area;
        // The first three channels are summed and the fourth ignored. A change of 8 in each makes
        // 24 and does not count; 9, 8 and 8 make 25 and do.
        if (std::abs(world[i] - withUi[i]) + std::abs(world[i + 1] - withUi[i + 1]) + std::abs(world[i + 2] - withUi[i + 2]) > 24) ++differing;
      }
    }
    return area > 0 ? static_cast<double>(differing) / area : 0.0;
  }

  void CheckPage(const std::string& file, const std::vector<std::string>& buttons) {
    // Other scenes need no backdrop, so the colour count is judged for GameUI alone.
    const bool withBackdrop = program->engine().activeSceneName() == "GameUI";
    // No frame is stepped between the two captures; movement in the world would otherwise pass for
    // UI.
    ASSERT_TRUE(program->CaptureNow(false));
    const Pixels world = program->captured();
    ASSERT_TRUE(program->CaptureNow(true));
    const Pixels withUi = program->captured();
    if (const char* keep = std::getenv("RX_MENU_SHOTS"); keep && *keep) {
      program->SaveScreenshot((std::filesystem::path(keep) / file).string());
    }
    const int w = program->capturedWidth(), h = program->capturedHeight();
    std::set<std::uint32_t> colours;
    // Every eighth pixel each way is enough: 160 x 90 samples at 1280x720.
    for (int y = 0; y < h; y += 8) {
      for (int x = 0; x < w; x += 8) {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        // Five bits a channel, so near shades fall together (200 and 207 both give 25) and slight
        // noise does not pass for a rich picture.
        colours.insert(static_cast<std::uint32_t>(world[i] >> 3) << 10 | static_cast<std::uint32_t>(world[i + 1] >> 3) << 5 |
                       static_cast<std::uint32_t>(world[i + 2] >> 3));
      }
    }
    if (withBackdrop) {
      EXPECT_GT(colours.size(), 20u) << file << ": the backdrop looks blank";
    }
    for (const std::string& b : buttons) EXPECT_GT(UiShare(b, world, withUi), 0.2) << file << ": " << b << " is not drawn";
  }

  std::filesystem::path dir;
  std::unique_ptr<Program> program;
};

TEST_F(MenuWindowTest, EveryPageIsDrawnOverTheBackdrop) {
  const struct {
    int page;
    const char* file;
    std::vector<std::string> buttons;
  } pages[] = {
      {UIHandler::kMainMenu, "main_menu.png", {"BTN_PLAY", "BTN_ENDLESS", "BTN_RACE", "BTN_SETTING", "BTN_GIFT"}},
      {UIHandler::kSettings, "settings.png", {"BTN_SOUND", "BTN_BACK", "BTN_SHARE"}},
      {UIHandler::kStore, "store.png", {"BTN_HOME", "BTN_MORE_GAMES"}},
      {UIHandler::kRaceSelection, "race_selection.png", {"BTN_1", "BTN_2", "BTN_3"}},
      {UIHandler::kFreeCoins, "free_coins.png", {"BTN_FB_LIKE", "BTN_SUBSCRIBE", "BTN_FOLLOW"}},
  };
  const struct {
    int page;
    const char* opener;
    const char* file;
    std::vector<std::string> buttons;
  } popUps[] = {
      {UIHandler::kMainMenu, "BTN_GIFT", "gift.png", {"BTN_FREECOINS", "BTN_GIFTCLOSE"}},
      {UIHandler::kMainMenu, "BTN_EXIT", "exit.png", {"BTN_EXIT_YES", "BTN_EXIT_NO"}},
      {UIHandler::kMainMenu, "BTN_RATEUS", "rate.png", {"RateButtonYes", "RateButtonNo"}},
      {UIHandler::kSettings, "BTN_SHARE", "share.png", {"ShareButtonYes", "ShareButtonNo"}},
  };
  // These come last because the pages and pop-ups above need the menu scene. An empty button list
  // checks only that both captures succeed.
  const struct {
    const char* scene;
    std::vector<std::string> buttons;
  } scenes[] = {{"StartUp", {}}, {"TitlePage", {}}, {"TrainSelectionPage", {"BTN_PLAY", "BTN_BACK"}},
                {"LevelSelectionPage", {"Back", "TEX_COINS_PLUS"}}, {"LoadingPage", {}}};
  for (Vec2 size : {Vec2(1280, 720), Vec2(2400, 1080), Vec2(1024, 768)}) {
    const std::string tag = std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y));
    Open(static_cast<int>(size.x), static_cast<int>(size.y));
    ASSERT_EQ(program->Start(), -1);
    ASSERT_FALSE(program->headless());
    program->SetDrawing(false);
    Frames(4 * 60);  // past the camera's glide
    for (const auto& p : pages) {
      SCOPED_TRACE(tag + " " + p.file);
      UIHandler::Instance()->RequestToEnableObject(p.page);
      Frames(60);
      CheckPage(tag + "_" + p.file, p.buttons);
    }
    for (const auto& p : popUps) {
      SCOPED_TRACE(tag + " " + p.file);
      // Asked for before each pop-up, since the opener is on this page and the loop before ended
      // on another.
      UIHandler::Instance()->RequestToEnableObject(p.page);
      Frames(40);
      ASSERT_TRUE(EventSystem::Current().Tap(p.opener));
      Frames(60);
      CheckPage(tag + "_" + p.file, p.buttons);
      // Leaves the pop-up, so that the next entry starts from the page itself.
      EventSystem::Current().focus().PressCancel();
      Frames(60);
    }
    for (const auto& s : scenes) {
      SCOPED_TRACE(tag + " " + s.scene);
      GlobalVariables::sSceneToBeLoaded = "";  // the loading page stays
      ASSERT_TRUE(program->engine().LoadSceneNow(s.scene));
      Frames(70);
      CheckPage(tag + "_" + s.scene + ".png", s.buttons);
    }
  }
}

}  // namespace
}  // namespace rx::app
