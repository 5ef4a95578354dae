// The recruit notice drawn: the scrim over the whole window, the paper, the
// inked ledger rules and portrait frame in content units, and the button
// images. Missing pictures fall back to plain ink so the notice still reads.
#include <cmath>

#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "guild_ui/recruit_board_panel.h"

namespace vellicor {

using engine::Color;
using engine::Rect2;
using engine::Vector2;

namespace {

const Color RULE = Color::from_hex("3b210fb2");
const Color WEAK_RULE = Color::from_hex("4a2c1668");
// Must stay equal to the rectangle build_recruit_board_panel gives PortraitImage, or the frame and
// the picture part.
const Rect2 PORTRAIT_RECT(58, 118, 146, 176);

void diamond(engine::CanvasItem& item, Vector2 at, Color c) {
  item.draw_colored_polygon(
      {at + Vector2(0, -4), at + Vector2(4, 0), at + Vector2(0, 4), at + Vector2(-4, 0)}, c, {},
      nullptr, true);
}

void diamond_rule(engine::CanvasItem& item, Vector2 from, Vector2 to, Color c, double width) {
  item.draw_line(from, to, c, width, true);
  diamond(item, from, c);
  diamond(item, to, c);
}

// Dashes of 5 units start 9 apart and the last is cut at the end point: a length of 20 gives 0 to
// 5, 9 to 14 and 18 to 20.
void dashed_rule(engine::CanvasItem& item, Vector2 from, Vector2 to, Color c, double width) {
  const double length = from.distance_to(to);
  // Coinciding ends give no direction, and the next line would divide by zero.
  if (!(length > 0)) return;
  const Vector2 dir = (to - from) * (1.0 / length);
  for (double at = 0; at < length; at += 9.0)
    item.draw_line(from + dir * at, from + dir * std::min(at + 5.0, length), c, width, true);
}

}  // namespace

void RecruitBoardPanel::_draw() {
  // The scrim covers the whole window behind the notice.
  draw_set_transform_matrix(get_global_transform_with_canvas().affine_inverse());
  // The inverse set above cancels the panel's own place and scale, so this rectangle is in window
  // space. The inverse is taken at drawing time, so a moved or rescaled panel has to be redrawn or
  // its scrim shifts with it.
  draw_rect(get_viewport_rect(), Color::from_hex(COLOR_MODAL_SCRIM));
  draw_set_transform(Vector2());

  const Rect2 paper_rect(Vector2(), get_size());
  if (paper_)
    draw_texture_rect(paper_, paper_rect);
  else
    draw_rect(paper_rect, Color(0.9, 0.82, 0.66, 1.0));

  // From here x becomes CONTENT_X_OFFSET + x * LAYOUT_SCALE and y becomes y * LAYOUT_SCALE.
  draw_set_transform(Vector2(CONTENT_X_OFFSET, 0), 0.0, Vector2(LAYOUT_SCALE, LAYOUT_SCALE));
  draw_rules();
  draw_rect(PORTRAIT_RECT.grow(5), Color::from_hex("140c06dd"), false, 3, true);
  draw_rect(PORTRAIT_RECT, Color::from_hex("f3dfb640"));
  draw_rect(PORTRAIT_RECT, Color::from_hex("29160a72"), false, 1, true);
  for (int i = 0; i < 5; ++i)
    draw_line(Vector2(70, 136 + 30 * i), Vector2(192, 140 + 30 * i),
              Color::from_hex(COLOR_INK_FAINT), 0.7, true);
  // Button rectangles come from the controls themselves, in the panel's own space; the content
  // transform would scale and shift them a second time.
  draw_set_transform(Vector2());
  draw_button_images();
}

void RecruitBoardPanel::draw_rules() {
  diamond_rule(*this, Vector2(62, 104), Vector2(RULE_RIGHT_X, 104), RULE, 2.2);
  dashed_rule(*this, Vector2(216, 155), Vector2(RULE_RIGHT_X, 155), RULE, 1.4);
  // Each rule closes a label row: ClassLabel ends at 195 and LevelLabel starts at 204, with the
  // rule between them at 199.
  for (double y : {199.0, 238.0, 277.0, 315.0})
    diamond_rule(*this, Vector2(216, y), Vector2(RULE_RIGHT_X, y), RULE, 1.6);
  diamond_rule(*this, Vector2(62, 315), Vector2(207, 315), RULE, 1.6);
  diamond_rule(*this, Vector2(62, 417), Vector2(RULE_RIGHT_X, 417), RULE, 1.6);
  diamond_rule(*this, Vector2(62, description_rule_height_),
               Vector2(RULE_RIGHT_X, description_rule_height_), RULE, 1.6);
  // The inner edges of the six stat columns, which start at 59 and are 56 wide: 59 + 56 = 115,
  // then 171, up to 339.
  for (double x : {115.0, 171.0, 227.0, 283.0, 339.0})
    draw_line(Vector2(x, 387), Vector2(x, 407), WEAK_RULE, 1.2, true);
  diamond_rule(*this, Vector2(62, 408), Vector2(RULE_RIGHT_X, 408), WEAK_RULE, 1.0);
}

void RecruitBoardPanel::draw_button_images() {
  const Color ink = Color::from_hex(COLOR_INK);
  for (const auto& [node, key] :
       {std::pair{"PreviousButton", "previous"}, std::pair{"NextButton", "next"},
        std::pair{"HireButton", "hire"}, std::pair{"CloseButton", "close"}}) {
    engine::Button* b = button(node);
    if (!b || !b->is_visible()) continue;
    const ButtonArt& art = art_[key];
    const bool enabled = !b->is_disabled();
    const Color tint(1, 1, 1, enabled ? 1.0 : 0.45);
    const Rect2 r = b->get_rect();
    // The hover picture needs an enabled, hovered button and a picture to show; otherwise the
    // normal one is taken, and if that is empty the ink shapes below stand in.
    const auto& image = enabled && is_button_hovered(key) && art.hover ? art.hover : art.normal;
    if (image) {
      // The region was cut from the picture as it loaded.
      draw_texture_rect(image, r, false, tint);
      continue;
    }
    // Without its picture a button is drawn in plain ink.
    const Color line = ink.with_alpha(ink.a * tint.a);
    const Vector2 c = r.get_center();
    const double k = std::min(r.size.x, r.size.y) * 0.3;
    const std::string which = key;
    if (which == "previous" || which == "next") {
      // The sign mirrors one triangle: its tip lies k right of the centre for next and k left of
      // it for previous.
      const double s = which == "next" ? 1.0 : -1.0;
      draw_colored_polygon({c + Vector2(s * k, 0), c + Vector2(-s * k, -k), c + Vector2(-s * k, k)},
                           line, {}, nullptr, true);
    } else if (which == "close") {
      draw_line(c + Vector2(-k, -k), c + Vector2(k, k), line, 3, true);
      draw_line(c + Vector2(-k, k), c + Vector2(k, -k), line, 3, true);
    } else {
      draw_rect(r.grow(-4), line, false, 3, true);
    }
  }
}

}  // namespace vellicor
