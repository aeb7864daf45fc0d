/*
 * Opens an SDL window with an OpenGL context and runs its event loop. Open starts the SDL
 * subsystems, creates window and context, checks the GL version, and only then sets vsync, sizes,
 * controllers and the clipboard. PumpEvents drains the queue, keeps the window's own state (size,
 * focus, minimised, closed) and passes the other events to SdlInput with the scale from window
 * points to surface pixels. UpdateSize is the one place where the sizes change, and it passes them
 * on to Screen. The destructor undoes Open in reverse dependency order.
 */
#include "platform/sdl/Window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/services/Application.h"

namespace rx {
namespace {

// Must run before SDL_CreateWindow, because SDL picks the window's pixel format from these
// attributes. The reset drops what an earlier attempt asked for.
void SetContextAttributes(int samples) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

// The clipboard belongs to SDL's video subsystem, so it is offered while a window is open.
bool WriteClipboard(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error, WindowError* kind) {
  // Fills in the reason and returns the null that Open passes on; `kind` is optional.
  auto fail = [&](WindowError k, std::string message) {
    error = std::move(message);
    if (kind) *kind = k;
    return nullptr;
  };
  if (kind) *kind = WindowError::None;
  // SDL falls back to an invisible offscreen surface when there is no display; a player would see
  // nothing, so that counts as no display unless the offscreen driver was asked for (tests do).
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  // A variable that is set but empty counts as unset, here and for the two display names below.
  const bool driverChosen = requested && *requested;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!driverChosen && !(x11 && *x11) && !(wayland && *wayland)) {
    return fail(WindowError::NoDisplay, "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    return fail(WindowError::NoDisplay, std::string("no display to open a window on (") + SDL_GetError() + ")");
  }
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!driverChosen && (driver == "offscreen" || driver == "dummy")) {
    // No Window exists yet whose destructor would do this, so the subsystems are released by hand.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return fail(WindowError::NoDisplay, "no display to open a window on (only SDL's " + driver + " driver is available)");
  }
  // Controllers are welcome but not needed: a machine without them still gets its window.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);

  // From here on a failed return destroys `w`, and its destructor releases the context, the window
  // and the subsystems.
  std::unique_ptr<Window> w(new Window());
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  std::string lastError;
  // Tries the requested multisampling, then none. The window is made anew each time because its
  // pixel format depends on the samples: with 4 requested, a failure leads to a second round with
  // 0, while a request for 0 gets a single round.
  for (int samples : {options.samples, 0}) {
    SetContextAttributes(samples);
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, flags);
    if (w->window_) {
      w->context_ = SDL_GL_CreateContext(w->window_);
      if (w->context_) break;
      lastError = SDL_GetError();
      SDL_DestroyWindow(w->window_);
      w->window_ = nullptr;
    } else {
      lastError = SDL_GetError();
    }
    if (samples == 0) break;
  }
  // A window is kept only together with its context, so this one test covers both.
  if (!w->window_) {
    return fail(WindowError::NoOpenGL, "OpenGL 3.3 is not available on this machine (" + lastError + ")");
  }
  // Creating the context also made it current, which glGetString and the epoxy queries below need.
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  w->glVersion_ = version ? version : "unknown";
  w->glRenderer_ = renderer ? renderer : "unknown";
  // epoxy gives the version as major times ten plus minor, so 3.3 is 33 and a 3.1 context (31) is
  // refused, as is any OpenGL ES context.
  if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33) {
    return fail(WindowError::NoOpenGL, "OpenGL 3.3 is not available on this machine (it offers " + w->glVersion_ +
                                           " on " + w->glRenderer_ + ")");
  }
  w->fullscreen_ = options.fullscreen;
  w->SetVsync(options.vsync);
  w->UpdateSize();
  w->input_.OpenControllers();
  Application::InstallClipboard(&WriteClipboard);
  return w;
}

// The controllers are closed explicitly because input_ is destroyed only after this body, when the
// controller subsystem is already shut down. The context goes before its window, and the video
// subsystem last.
Window::~Window() {
  if (window_) Application::InstallClipboard(nullptr);
  input_.CloseControllers();
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::UpdateSize() {
  SDL_GL_GetDrawableSize(window_, &drawWidth_, &drawHeight_);
  SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
  // Without a usable drawable size the window size stands in, which makes the pointer scale 1.
  if (drawWidth_ <= 0 || drawHeight_ <= 0) SDL_GetWindowSize(window_, &drawWidth_, &drawHeight_);
  Screen::SetSize(drawWidth_, drawHeight_);
}

void Window::SetFullscreen(bool on) {
  // The flag follows only a switch that SDL accepted. The sizes are read again at once rather than
  // when the resize event arrives.
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
  UpdateSize();
}

void Window::SetVsync(bool on) {
  // Adaptive sync where the driver offers it (a late frame tears instead of waiting a whole refresh).
  if (!on) {
    SDL_GL_SetSwapInterval(0);
    vsync_ = false;
  } else {
    // -1 asks for adaptive sync; 1, plain sync, is tried only if that is refused. If both are
    // refused, vsync_ is false.
    vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
  }
}

int Window::refreshRate() const {
  SDL_DisplayMode mode;
  // SDL reports a rate of 0 when it does not know it.
  if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 60;
}

// Each event passes two switches: the first only notes whether it counts as input, the second acts
// on it. A close request does not stop the loop, so the rest of the queue is still handled, and
// closed_ is never cleared, so later calls return false as well.
bool Window::PumpEvents() {
  hadInput_ = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP:
      case SDL_TEXTINPUT:
      case SDL_MOUSEMOTION:
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEWHEEL:
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION:
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
      case SDL_CONTROLLERAXISMOTION:
        hadInput_ = true;
        break;
      default:
        break;
    }
    switch (e.type) {
      case SDL_QUIT:
        closed_ = true;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            UpdateSize();
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            minimized_ = true;
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_MAXIMIZED:
            minimized_ = false;
            hadInput_ = true;  // back on screen: worth a fresh frame at once
            break;
          case SDL_WINDOWEVENT_EXPOSED:
            hadInput_ = true;  // uncovered: what it showed may be gone
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            // The check on focused_ makes a repeated event harmless: components hear of a pause or
            // a return once per change.
            if (focused_) {
              focused_ = false;
              // Nothing stays held down while the player is away.
              Input::Reset();
              if (Engine* engine = Engine::CurrentOrNull()) engine->BroadcastApplicationPause(true);
            }
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!focused_) {
              focused_ = true;
              if (Engine* engine = Engine::CurrentOrNull()) engine->BroadcastApplicationPause(false);
            }
            break;
          default:
            break;
        }
        break;
      case SDL_KEYDOWN:
        // Repeats are skipped, or holding F11 would flip the mode back and forth. The key still
        // goes on to Input below.
        if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) SetFullscreen(!fullscreen_);
        input_.Handle(e, Vec2(1.0f), drawHeight_);
        break;
      default: {
        // On a surface 2560 pixels wide in a window of 1280 points the x scale is 2. A window size
        // of 0 gives 1 instead of a division by zero.
        const Vec2 scale(windowWidth_ > 0 ? static_cast<float>(drawWidth_) / static_cast<float>(windowWidth_) : 1.0f,
                         windowHeight_ > 0 ? static_cast<float>(drawHeight_) / static_cast<float>(windowHeight_) : 1.0f);
        input_.Handle(e, scale, drawHeight_);
        break;
      }
    }
  }
  return !closed_;
}

void Window::Present() { SDL_GL_SwapWindow(window_); }

}  // namespace rx
