/*
 * Paints relief icons into the terrain mask, preferring a rasterized symbol and falling back to
 * hand-drawn strokes. A list or a record is reduced to a box, a type and a variant and handed to
 * paint_relief_icon, which asks the symbol source for a mask and stamps it. If the stamp marks no
 * pixel, the type selects a painter that draws lines, curves and washes through mask_raster. Those
 * painters work in fractions of the box and use the variant to shift points or add strokes, so the
 * same icon comes out the same each time. The image is changed in place and no state is kept here.
 */
#include "map/relief_icon_painting.h"

#include <algorithm>
#include <cmath>

#include "map/terrain_mask_raster.h"
#include "map/terrain_noise.h"

namespace vellicor {

namespace {

using engine::Image;
using engine::Vector2;
using engine::Vector2i;
using mask_raster::HIGHLIGHT;
using mask_raster::INK;
using mask_raster::WASH;
namespace mr = mask_raster;

// A symbol pixel counts as blank when none of its three colour channels exceeds this value.
constexpr double BLANK_MASK_VALUE = 0.01;

// Points and radii as fractions of the box.
struct Box {
  // Top-left corner in image pixels, with y growing downward, so a smaller second fraction lies
  // higher. For origin (100, 40) and s = 50, at(0.5, 0.78) is (125, 79).
  Vector2 origin;
  double s;
  Vector2 at(double a, double b) const { return origin + Vector2(a * s, b * s); }
  // Leaves the origin out because the result is added to a point that at() has already placed;
  // using at() there would count the origin twice.
  Vector2 offset(double a, double b) const { return Vector2(a * s, b * s); }
  // The least value, in pixels, keeps strokes of small icons from fading away. With r(0.018, 0.75)
  // a box of 20 would give 0.36 and gets 0.75; the fraction takes over from a size of about 42.
  double r(double fraction, double least) const { return std::max(fraction * s, least); }
};

// Nearest integer, halves away from zero; held within ±1e9 and 0 for NaN so
// that a stray record cannot convert with undefined behaviour.
int round_to_int(double v) {
  // NaN is the one value unequal to itself. It has to be caught before the clamp, which would pass
  // it on to the int conversion.
  if (!(v == v)) return 0;
  return int(std::clamp(std::round(v), -1.0e9, 1.0e9));
}

// Remainder in 0 to n - 1 for negative v too, where plain % keeps the sign: vmod(-1, 3) is (-1 +
// 3) % 3 = 2. n must be positive.
int64_t vmod(int64_t v, int64_t n) {
  return ((v % n) + n) % n;
}

void paint_hill(Image& img, const Box& b, int64_t v) {
  const Vector2 left = b.at(0.18, 0.62);
  const Vector2 right = b.at(0.86, 0.62);
  // Three crest shapes: the control height is 0.26, 0.285 or 0.31, and the larger values give a
  // flatter hill.
  const Vector2 control = b.at(0.5, 0.26 + 0.025 * double(vmod(v, 3)));
  const std::vector<Vector2> crest = mr::quadratic_points(left, control, right, 14);
  std::vector<Vector2> mound = crest;
  // The crest runs left to right, so the lower right corner must come first to lead the outline
  // back to the left; the other order would make the polygon cross itself.
  mound.push_back(right + b.offset(0, 0.11));
  mound.push_back(left + b.offset(0, 0.11));
  mr::polygon(img, mound, WASH, 0.26);
  mr::polyline(img, crest, INK, 0.72, b.r(0.018, 0.75));
  mr::quadratic(img, b.at(0.39, 0.6), b.at(0.57, 0.34), b.at(0.74, 0.6), HIGHLIGHT, 0.36,
                b.r(0.012, 0.55));
  mr::dashed_line(img, left + b.offset(-0.04, 0.09), right + b.offset(0.08, 0.09), INK, 0.34, 1.0,
                  7);
}

void paint_mountain(Image& img, const Box& b, int64_t v, bool snowy) {
  // Five peak positions: vmod gives 0 to 4, so wobble runs from -0.036 to 0.036. Variant 0 puts
  // the peak at x = 0.444, variant 2 at 0.48 and variant 4 at 0.516.
  const double wobble = double(vmod(v, 5) - 2) * 0.018;
  const Vector2 left_base = b.at(0.06, 0.73);
  const Vector2 low_left = b.at(0.22, 0.6);
  const Vector2 peak = b.at(0.48 + wobble, 0.19);
  const Vector2 saddle = b.at(0.63, 0.45);
  const Vector2 right_base = b.at(0.95, 0.73);
  const Vector2 foot = b.at(0.47, 0.78);
  // The foot of the central ridge follows the peak by about a third, so the ridge tilts with it
  // while the base of the mountain stays put.
  const Vector2 ridge_bottom = b.at(0.39 + 0.35 * wobble, 0.72);
  mr::polygon(img, {left_base, low_left, peak, saddle, right_base, foot}, WASH, 0.2);
  // The right face gets a second, stronger wash and the left face a highlight. Both polygons share
  // the edge from peak to ridge_bottom, so moving either point shifts the border between shade and
  // light, as well as the ink line drawn along it.
  mr::polygon(img, {peak, saddle, right_base, foot, ridge_bottom}, WASH, 0.34);
  mr::polygon(img, {left_base, low_left, peak, ridge_bottom, foot}, HIGHLIGHT, snowy ? 0.28 : 0.18);
  if (snowy) {
    mr::polygon(img,
                {peak, b.at(0.39 + wobble, 0.35), b.at(0.48 + wobble, 0.31),
                 b.at(0.55 + wobble, 0.4), b.at(0.6, 0.34)},
                HIGHLIGHT, 0.7);
  }
  mr::line(img, left_base, low_left, INK, 0.8, b.r(0.016, 0.75));
  mr::line(img, low_left, peak, INK, 0.84, b.r(0.016, 0.75));
  mr::line(img, peak, saddle, INK, 0.72, b.r(0.014, 0.65));
  mr::line(img, saddle, right_base, INK, 0.8, b.r(0.016, 0.75));
  mr::line(img, peak, ridge_bottom, INK, 0.55, b.r(0.013, 0.55));
  mr::line(img, foot, right_base, INK, 0.45, b.r(0.01, 0.5));
  // Even variants get a secondary ridge on the left face. Combined with the five wobble steps this
  // makes ten different mountains before the shapes repeat.
  if (vmod(v, 2) == 0) {
    const Vector2 second = b.at(0.27, 0.44);
    mr::line(img, mr::lerp(left_base, low_left, 0.42), second, INK, 0.48, b.r(0.01, 0.5));
    mr::line(img, second, mr::lerp(ridge_bottom, foot, 0.4), INK, 0.34, b.r(0.009, 0.45));
  }
  mr::dashed_line(img, left_base + b.offset(-0.04, 0.07), right_base + b.offset(0.02, 0.07), INK,
                  0.28, 1.0, 8);
}

void paint_dune(Image& img, const Box& b, int64_t v) {
  const double base = 0.62;
  const Vector2 start = b.at(0.1, base);
  // The crest leans by variant: the control point sits at x = 0.42, 0.45 or 0.48.
  const Vector2 control = b.at(0.42 + 0.03 * double(vmod(v, 3)), 0.24);
  const Vector2 end = b.at(0.92, base + 0.04);
  mr::quadratic(img, start, control, end, INK, 0.58, b.r(0.013, 0.55));
  mr::quadratic(img, b.at(0.36, base - 0.05), b.at(0.3, base + 0.14), b.at(0.58, base + 0.24), INK,
                0.42, b.r(0.01, 0.45));
  // The wash uses the control point itself as a corner, so it is straight-sided and shifts with
  // the variant together with the crest.
  mr::polygon(img, {start, control, end, end + b.offset(0, 0.1), start + b.offset(0, 0.08)}, WASH,
              0.18);
}

void paint_dead_tree(Image& img, const Box& b, int64_t v) {
  const Vector2 root = b.at(0.5, 0.78);
  // The fork moves to x = 0.45, 0.48 or 0.51. The trunk and upper limbs start from it or from a
  // point just below, so they stay joined, while their outer tips are fixed.
  const Vector2 fork = b.at(0.48 + 0.03 * double(vmod(v, 3) - 1), 0.34);
  const Vector2 top = b.at(0.55, 0.16);
  mr::line(img, root, fork, INK, 0.76, b.r(0.018, 0.65));
  mr::line(img, fork, top, INK, 0.58, b.r(0.013, 0.5));
  mr::line(img, fork, b.at(0.25, 0.43), INK, 0.55, b.r(0.01, 0.45));
  mr::line(img, fork + b.offset(0, 0.08), b.at(0.72, 0.47), INK, 0.54, b.r(0.01, 0.45));
  mr::line(img, root, b.at(0.34, 0.85), INK, 0.38, b.r(0.008, 0.4));
  mr::line(img, root, b.at(0.66, 0.84), INK, 0.38, b.r(0.008, 0.4));
  mr::disk(img, root + b.offset(0, 0.02), 0.18 * b.s, 0.05 * b.s, WASH, 0.12);
}

void paint_cactus(Image& img, const Box& b, int64_t v) {
  const Vector2 root = b.at(0.5, 0.78);
  mr::line(img, root, b.at(0.5, 0.24), INK, 0.68, b.r(0.03, 0.9));
  mr::line(img, b.at(0.48, 0.45), b.at(0.28, 0.45), INK, 0.56, b.r(0.02, 0.62));
  mr::line(img, b.at(0.28, 0.45), b.at(0.28, 0.32), INK, 0.52, b.r(0.018, 0.56));
  // The left arm is drawn for each variant, the lower right arm for even ones.
  if (vmod(v, 2) == 0) {
    mr::line(img, b.at(0.52, 0.54), b.at(0.72, 0.54), INK, 0.52, b.r(0.018, 0.56));
    mr::line(img, b.at(0.72, 0.54), b.at(0.72, 0.39), INK, 0.48, b.r(0.016, 0.52));
  }
  mr::disk(img, root + b.offset(0, 0.05), 0.2 * b.s, 0.04 * b.s, WASH, 0.11);
}

void paint_grass(Image& img, const Box& b, int64_t v) {
  // Five to seven blades. The count never falls below 5, so the division by n - 1 below cannot be
  // by zero; variant 1 has six blades, and its second stands at t = 0.2, x = 0.35.
  const int64_t n = 5 + vmod(v, 3);
  for (int64_t i = 0; i < n; ++i) {
    const double t = double(i) / double(n - 1);
    const Vector2 base = b.at(0.25 + 0.5 * t, 0.75);
    // Lean and height are hashed from blade index and variant with different salts, so they vary
    // independently yet repeat on a redraw. The full variant goes in, not its remainder: variants
    // 0 and 3 both have five blades but hash their tips separately. The minus sign points the
    // blades up.
    const Vector2 tip = base + b.offset(engine::lerp(-0.12, 0.12, terrain_hash_grid(i, v, 31)),
                                        -engine::lerp(0.22, 0.44, terrain_hash_grid(i, v, 73)));
    mr::line(img, base, tip, INK, 0.45, b.r(0.007, 0.35));
  }
  mr::disk(img, b.at(0.5, 0.78), 0.34 * b.s, 0.04 * b.s, WASH, 0.1);
}

void paint_swamp(Image& img, const Box& b, int64_t v) {
  const double w = 0.7;
  mr::dashed_line(img, b.at(0.18, w), b.at(0.82, w), INK, 0.34, 0.45, 5);
  mr::dashed_line(img, b.at(0.26, w + 0.08), b.at(0.76, w + 0.08), INK, 0.28, 0.42, 4);
  // Even variants have three reeds, the last at x = 0.553; odd ones have a fourth at 0.66.
  const int64_t n = 3 + vmod(v, 2);
  for (int64_t i = 0; i < n; ++i) {
    // The divisor stays 3 whatever the count: four reeds reach further right.
    const Vector2 base = b.at(engine::lerp(0.34, 0.66, double(i) / 3.0), w - 0.02);
    mr::line(img, base, base + b.offset(0, -0.32), INK, 0.44, b.r(0.008, 0.35));
    mr::line(img, base + b.offset(0, -0.18), base + b.offset(0.1, -0.29), INK, 0.38,
             b.r(0.006, 0.3));
  }
  mr::disk(img, b.at(0.5, w + 0.05), 0.36 * b.s, 0.08 * b.s, WASH, 0.14);
}

void paint_deciduous(Image& img, const Box& b, int64_t v) {
  const Vector2 trunk_top = b.at(0.5, 0.5);
  const Vector2 crown = b.at(0.5, 0.38);
  mr::line(img, b.at(0.5, 0.78), trunk_top, INK, 0.54, b.r(0.012, 0.45));
  mr::disk(img, crown, 0.23 * b.s, 0.2 * b.s, WASH, 0.2);
  mr::ellipse_outline(img, crown, 0.23 * b.s, 0.2 * b.s, INK, 0.48, b.r(0.007, 0.35));
  // The highlight starts at the trunk top, which lies inside the crown, and leans left for even
  // variants and right for odd ones.
  mr::line(img, trunk_top, vmod(v, 2) == 0 ? b.at(0.42, 0.34) : b.at(0.58, 0.34), HIGHLIGHT, 0.22,
           b.r(0.007, 0.32));
}

void paint_conifer(Image& img, const Box& b, int64_t v) {
  const Vector2 top = b.at(0.5, 0.22);
  const Vector2 mid_left = b.at(0.3, 0.52);
  const Vector2 mid_right = b.at(0.7, 0.52);
  const Vector2 lower_top = b.at(0.5, 0.39);
  const Vector2 low_left = b.at(0.24, 0.68);
  const Vector2 low_right = b.at(0.76, 0.68);
  mr::line(img, b.at(0.5, 0.8), b.at(0.5, 0.58), INK, 0.48, b.r(0.01, 0.4));
  mr::polygon(img, {top, mid_right, mid_left}, WASH, 0.18);
  mr::polygon(img, {lower_top, low_right, low_left}, WASH, 0.18);
  mr::polyline(img, {mid_left, top, mid_right}, INK, 0.5, b.r(0.008, 0.35));
  mr::polyline(img, {low_left, lower_top, low_right}, INK, 0.44, b.r(0.008, 0.35));
  // Each third variant gets a highlight across the upper tier. Both ends lie 0.55 of the way down
  // its sides, so the line is level, from x = 0.39 to 0.61 at y = 0.385.
  if (vmod(v, 3) == 0) {
    mr::line(img, mr::lerp(top, mid_left, 0.55), mr::lerp(top, mid_right, 0.55), HIGHLIGHT, 0.2,
             b.r(0.006, 0.3));
  }
}

void paint_acacia(Image& img, const Box& b, int64_t v) {
  const Vector2 trunk_top = b.at(0.5, 0.44);
  const Vector2 canopy = b.at(0.48, 0.32);
  mr::line(img, b.at(0.5, 0.8), trunk_top, INK, 0.5, b.r(0.01, 0.4));
  mr::line(img, trunk_top, b.at(0.35, 0.34), INK, 0.38, b.r(0.007, 0.32));
  mr::line(img, trunk_top, b.at(0.67, 0.35), INK, 0.38, b.r(0.007, 0.32));
  mr::disk(img, canopy, 0.36 * b.s, 0.1 * b.s, WASH, 0.18);
  mr::ellipse_outline(img, canopy, 0.36 * b.s, 0.1 * b.s, INK, 0.44, b.r(0.006, 0.3));
  // Odd variants alone carry the canopy highlight.
  if (vmod(v, 2) == 1) {
    mr::line(img, b.at(0.26, 0.33), b.at(0.7, 0.31), HIGHLIGHT, 0.17, b.r(0.004, 0.25));
  }
}

void paint_palm(Image& img, const Box& b, int64_t v) {
  const Vector2 crown = b.at(0.5 + 0.025 * double(vmod(v, 3) - 1), 0.34);
  mr::line(img, b.at(0.5, 0.8), crown, INK, 0.5, b.r(0.011, 0.38));
  for (int i = 0; i < 5; ++i) {
    // a steps through -1, -0.5, 0, 0.5 and 1, fanning the fronds evenly. The outer tips rise 0.14
    // above the crown, the next pair 0.19 and the middle one 0.24, straight up.
    const double a = -1.0 + 0.5 * i;
    const Vector2 tip = crown + b.offset(0.32 * a, -(0.14 + 0.1 * (1.0 - std::abs(a))));
    mr::line(img, crown, tip, INK, 0.42, b.r(0.006, 0.3));
  }
  mr::disk(img, crown + b.offset(0, 0.02), 0.18 * b.s, 0.08 * b.s, WASH, 0.14);
}

}  // namespace

// Returns whether a non-blank symbol pixel fell inside the image, even if the target was already
// as strong there. An empty or blank mask, or one wholly outside the image, gives false, which
// makes paint_relief_icon draw the strokes instead. Both images are read as four bytes per pixel.
bool stamp_symbol_mask(Image& image, const Image& symbol_mask, Vector2i top_left) {
  bool marked = false;
  const int w = symbol_mask.get_width();
  const int h = symbol_mask.get_height();
  const auto& m = symbol_mask.get_data();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Widened to 64 bits before adding, so a far-off corner cannot overflow; pixels outside the
      // image are then skipped one by one.
      const int64_t tx = int64_t(top_left.x) + x;
      const int64_t ty = int64_t(top_left.y) + y;
      if (tx < 0 || ty < 0 || tx >= image.get_width() || ty >= image.get_height()) continue;
      const uint8_t* px = &m[(size_t(y) * w + x) * 4];
      if (mr::channel_value(px[0]) <= BLANK_MASK_VALUE &&
          mr::channel_value(px[1]) <= BLANK_MASK_VALUE &&
          mr::channel_value(px[2]) <= BLANK_MASK_VALUE)
        continue;
      uint8_t* target = &image.data()[(size_t(ty) * image.get_width() + size_t(tx)) * 4];
      // Keeping the larger value lets overlapping icons merge without weakening each other, in
      // whichever order they are stamped. The fourth byte is left as it was.
      for (int c = 0; c < 3; ++c) target[c] = std::max(target[c], px[c]);
      marked = true;
    }
  }
  return marked;
}

