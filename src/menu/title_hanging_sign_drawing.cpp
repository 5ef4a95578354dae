// The title sign drawn by hand: ropes, the PLAY cords and plate, and a
// weathered board of five planks. Nothing is random: every mark's place,
// size and shade follows from its index, so the board is the same on every
// run; marks placed as shares of the board stretch with it, pixel offsets
// do not.
#include <algorithm>
#include <cmath>

#include "engine/render/font.h"
#include "engine/render/list_picture.h"
#include "engine/ui/label.h"
#include "menu/title_hanging_sign.h"

namespace vellicor {

using engine::Color;
using engine::Rect2;
using engine::Vector2;

namespace {

// The middle of the rectangle lies on the origin, so the transform set before drawing both places
// the shape by its centre and turns it about that point.
Rect2 centred_rect(Vector2 size) {
  return Rect2(size * -0.5, size);
}

void outline(engine::CanvasItem& item, Rect2 r, Color c, double width) {
  item.draw_rect(r, c, false, width, true);
}

}  // namespace

// The first two values are fixed numbers, not measured from the colours below, so repainting the
// planks in other shades leaves them as they are. The counts are the same constants that
// record_board loops over.
engine::Dictionary TitleHangingSign::get_board_style_metrics() const {
  engine::Dictionary d;
  d.set("base_luminance", 0.68);
  d.set("warmth", 0.48);
  d.set("grain_line_count", int64_t(GRAIN_LINE_COUNT));
  d.set("crack_count", int64_t(CRACK_COUNT));
  d.set("bleached_streak_count", int64_t(BLEACHED_STREAK_COUNT));
  d.set("dark_scar_count", int64_t(DARK_SCAR_COUNT));
  return d;
}

// Later marks cover earlier ones, so this order hides the rope and cord ends that run behind the
// board, which comes last. While the reveal is still zero the PLAY cords and plate are skipped
// altogether.
void TitleHangingSign::_draw() {
  const double e = eased_reveal();
  draw_ropes();
  if (e > 0.0) {
    draw_play_cords(e);
    draw_play_sign(e);
  }
  draw_board();
}

void TitleHangingSign::draw_ropes() {
  // Two strokes along the same points make one rope: the 9 pixel dark one goes first and shows 2.5
  // pixels on either side of the 4 pixel light one. Swapped, the dark stroke would cover the light
  // one.
  for (const auto& rope : get_rope_segments()) {
    draw_polyline(rope, Color(0.2, 0.12, 0.07, 0.86), 9, true);
    draw_polyline(rope, Color(0.58, 0.39, 0.18, 0.7), 4, true);
  }
}

void TitleHangingSign::draw_play_cords(double e) {
  for (const auto& cord : get_play_sign_segments()) {
    draw_polyline(cord, Color(0.18, 0.11, 0.06, e * 0.78), 5, true);
    draw_polyline(cord, Color(0.58, 0.39, 0.18, e * 0.55), 2.2, true);
  }
}

// The eased reveal e scales the alpha of every mark here, so plate, scratches and lettering fade
// in together. Hover (H) and hit flash (F) brighten and widen marks, and press depth (D) shifts
// them.
void TitleHangingSign::draw_play_sign(double e) {
  const double H = play_hover_amount_, F = play_hit_flash_, D = play_pressed_depth_;
  draw_set_transform(get_play_sign_center(), get_play_sign_rotation());
  Rect2 p = centred_rect(play_sign_size);
  // The marks below are measured from p, so this one shift moves the whole plate with its text; a
  // depth of 1 lowers it by 3 pixels.
  p.position.y += float(3.0 * D);
  const double left = p.position.x, top = p.position.y;
  const double width = p.size.x, height = p.size.y;
  const double right = left + width;

  // The glow ring lies outside the plate. With H = 1 and F = 0 it is grown by 16 pixels, 4 wide,
  // at alpha 0.12 * e; with neither hover nor flash it would be invisible and is not drawn.
  if (H > 0.0 || F > 0.0)
    outline(*this, p.grow(12 + 4 * H), Color(0.97, 0.76, 0.34, e * (0.12 * H + 0.2 * F)),
            4 + 2 * F);
  draw_rect(p.grow(8), Color(0.18, 0.12, 0.065, e * (0.62 + 0.12 * H)));
  draw_rect(p, Color(0.8 + 0.055 * H + 0.035 * F, 0.71 + 0.055 * H + 0.035 * F, 0.5 + 0.045 * H,
                     e * 0.96));
  // Three seams at a quarter, half and three quarters of the height; the sine of the index tilts
  // the second and third by a little over a pixel and leaves the first level.
  for (int k = 0; k < 3; ++k) {
    double y = top + (k + 1) * height / 4;
    draw_line(Vector2(left + 12, y), Vector2(right - 12, y + 1.4 * std::sin(k)),
              Color(0.35, 0.27, 0.16, e * (0.38 + 0.08 * H)), 1.5);
  }
  // Five scratches spread from 20 pixels inside the left edge to 20 inside the right, at 24% of
  // the height for even k and 69% for odd k.
  for (int k = 0; k < 5; ++k) {
    double x = left + 20 + k * (width - 40) / 4;
    double y = top + height * (0.24 + 0.45 * (k % 2));
    draw_line(Vector2(x - 12, y), Vector2(x + 16, y + 3 * std::sin(k)),
              Color(0.16, 0.1, 0.055, e * 0.46), 2.2);
  }
  outline(*this, p, Color(0.16, 0.1, 0.055, e * (0.72 + 0.14 * H)), 5 + 1.4 * H);
  outline(*this, p.grow(-6), Color(0.96, 0.82, 0.56, e * (0.16 + 0.18 * H + 0.22 * F)), 1.5 + F);

  // The font is borrowed from the label. With no label or no font the lettering is left out, but
  // the plate is still drawn.
  engine::Label* label = play_label_.get();
  std::shared_ptr<engine::Font> font = label ? label->get_theme_font() : nullptr;
  if (font) {
    double size = engine::round_half_away(34 + 2 * H);
    Vector2 base(left, top + 0.63 * height);
    const Color halo(0.95, 0.8, 0.52, e * (0.24 + 0.18 * H + 0.26 * F));
    // Four copies shifted by 1.5 pixels left, right, up and down form the halo, and the dark text
    // goes over them; drawn afterwards they would tint the letters.
    for (Vector2 d : {Vector2(-1.5, 0), Vector2(1.5, 0), Vector2(0, -1.5), Vector2(0, 1.5)})
      draw_string(font, base + d, PLAY_TEXT, engine::HorizontalAlignment::CENTER, width, size,
                  halo);
    draw_string(font, base, PLAY_TEXT, engine::HorizontalAlignment::CENTER, width, size,
                Color(0.12 + 0.08 * F, 0.065 + 0.06 * F, 0.035, e));
  }
  draw_set_transform(Vector2());
}

namespace {

// The board's marks, recorded into a draw list or straight into the sign.
struct ListMarks {
  // A reference, so the draw list has to outlive this sink.
  engine::DrawList& list;
  void rect(Rect2 r, Color c) { list.add_rect(r, c); }
  void outline(Rect2 r, Color c, double width) { list.add_rect(r, c, false, width, true); }
  void line(Vector2 a, Vector2 b, Color c, double width) { list.add_line(a, b, c, width); }
  void polyline(const std::vector<Vector2>& points, Color c, double width, bool aa = false) {
    list.add_polyline(points, c, width, aa);
  }
  void circle(Vector2 at, double radius, Color c, bool filled, double width, bool aa) {
    list.add_circle(at, radius, c, filled, width, aa);
  }
};

// Offers the same five methods as ListMarks, which is what lets record_board take either; a kind
// of mark added to one has to be added to the other.
struct ItemMarks {
  engine::CanvasItem& item;
  void rect(Rect2 r, Color c) { item.draw_rect(r, c); }
  // The namespace is spelled out because inside this struct the plain name finds this method,
  // which hides the free function.
  void outline(Rect2 r, Color c, double width) { vellicor::outline(item, r, c, width); }
  void line(Vector2 a, Vector2 b, Color c, double width) { item.draw_line(a, b, c, width); }
  void polyline(const std::vector<Vector2>& points, Color c, double width, bool aa = false) {
    item.draw_polyline(points, c, width, aa);
  }
  void circle(Vector2 at, double radius, Color c, bool filled, double width, bool aa) {
    item.draw_circle(at, radius, c, filled, width, aa);
  }
};

// Paints the board from back to front around its own centre: backing, planks, grain, streaks,
// cracks, scars, knots, nails, rims. Since it knows nothing of the sign's position or rotation,
// the same marks serve a baked picture and direct drawing.
template <typename Marks>
void record_board(Marks& s, Vector2 board_size) {
  const double w = board_size.x, h = board_size.y;
  const Rect2 r = centred_rect(board_size);

  s.rect(r.grow(12), Color(0.23, 0.18, 0.11, 0.78));
  s.rect(r, Color(0.82, 0.73, 0.52, 1.0));
  // Planks are 2 pixels shorter than their share, so the base colour shows between them under the
  // seam line. With h = 200 they start at -100, -60, -20, 20 and 60 and are 38 tall.
  for (int k = 0; k < 5; ++k) {
    double y = -h / 2 + k * h / 5;
    Color plank = k % 2 == 0 ? Color(0.79, 0.7, 0.5, 1.0) : Color(0.83, 0.735, 0.52, 1.0);
    s.rect(Rect2(-w / 2, y, w, h / 5 - 2), plank);
    s.line(Vector2(-w / 2, y), Vector2(w / 2, y + 2 * std::sin(k)), Color(0.3, 0.25, 0.16, 0.46),
           3);
  }
  s.rect(r.grow(-18), Color(0.95, 0.86, 0.66, 0.18));

  std::vector<Vector2> points;
  for (int k = 0; k < TitleHangingSign::GRAIN_LINE_COUNT; ++k) {
    // Dividing by the count less one puts the first line at -0.46 h and the last at +0.46 h, so
    // the count has to be at least two.
    double y = -0.46 * h + k * 0.92 * h / (TitleHangingSign::GRAIN_LINE_COUNT - 1);
    points.clear();
    // Eleven points run from -0.47 w to +0.47 w; the index k in the phase keeps neighbouring lines
    // from waving in step.
    for (int j = 0; j <= 10; ++j)
      points.emplace_back(-0.47 * w + j * 0.094 * w, y + 3.2 * std::sin(1.7 * j + 0.61 * k));
    s.polyline(points, Color(0.38, 0.3, 0.17, 0.28 + 0.06 * (k % 3)), 1.05, true);
  }
  for (int k = 0; k < TitleHangingSign::BLEACHED_STREAK_COUNT; ++k) {
    double y = -0.42 * h + k * 0.84 * h / (TitleHangingSign::BLEACHED_STREAK_COUNT - 1);
    // The left end steps in by 0 to 54 pixels and the right end runs from 0.18 w to 0.4 w, on
    // cycles of four and five, so the pairing of ends repeats only after twenty streaks.
    double x0 = -0.43 * w + 18 * (k % 4);
    double x1 = w * (0.18 + 0.055 * (k % 5));
    points.clear();
    for (int j = 0; j <= 5; ++j) {
      double t = j / 5.0;
      points.emplace_back(engine::lerp(x0, x1, t), y + 2 * std::sin(0.7 * k + 4.4 * t));
    }
    s.polyline(points, Color(0.96, 0.84, 0.58, 0.26), 4.6);
  }
  for (int k = 0; k < TitleHangingSign::CRACK_COUNT; ++k) {
    // Five cracks to a row: k % 5 is the column and the whole-number k / 5 the row. For k = 7 that
    // is column 2 of row 1, so x = 0 and y = 0.2 h plus about 8.5 pixels.
    Vector2 b(-0.42 * w + 0.21 * w * (k % 5), -0.36 * h + 0.56 * h * (k / 5) + 13 * std::sin(k));
    Vector2 second = b + Vector2(18 + 9 * (k % 2), 6 * std::sin(1.9 * k));
    Vector2 third = b + Vector2(42 + 11 * (k % 3), -5 * std::cos(0.7 * k));
    s.polyline({b, second, third}, Color(0.18, 0.12, 0.065, 0.45), 2);
    // Every third crack, from the first on, gets a short branch at its middle point.
    if (k % 3 == 0) s.line(second, second + Vector2(8, 10), Color(0.18, 0.12, 0.065, 0.4), 1.4);
  }
  for (int k = 0; k < TitleHangingSign::DARK_SCAR_COUNT; ++k) {
    // Four scars to a row. For k = 5, x is -0.13 w and y is 0.21 h plus about 3 pixels, with a
    // length of 52 and a thickness of 5.5.
    double x = -0.38 * w + 0.25 * w * (k % 4);
    double y = -0.34 * h + 0.55 * h * (k / 4) + 15 * std::sin(1.3 * k);
    double length = 28 + 12 * (k % 3);
    double thickness = 3.5 + 2 * (k % 2);
    Vector2 start(x - length / 2, y), end(x + length / 2, y + 3 * std::sin(0.8 * k));
    s.line(start, end, Color(0.16, 0.1, 0.055, 0.7), thickness);
    s.line(start + Vector2(4, -3.5), end - Vector2(4, 3.5), Color(0.88, 0.73, 0.48, 0.22), 1.4);
  }
  for (Vector2 knot : {Vector2(-0.29 * w, -0.19 * h), Vector2(0.24 * w, -0.05 * h),
                       Vector2(-0.34 * w, 0.28 * h)}) {
    s.circle(knot, 17, Color(0.34, 0.25, 0.14, 0.38), true, -1, true);
    s.circle(knot + Vector2(3, -2), 8, Color(0.16, 0.11, 0.06, 0.44), true, -1, true);
  }
  for (Vector2 nail : {Vector2(-0.39 * w, -0.38 * h), Vector2(0.39 * w, -0.38 * h),
                       Vector2(-0.39 * w, 0.38 * h), Vector2(0.39 * w, 0.38 * h)}) {
    s.circle(nail, 5.5, Color(0.1, 0.075, 0.055, 0.82), true, -1, true);
    s.circle(nail + Vector2(-1.2, -1.0), 2.3, Color(0.78, 0.64, 0.42, 0.32), true, -1, true);
  }
  s.outline(r, Color(0.18, 0.12, 0.065, 0.7), 7);
  s.outline(r.grow(-8), Color(0.98, 0.85, 0.55, 0.18), 2);
}

}  // namespace

// The margin has to take in the marks that reach past the board, such as the backing 12 pixels
// outside it, or the baked picture would cut them off.
engine::Rect2 TitleHangingSign::board_picture_area() const {
  return centred_rect(board_size).grow(BOARD_PICTURE_MARGIN);
}

// The board holds still in its own frame while the sign drops, swings and
// sways: painted once at the sign's scale on the screen, it is one turned
// quad a frame instead of some three thousand triangles.
void TitleHangingSign::draw_board() {
  // The larger axis decides, held within 0.05 to 4 and rounded to 64ths, so tiny changes of scale
  // do not repaint the picture: 1.003 stays at 1, while 1.01 becomes 65/64.
  const Vector2 s = get_global_transform_with_canvas().get_scale();
  const double scale =
      std::round(std::clamp(double(std::max(std::fabs(s.x), std::fabs(s.y))), 0.05, 4.0) * 64) / 64;
  // If painting yields no picture, the marks are drawn directly below and the next draw tries
  // again.
  if (bake_board && (!board_picture_ || board_picture_scale_ != scale)) {
    engine::DrawList marks;
    ListMarks sink{marks};
    record_board(sink, board_size);
    board_picture_ = engine::paint_list_picture(marks, board_picture_area(), scale);
    board_picture_scale_ = scale;
  }
  draw_set_transform(get_board_center(), board_rotation_);
  if (bake_board && board_picture_) {
    // Area and scale must be the ones the picture was painted with, or the board would be
    // stretched or shifted.
    draw_texture_rect(board_picture_->get_texture(),
                      engine::list_picture_rect(*board_picture_, board_picture_area(), scale));
  } else {
    ItemMarks sink{*this};
    record_board(sink, board_size);
  }
  draw_set_transform(Vector2());
}

}  // namespace vellicor
