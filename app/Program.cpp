#include "app/Program.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <random>
#include <thread>

#include "app/Autoplay.h"
#include "app/NoticeToast.h"
#include "app/ScenarioRunner.h"
#include "app/SceneCatalog.h"
#include "effects/FPSHUD.h"
#include "platform/ads/AdNetwork.h"
#include "level/GamePlayManager.h"
#include "platform/audio/AudioClips.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Icons.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/Application.h"
#include "platform/sdl/AlDevice.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/Window.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/SaveDir.h"
#include "platform/store/SaveFolderLock.h"
#include "platform/store/Store.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/UiDrawList.h"
#include "services/AdManager.h"
#include "scenes/AdContent.h"
#include "scenes/GameContent.h"
#include "scenes/LevelBuilder.h"
#include "scenes/LevelDataDir.h"
#include "scenes/StartupScenes.h"
#include "state/GlobalVariables.h"
#include "state/ProgressKeys.h"

namespace rx::app {
namespace {

std::atomic<bool> gStop{false};

extern "C" void OnStopSignal(int) { gStop = true; }

void Fail(const std::string& message) { std::cerr << "railexpress: " << message << "\n"; }

// The player's anti-aliasing setting: absent for automatic, else 0, 2 or 4 samples.
constexpr const char* kAntialiasingKey = "Antialiasing";

// The anti-aliasing of this run: --msaa when given, else the stored setting, else (automatic, or a
// stored value the game never writes) the renderer's default.
int ChosenMsaa(int flag, std::string_view glRenderer) {
  if (flag >= 0) return flag;
  if (PlayerPrefs::HasKey(kAntialiasingKey)) {
    const int stored = PlayerPrefs::GetInt(kAntialiasingKey);
    if (stored == 0 || stored == 2 || stored == 4) return stored;
  }
  return GlRenderer::DefaultMsaaSamples(glRenderer);
}

}  // namespace

Program::Program(AppOptions options) : options_(std::move(options)) {}

Program::~Program() {
  // The networks hold the adverts' objects: they go before the engine does.
  AdNetworks::Clear();
  engine_.reset();
  renderer_.reset();
  window_.reset();
  if (audioStarted_) OpenAlDevice::Stop();
  if (PlayerPrefs::CurrentStore() == store_.get()) PlayerPrefs::SetStore(nullptr);
  store_.reset();
  if (logOpened_) Debug::CloseLogFile();
}

int Program::Start() {
  // The terminal shows warnings and errors; the diagnostic lines go to the log file (below).
  Debug::SetConsoleVerbose(options_.verbose);
  RegisterGameContent();
  RegisterScenes();
  // No flag opens build position 0, as a player's launch does; --level starts a level as the level
  // page would, --scene any scene.
  const bool levelStart = options_.scene.empty() && options_.level > 0;
  const int level = options_.level;
  const std::string scene = !options_.scene.empty() ? options_.scene : (levelStart ? LevelScene(level) : DefaultScene());
  if (levelStart && SceneRegistry::IndexOf(scene) < 0) {
    std::string known;
    for (int n : LevelNumbers()) known += (known.empty() ? "" : ", ") + std::to_string(n);
    std::cerr << "railexpress: there is no level " << level << " (levels: " << known << ")\n";
    return kExitUsage;
  }
  if (SceneRegistry::IndexOf(scene) < 0) {
    std::string known;
    for (const std::string& n : SceneNames()) known += (known.empty() ? "" : ", ") + n;
    std::cerr << "railexpress: unknown scene '" << scene << "' (scenes: " << known << ")\n";
    return kExitUsage;
  }

  // Saved progress before any window or scene: a game that cannot keep progress says so before it
  // starts. The folder lock comes first (a second copy must not even rotate the first one's log), then
  // the log beside the progress, so that everything the store does on opening is in it.
  std::string recoveryNotice;
  try {
    const std::filesystem::path dir = options_.saveDir.empty() ? DefaultSaveDir() : std::filesystem::path(options_.saveDir);
    MakeSaveFolder(dir);
    folderLock_ = SaveFolderLock::TryAcquire(dir);
    if (!folderLock_) {
      Fail("Rail Express is already running with the save folder " + dir.string());
      return kExitFailure;
    }
    logOpened_ = Debug::OpenLogFile((dir / "railexpress.log").string());
    store_ = Store::Open(dir);
  } catch (const std::exception& e) {
    Fail(std::string("cannot open the saved progress: ") + e.what());
    return kExitFailure;
  }
  PlayerPrefs::SetStore(store_.get());
  recoveryNotice = store_->TakeRecoveryNotice();
  if (!recoveryNotice.empty()) Debug::LogWarning(recoveryNotice);
  // Sound files that replace the built-in sounds come from the game's data folder only.
  AudioClips::SetDataDir(std::filesystem::absolute(DataDir()) / "audio");

  if (!options_.headless) {
    WindowOptions wo;
    wo.width = options_.width;
    wo.height = options_.height;
    wo.fullscreen = options_.fullscreen;
    // A measured run draws as fast as it can; an ordinary one waits for the display.
    wo.vsync = options_.frames == 0;
    std::string error;
    WindowError kind = WindowError::None;
    window_ = Window::Open(wo, error, &kind);
    if (!window_) {
      Fail(kind == WindowError::NoDisplay
               ? error + "; to play anyway, run it in a virtual display (xvfb-run -a make play); for a picture, "
                         "set SDL_VIDEODRIVER=offscreen and give --screenshot FILE; --headless runs it without "
                         "drawing, for --script, --autoplay or --frames"
               : error);
      return kExitFailure;
    }
    renderer_ = GlRenderer::Create(error);
    if (!renderer_) {
      Fail(error);
      return kExitFailure;
    }
    renderer_->SetMsaa(ChosenMsaa(options_.msaa, window_->glRenderer()));
    FramePacer::Settings pacing;
    pacing.maxFps = options_.maxFps;
    pacing.vsyncRequested = window_->vsyncRequested();
    pacing.refreshRate = window_->refreshRate();
    pacer_ = std::make_unique<FramePacer>(pacing);
  } else {
    Screen::SetSize(options_.width, options_.height);
    // Nothing leaves a headless run: web addresses the game would open are only recorded.
    Application::SetRecordOnly(true);
  }

  const std::uint64_t seed = options_.seed ? *options_.seed : std::random_device{}();
  Random::InitState(seed);
  Debug::Log("random seed " + std::to_string(seed));

  if (window_) {
    Debug::Log("OpenGL " + window_->glVersion() + " on " + window_->glRenderer() + ", anti-aliasing " +
               (renderer_->msaa() > 0 ? std::to_string(renderer_->msaa()) + "x" : std::string("off")));
    audioStarted_ = OpenAlDevice::Start(options_.mute);
  }

  GlobalVariables::i_CurrentTrainSelected = options_.train;
  if (levelStart) {
    GlobalVariables::isSinglePlayerMode = true;
    GlobalVariables::isMultiPlayerMode = false;
    GlobalVariables::isEndlessMode = false;
    GlobalVariables::iCurrentLevel = level;
    PlayerPrefs::SetInt(ProgressKeys::kCurrentLevelPlayerpref, level);
  }

  Icons::texture();  // draw the icon set now rather than on the first frame that shows one
  engine_ = std::make_unique<Engine>();
  if (renderer_) engine_->System<RenderSystem>().SetDrawHook([this] { Draw(); });
  // The phone's back key (Escape, pad B): while driving it asks whether to leave the level; elsewhere
  // (a level's pop-ups included) it presses the screen's topmost cancel button (a page's Back, a
  // pop-up's No or Resume, the main menu's quit).
  EventSystem::Current().bindings().SetCallback("Back", [] {
    GamePlayManager* manager = GamePlayManager::Instance();
    if (!manager || !manager->EnableExitPopUp()) EventSystem::Current().focus().PressCancel();
  });
  // The game manager and the sound setting exist before the first scene, whichever it is, so a first
  // launch writes its defaults even when a flag opens a level.
  // The house adverts, unless the run wants none at all: a scenario or the autoplay runs without
  // adverts, like --no-ads, so nothing covers the screen it drives.
  AdManager::SetNoAdsForRun(options_.noAds || !options_.script.empty() || !options_.autoplay.empty());
  InstallHouseAdverts();
  CreatePersistentManagers();
  ShowFrameRate(options_.fps);
  if (!engine_->LoadSceneNow(scene)) {
    Fail("scene '" + scene + "' could not be built");
    return kExitFailure;
  }
  // A level whose content has errors shows them on a page for the player; a run that nobody watches
  // (measured, headless or a screenshot) ends with them instead. A script or the autoplay loads its
  // own levels and reports them itself.
  const LevelBuildReport& build = LastLevelBuild();
  const bool watched = !options_.headless && options_.frames == 0 && options_.screenshot.empty();
  const bool drivenElsewhere = !options_.script.empty() || !options_.autoplay.empty();
  if (!watched && !drivenElsewhere && !build.errors.empty() && scene == LevelScene(build.level)) {
    const size_t more = build.errors.size() - 1;
    Fail("level " + std::to_string(build.level) + " could not be loaded: " + build.errors.front() +
         (more > 0 ? " (and " + std::to_string(more) + " more problems; see the log)" : ""));
    return kExitFailure;
  }
  if (!recoveryNotice.empty()) NoticeToast::Show(recoveryNotice);
  return -1;
}

// The frame-rate read-out: a small label in the very corner (clear of the corner buttons below it),
// above every canvas and kept across scene loads; shown with --fps, else while the stored "ShowFps"
// setting is on.
void Program::ShowFrameRate(bool always) {
  Canvas* canvas = MakeCanvas("FPSHUD", 1001);
  Text* label = MakeText(canvas, "Text", UiPlace::At(UiAnchor::TopLeft, {8, -1}, {110, 22}), "FPS", 18,
                         Vec4(1.0f, 1.0f, 0.6f, 1.0f), TextAlign::MiddleLeft);
  label->raycastTarget = false;
  label->outline = Vec4(0.0f, 0.0f, 0.0f, 0.8f);
  auto* probe = canvas->gameObject()->AddComponent<FPSHUD>();
  probe->label = label;
  probe->followSetting = !always;
  DontDestroyOnLoad(canvas->gameObject());
}

void Program::Draw() {
  // A minimised or hidden window shows nothing: the frame runs, but nothing is drawn.
  if (!drawing_ || window_->minimized()) return;
  BuildUiDrawList(ui_);
  const RenderSystem& rs = engine_->System<RenderSystem>();
  const int w = window_->width(), h = window_->height();
  // A world standing still under the same UI looks as the last frame did: nothing to draw or show.
  if (worldStill_ && !captureNext_ && shown_ && w == shownWidth_ && h == shownHeight_ && ui_ == shownUi_ &&
      rs.overlay == shownOverlay_) {
    return;
  }
  renderer_->DrawFrame(rs, &ui_, w, h);
  drewThisFrame_ = true;
  shown_ = true;
  shownUi_ = ui_;
  shownOverlay_ = rs.overlay;
  shownWidth_ = w;
  shownHeight_ = h;
}

bool Program::StepFrame(float seconds, bool capture) {
  Input::NewFrame();
  if (window_ && !window_->PumpEvents()) return false;
  if (feedInput) feedInput();
  captureNext_ = capture;
  drewThisFrame_ = false;
  engine_->Tick(seconds);
  if (window_ && drewThisFrame_) {
    if (capture) {
      capturedWidth_ = window_->width();
      capturedHeight_ = window_->height();
      captured_ = renderer_->ReadPixels(capturedWidth_, capturedHeight_);
    }
    window_->Present();
    ++framesShown_;
    // A measured run waits for the drawing to be done, so that a frame's time holds all of its work:
    // not every swap waits (an offscreen surface's does nothing), and a software renderer does most
    // of its work after the calls have returned.
    if (options_.frames > 0) renderer_->Finish();
  }
  return true;
}

bool Program::CaptureNow(bool withUi) {
  if (!window_) return false;
  const int w = window_->width(), h = window_->height();
  if (withUi) BuildUiDrawList(ui_);
  renderer_->DrawFrame(engine_->System<RenderSystem>(), withUi ? &ui_ : nullptr, w, h);
  shown_ = false;  // the back buffer now holds this picture, not the one on screen
  capturedWidth_ = w;
  capturedHeight_ = h;
  captured_ = renderer_->ReadPixels(w, h);
  return true;
}

bool Program::WriteCaptured(const std::string& path, std::string& error) const {
  if (captured_.empty()) {
    error = "no frame to write to " + path;
    return false;
  }
  std::string why;
  if (!PngFile::Write(path, capturedWidth_, capturedHeight_, captured_, &why)) {
    error = "cannot write the screenshot: " + why;
    return false;
  }
  return true;
}

bool Program::SaveScreenshot(const std::string& path) {
  std::string error;
  if (WriteCaptured(path, error)) return true;
  Fail(error);
  return false;
}

bool Program::LoopFrame(bool capture) {
  using Clock = std::chrono::steady_clock;
  auto seconds = [] { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); };
  if (gStop) return false;
  const double begin = seconds();
  if (loopLast_ < 0.0) loopLast_ = begin;
  if (!StepFrame(loopDt_, capture)) return false;
  const double end = seconds();
  times_.Add(end - begin);
  if (!window_) return true;  // headless every frame is 1/60 s, and nobody waits
  FramePacer::Frame frame;
  frame.busySeconds = end - begin;
  frame.minimized = window_->minimized();
  frame.focused = window_->focused();
  frame.paused = Time::timeScale() == 0.0f;
  frame.input = window_->hadInput();
  const double wait = pacer_->WaitAfter(frame, end);
  // A paused game left alone shows its last view under the UI until it is touched again.
  worldStill_ = pacer_->idle();
  renderer_->SetWorldStill(worldStill_);
  if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  // With a window the game runs on real time, the wait included.
  const double now = seconds();
  loopDt_ = static_cast<float>(now - loopLast_);
  loopLast_ = now;
  return true;
}