// Returns false for an unknown type and leaves the image untouched. Volcano and plain mountain
// share one drawing, as do the two conifers; the snowy mountain differs by its cap and a stronger
// highlight.
bool paint_procedural_relief_icon(Image& image, ReliefIconBox box, const std::string& t,
                                  int64_t v) {
  const Box b{box.position, box.size};
  if (t == RELIEF_HILL) {
    paint_hill(image, b, v);
  } else if (t == RELIEF_MOUNT || t == RELIEF_VULCAN) {
    paint_mountain(image, b, v, false);
  } else if (t == RELIEF_MOUNT_SNOW) {
    paint_mountain(image, b, v, true);
  } else if (t == RELIEF_DUNE) {
    paint_dune(image, b, v);
  } else if (t == RELIEF_DEAD_TREE) {
    paint_dead_tree(image, b, v);
  } else if (t == RELIEF_CACTUS) {
    paint_cactus(image, b, v);
  } else if (t == RELIEF_GRASS) {
    paint_grass(image, b, v);
  } else if (t == RELIEF_SWAMP) {
    paint_swamp(image, b, v);
  } else if (t == RELIEF_DECIDUOUS) {
    paint_deciduous(image, b, v);
  } else if (t == RELIEF_CONIFER || t == RELIEF_CONIFER_SNOW) {
    paint_conifer(image, b, v);
  } else if (t == RELIEF_ACACIA) {
    paint_acacia(image, b, v);
  } else if (t == RELIEF_PALM) {
    paint_palm(image, b, v);
  } else {
    return false;
  }
  return true;
}

