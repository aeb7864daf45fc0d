// The game in a window (SDL's offscreen driver): level 1 drawn at the start station, while driving and
// at the result pop-up. Each picture must show the 3D view (not one flat colour) and the HUD on top of
// it: inside the screen rectangles of the HUD's controls the picture differs from the same frame drawn
// without the UI canvases. Most frames are stepped without drawing; only the captured ones are drawn.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/Program.h"
#include "level/GamePlayManager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/PngFile.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/UiLayout.h"
#include "state/GlobalVariables.h"
#include "train/TrainMovementScript.h"

namespace rx::app {
namespace {

using Pixels = std::vector<std::uint8_t>;

struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // picture rows from the top, [x0, x1) × [y0, y1)
};

class GameWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

  GameWindowTest() {
    Debug::SetConsoleEnabled(false);
    dir = std::filesystem::temp_directory_path() / ("rx_window_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    AppOptions options;
    options.mute = true;
    options.seed = 11;
    options.level = 1;
    options.saveDir = (dir / "saves").string();
    program = std::make_unique<Program>(options);
  }
  ~GameWindowTest() override {
    program.reset();
    std::filesystem::remove_all(dir);
  }

  // Steps undrawn frames (the driver at the controls when `drive`) until `done` holds; false when it
  // never did within `seconds` of game time.
  bool StepUntil(const std::function<bool()>& done, double seconds, bool drive) {
    ProgramStepper frames(*program);
    Engine& engine = program->engine();
    for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
      if (done()) return true;
      if (!frames.Step(Program::kFixedFrame, [&] {
            if (drive) driver.Control(engine);
          })) {
        return false;
      }
    }
    return done();
  }

  // The screen rectangle of a UI object, in picture pixels.
  PixelBox BoxOf(const std::string& name) const {
    GameObject* go = GameObject::Find(name);
    PixelBox box;
    UiFrame frame;
    if (!go || !UiLayout::FrameOf(go, frame)) return box;
    const int w = program->capturedWidth(), h = program->capturedHeight();
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (Vec2 corner : {frame.rect.min, frame.rect.max(), Vec2(frame.rect.min.x, frame.rect.max().y),
                        Vec2(frame.rect.max().x, frame.rect.min.y)}) {
      const Vec2 p = frame.toScreen.Apply(corner);
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    box.x0 = std::clamp(static_cast<int>(minX), 0, w);
    box.x1 = std::clamp(static_cast<int>(maxX), 0, w);
    box.y0 = std::clamp(h - static_cast<int>(maxY), 0, h);  // screen y runs up, picture rows down
    box.y1 = std::clamp(h - static_cast<int>(minY), 0, h);
    return box;
  }

  // Draws the current frame without and with the UI, writes the latter to `file` and checks both:
  // the 3D view is not blank, and each named HUD control changes the pixels inside its rectangle.
  void CheckPicture(const std::string& file, const std::vector<std::string>& hud) {
    ASSERT_TRUE(program->CaptureNow(false));
    const Pixels world = program->captured();
    ASSERT_TRUE(program->CaptureNow(true));
    const Pixels withUi = program->captured();
    const int w = program->capturedWidth(), h = program->capturedHeight();
    ASSERT_EQ(world.size(), static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    ASSERT_TRUE(program->SaveScreenshot((dir / file).string()));
    ASSERT_TRUE(PngFile::Read(dir / file));

    // Not blank: the view has many colours (sky, ground, rails, the train), sampled on a grid.
    std::set<std::uint32_t> colours;
    for (int y = 0; y < h; y += 8) {
      for (int x = 0; x < w; x += 8) {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        colours.insert(static_cast<std::uint32_t>(world[i] >> 3) << 10 | static_cast<std::uint32_t>(world[i + 1] >> 3) << 5 |
                       static_cast<std::uint32_t>(world[i + 2] >> 3));
      }
    }
    EXPECT_GT(colours.size(), 20u) << file << ": the 3D view looks blank";

    for (const std::string& name : hud) {
      SCOPED_TRACE(file + ": " + name);
      const GameObject* go = GameObject::Find(name);
      ASSERT_NE(go, nullptr);
      EXPECT_TRUE(UiLayout::IsShown(go));
      const PixelBox box = BoxOf(name);
      const int area = (box.x1 - box.x0) * (box.y1 - box.y0);
      ASSERT_GT(area, 100) << "no room on screen";
      int differing = 0;
      for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
          const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
          const int d = std::abs(world[i] - withUi[i]) + std::abs(world[i + 1] - withUi[i + 1]) +
                        std::abs(world[i + 2] - withUi[i + 2]);
          if (d > 24) ++differing;
        }
      }
      EXPECT_GT(differing, area / 10) << "the HUD is not drawn there (" << differing << " of " << area << " pixels)";
    }
  }

