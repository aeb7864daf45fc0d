#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context (through libepoxy), resizable, high-DPI
// aware, F11 for full screen. It feeds SDL's events to Input, tells components when the window loses
// or regains focus (OnApplicationPause), and keeps Screen's size equal to the drawing surface's pixels.
#include <memory>
#include <string>

#include "platform/sdl/SdlInput.h"

struct SDL_Window;

namespace rx {

struct WindowOptions {
  std::string title = "Rail Express";
  int width = 1280;  // window size in the desktop's units (points); landscape by default
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  // Multisampling of the window's own surface; the window opens without it where it is not offered.
  // The game leaves it at 0: its renderer anti-aliases the 3D view itself (GlRenderer::SetMsaa), so
  // that the choice can follow the GL renderer found and change while the game runs.
  int samples = 0;
};

enum class WindowError {
  None,
  NoDisplay,  // no video device (no X server or Wayland compositor, no offscreen driver)
  NoOpenGL,   // no OpenGL 3.3 core context to be had
  Other,
};

class Window {
 public:
  // Null, with a one-line reason in `error`, when no window can be opened.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error, WindowError* kind = nullptr);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  // Feeds this frame's events to Input (call after Input::NewFrame and before Engine::Tick). Returns
  // false once the player has closed the window.
  bool PumpEvents();
  // Shows the frame drawn into the back buffer.
  void Present();

  // The drawing surface in pixels.
  int width() const { return drawWidth_; }
  int height() const { return drawHeight_; }
  bool fullscreen() const { return fullscreen_; }
  void SetFullscreen(bool on);
  // Asks for the display's refresh (adaptive where offered); whether the driver keeps to it is for
  // the caller to find out (some never wait, as under Xvfb or the offscreen driver).
  void SetVsync(bool on);
  bool vsyncRequested() const { return vsync_; }
  // The display's refresh rate in Hz (60 when it is not known).
  int refreshRate() const;
  // Minimised or hidden: nothing drawn would be seen.
  bool minimized() const { return minimized_; }
  bool focused() const { return focused_; }
  // Whether the last PumpEvents saw a key, button, pointer, touch or controller event, or the window
  // came back on screen or was uncovered (so that it is drawn again).
  bool hadInput() const { return hadInput_; }
  const std::string& glVersion() const { return glVersion_; }
  const std::string& glRenderer() const { return glRenderer_; }

 private:
  Window() = default;
  void UpdateSize();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  SdlInput input_;
  bool fullscreen_ = false;
  bool focused_ = true;
  bool closed_ = false;
  bool minimized_ = false;
  bool hadInput_ = false;
  bool vsync_ = false;
  int drawWidth_ = 0, drawHeight_ = 0;
  int windowWidth_ = 0, windowHeight_ = 0;
  std::string glVersion_, glRenderer_;
};

}  // namespace rx
