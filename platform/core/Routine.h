#pragma once
// Resumable routines as C++20 coroutines. A routine is a member function returning Routine that
// co_awaits WaitForSeconds{s} (scaled time), WaitForSecondsRealtime{s}, NextFrame{} or WaitUntil{pred}.
// Behaviour::StartCoroutine runs it; the engine resumes it after the frame's updates.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace rx {

enum class WaitKind { None, Seconds, Realtime, NextFrame, Until };

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double resumeAt = 0.0;       // scaled or unscaled seconds, by `wait`
    std::int64_t frameStamp = 0;  // frame in which it suspended; it resumes in a later frame
    std::function<bool()> until;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { throw; }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Hands the coroutine frame to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

// Identifies a started routine (0 = none).
struct Coroutine {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

namespace detail {
double ScaledNow();
double UnscaledNow();
std::int64_t FrameNow();
}  // namespace detail

struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = WaitKind::Seconds;
    p.resumeAt = detail::ScaledNow() + seconds;
    p.frameStamp = detail::FrameNow();
  }
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = WaitKind::Realtime;
    p.resumeAt = detail::UnscaledNow() + seconds;
    p.frameStamp = detail::FrameNow();
  }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = WaitKind::NextFrame;
    p.frameStamp = detail::FrameNow();
  }
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = WaitKind::Until;
    p.until = predicate;
    p.frameStamp = detail::FrameNow();
  }
  void await_resume() const noexcept {}
};

}  // namespace rx