  std::filesystem::path dir;
  std::unique_ptr<Program> program;
  AutoplayDriver driver;
};

TEST_F(GameWindowTest, Level1IsDrawnWithItsHudAtTheStartWhileDrivingAndAtTheResult) {
  ASSERT_EQ(program->Start(), -1);
  ASSERT_FALSE(program->headless());
  program->SetDrawing(false);
  // The first-run tutorial would stop the train with its messages; this player has seen it.
  PlayerPrefs::SetInt("Kivra_TutorialDone", 1);
  auto state = [] { return GlobalVariables::mGameState; };

  // At the start station, the door button showing.
  ASSERT_TRUE(StepUntil(
      [&] {
        GameObject* open = GameObject::Find("DoorOpen");
        return state() == eGAME_STATE::StartStation && open && UiLayout::IsShown(open);
      },
      40.0, false));
  StepUntil([] { return false; }, 0.5, false);  // let the button finish sliding in
  CheckPicture("start_station.png", {"DoorOpen"});

  // Driving: the driver boards and sets off; the picture once the train is well under way.
  ASSERT_TRUE(StepUntil(
      [&] {
        TrainMovementScript* train = TrainMovementScript::Instance();
        return state() == eGAME_STATE::GamePlay && train && train->m_fTrainSpeed >= 20.0f;
      },
      120.0, true))
      << driver.activity();
  CheckPicture("driving.png", {"Accelerometer", "Halt", "HUD-Display"});

  // The result pop-up once the last station is reached.
  ASSERT_TRUE(StepUntil([&] { return state() == eGAME_STATE::LevelComplete; }, 900.0, true)) << driver.activity();
  driver.ReleaseAll();
  StepUntil([] { return false; }, 2.0, false);  // the pop-up slides in and counts up
  CheckPicture("result.png", {"LevelComplete"});
}

// A script in a window run records what the player sees: `shot FILE` at a moment of the script and
// --screenshot at its end. The run has the saved-progress manager of a player's game: a first run
// starts with 2500 coins.
TEST_F(GameWindowTest, AScriptRecordsWhatThePlayerSees) {
  program.reset();
  const std::filesystem::path script = dir / "look.script";
  const std::filesystem::path opening = dir / "opening.png";
  const std::filesystem::path end = dir / "end.png";
  std::ofstream(script) << "expect pref:sTotalCoinsAvaliable == 2500\n"
                        << "frames 20\n"
                        << "shot " << opening.string() << "\n"
                        << "frames 10\n";
  AppOptions options;
  options.mute = true;
  options.seed = 11;
  options.width = 640;
  options.height = 360;
  options.saveDir = (dir / "saves").string();
  options.script = script.string();
  options.screenshot = end.string();
  ASSERT_EQ(RunGame(options), kExitOk);
  for (const std::filesystem::path& file : {opening, end}) {
    SCOPED_TRACE(file.string());
    std::string error;
    std::optional<Texture> png = PngFile::Read(file, &error);
    ASSERT_TRUE(png) << error;
    EXPECT_EQ(png->width, 640);
    EXPECT_EQ(png->height, 360);
    std::set<std::uint32_t> colours;
    for (size_t i = 0; i + 3 < png->rgba.size(); i += 4 * 97) {
      colours.insert(static_cast<std::uint32_t>(png->rgba[i]) << 16 | static_cast<std::uint32_t>(png->rgba[i + 1]) << 8 |
                     png->rgba[i + 2]);
    }
    EXPECT_GT(colours.size(), 20u) << "the picture looks blank";
  }
}

