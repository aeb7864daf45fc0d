/*
 * Packs code-drawn icons into one shared texture and draws lazily: Register only stores the
 * drawing and clears flags, and the next request for a sprite or the texture does the sampling.
 * The atlas-wide flag tells whether anything changed at all, the flag on an entry whether its own
 * cell must be sampled again. An icon's index in names_ fixes its cell, while the map serves the
 * lookup by name.
 */
#include "platform/render/IconAtlas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace rx {

void IconAtlas::Register(std::string name, IconDrawing drawing) {
  auto it = entries_.find(name);
  if (it == entries_.end()) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    names_.push_back(name);
    // The name is moved last, after the sprite and names_ have taken their copies of it.
    entries_.emplace(std::move(name), Entry{std::move(drawing), std::move(sprite)});
  } else {
    // names_ is left alone, so the icon keeps its cell and only that cell is sampled again.
    it->second.drawing = std::move(drawing);
    it->second.drawn = false;
  }
  drawn_ = false;
}

std::shared_ptr<Sprite> IconAtlas::Get(std::string_view name) {
  DrawIfChanged();
  auto it = entries_.find(name);
  return it == entries_.end() ? nullptr : it->second.sprite;
}

std::shared_ptr<Texture> IconAtlas::texture() {
  DrawIfChanged();
  return texture_;
}

void IconAtlas::DrawIfChanged() {
  if (drawn_) return;
  drawn_ = true;
  const int cell = kIconCellSize;
  // Rounds up to whole rows and keeps at least one: 9 icons give (9 + 7) / 8 = 2 rows, none give
  // 1.
  const int rows = std::max(1, (static_cast<int>(names_.size()) + kColumns - 1) / kColumns);
  Texture& t = *texture_;
  t.name = "Icons";
  // New rows go below the old ones: the pixels drawn already keep their place (the width never
  // changes), and only the sprites' texture coordinates follow the new height.
  const bool grown = t.width != cell * kColumns || t.height != cell * rows;
  t.width = cell * kColumns;
  t.height = cell * rows;
  // Rows are stored one after another at a fixed width, so growing at the end leaves old pixels at
  // their offsets; the new bytes are 0, which is transparent.
  t.rgba.resize(static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4, 0);
  const float w = static_cast<float>(t.width), h = static_cast<float>(t.height);
  for (size_t i = 0; i < names_.size(); ++i) {
    Entry& e = entries_.find(names_[i])->second;
    if (e.drawn && !grown) continue;
    const int cx = static_cast<int>(i % kColumns) * cell;
    const int cy = static_cast<int>(i / kColumns) * cell;  // top row of the cell in the texture
    // An icon already drawn gets here only because the texture grew; it skips the sampling and
    // just has its coordinates worked out again.
    for (int y = 0; !e.drawn && y < cell; ++y) {
      for (int x = 0; x < cell; ++x) {
        // Pixel centres, y up within the cell.
        IconPoint p{static_cast<float>(x) + 0.5f, static_cast<float>(cell - 1 - y) + 0.5f};
        // A distance of -0.5 or less covers the pixel fully, 0 gives half cover (alpha 128) and
        // 0.5 or more none. An icon without a shape stays transparent.
        float cover = e.drawing.shape ? std::clamp(0.5f - e.drawing.shape(p), 0.0f, 1.0f) : 0.0f;
        std::uint8_t* px =
            &t.rgba[(static_cast<size_t>(cy + y) * static_cast<size_t>(t.width) + static_cast<size_t>(cx + x)) * 4];
        px[0] = px[1] = px[2] = 255;
        px[3] = static_cast<std::uint8_t>(std::lround(cover * 255.0f));
      }
    }
    e.drawn = true;
    Sprite& s = *e.sprite;
    const float inset = e.drawing.inset;
    s.texture = texture_;
    // Icon 9 of a two-row atlas (1024 x 256) sits at cx = 128, cy = 128, which without inset gives
    // u 0.125 to 0.25 and v 0.5 to 1.
    s.uv = Vec4((static_cast<float>(cx) + inset) / w, (static_cast<float>(cy) + inset) / h,
                (static_cast<float>(cx + cell) - inset) / w, (static_cast<float>(cy + cell) - inset) / h);
    s.size = Vec2(static_cast<float>(cell) - 2.0f * inset);
    s.border = e.drawing.border;
  }
  ++t.version;  // the backend uploads again
}

}  // namespace rx
