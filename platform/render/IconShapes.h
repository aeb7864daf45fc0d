#pragma once
// Shapes to draw icons with (Icons): signed distances in pixels, negative inside, from a point of an
// icon's cell (0 … kIconCellSize each way, y up) to the shape's edge. Distances combine with
// Union and Cut and keep their meaning near the edge, which is all the atlas needs for smooth edges.
#include <initializer_list>
#include <span>

namespace rx {

// Icons are drawn in square cells of this many pixels.
inline constexpr int kIconCellSize = 128;

struct IconPoint {
  float x, y;
};
inline IconPoint operator-(IconPoint a, IconPoint b) { return {a.x - b.x, a.y - b.y}; }
inline IconPoint operator+(IconPoint a, IconPoint b) { return {a.x + b.x, a.y + b.y}; }
inline IconPoint operator*(IconPoint a, float s) { return {a.x * s, a.y * s}; }

namespace icon {

float Dot(IconPoint a, IconPoint b);
float Len(IconPoint a);

float Circle(IconPoint p, IconPoint centre, float radius);
// A box of half size (hx, hy) with its corners rounded by r.
float Box(IconPoint p, IconPoint centre, float hx, float hy, float r = 0.0f);
// A line from a to b, `width` thick, with round ends.
float Segment(IconPoint p, IconPoint a, IconPoint b, float width);
// A closed polygon through the points, either winding.
float Polygon(IconPoint p, std::span<const IconPoint> points);
float Polygon(IconPoint p, std::initializer_list<IconPoint> points);
// A ring of radius r and width w; Arc keeps only the part between two angles (degrees,
// counter-clockwise from +x), cut square.
float Ring(IconPoint p, IconPoint centre, float r, float w);
float Arc(IconPoint p, IconPoint centre, float r, float w, float fromDeg, float toDeg);
// A star of `points` points between an outer and an inner radius, one point straight up.
float Star(IconPoint p, IconPoint centre, float outer, float inner, int points = 5);

float Union(std::initializer_list<float> distances);
// `shape` with `hole` taken out.
float Cut(float shape, float hole);
// The point turned by `deg` degrees (counter-clockwise) about the middle of the cell: drawing at
// Rotate(p, a) turns the drawing by -a.
IconPoint Rotate(IconPoint p, float deg);

}  // namespace icon
}  // namespace rx