// A picture of an autoplayed race or endless run is taken at the frame --frames names, as a level's
// is: the run stops there (the endless mode drove its ten minutes, the race to its end) and the
// picture shows that moment.
TEST_F(GameWindowTest, AutoplayPicturesOfRaceAndEndlessStopAtTheirFrame) {
  program.reset();
  for (const char* which : {"race", "endless"}) {
    SCOPED_TRACE(which);
    const std::filesystem::path picture = dir / (std::string(which) + ".png");
    AppOptions options;
    options.mute = true;
    options.seed = 5;
    options.width = 320;
    options.height = 180;
    options.saveDir = (dir / ("saves-" + std::string(which))).string();
    options.autoplay = which;
    options.frames = 300;
    options.screenshot = picture.string();
    testing::internal::CaptureStdout();
    RunGame(options);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("\"result\":\"running\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"simSeconds\":5"), std::string::npos) << out;
    std::string error;
    std::optional<Texture> png = PngFile::Read(picture, &error);
    ASSERT_TRUE(png) << error;
    EXPECT_EQ(png->width, 320);
  }
}

// Paused and left alone, the game runs on at a few frames a second and shows nothing new: its world
// stands still and its UI does not change. Back in the game, frames are drawn again.
TEST_F(GameWindowTest, APausedGameLeftAloneIsNotDrawnAgain) {
  ASSERT_EQ(program->Start(), -1);
  program->SetDrawing(false);
  PlayerPrefs::SetInt("Kivra_TutorialDone", 1);
  ASSERT_TRUE(StepUntil([] { return GlobalVariables::mGameState == eGAME_STATE::GamePlay; }, 120.0, true));
  program->SetDrawing(true);
  GamePlayManager::Instance()->OnPauseClick();
  // The ordinary loop, paced: the pop-up shows, time stops, and a second later the pacing slows.
  using Clock = std::chrono::steady_clock;
  auto loopFor = [&](double seconds) {
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (Clock::now() < end) ASSERT_TRUE(program->LoopFrame());
  };
  loopFor(2.5);
  ASSERT_EQ(Time::timeScale(), 0.0f);
  const int shown = program->framesShown(), run = static_cast<int>(program->frameTimes().count());
  loopFor(0.6);
  EXPECT_GT(static_cast<int>(program->frameTimes().count()), run) << "the loop goes on";
  EXPECT_EQ(program->framesShown(), shown) << "but shows nothing new";

  GamePlayManager::Instance()->ClosePausePopUp();
  loopFor(0.2);
  EXPECT_GT(program->framesShown(), shown);
}

// The stored "Antialiasing" setting is read at start: absent (or a value the game never writes) it is
// automatic, none on this software renderer; --msaa overrides it for the run.
TEST(GameAntialiasingTest, TheStoredSettingHoldsUnlessTheRunSaysOtherwise) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  Debug::SetConsoleEnabled(false);
  struct Case {
    std::optional<int> stored;
    int flag;  // -1: no --msaa
    int samples;
  };
  const Case cases[] = {{std::nullopt, -1, 0}, {2, -1, 2}, {4, -1, 4}, {0, -1, 0}, {3, -1, 0}, {4, 0, 0}, {0, 2, 2}};
  const std::filesystem::path saves =
      std::filesystem::temp_directory_path() / ("rx_window_msaa_" + std::to_string(getpid()));
  for (const Case& c : cases) {
    SCOPED_TRACE("stored " + (c.stored ? std::to_string(*c.stored) : std::string("none")) + ", --msaa " +
                 std::to_string(c.flag));
    std::filesystem::remove_all(saves);
    AppOptions options;
    options.mute = true;
    options.scene = "Empty";
    options.saveDir = saves.string();
    if (c.stored) {
      AppOptions headless = options;
      headless.headless = true;
      Program before(headless);
      ASSERT_EQ(before.Start(), -1);
      PlayerPrefs::SetInt("Antialiasing", *c.stored);
    }
    options.msaa = c.flag;
    Program program(options);
    ASSERT_EQ(program.Start(), -1);
    ASSERT_NE(program.renderer(), nullptr);
    EXPECT_EQ(program.renderer()->msaa(), c.samples);
  }
  std::filesystem::remove_all(saves);
}

}  // namespace
}  // namespace rx::app
