#include "platform/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace rx {
namespace {

// The keyboard and controller focus: a warm yellow that reads on light and dark panels alike.
constexpr Vec4 kFocusColor{1.0f, 0.82f, 0.16f, 1.0f};

// Screen placement of a node's rect: an upright rect of the scaled size about the mapped centre,
// turned by the map's rotation. (A mirrored element is drawn unmirrored.)
void Place(const UiFrame& f, DrawCmd2D& cmd, float& pixelsPerUnitY) {
  const Affine2& m = f.toScreen;
  const float sx = glm::length(m.x);
  const float sy = glm::length(m.y);
  cmd.size = f.rect.size * Vec2(sx, sy);
  const Vec2 centre = m.Apply(f.rect.center());
  cmd.pos = centre - cmd.size * 0.5f;
  cmd.rotationDeg = m.Determinant() >= 0.0f ? std::atan2(m.x.y, m.x.x) * kRad2Deg : std::atan2(m.y.y, m.y.x) * kRad2Deg - 90.0f;
  pixelsPerUnitY = sy;
}

// A frame just outside a rect: four bars `thickness` pixels wide, upright (focus frames are drawn
// around upright buttons).
void AddFrame(DrawList2D& out, const DrawCmd2D& around, float thickness, const Vec4& color) {
  const Vec2 p = around.pos - Vec2(thickness);
  const Vec2 s = around.size + Vec2(2.0f * thickness);
  const Vec4 bars[4] = {{p.x, p.y, s.x, thickness},
                        {p.x, p.y + s.y - thickness, s.x, thickness},
                        {p.x, p.y, thickness, s.y},
                        {p.x + s.x - thickness, p.y, thickness, s.y}};
  for (const Vec4& b : bars) {
    DrawCmd2D cmd;
    cmd.kind = DrawCmd2D::Kind::Rect;
    cmd.pos = Vec2(b.x, b.y);
    cmd.size = Vec2(b.z, b.w);
    cmd.color = color;
    out.cmds.push_back(std::move(cmd));
  }
}

Vec4 TintOf(const Graphic* g, const std::vector<std::pair<const Graphic*, Vec4>>& tints) {
  for (const auto& t : tints) {
    if (t.first == g) return t.second;
  }
  return Vec4(1.0f);
}

}  // namespace

void BuildUiDrawList(DrawList2D& out) {
  out.Clear();
  Engine* engine = Engine::CurrentOrNull();
  EventSystem* events = engine ? engine->FindSystem<EventSystem>() : nullptr;
  if (!events) return;
  std::vector<UiNode> nodes;
  events->CollectShown(nodes);
  const GameObject* focused = events->focus().focused();
  // Tints of control graphics: a control is visited before its target graphic (itself or a child).
  std::vector<std::pair<const Graphic*, Vec4>> tints;
  for (const UiNode& node : nodes) {
    const Image* image = nullptr;
    const Text* text = nullptr;
    for (const Behaviour* b : node.object->GetComponents<Behaviour>()) {
      if (auto* s = dynamic_cast<const Selectable*>(b); s && s->enabled()) {
        if (const Graphic* g = s->tintedGraphic()) tints.emplace_back(g, s->currentTint());
      }
      if (!image) image = dynamic_cast<const Image*>(b);
      if (!text) text = dynamic_cast<const Text*>(b);
    }
    if (image && image->enabled()) {
      const Vec4 color = image->color * TintOf(image, tints);
      if (color.a > 0.0f) {
        DrawCmd2D cmd;
        float ppu = 1.0f;
        Place(node.frame, cmd, ppu);
        cmd.kind = DrawCmd2D::Kind::Rect;
        cmd.color = color;
        cmd.sprite = image->sprite;
        cmd.sliced = image->type == ImageType::Sliced && image->sprite != nullptr;
        cmd.cornerRadius = image->cornerRadius * ppu;
        if (image->type == ImageType::Filled) {
          cmd.fill = image->fillMethod;
          cmd.fillAmount = Mathf::Clamp01(image->fillAmount);
          cmd.fillFromEnd = image->fillFromEnd;
        }
        out.cmds.push_back(std::move(cmd));
      }
    }
    if (text && text->enabled() && !text->text.empty()) {
      const Vec4 color = text->color * TintOf(text, tints);
      if (color.a > 0.0f) {
        DrawCmd2D cmd;
        float ppu = 1.0f;
        Place(node.frame, cmd, ppu);
        cmd.kind = DrawCmd2D::Kind::Text;
        cmd.color = color;
        cmd.text = text->text;
        cmd.fontSize = static_cast<float>(text->fontSize) * ppu;
        cmd.bold = text->bold;
        cmd.align = text->alignment;
        cmd.wrap = text->wrap;
        cmd.outline = text->outline;
        out.cmds.push_back(std::move(cmd));
      }
    }
    if (node.object == focused) {
      DrawCmd2D box;
      float ppu = 1.0f;
      Place(node.frame, box, ppu);
      AddFrame(out, box, std::max(3.0f, 5.0f * ppu), kFocusColor);
    }
  }
}

}  // namespace rx
