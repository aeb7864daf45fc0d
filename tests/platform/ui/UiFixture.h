#pragma once
// A headless engine with a 1280 × 720 screen, clean input, and frames fed the way the backend feeds
// them: Input::NewFrame, then the events, then the tick.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/UiDrawList.h"
#include "tests/support/EngineFixture.h"

namespace rx::test {

// Records the pointer hooks its object receives as "object:Hook".
class PointerLog : public Behaviour {
 public:
  std::vector<std::string>* log = nullptr;
  void OnPointerDown(const PointerEventData&) override { Add("Down"); }
  void OnPointerUp(const PointerEventData&) override { Add("Up"); }
  void OnPointerClick(const PointerEventData&) override { Add("Click"); }
  void OnBeginDrag(const PointerEventData&) override { Add("BeginDrag"); }
  void OnEndDrag(const PointerEventData&) override { Add("EndDrag"); }

 private:
  void Add(const char* hook) { log->push_back(name() + ":" + hook); }
};

class UiFixture : public EngineFixture {
 protected:
  UiFixture() {
    Input::Reset();
    Screen::SetSize(1280, 720);
  }
  ~UiFixture() override {
    Input::Reset();
    Screen::SetSize(1280, 720);
  }

  // A fresh engine (and so a fresh event system), for table cases that each build their own scene.
  void NewEngine() {
    engine.reset();
    engine = std::make_unique<Engine>();
  }

  // One frame; `feed` runs between Input::NewFrame and the tick.
  void Frame(const std::function<void()>& feed = {}) {
    Input::NewFrame();
    if (feed) feed();
    engine->Tick(kFrame);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Down(int finger, Vec2 p) {
    Frame([&] { Input::FeedTouchDown(finger, p); });
  }
  void MoveTo(int finger, Vec2 p) {
    Frame([&] { Input::FeedTouchMove(finger, p); });
  }
  void Up(int finger, Vec2 p) {
    Frame([&] { Input::FeedTouchUp(finger, p); });
  }
  void KeyEvent(rx::Key k, bool down) {
    Frame([&] { Input::FeedKey(k, down); });
  }

  PointerLog* Log(Component* c) {
    auto* l = c->gameObject()->AddComponent<PointerLog>();
    l->log = &log;
    return l;
  }
  // Screen centre of a UI object, from the layout.
  static Vec2 CenterOf(const Component* c) {
    UiFrame f;
    EXPECT_TRUE(UiLayout::FrameOf(c->gameObject(), f));
    return f.toScreen.Apply(f.rect.center());
  }
  static std::string HitName(Vec2 p) {
    GameObject* go = EventSystem::Current().Raycast(p);
    return go ? go->name : "";
  }

  std::vector<std::string> log;
};

}  // namespace rx::test
