#pragma once
// Lettering for boards and signs, built into merged meshes: capitals, digits and a few marks in a 5 × 7
// pixel font. Each glyph's lit pixels are covered by a few flat rectangles (runs along a row, grown
// down over the rows that repeat them), so a word costs some dozens of triangles and needs no texture;
// small letters are drawn as capitals, a character the font lacks as a space.
#include <string_view>

#include "platform/core/Math.h"

namespace rx {

class MeshBuilder;

// Width of `text` set with letters `height` tall (units): 6 pixels a glyph less the last gap.
float LetteringWidth(std::string_view text, float height);

// Adds `text` centred on the origin of `at` in its XY plane, letters `height` tall, facing -Z (read
// from -Z, +X runs to the reader's right), each rectangle coloured `color`.
void AddLettering(MeshBuilder& b, const Mat4& at, std::string_view text, float height, const Vec4& color);

// Whether the font has a glyph for `c` (small letters count as their capitals).
bool HasGlyph(char c);

}  // namespace rx
