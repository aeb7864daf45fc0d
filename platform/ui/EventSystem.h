#pragma once
// Sends pointer events to the UI. An EngineSystem: its OnInput runs in phase 1 of every frame (the
// engine creates it when the first Canvas is enabled; EventSystem::Current() reaches it).
//
// Every finger is its own pointer (the mouse is finger 0), so one finger can hold the accelerator
// while another presses the horn. For each pointer:
// - put down: the topmost shown raycast target under it is hit, and its press target gets
//   OnPointerDown. Shown = the object is active and every Canvas above it is enabled; topmost = the
//   highest sortingOrder canvas, then the last drawn within it.
// - moved: past dragThreshold pixels (at once on a Slider) the press target gets OnBeginDrag, then
//   OnDrag on every move.
// - lifted: OnEndDrag if dragging, OnPointerUp (always, while the target's components are active and
//   enabled, even if the finger slid off or the canvas was hidden), then OnPointerClick when the finger
//   is still over the same press target and it is still shown. A cancelled touch or focus loss
//   (Input::Reset) lifts without a click.
// The press target of a hit is the nearest object, the hit one or an ancestor up to the canvas, that
// carries an enabled Selectable (Button, Slider); without one, the nearest that carries any enabled
// Behaviour other than Graphic, Canvas or Animator; else the hit object itself. So a press on a
// button's label reaches the button. The events go to every enabled Behaviour on the press target.
//
// Key and controller bindings (ControlBindings) and the scenario runner press named controls through
// virtual pointers (ids from kVirtualPointerBase) that hit the control directly, with the same events;
// so does the keyboard and controller focus over the other buttons (UiFocus), which runs after the
// bindings.
#include <deque>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/ControlBindings.h"
#include "platform/ui/UiFocus.h"
#include "platform/ui/UiLayout.h"

namespace rx {

class Canvas;
class Slider;

class EventSystem final : public EngineSystem {
 public:
  inline static constexpr int kVirtualPointerBase = 1000;  // key bindings and scripts; fingers are below
  inline static constexpr int kScriptPointerBase = 5000;

  float dragThreshold = 10.0f;  // screen pixels a finger moves before a drag begins

  // The event system of the current engine, created on first use.
  static EventSystem& Current();

  void OnInput() override;
  void OnSceneUnloaded() override;

  // ---- Canvases and what is shown ----
  void Register(Canvas* canvas);
  void Unregister(Canvas* canvas);
  // Enabled root canvases, back to front.
  std::vector<Canvas*> RootCanvases() const;
  // Every shown element, back to front (what BuildUiDrawList draws).
  void CollectShown(std::vector<UiNode>& out) const;
  static bool IsShown(const GameObject* go) { return UiLayout::IsShown(go); }
  // The topmost shown object named `name`, or null.
  GameObject* FindShown(const std::string& name) const;

  // ---- Hit-testing ----
  // The topmost shown raycast target under a screen point, or null.
  GameObject* Raycast(Vec2 screen) const;
  // Where the events of a hit go (see above).
  static GameObject* PressTargetOf(GameObject* hit);
  // True while the pointer is down on a UI element (a touch camera can ignore such fingers).
  bool IsPointerOverGameObject(int pointerId) const;
  // The press target a pointer holds, or null.
  GameObject* PressedObject(int pointerId) const;

  // ---- Pressing controls directly (key bindings, scenario runner) ----
  // These act at once. Puts virtual pointer `pointerId` down on `control` (false when it is not shown).
  bool PressControl(GameObject* control, int pointerId);
  // Drags the Slider that `pointerId` holds to `value` as a finger would: OnBeginDrag the first time,
  // the value (onValueChanged when it changes, nothing when not interactable), OnDrag.
  bool DragSliderTo(int pointerId, float value);
  // Lifts a pointer; with `click`, clicks when its target is still shown.
  void ReleasePointer(int pointerId, bool click);

  // Scenario helpers: queued and done in the next frame's input phase, like a finger's events. Each
  // returns false (and queues nothing) when no shown object (with a Slider, for the slider ones) has
  // that name now; a control gone by then is skipped.
  bool Tap(const std::string& name);      // down, up, click
  bool Hold(const std::string& name);     // down, held until Release
  bool Release(const std::string& name);  // up and click of a held control
  bool DragSlider(const std::string& name, float value);  // down, drag to value, up
  bool HoldSlider(const std::string& name, float value);  // down (once), drag to value, held
  bool IsHeldByScript(const std::string& name) const;

  ControlBindings& bindings() { return bindings_; }
  const ControlBindings& bindings() const { return bindings_; }
  UiFocus& focus() { return focus_; }
  const UiFocus& focus() const { return focus_; }

 private:
  struct PointerState {
    int id = 0;
    Ref<GameObject> target;  // press target; null when the press hit nothing
    Ref<GameObject> hover;   // last raycast hit
    Vec2 pressPosition{0, 0};
    Vec2 position{0, 0};
    float pressTime = 0.0f;
    bool dragging = false;
  };
  enum class Hook { Down, Up, Click, BeginDrag, Drag, EndDrag };
  struct ScriptAction {
    enum class Kind { Tap, Hold, Release, DragSlider, HoldSlider } kind;
    std::string name;
    float value = 0.0f;
  };
  struct ScriptHold {
    std::string name;
    int pointerId;
  };

  PointerState* Find(int pointerId);
  const PointerState* Find(int pointerId) const;
  GameObject* RaycastFresh(Vec2 screen);
  void Down(int pointerId, GameObject* hit, Vec2 position);
  void Move(PointerState& p, Vec2 position);
  void Lift(int pointerId, Vec2 position, bool click, bool releasedOverTarget);
  void Send(GameObject* target, Hook hook, const PointerEventData& e);
  PointerEventData EventData(const PointerState& p, Vec2 delta) const;
  void RunScript(const ScriptAction& a);
  int NextScriptPointer();
  ScriptHold* FindScriptHold(const std::string& name);

  std::vector<Ref<Canvas>> canvases_;
  int nextCanvasOrder_ = 0;
  std::vector<PointerState> pointers_;
  std::vector<UiNode> nodes_;  // shown elements, refreshed whenever a hook may have changed them
  bool nodesDirty_ = true;
  std::deque<ScriptAction> script_;
  std::vector<ScriptHold> scriptHolds_;
  int nextScriptPointer_ = 0;
  ControlBindings bindings_{*this};
  UiFocus focus_{*this};
};

}  // namespace rx
