#pragma once
// The running program: saved progress, the engine with its scenes and, unless headless, the window,
// the renderer and the sound device. Other drivers (a scenario script, the autoplay driver) step it
// frame by frame through StepFrame; Run is the ordinary loop.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/FramePacer.h"
#include "app/FrameTimes.h"
#include "platform/core/Engine.h"
#include "platform/render/DrawList2D.h"

namespace rx {
class SaveFolderLock;
class Store;
class Window;
class GlRenderer;
}  // namespace rx

namespace rx::app {

class Program {
 public:
  // One headless frame, and the step of a scripted run.
  static constexpr float kFixedFrame = 1.0f / 60.0f;

  explicit Program(AppOptions options);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program();

  // Locks the save folder, opens the log and saved progress, seeds the random source, registers the
  // scenes, opens the window and loads the first scene (with a notice when saved progress was
  // recovered). Returns -1 when ready, or the exit code after printing one line to stderr.
  int Start();
  // One frame of `seconds`: input, the engine's frame (drawing included), then the picture is shown.
  // With `capture` the frame's pixels are kept for SaveScreenshot. False once the window was closed.
  bool StepFrame(float seconds, bool capture = false);
  // Frames until --frames is reached or the window is closed (headless: until stopped), then the
  // screenshot and the frame-time report. Returns the exit code.
  int Run();
  // One frame of the ordinary loop: a frame on real time (1/60 s headless), its time kept in
  // frameTimes() (its own work, input to swap), then the wait the pacer asks for (FramePacer.h). With
  // `capture` the frame's pixels are kept. False once the window was closed or a stop was asked for.
  bool LoopFrame(bool capture = false);

  // Drawing on or off (on by default). Off, a windowed program steps its frames like a headless one:
  // nothing is drawn or shown. Tests and benchmarks use it to reach a moment quickly.
  void SetDrawing(bool on) { drawing_ = on; }
  // Draws the scene as the last frame left it once more, with or without the UI canvases, and keeps the
  // pixels (RGBA, rows from the top) for captured() and SaveScreenshot. False when headless.
  bool CaptureNow(bool withUi = true);
  const std::vector<std::uint8_t>& captured() const { return captured_; }
  int capturedWidth() const { return capturedWidth_; }
  int capturedHeight() const { return capturedHeight_; }

  // Writes the last captured frame. False, with a message on stderr, when that fails.
  bool SaveScreenshot(const std::string& path);
  // The same, with the reason in `error` instead of on stderr.
  bool WriteCaptured(const std::string& path, std::string& error) const;

  // Called in every StepFrame between the window's events and the engine's frame: where a scenario
  // script or the autoplay driver puts in its touches, keys and control presses.
  std::function<void()> feedInput;

  Engine& engine() { return *engine_; }
  bool headless() const { return !window_; }
  const AppOptions& options() const { return options_; }
  const FrameTimes& frameTimes() const { return times_; }
  // Frames drawn and shown so far (a minimised window, or a still world under an unchanged UI, shows
  // none).
  int framesShown() const { return framesShown_; }
  // The renderer (null headless), for its counters.
  GlRenderer* renderer() { return renderer_.get(); }

 private:
  void ShowFrameRate(bool always);
  void Draw();

  AppOptions options_;
  // Declared so that they go in reverse: the engine first, the renderer before its window, the store
  // last but for the save folder's lock, which is held for as long as the program runs.
  std::unique_ptr<SaveFolderLock> folderLock_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<Engine> engine_;
  bool audioStarted_ = false;
  bool logOpened_ = false;
  bool drawing_ = true;
  DrawList2D ui_;
  // What the window shows, so that a still world under an unchanged UI is neither drawn nor shown again.
  bool worldStill_ = false;
  bool drewThisFrame_ = false;
  bool captureNext_ = false;
  bool shown_ = false;
  DrawList2D shownUi_, shownOverlay_;
  int shownWidth_ = 0, shownHeight_ = 0;
  int framesShown_ = 0;
  FrameTimes times_;
  std::unique_ptr<FramePacer> pacer_;
  double loopLast_ = -1.0;  // steady-clock seconds at the end of the last loop frame
  float loopDt_ = kFixedFrame;
  std::vector<std::uint8_t> captured_;
  int capturedWidth_ = 0, capturedHeight_ = 0;
};

// The whole program after its command line: a free run, a scenario script or the autoplay driver,
// then the screenshot of the moment it ended when --screenshot asks for one. A scripted or autoplayed
// run keeps its progress apart from the player's (a fresh folder, gone after the run) unless
// --save-dir names one. Returns the exit code.
int RunGame(AppOptions options);

}  // namespace rx::app