int Program::Run() {
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  int frames = options_.frames;
  if (frames == 0 && !options_.screenshot.empty()) frames = 60;
  for (int i = 0; (frames == 0 || i < frames) && !Application::quitRequested(); ++i) {
    const bool lastFrame = frames > 0 && i == frames - 1;
    if (!LoopFrame(lastFrame && !options_.screenshot.empty())) break;
  }
  int code = kExitOk;
  if (!options_.screenshot.empty() && !SaveScreenshot(options_.screenshot)) code = kExitFailure;
  if (options_.frames > 0) {
    std::cout << "railexpress: " << times_.Summary() << " at " << Screen::width() << " x " << Screen::height()
              << (headless() ? " (headless)" : "") << "\n";
  }
  return code;
}

int RunGame(AppOptions options) {
  std::unique_ptr<ScratchSaveDir> scratch;
  if ((!options.script.empty() || !options.autoplay.empty()) && options.saveDir.empty()) {
    scratch = std::make_unique<ScratchSaveDir>();
    options.saveDir = scratch->path();
  }
  Program program(options);
  if (int code = program.Start(); code >= 0) return code;
  if (options.script.empty() && options.autoplay.empty()) return program.Run();
  // A script that writes a picture at its end draws only the pictures it takes (its shots and that
  // one), as the autoplay's picture does, so a tour of the levels in pictures runs at engine speed.
  if (!options.script.empty() && !options.screenshot.empty()) program.SetDrawing(false);
  int code = !options.script.empty() ? RunScriptFile(program, options.script) : RunAutoplay(program, options.autoplay);
  // The picture of the moment the script or the autoplay ended.
  if (!options.screenshot.empty() && !(program.CaptureNow() && program.SaveScreenshot(options.screenshot))) {
    if (code == kExitOk) code = kExitFailure;
  }
  return code;
}

}  // namespace rx::app