void paint_relief_icon(Image& image, ReliefIconBox box, const std::string& relief_type,
                       int64_t variant, const ReliefSymbolSource& symbols) {
  // The stamp is rounded to whole pixels so that icons of one symbol whose
  // sizes round alike share one cached mask.
  const int side = std::max(RELIEF_MASK_MIN_SIDE, round_to_int(box.size));
  const Image mask = symbols.rasterize_symbol_mask(relief_type, variant, Vector2i(side, side));
  const Vector2i top_left(round_to_int(box.position.x), round_to_int(box.position.y));
  if (stamp_symbol_mask(image, mask, top_left)) return;
  // Reached when the stamp marked nothing. The strokes take the unrounded box, so they keep
  // fractional positions and sizes, and the result is ignored: an unknown type without a symbol
  // draws nothing.
  paint_procedural_relief_icon(image, box, relief_type, variant);
}

void paint_relief_icons(Image& image, const std::vector<ReliefIcon>& icons,
                        const ReliefSymbolSource& symbols) {
  for (const ReliefIcon& icon : icons) {
    paint_relief_icon(image, ReliefIconBox{icon.position, icon.size}, icon.type, icon.variant,
                      symbols);
  }
}

void paint_relief_icon_record(Image& image, const engine::Dictionary& record,
                              const ReliefSymbolSource& symbols) {
  // Position and size have no sensible default, so a record lacking either is skipped. A missing
  // type is painted as a hill and a missing variant as 1.
  if (!record.has("position") || !record.has("size")) return;
  paint_relief_icon(image, ReliefIconBox{record.get_vector2("position"), record.get_float("size")},
                    record.get_string("type", RELIEF_HILL), record.get_int("variant", 1), symbols);
}

}  // namespace vellicor
