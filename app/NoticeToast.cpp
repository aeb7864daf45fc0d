#include "app/NoticeToast.h"

#include "platform/core/Engine.h"
#include "platform/ui/UiBuild.h"

namespace rx::app {
namespace {
// Above the level's pop-ups, so that a pop-up opening at once cannot hide the notice.
constexpr int kSortingOrder = 1000;
}  // namespace

NoticeToast* NoticeToast::Show(const std::string& text) {
  Canvas* canvas = MakeCanvas(kObjectName, kSortingOrder);
  Image* band = MakePanel(canvas, "Band", UiPlace::At(UiAnchor::Top, {0, -120}, {1160, 64}),
                          Vec4(0.08f, 0.09f, 0.12f, 0.9f), 16.0f);
  band->raycastTarget = false;
  MakeText(band, "Text", UiPlace::Fill(12.0f), text, 26, Vec4(1.0f, 0.86f, 0.4f, 1.0f));
  return canvas->gameObject()->AddComponent<NoticeToast>();
}

void NoticeToast::Start() { Invoke(&NoticeToast::Hide, kSeconds); }

void NoticeToast::Hide() { Destroy(gameObject()); }

}  // namespace rx::app
