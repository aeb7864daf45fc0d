/*
 * Turns touches, queued script actions and bound keys into pointer events on UI objects. OnInput
 * handles them in that order once a frame; a press goes through Down, Move or DragSliderTo, and
 * Lift, which share one PointerState per pointer id and deliver hooks through Send. Touches find
 * their object by hit-testing a cached list of shown nodes, rebuilt on demand after nodesDirty_ is
 * set. Bindings and scripts use virtual pointers that press a given control directly.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"

namespace rx {
namespace {

// Components that only show or move an element; they do not make it a press target.
bool IsPassive(const Behaviour* b) {
  return dynamic_cast<const Graphic*>(b) || dynamic_cast<const Canvas*>(b) || dynamic_cast<const Animator*>(b);
}

// Centre of an element on screen (where a virtual pointer touches it).
Vec2 ScreenCenter(const GameObject* go) {
  UiFrame f;
  return UiLayout::FrameOf(go, f) ? f.toScreen.Apply(f.rect.center()) : Vec2(0, 0);
}

}  // namespace

EventSystem& EventSystem::Current() { return Engine::Current().System<EventSystem>(); }

// ---- Canvases -------------------------------------------------------------------------------------

void EventSystem::Register(Canvas* canvas) {
  // The number is given once and kept, so a canvas that is disabled and enabled again returns to
  // its old place among those of equal sortingOrder.
  if (canvas->registrationOrder_ < 0) canvas->registrationOrder_ = nextCanvasOrder_++;
  for (const auto& c : canvases_) {
    if (c.get() == canvas) return;
  }
  canvases_.emplace_back(canvas);
  nodesDirty_ = true;
}

void EventSystem::Unregister(Canvas* canvas) {
  // Also sweeps out references whose canvas no longer exists.
  canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                 [canvas](const Ref<Canvas>& c) { return !c || c.get() == canvas; }),
                  canvases_.end());
  nodesDirty_ = true;
}

std::vector<Canvas*> EventSystem::RootCanvases() const {
  std::vector<Canvas*> roots;
  for (const auto& ref : canvases_) {
    Canvas* c = ref.get();
    if (!c || !c->isActiveAndEnabled() || c->gameObject()->pendingDestroy()) continue;
    if (UiLayout::RootCanvasOf(c->gameObject()) != c) continue;  // nested: drawn with its root
    roots.push_back(c);
  }
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->registrationOrder() < b->registrationOrder();
  });
  return roots;
}

void EventSystem::CollectShown(std::vector<UiNode>& out) const {
  out.clear();
  UiLayout::CollectShown(RootCanvases(), out);
}

GameObject* EventSystem::FindShown(const std::string& name) const {
  std::vector<UiNode> nodes;
  CollectShown(nodes);
  // Read from the back, so when several shown objects share the name the one drawn last, on top,
  // is returned.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    if (it->object->name == name) return it->object;
  }
  return nullptr;
}

// ---- Hit-testing ----------------------------------------------------------------------------------

namespace {

GameObject* RaycastNodes(const std::vector<UiNode>& nodes, Vec2 screen) {
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    bool target = false;
    // One enabled Graphic with raycastTarget is enough. An object without one lets the touch
    // through to whatever lies under it.
    for (const Graphic* g : it->object->GetComponents<Graphic>()) {
      if (g->raycastTarget && g->enabled()) {
        target = true;
        break;
      }
    }
    if (!target) continue;
    Vec2 local;
    if (UiLayout::ScreenToLocal(it->frame, screen, local) && it->frame.rect.Contains(local)) return it->object;
  }
  return nullptr;
}

}  // namespace

// Collects the shown nodes anew on each call, so it stays const and leaves the cache alone;
// RaycastFresh is the cheaper way within the input phase.
GameObject* EventSystem::Raycast(Vec2 screen) const {
  std::vector<UiNode> nodes;
  CollectShown(nodes);
  return RaycastNodes(nodes, screen);
}

GameObject* EventSystem::RaycastFresh(Vec2 screen) {
  // Several touches in a frame share one list until a hook is sent or a canvas registers or
  // leaves, as each of these may change what is shown.
  if (nodesDirty_) {
    CollectShown(nodes_);
    nodesDirty_ = false;
  }
  return RaycastNodes(nodes_, screen);
}

// Climbs from the hit object to its root canvas. The nearest active Selectable wins, even over a
// plain handler closer to the hit: touching a label inside a button presses the button. Without
// one, the nearest object with an active, non-passive component is taken, and failing that the hit
// itself.
GameObject* EventSystem::PressTargetOf(GameObject* hit) {
  if (!hit) return nullptr;
  const Canvas* root = UiLayout::RootCanvasOf(hit);
  GameObject* firstHandler = nullptr;
  for (Transform* t = hit->transform(); t; t = t->parent()) {
    GameObject* go = t->gameObject();
    for (Behaviour* b : go->GetComponents<Behaviour>()) {
      if (!b->isActiveAndEnabled()) continue;
      if (dynamic_cast<Selectable*>(b)) return go;
      if (!firstHandler && !IsPassive(b)) firstHandler = go;
    }
    // Checked after the components, so the root canvas's own object can still be the target but
    // nothing above it can.
    if (root && go == root->gameObject()) break;
  }
  return firstHandler ? firstHandler : hit;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const PointerState* p = Find(pointerId);
  // The target counts as well as the hover, so a finger that pressed a control and slid off it is
  // still over the UI.
  return p && (p->hover.get() || p->target.get());
}

GameObject* EventSystem::PressedObject(int pointerId) const {
  const PointerState* p = Find(pointerId);
  return p ? p->target.get() : nullptr;
}

EventSystem::PointerState* EventSystem::Find(int pointerId) {
  for (auto& p : pointers_) {
    if (p.id == pointerId) return &p;
  }
  return nullptr;
}

const EventSystem::PointerState* EventSystem::Find(int pointerId) const {
  for (const auto& p : pointers_) {
    if (p.id == pointerId) return &p;
  }
  return nullptr;
}

// ---- Events ---------------------------------------------------------------------------------------

PointerEventData EventSystem::EventData(const PointerState& p, Vec2 delta) const {
  PointerEventData e;
  e.pointerId = p.id;
  e.position = p.position;
  e.delta = delta;
  e.pressPosition = p.pressPosition;
  e.pressTime = p.pressTime;
  return e;
}

void EventSystem::Send(GameObject* target, Hook hook, const PointerEventData& e) {
  if (!target || !target->alive()) return;
  // A hook may add components or change what is shown; the list is taken first.
  std::vector<Ref<Behaviour>> receivers;
  for (Behaviour* b : target->GetComponents<Behaviour>()) receivers.emplace_back(b);
  // Each reference is tested just before its call, since an earlier receiver's hook may have
  // destroyed or disabled a later one.
  for (const auto& ref : receivers) {
    Behaviour* b = ref.get();
    if (!b || !b->isActiveAndEnabled()) continue;
    switch (hook) {
      case Hook::Down: b->OnPointerDown(e); break;
      case Hook::Up: b->OnPointerUp(e); break;
      case Hook::Click: b->OnPointerClick(e); break;
      case Hook::BeginDrag: b->OnBeginDrag(e); break;
      case Hook::Drag: b->OnDrag(e); break;
      case Hook::EndDrag: b->OnEndDrag(e); break;
    }
  }
  nodesDirty_ = true;
}

void EventSystem::Down(int pointerId, GameObject* hit, Vec2 position) {
  PointerState p;
  p.id = pointerId;
  p.hover = hit;
  p.target = PressTargetOf(hit);
  p.pressPosition = p.position = position;
  p.pressTime = static_cast<float>(Engine::Current().time().unscaledTime);
  // Stored before the hook runs, so OnPointerDown can already find this pointer through
  // PressedObject. The event is built from the local copy, which stays valid if the hook changes
  // pointers_.
  pointers_.push_back(p);
  if (GameObject* target = p.target.get()) Send(target, Hook::Down, EventData(p, {0, 0}));
}

void EventSystem::Move(PointerState& p, Vec2 position) {
  const Vec2 delta = position - p.position;
  p.position = position;
  p.hover = RaycastFresh(position);
  GameObject* target = p.target.get();
  if (!target) return;
  const int id = p.id;
  const PointerEventData e = EventData(p, delta);
  if (!p.dragging) {
    // A slider drags from the first move; other targets wait until the pointer is dragThreshold
    // away from where it was pressed. The position advances meanwhile: with a threshold of 10,
    // moves to 6 and then 12 start the drag with a delta of 6, not 12.
    const bool onSlider = target->GetComponent<Slider>() != nullptr;
    if (!onSlider && glm::length(position - p.pressPosition) < dragThreshold) return;
    p.dragging = true;
    Send(target, Hook::BeginDrag, e);
  }
  if (Find(id)) Send(target, Hook::Drag, e);  // hooks never remove pointers, but stay safe
}

void EventSystem::Lift(int pointerId, Vec2 position, bool click, bool releasedOverTarget) {
  auto it = std::find_if(pointers_.begin(), pointers_.end(), [pointerId](const PointerState& p) { return p.id == pointerId; });
  if (it == pointers_.end()) return;
  // Copied and erased before any hook, so a hook that asks about this pointer finds it already
  // lifted. The order sent is EndDrag, Up, Click.
  PointerState p = *it;
  pointers_.erase(it);
  GameObject* target = p.target.get();
  if (!target) return;
  const PointerEventData e = EventData(p, position - p.position);
  if (p.dragging) Send(target, Hook::EndDrag, e);
  Send(target, Hook::Up, e);
  // Tested after the Up hooks, which may have hidden the target. A drag does not rule out the
  // click if the release is over the target.
  if (click && releasedOverTarget && UiLayout::IsShown(target)) Send(target, Hook::Click, e);
}

void EventSystem::OnInput() {
  nodesDirty_ = true;  // the last frame's updates may have moved or hidden anything
  // Fingers (and the mouse as finger 0). The list is copied: a hook might feed input.
  const std::vector<Touch> touches = Input::touches();
  for (const Touch& t : touches) {
    PointerState* p = Find(t.fingerId);
    switch (t.phase) {
      case TouchPhase::Began:
        // The finger is still tracked from an earlier press; that one ends without a click first,
        // so an id never has two entries.
        if (p) Lift(t.fingerId, p->position, false, false);
        Down(t.fingerId, RaycastFresh(t.position), t.position);
        break;
      case TouchPhase::Moved:
        if (p) Move(*p, t.position);
        break;
      case TouchPhase::Stationary:
        break;
      case TouchPhase::Ended:
        if (p) {
          // The last stretch is delivered as a move, so a drag reaches its end point before
          // EndDrag. Lift then reports a zero delta.
          if (t.position != p->position) Move(*p, t.position);
          GameObject* target = PressedObject(t.fingerId);
          // Compares press targets rather than raw hits, so pressing a button's label and lifting
          // over its background still clicks.
          const bool over = target && PressTargetOf(RaycastFresh(t.position)) == target;
          Lift(t.fingerId, t.position, true, over);
        }
        break;
      case TouchPhase::Canceled:
        if (p) Lift(t.fingerId, p->position, false, false);
        break;
    }
  }
  // Fingers that vanished without an end (Input::Reset on focus loss) are lifted without a click.
  std::vector<int> gone;
  // Ids are gathered first because Lift erases from pointers_, which would break this loop.
  for (const auto& p : pointers_) {
    if (p.id >= kVirtualPointerBase) continue;
    bool present = std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == p.id; });
    if (!present) gone.push_back(p.id);
  }
  for (int id : gone) {
    if (const PointerState* p = Find(id)) Lift(id, p->position, false, false);
  }

  while (!script_.empty()) {
    // Taken off the queue before it runs. Actions that its hooks queue are run in this same pass.
    ScriptAction a = script_.front();
    script_.pop_front();
    RunScript(a);
  }
  // Runs before the focus, so that Used() already tells which keys the bindings took this frame.
  bindings_.Run(static_cast<float>(Engine::Current().time().unscaledDeltaTime));
  focus_.Run();
}

void EventSystem::OnSceneUnloaded() {
  // The old scene's controls are gone: fingers stay tracked but press nothing until lifted.
  for (auto& p : pointers_) {
    p.target = nullptr;
    p.hover = nullptr;
  }
  // Must follow the clearing above: with no target, Lift returns before sending anything, so the
  // unloaded controls get no Up or EndDrag.
  bindings_.ReleaseAll();
  pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(),
                                 [](const PointerState& p) { return p.id >= kVirtualPointerBase; }),
                  pointers_.end());
  scriptHolds_.clear();
  focus_.Reset();
  nodes_.clear();
  nodesDirty_ = true;
}

// ---- Virtual pointers -----------------------------------------------------------------------------

bool EventSystem::PressControl(GameObject* control, int pointerId) {
  // Only being shown is required. The control itself stands in for the hit, so something lying
  // over it does not stop the press; a caller that cares checks first, as ControlBindings does.
  if (!UiLayout::IsShown(control)) return false;
  if (Find(pointerId)) ReleasePointer(pointerId, false);
  Down(pointerId, control, ScreenCenter(control));
  return true;
}

bool EventSystem::DragSliderTo(int pointerId, float value) {
  PointerState* p = Find(pointerId);
  GameObject* target = p ? p->target.get() : nullptr;
  Slider* slider = target ? target->GetComponent<Slider>() : nullptr;
  if (!slider) return false;
  // Where a finger holding the handle at that value would be.
  Vec2 position = p->position;
  // The value becomes a fraction of the range: 50 on a slider from 0 to 200 gives 0.25.
  slider->ScreenPointAt(Mathf::InverseLerp(slider->minValue, slider->maxValue, value), position);
  const Vec2 delta = position - p->position;
  p->position = position;
  const PointerEventData e = EventData(*p, delta);
  if (!p->dragging) {
    p->dragging = true;
    Send(target, Hook::BeginDrag, e);
  }
  // Set directly, so the value does not depend on converting the screen point back. The checks
  // come after BeginDrag, whose hooks may have disabled the slider; a true result therefore means
  // a slider was held, not that it moved.
  if (slider->alive() && slider->interactable && slider->isActiveAndEnabled()) slider->SetValue(value);
  Send(target, Hook::Drag, e);
  return true;
}

void EventSystem::ReleasePointer(int pointerId, bool click) {
  const PointerState* p = Find(pointerId);
  if (!p) return;
  // A virtual pointer counts as released over its target, so `click` and the target still being
  // shown decide.
  Lift(pointerId, p->position, click, true);
}

// ---- Scenario helpers -----------------------------------------------------------------------------

namespace {
bool HasShownSlider(const EventSystem& es, const std::string& name) {
  GameObject* go = es.FindShown(name);
  return go && go->GetComponent<Slider>();
}
}  // namespace

// Only queues the tap, which runs in the next script pass of OnInput. True means the control was
// shown at the time of the call; RunScript looks it up again and drops the action if it has gone.
bool EventSystem::Tap(const std::string& name) {
  if (!FindShown(name)) return false;
  script_.push_back({ScriptAction::Kind::Tap, name, 0.0f});
  return true;
}

bool EventSystem::Hold(const std::string& name) {
  if (!FindShown(name)) return false;
  script_.push_back({ScriptAction::Kind::Hold, name, 0.0f});
  return true;
}

bool EventSystem::Release(const std::string& name) {
  // A hold still in the queue counts, so Hold and Release can be called one after the other before
  // either has run.
  const bool queuedHold = std::any_of(script_.begin(), script_.end(), [&](const ScriptAction& a) {
    return a.name == name && (a.kind == ScriptAction::Kind::Hold || a.kind == ScriptAction::Kind::HoldSlider);
  });
  if (!FindScriptHold(name) && !queuedHold) return false;
  script_.push_back({ScriptAction::Kind::Release, name, 0.0f});
  return true;
}

bool EventSystem::DragSlider(const std::string& name, float value) {
  if (!HasShownSlider(*this, name)) return false;
  script_.push_back({ScriptAction::Kind::DragSlider, name, value});
  return true;
}

bool EventSystem::HoldSlider(const std::string& name, float value) {
  if (!HasShownSlider(*this, name)) return false;
  script_.push_back({ScriptAction::Kind::HoldSlider, name, value});
  return true;
}

bool EventSystem::IsHeldByScript(const std::string& name) const {
  return std::any_of(scriptHolds_.begin(), scriptHolds_.end(), [&](const ScriptHold& h) { return h.name == name; });
}

EventSystem::ScriptHold* EventSystem::FindScriptHold(const std::string& name) {
  for (auto& h : scriptHolds_) {
    if (h.name == name) return &h;
  }
  return nullptr;
}

int EventSystem::NextScriptPointer() {
  // Successive presses get different ids; the counter goes from 99999 back to 0.
  nextScriptPointer_ = (nextScriptPointer_ + 1) % 100000;
  return kScriptPointerBase + nextScriptPointer_;
}

void EventSystem::RunScript(const ScriptAction& a) {
  using K = ScriptAction::Kind;
  if (a.kind == K::Release) {
    if (ScriptHold* h = FindScriptHold(a.name)) {
      // The id is copied because erasing the entry invalidates `h`. The entry goes first, so Up
      // and Click hooks already see the control as no longer held.
      const int id = h->pointerId;
      scriptHolds_.erase(scriptHolds_.begin() + (h - scriptHolds_.data()));
      ReleasePointer(id, true);
    }
    return;
  }
  // A name has at most one script pointer: a Tap or DragSlider on a control already held is
  // dropped too.
  if (ScriptHold* h = FindScriptHold(a.name)) {
    // Already held: a hold again does nothing, a slider hold moves on.
    if (a.kind == K::HoldSlider) DragSliderTo(h->pointerId, a.value);
    return;
  }
  GameObject* control = FindShown(a.name);
  if (!control) return;
  const int id = NextScriptPointer();
  if (!PressControl(control, id)) return;
  switch (a.kind) {
    // Press and release fall in the same frame, with no drag between them.
    case K::Tap: ReleasePointer(id, true); break;
    case K::Hold: scriptHolds_.push_back({a.name, id}); break;
    case K::DragSlider:
      DragSliderTo(id, a.value);
      // Released with a click, so the slider's object receives EndDrag, Up and, if still shown,
      // Click.
      ReleasePointer(id, true);
      break;
    case K::HoldSlider:
      DragSliderTo(id, a.value);
      scriptHolds_.push_back({a.name, id});
      break;
    case K::Release: break;
  }
}

}  // namespace rx
