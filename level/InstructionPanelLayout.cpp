/*
 * Places the message text by whether the OK button is enabled, and calls Place again only when
 * that answer changes, with laidOut_ remembering the last layout.
 */
#include "level/InstructionPanelLayout.h"

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace rx {

void InstructionPanelLayout::LateUpdate() {
  RectTransform* rect = text.get();
  if (!rect) return;
  const Image* ok = okButton.get();
  const int withOk = ok && ok->enabled() ? 1 : 0;
  if (withOk == laidOut_) return;
  laidOut_ = withOk;
  rect->Place(UiPlace::Stretch(side, withOk ? bottomWithOk : bottomAlone, side, top));
}

}  // namespace rx
