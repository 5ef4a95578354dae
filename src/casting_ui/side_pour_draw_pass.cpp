/*
 * Paints one frame of the pouring scene: the room and table, the mold block, the cauldron with its
 * chain, and the gauge, cue strip, prep plaque or result plaque that the current step calls for.
 * draw() holds the canvas and a pen for the length of one call and runs the painting functions
 * from back to front, so those functions work only inside it. Geometry comes from the
 * SidePourLayout passed in, and what to show comes from steps_. Loaded pictures are the state kept
 * between frames. plaque_rects() follows the same conditions as draw() without painting, so the
 * two must change together.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "casting_ui/side_pour_draw_pass.h"

#include "casting/molten_pour_state.h"
#include "casting_ui/side_pour_layout.h"
#include "casting_ui/side_pour_pen.h"
#include "casting_ui/side_pour_steps.h"
#include "engine/canvas/canvas_item.h"
#include "engine/render/font.h"
#include "engine/render/resource_loader.h"
#include "engine/render/texture.h"
#include "game_assets/game_fonts.h"

namespace vellicor {

using engine::Color;
using engine::Rect2;
using engine::Vector2;

namespace {

const Color BACKGROUND_COLOR(0.105, 0.074, 0.052, 1);
const Color TABLE_COLOR(0.32, 0.22, 0.145, 1);
const Color TABLE_EDGE_COLOR(0.11, 0.075, 0.048, 1);
const Color MOLD_FACE_COLOR(0.6, 0.52, 0.39, 1);
const Color MOLD_SIDE_COLOR(0.29, 0.23, 0.17, 1);
const Color MOLD_INK_COLOR = SidePourPen::INK;
const Color CAVITY_DARK_COLOR(0.13, 0.075, 0.035, 0.96);
const Color MOLTEN_FILL_COLOR(1, 0.4, 0.05, 0.88);
const Color MOLTEN_HOT_COLOR(1, 0.74, 0.16, 0.96);
const Color MOLTEN_DARK_COLOR(0.55, 0.08, 0.02, 0.82);
const Color PLAQUE_INK(0.2, 0.11, 0.05, 1);
const Color BUTTON_RED(0.55, 0.12, 0.07, 1);
const Color BUTTON_TEXT(1, 0.86, 0.58, 1);
const Color AMBER_TEXT(1, 0.8, 0.45, 1);

// Short names for the pen's static helpers. They need no pen object, so they do not depend on pen_
// being set.
constexpr auto at_opacity = &SidePourPen::at_opacity;
constexpr auto grown = &SidePourPen::grown;
constexpr auto oval_at = &SidePourPen::oval_at;

// The font size at which `text` is no wider than `width`: `size` when it
// fits, smaller when it does not.
double fitted_size(const engine::Font& font, const std::string& text, double size, double width) {
  // Takes the width to grow in step with the font size: a text 200 wide at size 20 gets size 15
  // for a width of 150. The test for w > 0 keeps an empty text out of the division.
  const double w = font.get_string_width(text, size);
  return w > width && w > 0 ? size * width / w : size;
}

}  // namespace

// The words must match those of SidePourSpeedScore::valve_zone(), which the gauge and the strip
// pass in. A word not listed here gets the muted brown at the end instead of failing.
Color SidePourDrawPass::valve_zone_color(const std::string& zone) {
  if (zone == "slow") return Color(0.46, 0.58, 0.64, 0.95);
  if (zone == "thin") return Color(0.92, 0.5, 0.14, 0.95);
  if (zone == "ideal") return Color(1, 0.72, 0.16, 0.98);
  if (zone == "heavy") return Color(0.98, 0.4, 0.1, 0.96);
  if (zone == "fast") return Color(1, 0.24, 0.08, 0.96);
  return Color(0.58, 0.48, 0.34, 0.88);
}

// A missing picture is looked for again at the next draw without a word; one
// that is there but does not decode is warned about once and not tried again.
std::shared_ptr<engine::Texture> SidePourDrawPass::cached_texture(CachedTexture& slot,
                                                                  const char* path) {
  // The slot remembers a picture but not its path, so each slot has to be used with one path. A
  // null result is an ordinary answer, and draw_cauldron() then draws plain shapes.
  if (slot.texture || slot.failed) return slot.texture;
  if (!engine::ResourceLoader::exists(path)) return nullptr;
  slot.texture = engine::ResourceLoader::load_texture(path);
  slot.failed = slot.texture == nullptr;
  return slot.texture;
}

SidePourDrawPass::SidePourDrawPass(const SidePourSteps& steps) : steps_(steps) {}

std::shared_ptr<engine::Texture> SidePourDrawPass::cauldron_texture() {
  if (steps_.cauldron_visual_state() == "spent_after_pour") {
    // If the empty cauldron's picture cannot be had, the normal one stands in. draw_cauldron()
    // paints a dark bowl over whichever is used, so the spent state still shows.
    if (auto empty = cached_texture(empty_texture_, CAULDRON_EMPTY_TEXTURE_PATH)) return empty;
  }
  return cached_texture(chain_texture_, CAULDRON_CHAIN_TEXTURE_PATH);
}

// Each layer covers the one before: wall, glow, hanging tools, table, marks on the table, then the
// shadows of block and cauldron. Moving the table forward in this order would let the wall's
// shapes lie on top of it.
void SidePourDrawPass::draw_room(const SidePourLayout& l) {
  const double s = l.scale();
  canvas_->draw_rect(Rect2(Vector2(), l.canvas_size()), BACKGROUND_COLOR);
  const Rect2 stage = l.stage_frame_rect();
  if (l.is_portrait()) {
    canvas_->draw_rect(Rect2(stage.position + Vector2(8, 10) * s, stage.size),
                       Color(0, 0, 0, 0.35));
    canvas_->draw_rect(stage, Color(0.16, 0.115, 0.08, 1));
    canvas_->draw_line(stage.position + Vector2(6 * s, 2 * s),
                       stage.position + Vector2(stage.size.x - 6 * s, 2 * s),
                       Color(1, 0.85, 0.6, 0.12), std::max(1.0, 1.5 * s), true);
  }
  const Rect2 table = l.room_table_rect();
  const Rect2 machine = l.cauldron_machine_rect();
  const Vector2 halo = machine.position + Vector2(0.46 * machine.size.x, 0.35 * machine.size.y);
  // Three faint ovals share one centre, each 0.48 times as high as wide. Their opacities add up
  // where they overlap, so the glow is strongest in the middle and fades outward in steps.
  for (const double w : {304.0, 208.0, 132.0}) {
    pen_->oval(oval_at(halo, w * s, 0.48 * w * s), Color(1, 0.45, 0.12, 0.05));
  }
  // Hanging tools on a shelf across the upper wall.
  const double wall_top = std::max(0.0, stage.position.y - 12 * s);
  // The floor of 24 scaled units keeps some wall for the shelf when the table starts close to the
  // stage's top or above it.
  const double wall_h = std::max(24 * s, table.position.y - stage.position.y + 16 * s);
  const double shelf_y = wall_top + 0.22 * wall_h;
  const double x0 = stage.position.x + 0.58 * stage.size.x,
               x1 = stage.position.x + 0.86 * stage.size.x;
  const Color silhouette(0.03, 0.02, 0.015, 0.35);
  canvas_->draw_line(Vector2(x0, shelf_y), Vector2(x1, shelf_y), silhouette, std::max(1.0, 3 * s),
                     true);
  for (int i = 0; i < 4; ++i) {
    // Puts the four tools at the middles of four equal parts of the shelf: 0.125, 0.375, 0.625 and
    // 0.875 of its length. Each index then draws a different silhouette.
    const double x = x0 + (x1 - x0) * (i + 0.5) / 4;
    canvas_->draw_line(Vector2(x, shelf_y), Vector2(x, shelf_y + 8 * s), silhouette,
                       std::max(1.0, 1.5 * s), true);
    const Vector2 top(x, shelf_y + 8 * s);
    if (i == 0) canvas_->draw_line(top, top + Vector2(10, 46) * s, silhouette, 4 * s, true);
    if (i == 1) pen_->oval(Rect2(top.x - 8 * s, top.y, 16 * s, 40 * s), silhouette);
    if (i == 2) {
      canvas_->draw_line(top + Vector2(-10, 0) * s, top + Vector2(10, 42) * s, silhouette, 3 * s,
                         true);
      canvas_->draw_line(top + Vector2(10, 0) * s, top + Vector2(-10, 42) * s, silhouette, 3 * s,
                         true);
    }
    if (i == 3)
      canvas_->draw_arc(top + Vector2(0, 14 * s), 12 * s, 0, 2 * M_PI, 20, silhouette, 3 * s, true);
  }
  canvas_->draw_line(Vector2(stage.position.x, stage.position.y + 14 * s),
                     Vector2(stage.position.x + stage.size.x, stage.position.y + 18 * s),
                     Color(0.05, 0.03, 0.02, 0.5), std::max(1.0, 10 * s), true);

  canvas_->draw_rect(table, TABLE_COLOR);
  canvas_->draw_rect(Rect2(table.position, Vector2(table.size.x, 28 * s)), Color(0, 0, 0, 0.18));
  for (int i = 1; i < 4; ++i) {
    const double y = table.position.y + table.size.y * i / 4;
    canvas_->draw_line(Vector2(table.position.x, y),
                       Vector2(table.position.x + table.size.x, y + 2 * s),
                       Color(0.05, 0.03, 0.02, 0.14), std::max(1.0, 1 * s), true);
  }
  const Rect2 dressing = l.table_dressing_rect();
  // A layout without room for dressing gives a rect of a pixel or less; the marks are then left
  // out instead of being squeezed onto one spot.
  if (dressing.size.x > 1 && dressing.size.y > 1) {
    const Vector2 o = dressing.position, d = dressing.size;
    for (const Vector2 at : {Vector2(0.12, 0.3), Vector2(0.34, 0.62), Vector2(0.6, 0.25),
                             Vector2(0.83, 0.55), Vector2(0.45, 0.88)}) {
      const Vector2 c(o.x + at.x * d.x, o.y + at.y * d.y);
      pen_->oval(oval_at(c, 70 * s, 26 * s), Color(0.02, 0.01, 0.005, 0.16));
      pen_->oval(oval_at(c, 36 * s, 12 * s), Color(0.4, 0.1, 0.04, 0.075));
    }
    for (int i = 0; i < 13; ++i) {
      // Scatters the scratches by a fixed rule, so they stay in place from frame to frame. The
      // first lies at (0.07, 0.15) of the rect, the second at (0.447, 0.761) and the third at
      // (0.824, 0.372), where fmod has wrapped the height.
      const double fx = std::fmod(0.07 + i * 0.377, 1.0), fy = std::fmod(0.15 + i * 0.611, 1.0);
      const Vector2 a(o.x + fx * d.x, o.y + fy * d.y);
      // Lengths cycle through 18, 24, 30 and 36 units, and the slope changes sign on every other
      // scratch, which hides the regular spacing.
      const Vector2 b = a + Vector2((18 + (i % 4) * 6) * s, (i % 2 ? -4 : 5) * s);
      canvas_->draw_line(a, b, Color(1, 0.9, 0.75, 0.13), std::max(1.0, 1 * s), true);
      canvas_->draw_line(a + Vector2(0, 1.5 * s), b + Vector2(0, 1.5 * s), Color(0, 0, 0, 0.1),
                         std::max(1.0, 1 * s), true);
    }
    const Color tool(0.02, 0.01, 0.005, 0.18), shine(1, 0.9, 0.7, 0.075);
    const Vector2 tongs(o.x + 0.18 * d.x, o.y + 0.7 * d.y);
    canvas_->draw_line(tongs, tongs + Vector2(60, -10) * s, tool, 4 * s, true);
    canvas_->draw_line(tongs, tongs + Vector2(60, 8) * s, tool, 4 * s, true);
    canvas_->draw_line(tongs, tongs + Vector2(60, -10) * s, shine, std::max(1.0, 1 * s), true);
    const Vector2 shard(o.x + 0.74 * d.x, o.y + 0.6 * d.y);
    canvas_->draw_colored_polygon({shard, shard + Vector2(40, -8) * s, shard + Vector2(34, 10) * s},
                                  tool, {}, nullptr, true);
    const Vector2 ring(o.x + 0.52 * d.x, o.y + 0.78 * d.y);
    canvas_->draw_arc(ring, 11 * s, 0, 2 * M_PI, 20, tool, 3 * s, true);
    canvas_->draw_line(ring + Vector2(11 * s, 0), ring + Vector2(44 * s, 4 * s), tool, 4 * s, true);
    canvas_->draw_line(ring + Vector2(11 * s, -1 * s), ring + Vector2(44 * s, 3 * s), shine,
                       std::max(1.0, 1 * s), true);
  }
  canvas_->draw_line(table.position, table.position + Vector2(table.size.x, 0), TABLE_EDGE_COLOR,
                     8 * s, true);
  const Rect2 face = l.mold_face_rect();
  // The block's shadow is 0.92 of the face's width and starts 0.04 in, so it sits centred. It must
  // be painted before draw_block(), which covers its upper part.
  pen_->oval(Rect2(face.position.x + 0.04 * face.size.x, face.position.y + face.size.y + 39 * s,
                   0.92 * face.size.x, 28 * s),
             Color(0, 0, 0, 0.28));
  pen_->oval(Rect2(machine.position + Vector2(0.16 * machine.size.x, 0.77 * machine.size.y),
                   Vector2(0.62 * machine.size.x, 0.16 * machine.size.y)),
             Color(0, 0, 0, 0.22));
  if (l.is_portrait()) {
    // Drawn last in the room so that the thin inner frame lies over the table as well as the wall.
    canvas_->draw_rect(grown(stage, -5 * s), Color(0.5, 0.36, 0.22, 0.5), false,
                       std::max(1.0, 1 * s));
  }
}

void SidePourDrawPass::draw_block(const SidePourLayout& l) {
  const double s = l.scale(), drop = 68 * s;
  // The four corners come in a fixed order: front left, front right, back right, back left. Every
  // shape of the block is built from them, so another order from the layout would twist all its
  // faces.
  const auto top = l.mold_top_points();
  const Vector2 fl = top[0], fr = top[1], br = top[2], bl = top[3], down(0, drop);
  std::vector<Vector2> shadow = {bl, br, fr + down, fl + down};
  for (Vector2& p : shadow) p += Vector2(18, 18) * s;
  canvas_->draw_colored_polygon(shadow, Color(0, 0, 0, 0.35), {}, nullptr, true);
  canvas_->draw_colored_polygon({fl, fr, fr + down, fl + down}, MOLD_SIDE_COLOR, {}, nullptr, true);
  canvas_->draw_colored_polygon({fl + Vector2(0, 8 * s), fr + Vector2(0, 8 * s),
                                 fr + Vector2(0, 31 * s), fl + Vector2(0, 31 * s)},
                                Color(0, 0, 0, 0.12), {}, nullptr, true);
  // The right side's back edge drops only 0.62 of the front's height, about 42 of 68 units at
  // scale 1, which gives the block its depth.
  canvas_->draw_colored_polygon({fr, br, br + down * 0.62, fr + down},
                                MOLD_SIDE_COLOR.darkened(0.18), {}, nullptr, true);
  canvas_->draw_colored_polygon({fl, fr, br, bl}, MOLD_FACE_COLOR, {}, nullptr, true);
  for (int i = 0; i < 9; ++i) {
    const double t = (i + 0.5) / 9;
    // Picks a point on the left edge and moves it part of the way to the back right corner. On a
    // convex face that start lies inside it. The fmod term spreads the marks without randomness,
    // so they do not flicker.
    const Vector2 a = bl.lerp(fl, 0.15 + 0.7 * std::fmod(i * 0.37, 1.0)).lerp(br, t * 0.9);
    canvas_->draw_line(a, a + Vector2(30 * s, 0), Color(0.2, 0.14, 0.08, 0.12),
                       std::max(1.0, 1 * s), true);
  }
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 6; ++col) {
      // Each row is shifted by 0.2 of a column so the pores do not line up. The divisor 6.4 leaves
      // room for the shift: the last pore of the last row lies at 5.9 / 6.4, about 0.92 of the
      // width.
      const Vector2 back = bl.lerp(br, (col + 0.5 + 0.2 * row) / 6.4);
      const Vector2 front = fl.lerp(fr, (col + 0.5 + 0.2 * row) / 6.4);
      pen_->oval(oval_at(back.lerp(front, (row + 1) / 4.0), 2.2 * s, 1.6 * s),
                 Color(0.2, 0.14, 0.08, 0.2));
    }
  }
  // The outlines follow all the fills, since a face painted later would cover half of a shared
  // edge's line.
  const double ink = 3 * s;
  canvas_->draw_closed_polyline({fl, fr, br, bl}, MOLD_INK_COLOR, ink, true);
  canvas_->draw_line(fl, fl + down, MOLD_INK_COLOR, ink, true);
  canvas_->draw_line(fr, fr + down, MOLD_INK_COLOR, ink, true);
  canvas_->draw_line(fl + down, fr + down, MOLD_INK_COLOR, ink, true);
  canvas_->draw_line(bl + Vector2(6 * s, 3 * s), br + Vector2(-6 * s, 3 * s),
                     Color(1, 0.95, 0.8, 0.3), std::max(1.0, 1.2 * s), true);
  canvas_->draw_line(fl + Vector2(6 * s, -3 * s), fr + Vector2(-6 * s, -3 * s), Color(0, 0, 0, 0.2),
                     std::max(1.0, 1.2 * s), true);

  const double fraction = steps_.metered_fraction();
  // Marks a finished pour that really metered metal. has_pour_state() is asked before the score's
  // activity, and the tests stop at the first that fails.
  const bool sealed_visual =
      steps_.poured() && steps_.has_pour_state() && steps_.score().has_metered_activity();
  const Vector2 inlet = l.inlet_screen_point();
  if (sealed_visual) {
    // The floor of 0.18 keeps some warmth in the seam even at zero quality. The opacity grows with
    // the metered fraction: 0.5 gives 0.075.
    const Color heat = at_opacity(
        MOLTEN_FILL_COLOR.lerp(MOLTEN_HOT_COLOR,
                               std::clamp(steps_.score().speed_quality() / 100, 0.18, 1.0)),
        0.05 + 0.05 * fraction);
    // Four seams at depths 0.2, 0.33, 0.46 and 0.59 of the face, each running from 0.19 to 0.54 of
    // its width and growing thinner towards the front.
    for (int i = 0; i < 4; ++i) {
      const double depth = 0.2 + 0.13 * i;
      const Vector2 a = bl.lerp(br, 0.19).lerp(fl.lerp(fr, 0.19), depth);
      const Vector2 b = bl.lerp(br, 0.54).lerp(fl.lerp(fr, 0.54), depth);
      canvas_->draw_line(a, b, heat, (4.4 - 0.35 * i) * s, true);
      canvas_->draw_line(a + Vector2(0, 2 * s), b + Vector2(0, 2 * s), Color(0.6, 0.12, 0.04, 0.08),
                         std::max(1.0, 1 * s), true);
    }
    for (const double w : {96.0, 64.0, 40.0}) {
      pen_->oval(oval_at(inlet, w * s, 0.38 * w * s), Color(1, 0.45, 0.1, 0.08));
    }
    // These positions are the same as those of the clamp lines in the next loop, so the shading
    // sits at the clamps. Change both lists together.
    for (const double t : {0.22, 0.48, 0.74}) {
      const Vector2 a = (fl + down).lerp(fr + down, t) + Vector2(-16, -20) * s;
      canvas_->draw_line(a, a + Vector2(76 * s, 0), Color(0, 0, 0, 0.16), std::max(1.0, 2 * s),
                         true);
    }
  }
  for (const double t : {0.22, 0.48, 0.74}) {
    const Vector2 a = fl.lerp(fr, t);
    canvas_->draw_line(a + Vector2(0, 6 * s), a + down - Vector2(0, 6 * s), Color(0, 0, 0, 0.12),
                       std::max(1.0, 1 * s), true);
    pen_->oval(oval_at(bl.lerp(br, t) + Vector2(0, 4 * s), 4 * s, 2.4 * s), Color(0, 0, 0, 0.25));
    canvas_->draw_line(a + down - Vector2(0, 2 * s), a + down - Vector2(-4 * s, 9 * s),
                       Color(0, 0, 0, 0.2), std::max(1.0, 1 * s), true);
  }

  const Rect2 hole = l.pour_hole_rect();
  // The collar is made of full ovals from large to small. Each covers the middle of the one before
  // and leaves a ring, so the order is what makes the rings visible.
  pen_->oval(grown(hole, 31 * s), Color(0.3, 0.18, 0.1, 0.12));
  pen_->oval(grown(hole, 24 * s), Color(0.3, 0.18, 0.1, 0.14));
  pen_->oval(grown(hole, 16 * s), Color(0.3, 0.18, 0.1, 0.18));
  pen_->oval(grown(hole, 12 * s), Color(0.4, 0.28, 0.18, 1));
  pen_->oval(grown(hole, 7 * s), MOLD_INK_COLOR);
  pen_->oval(grown(hole, 3 * s), Color(0.72, 0.62, 0.48, 1));
  pen_->oval(hole, CAVITY_DARK_COLOR);
  // The glow starts above one percent of metered metal, or at once when the chain is taken, before
  // any metal has run. Its opacity rises with the fraction: half gives 0.66.
  if (fraction > 0.01 || steps_.valve().held()) {
    const Color glow = MOLTEN_FILL_COLOR.lerp(
        MOLTEN_HOT_COLOR, std::clamp(steps_.score().speed_quality() / 100, 0.0, 1.0));
    pen_->oval(grown(hole, -2.5 * s), at_opacity(glow, 0.42 + 0.48 * fraction));
  }
  // Covers the middle of the glow again, so molten colour remains as a ring between the insets of
  // 2.5 and 7 units and the hole still looks deep.
  pen_->oval(grown(hole, -7 * s), Color(0.08, 0.04, 0.02, 0.9));
}

void SidePourDrawPass::draw_cauldron(const SidePourLayout& l) {
  const double s = l.scale();
  const Rect2 m = l.cauldron_machine_rect();
  const Vector2 spout = l.cauldron_spout_point(), inlet = l.inlet_screen_point();
  const Vector2 foot = spout + Vector2(-47 * s, 63 * s);
  pen_->oval(oval_at(foot, 90 * s, 20 * s), Color(0, 0, 0, 0.18));
  canvas_->draw_line(foot, inlet + Vector2(0, 10 * s), Color(0, 0, 0, 0.12), std::max(1.0, 3 * s),
                     true);

  const auto texture = cauldron_texture();
  const Rect2 handle = l.chain_handle_rect();
  // The picture brings its own bowl and chain, so only the held highlight is added to it later.
  // Without it, the bowl is drawn here and the chain links and handle further down, after the
  // pipe.
  if (texture) {
    canvas_->draw_texture_rect(texture, m);
  } else {
    const Rect2 bowl(m.position + Vector2(20, 30) * s, Vector2(132, 82) * s);
    pen_->oval(Rect2(bowl.position + Vector2(6, 8) * s, bowl.size), Color(0, 0, 0, 0.3));
    pen_->oval(bowl, Color(0.36, 0.35, 0.34, 1));
    const double cx = bowl.position.x + bowl.size.x / 2;
    pen_->oval(oval_at(Vector2(cx, bowl.position.y + 6 * s), 142 * s, 26 * s), MOLD_INK_COLOR);
    pen_->oval(oval_at(Vector2(cx, bowl.position.y + 3 * s), 136 * s, 20 * s), MOLTEN_DARK_COLOR);
    pen_->oval(oval_at(Vector2(cx, bowl.position.y), 126 * s, 14 * s), MOLTEN_HOT_COLOR);
  }
  if (steps_.cauldron_visual_state() == "spent_after_pour") {
    // Laid over the picture or the drawn bowl alike, so its offsets are measured from the machine
    // rect in scaled units and must fit both.
    const Rect2 bowl(m.position + Vector2(61, 70) * s, Vector2(104, 29) * s);
    pen_->oval(grown(bowl, 5 * s), Color(0, 0, 0, 0.35));
    pen_->oval(bowl, Color(0.185, 0.088, 0.045, 0.99));
    pen_->oval(Rect2(bowl.position + Vector2(6 * s, 4 * s),
                     Vector2(bowl.size.x * 0.45, bowl.size.y * 0.6)),
               Color(1, 0.35, 0.08, 0.12));
    for (const double t : {0.28, 0.46, 0.64}) {
      const Vector2 a(bowl.position.x + t * bowl.size.x, bowl.position.y);
      canvas_->draw_line(a, a + Vector2(3 * s, -14 * s), Color(1, 0.95, 0.88, 0.18),
                         std::max(1.0, 1.5 * s), true);
    }
  }
  // The pipe is three strokes from wide to narrow: shadow, ink, metal. The ink shows on both sides
  // of the narrower metal as an outline.
  canvas_->draw_line(spout + Vector2(4, 5) * s, inlet + Vector2(4, 5) * s, Color(0, 0, 0, 0.25),
                     9 * s, true);
  canvas_->draw_line(spout, inlet, MOLD_INK_COLOR, 5 * s, true);
  canvas_->draw_line(spout, inlet, Color(0.5, 0.5, 0.5, 1), 2.4 * s, true);

  if (texture) {
    if (steps_.valve().held()) {
      pen_->oval(grown(handle, 8 * s), Color(1, 0.5, 0.1, 0.3));
      canvas_->draw_arc(handle.get_center(), 0.68 * std::max(handle.size.x, handle.size.y), 0,
                        2 * M_PI, 32, Color(1, 0.75, 0.2, 0.9), 2.4 * s, true);
    }
  } else {
    const double cx = handle.get_center().x;
    // Adds links as long as a whole one fits above the handle. With scale 1 and 50 units of room
    // they start at 14, 23, 32 and 41, and the next would end at 56, past the handle. The loop
    // counts on a positive scale to move forward.
    for (double y = m.position.y + 14 * s; y + 6 * s <= handle.position.y; y += 9 * s) {
      pen_->oval(Rect2(cx - 4 * s, y, 8 * s, 6 * s), MOLD_INK_COLOR);
    }
    pen_->oval(handle, MOLD_INK_COLOR);
    pen_->oval(grown(handle, -4 * s),
               steps_.valve().held() ? Color(0.96, 0.68, 0.18, 1) : Color(0.62, 0.55, 0.43, 1));
    pen_->oval(grown(handle, -10 * s), Color(0.1, 0.06, 0.03, 1));
  }

  // Metal shows in the pipe only while the chain is held and the opening is above the valve's own
  // epsilon, so a released or barely touched chain shows a dry pipe.
  if (steps_.valve().held() && steps_.valve().opening() > CauldronChainValve::ACTIVE_EPSILON) {
    // The stream widens with the opening from 2.2 to 10 units: half open gives 6.1, and its dark
    // edge is 1.42 times that. From the splash threshold on, the core turns red and two streaks
    // spread at the inlet.
    const double b = engine::lerp(2.2, 10, steps_.valve().opening()) * s;
    const bool splash = steps_.valve().opening() >= MoltenPourState::VALVE_SPLASH_OPEN_THRESHOLD;
    canvas_->draw_line(spout, inlet, MOLTEN_DARK_COLOR, std::max(2 * s, 1.42 * b), true);
    canvas_->draw_line(spout, inlet, splash ? Color(1, 0.26, 0.04, 0.94) : MOLTEN_HOT_COLOR,
                       std::max(1.2 * s, b), true);
    if (splash) {
      const Color streak(1, 0.22, 0.04, 0.48);
      const Vector2 from = inlet - Vector2(20 * s, 0);
      canvas_->draw_line(from, inlet + Vector2(28 * s, -14 * s), streak, 2 * s, true);
      canvas_->draw_line(from, inlet + Vector2(28 * s, 14 * s), streak, 2 * s, true);
    }
  }
}

void SidePourDrawPass::draw_gauge(const SidePourLayout& l) {
  const double s = l.scale();
  const bool portrait = l.is_portrait();
  const Rect2 g = l.speed_feedback_rect();
  const Rect2 handle = l.chain_handle_rect();
  const std::string zone = SidePourSpeedScore::valve_zone(steps_.valve().opening());
  const Color zone_color = valve_zone_color(zone);
  // The cord to the chain handle is painted before the plate, so its end disappears under the
  // plate's border.
  canvas_->draw_line(Vector2(g.position.x + g.size.x, g.position.y + 0.58 * g.size.y),
                     handle.get_center() - Vector2(6, 6) * s, MOLD_INK_COLOR,
                     std::max(1.0, 2.4 * s), true);
  pen_->ragged_rect(Rect2(g.position + Vector2(3, 4) * s, g.size), Color(0.02, 0.01, 0.005, 0.45));
  pen_->ragged_rect(g, Color(0.24, 0.15, 0.09, 1), MOLD_INK_COLOR, 2 * s);
  pen_->ragged_rect(grown(g, -4 * s), Color(0.3, 0.2, 0.12, 1));
  const double font_size = l.speed_feedback_font_size();
  const auto font = get_font_face(FontFace::ROCKNROLL);
  // Wide, where the words are held above their scaled size in a small
  // window, their lines and the track's ends follow the words' scale so the
  // track stays clear of them; at any larger scale this is the plain layout.
  const double ts = l.speed_feedback_text_scale();
  // Portrait sets pixel minimums for the text and track positions, so the gauge stays readable
  // when the scale is small. Wide layouts use the text scale instead.
  const double header = portrait ? std::max(13 * s, 11.0) : 13 * ts;
  canvas_->draw_string(font, Vector2(g.position.x, g.position.y + header), "FLOW",
                       engine::HorizontalAlignment::CENTER, g.size.x, font_size, AMBER_TEXT);
  const double track_w = portrait ? std::max(16 * s, 12.0) : 16 * s;
  const double track_top = portrait ? std::max(25 * s, 24.0) : 25 * ts;
  // In the wide layout a gauge 150 high at text scale 1 has its track from 25 to 123, which leaves
  // 27 for the zone word. A gauge too short for its words gets a track of height 0, not a negative
  // one.
  const double track_h =
      portrait ? std::max(82 * s, double(g.size.y) - 48) : std::max(0.0, g.size.y - 52 * ts);
  const Rect2 track(g.position.x + (g.size.x - track_w) / 2, g.position.y + track_top, track_w,
                    track_h);
  // Turns an opening into a height on the track, with 1 at the top because y grows downward. On a
  // track that starts at 100 and is 80 high, an opening of 0.25 lies at 160. Values outside 0 to 1
  // stop at the ends.
  auto gauge_y = [&](double v) {
    return track.position.y + track.size.y * (1 - std::clamp(v, 0.0, 1.0));
  };
  canvas_->draw_rect(grown(track, 2 * s), Color(0.05, 0.03, 0.02, 1));
  canvas_->draw_rect(track, Color(0.12, 0.08, 0.05, 1));
  // The larger opening gives the smaller y, so the band's top is the ideal plus the tolerance. The
  // band is painted before the fill, which covers it as the needle rises.
  const double band_top =
      gauge_y(SidePourSpeedScore::IDEAL_VALVE_OPEN + SidePourSpeedScore::IDEAL_VALVE_BAND);
  const double band_bottom =
      gauge_y(SidePourSpeedScore::IDEAL_VALVE_OPEN - SidePourSpeedScore::IDEAL_VALVE_BAND);
  canvas_->draw_rect(
      Rect2(track.position.x, band_top, track.size.x, std::max(2 * s, band_bottom - band_top)),
      Color(0.86, 0.62, 0.18, 0.52));
  const double needle = gauge_y(steps_.valve().opening());
  const double track_bottom = track.position.y + track.size.y;
  // A shut valve gets no fill, but the needle below is still drawn and rests at the bottom of the
  // track.
  if (steps_.valve().opening() > 0) {
    canvas_->draw_rect(Rect2(track.position.x, needle, track.size.x, track_bottom - needle),
                       zone_color.darkened(0.16));
    canvas_->draw_rect(Rect2(track.position.x - 2 * s, needle, track.size.x - 5 * s, 2 * s),
                       zone_color.lightened(0.24));
  }
  const double tx0 = track.position.x, tx1 = track.position.x + track.size.x;
  canvas_->draw_line(Vector2(tx0 - 8 * s, needle), Vector2(tx1 + 8 * s, needle),
                     Color(0.05, 0.03, 0.02, 1), 3.6 * s, true);
  canvas_->draw_line(Vector2(tx0 - 7 * s, needle), Vector2(tx1 + 7 * s, needle), zone_color,
                     1.8 * s, true);
  const double word = portrait ? g.size.y - std::max(13 * s, 10.0) : g.size.y - 13 * ts;
  canvas_->draw_string(font, Vector2(g.position.x, g.position.y + word),
                       SidePourSpeedScore::gauge_word(zone), engine::HorizontalAlignment::CENTER,
                       g.size.x, font_size, zone_color.lightened(0.1));
}

void SidePourDrawPass::draw_strip(const SidePourLayout& l) {
  // The strip has a scale of its own, separate from l.scale(), so its frame, meter and text follow
  // the strip's layout and not the stage's.
  const double s = l.active_feedback_scale();
  const Rect2 r = l.active_feedback_rect();
  const std::string zone = SidePourSpeedScore::valve_zone(steps_.valve().opening());
  const Color zone_color = valve_zone_color(zone);
  if (l.is_portrait()) pen_->plaque_mount(r, zone_color, s);
  pen_->plate(r, 7, zone_color.lightened(0.08), s);
  const auto font = get_font_face(FontFace::ROCKNROLL);
  const std::string cue = SidePourSpeedScore::strip_cue(zone);
  const std::string value = steps_.score().value_label(steps_.valve().opening());
  const double label_y = r.position.y + l.active_feedback_label_baseline();
  const double value_y = r.position.y + l.active_feedback_value_baseline();
  if (l.is_portrait()) {
    // The text is centred over the whole plaque but fitted to the width without both insets: a
    // plaque 200 wide with an inset of 12 leaves 176. Long words then shrink instead of running
    // into the border.
    const double span = r.size.x - 2 * l.active_feedback_text_inset();
    canvas_->draw_string(
        font, Vector2(r.position.x, label_y), cue, engine::HorizontalAlignment::CENTER, r.size.x,
        fitted_size(*font, cue, l.active_feedback_label_font_size(), span), PLAQUE_INK);
    canvas_->draw_string(
        font, Vector2(r.position.x, value_y), value, engine::HorizontalAlignment::CENTER, r.size.x,
        fitted_size(*font, value, l.active_feedback_value_font_size(), span), PLAQUE_INK);
  } else {
    // These vectors are spans, not points: x is the left start and y the width. Cue and value each
    // get one, and fitting each to its own keeps them apart on their shared plaque.
    const Vector2 cue_span = l.active_feedback_cue_span(r);
    const Vector2 value_span = l.active_feedback_value_span(r);
    canvas_->draw_string(
        font, Vector2(cue_span.x, label_y), cue, engine::HorizontalAlignment::LEFT, -1,
        fitted_size(*font, cue, l.active_feedback_label_font_size(), cue_span.y), PLAQUE_INK);
    // Right alignment needs the real width of the span, while the cue on the left passes -1 for no
    // limit and relies on fitted_size() alone.
    canvas_->draw_string(
        font, Vector2(value_span.x, value_y), value, engine::HorizontalAlignment::RIGHT,
        value_span.y, fitted_size(*font, value, l.active_feedback_value_font_size(), value_span.y),
        PLAQUE_INK);
  }
  // Brings a quality on a scale of 100 to the meter's 0 to 1, so 75 fills three quarters and
  // anything beyond the ends is cut off.
  const double fraction =
      std::clamp(steps_.score().display_quality(steps_.valve().opening()) / 100, 0.0, 1.0);
  pen_->quality_meter(l.active_feedback_bar_rect(r), fraction, zone_color, s);
}

void SidePourDrawPass::draw_prep(const SidePourLayout& l) {
  const double s = l.scale();
  const Rect2 m = l.cauldron_machine_rect();
  // The glow and ring mark the place on the cauldron where the metal goes. They are painted before
  // the plate, which covers them if a tight layout makes the two overlap.
  const Vector2 glow(m.position.x + 0.53 * m.size.x, m.position.y + 0.35 * m.size.y);
  pen_->oval(oval_at(glow, 76 * s, 36 * s), Color(1, 0.5, 0.12, 0.12));
  canvas_->draw_arc(glow, 40 * s, 0, 2 * M_PI, 32, Color(1, 0.55, 0.15, 0.6), 1.5 * s, true);
  const Rect2 p = l.prep_presentation_rect();
  pen_->plate(p, 7, Color(0.86, 0.62, 0.18, 1), s);
  const auto font = get_font_face(FontFace::ROCKNROLL);
  canvas_->draw_string(font, Vector2(p.position.x, p.position.y + l.prep_title_baseline()),
                       "Fill Cauldron", engine::HorizontalAlignment::CENTER, p.size.x,
                       l.prep_title_font_size(), PLAQUE_INK);
  // The button's rect is derived from the plate's, and plaque_rects() derives it in the same way,
  // so the reported areas match what is drawn.
  const Rect2 a = l.prep_action_rect(p);
  pen_->ragged_rect(a, BUTTON_RED, MOLD_INK_COLOR, 1.6 * s);
  canvas_->draw_string(font, Vector2(a.position.x, a.position.y + l.prep_action_label_baseline()),
                       "Ready Metal", engine::HorizontalAlignment::CENTER, a.size.x,
                       l.prep_action_font_size(), BUTTON_TEXT);
}

void SidePourDrawPass::draw_result(const SidePourLayout& l) {
  const double s = l.scale();
  // The preview's grade and quality, from the score they are made of.
  double q = steps_.score().speed_quality();
  // Replaced before the grade is looked up, so that grade and number come from the same value, and
  // because std::clamp would let NaN through to the int conversion.
  if (!std::isfinite(q)) q = 0;
  const std::string grade = SidePourSpeedScore::grade_for_speed_quality(q);
  const Rect2 r = l.result_presentation_rect();
  const Color brass(0.86, 0.57, 0.24, 0.88);
  if (l.is_portrait()) pen_->plaque_mount(r, brass, s);
  pen_->plate(r, 8, brass, s);
  const auto font = get_font_face(FontFace::ROCKNROLL);
  canvas_->draw_string(font, Vector2(r.position.x, r.position.y + l.result_title_baseline()),
                       "Pour Ready", engine::HorizontalAlignment::CENTER, r.size.x,
                       l.result_title_font_size(), PLAQUE_INK);
  char line[160];
  // Converting a double outside int's range is undefined, so the quality is limited to a billion
  // either way first. 87.5 is shown as 88. snprintf cuts off a line longer than the buffer and
  // still ends it with a null.
  std::snprintf(line, sizeof line, "%s | %d quality", grade.c_str(),
                static_cast<int>(std::round(std::clamp(q, -1e9, 1e9))));
  canvas_->draw_string(font, Vector2(r.position.x, r.position.y + l.result_grade_baseline()), line,
                       engine::HorizontalAlignment::CENTER, r.size.x, l.result_grade_font_size(),
                       PLAQUE_INK);
  const Rect2 a = l.result_action_rect(r);
  pen_->bolted_button(a, BUTTON_RED, s);
  canvas_->draw_string(font, Vector2(a.position.x, a.position.y + l.result_action_label_baseline()),
                       "Cool Blade", engine::HorizontalAlignment::CENTER, a.size.x,
                       l.result_action_font_size(), BUTTON_TEXT);
}

std::vector<Rect2> SidePourDrawPass::plaque_rects(const SidePourLayout& l) const {
  const std::string step = steps_.step();
  std::vector<Rect2> plaques;
  // The gauge depends on the valve and not on the step, so it can stand beside any of the other
  // plaques.
  if (steps_.valve().filled() || steps_.valve().held()) plaques.push_back(l.speed_feedback_rect());
  if (step == SidePourSteps::STEP_POUR) plaques.push_back(l.active_feedback_rect());
  if (step == SidePourSteps::STEP_POUR_PREP) {
    plaques.push_back(l.prep_presentation_rect());
    // prep_action_rect() has returned its own rect before push_back() can move the vector's
    // storage, so passing a reference to the last element works here.
    plaques.push_back(l.prep_action_rect(plaques.back()));
  }
  if (steps_.showing_result()) {
    plaques.push_back(l.result_presentation_rect());
    plaques.push_back(l.result_action_rect(plaques.back()));
  }
  return plaques;
}

void SidePourDrawPass::draw(engine::CanvasItem& canvas, const SidePourLayout& l) {
  // The pass borrows the canvas for this call. Both members are cleared at the end, so no pointer
  // to a canvas that may be gone by the next frame is kept.
  canvas_ = &canvas;
  pen_.emplace(canvas);
  draw_room(l);
  draw_block(l);
  draw_cauldron(l);
  if (steps_.valve().filled() || steps_.valve().held()) draw_gauge(l);
  const std::string step = steps_.step();
  if (step == SidePourSteps::STEP_POUR) draw_strip(l);
  if (step == SidePourSteps::STEP_POUR_PREP) draw_prep(l);
  // Asked of the steps object directly instead of comparing the step's name, as plaque_rects()
  // also does, so both follow one rule for when the result is shown.
  if (steps_.showing_result()) draw_result(l);
  pen_.reset();
  canvas_ = nullptr;
}

}  // namespace vellicor
