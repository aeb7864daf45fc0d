#pragma once
// The drawing side of the UI: what the backend draws on top of the 3D view each frame.
#include "platform/render/DrawList2D.h"

namespace rx {

// Replaces `out` with the shown UI of the current engine, back to front, in screen pixels from the
// bottom-left corner: root canvases by sortingOrder, then each canvas's hierarchy, parents before
// children, an object's Image before its Text. Fully transparent graphics and empty texts are left
// out. A control's target graphic carries its pressed or disabled tint; the button with the keyboard
// and controller focus (UiFocus) gets a frame just outside its rect. With no engine or no canvas,
// `out` is left empty; overlays the backend adds go after this call.
void BuildUiDrawList(DrawList2D& out);

}  // namespace rx
