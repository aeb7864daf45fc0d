/*
 * Runs each popped target through a timed burst, a hidden wait and a return, all driven from
 * Update. Pop scores the target and records its look in bursts_; Update then ages each record and
 * erases it once the target is restored. A target with a record cannot be popped again, so the
 * list holds it at most once.
 */
#include "effects/TapToPop.h"

#include <algorithm>
#include <string>

#include "effects/ballDestroy.h"
#include "frontend/WorldPress.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Text.h"

namespace rx {

namespace {

// The pointer is borrowed from the renderer, which keeps ownership; null when there is no object,
// renderer or material.
Material* MaterialOf(GameObject* go) {
  auto* r = go ? go->GetComponent<MeshRenderer>() : nullptr;
  return r && r->material ? r->material.get() : nullptr;
}

}  // namespace

void TapToPop::Start() {
  source_ = GetComponent<AudioSource>();
  if (!source_) source_ = gameObject()->AddComponent<AudioSource>();
  source_->playOnAwake = false;
  ShowTotal();
}

void TapToPop::Update() {
  const float dt = Time::deltaTime();
  // erase already yields the next element, so the iterator is advanced only at the end of the
  // body, for records that stay.
  for (auto it = bursts_.begin(); it != bursts_.end();) {
    GameObject* go = it->target.get();
    if (!go) {
      it = bursts_.erase(it);
      continue;
    }
    it->age += dt;
    Material* material = MaterialOf(go);
    // Tested before burstTime, since an age past returnTime is normally past burstTime too and
    // would otherwise keep the target hidden.
    if (it->age >= returnTime) {
      // Back where it floated, whole again.
      go->transform()->SetLocalScale(it->scale);
      if (material) material->color = it->colour;
      if (auto* c = go->GetComponent<Collider>()) c->SetEnabled(true);
      go->SetActive(true);
      it = bursts_.erase(it);
      continue;
    }
    if (it->age >= burstTime) {
      if (go->activeSelf()) go->SetActive(false);
    } else {
      // At age 0.075 with burstTime 0.15, t is 0.5: the target shows at 1.25 times its scale and
      // half its alpha.
      const float t = it->age / std::max(burstTime, 1e-3f);
      go->transform()->SetLocalScale(it->scale * (1.0f + 0.5f * t));
      if (material) material->color.a = it->colour.a * (1.0f - t);
    }
    ++it;
  }

  // By keyboard or controller: Space or pad X pops the next balloon still afloat.
  if (Input::GetKeyDown(Key::Space) || Input::GetPadButtonDown(PadButton::X)) {
    // Returning here limits a frame to one pop, even if a press lands in the same frame.
    PopNext();
    return;
  }
  // A press on the page's own buttons and panels is theirs.
  Collider* hit = WorldColliderPressed();
  if (!hit) return;
  if (auto* target = hit->GetComponent<ballDestroy>()) Pop(target);
}

bool TapToPop::Pop(ballDestroy* target) {
  GameObject* go = target ? target->gameObject() : nullptr;
  // Also turns away a target that has burst and is waiting, switched off, to return.
  if (!go || !go->activeInHierarchy()) return false;
  for (const Burst& b : bursts_) {
    if (b.target.get() == go) return false;  // bursting already: a second tap scores nothing
  }
  target->ScoreOnDestroy();
  Material* material = MaterialOf(go);
  // The colour is saved before the alpha is capped below; saved later, an opaque target would come
  // back at 0.99.
  bursts_.push_back({Ref<GameObject>(go), go->transform()->localScale(), material ? material->color : Vec4(1.0f), 0.0f});
  // Out of reach at once, though it shows a moment longer.
  if (auto* c = go->GetComponent<Collider>()) c->SetEnabled(false);
  if (material) material->color.a = std::min(material->color.a, 0.99f);  // drawn as see-through while it fades
  if (source_ && popClip) source_->PlayOneShot(popClip);
  // Must follow ScoreOnDestroy, which updates the stored value the label reads.
  ShowTotal();
  return true;
}

bool TapToPop::PopNext() {
  // Pop refuses targets already bursting or hidden, so the loop moves on to the first one that
  // scores.
  for (ballDestroy* target : gameObject()->GetComponentsInChildren<ballDestroy>()) {
    if (Pop(target)) return true;
  }
  return false;
}

void TapToPop::ShowTotal() {
  Text* label = total.get();
  if (!label) return;
  const int stored = PlayerPrefs::GetInt("Score", 0);
  label->text = "Balloons " + std::to_string(stored);
  label->gameObject()->SetActive(stored > 0);
}

}  // namespace rx
