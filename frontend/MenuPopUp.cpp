/*
 * Opens and closes panels, with hiding_ marking the time between a hide request and the
 * deactivation in FinishHide. The static forms forward to the component if the panel has one.
 */
#include "frontend/MenuPopUp.h"

#include "frontend/ButtonAnims.h"

namespace rx {

void MenuPopUp::Show(GameObject* panel) {
  if (!panel) return;
  if (MenuPopUp* popUp = panel->GetComponent<MenuPopUp>()) {
    popUp->Show();
  } else {
    panel->SetActive(true);
  }
}

void MenuPopUp::Hide(GameObject* panel) {
  if (!panel) return;
  if (MenuPopUp* popUp = panel->GetComponent<MenuPopUp>()) {
    popUp->Hide();
  } else {
    panel->SetActive(false);
  }
}

bool MenuPopUp::IsShown(const GameObject* panel) {
  if (!panel || !panel->activeInHierarchy()) return false;
  const MenuPopUp* popUp = panel->GetComponent<MenuPopUp>();
  return !popUp || !popUp->hiding();
}

void MenuPopUp::Show() {
  GameObject* go = gameObject();
  if (hiding_) {
    // Back before the hide was over: play the show from the hidden places again.
    hiding_ = false;
    // Without the cancel, a new Hide soon afterwards would be finished early by the old timer.
    CancelInvoke(&MenuPopUp::FinishHide);
    if (ButtonAnims* group = GetComponent<ButtonAnims>()) {
      group->ResetAll();
      group->CallAllAnims();
    }
    return;
  }
  go->SetActive(true);
}

void MenuPopUp::Hide() {
  // A repeated Hide neither replays the animation nor postpones the end.
  if (!gameObject()->activeInHierarchy() || hiding_) return;
  hiding_ = true;
  if (ButtonAnims* group = GetComponent<ButtonAnims>()) group->ReverseAll();
  Invoke(&MenuPopUp::FinishHide, hideSeconds);
}

void MenuPopUp::FinishHide() {
  if (!hiding_) return;
  hiding_ = false;
  gameObject()->SetActive(false);
}

void MenuPopUp::ShowNotice(const std::string& text, float seconds) {
  if (Text* t = message.get()) t->text = text;
  Show();
  // Two 2.2 s notices at 0 s and 1 s take tokens 1 and 2; the first routine wakes at 2.2 s, sees 2
  // and leaves, and the second hides the panel at 3.2 s.
  const int token = ++noticeToken_;
  // A later notice restarts the clock: the routine of an earlier one finds its token outdated.
  StartCoroutine([](MenuPopUp* self, int mine, float wait) -> Routine {
    co_await WaitForSeconds{wait};
    if (self->noticeToken_ == mine) self->Hide();
  }(this, token, seconds));
}

}  // namespace rx
