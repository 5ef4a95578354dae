// The mold on its board: the grid, the cavity, the cauldron machine over the
// sprue with its chain and valve stream, the anchor handles, and the status
// text with the cauldron meter.
#include "casting_ui/mold_board_drawing.h"

#include "casting_ui/mold_editor_draw_kit.h"
#include "casting_ui/mold_editor_layout.h"
#include "casting_ui/mold_editor_view.h"
#include "casting_ui/mold_molten_drawing.h"
#include "engine/canvas/canvas_item.h"
#include "engine/core/text.h"
#include "engine/render/resource_loader.h"

namespace vellicor {

using namespace mold_draw;

// --- the mold ----------------------------------------------------------------------

void MoldBoardDrawing::draw_grid() const {
  // Every drawing method here reads the layout, the view and the pen through the frame reference,
  // which holds a value only while MoldEditorDrawPass::draw is running; a call at another time
  // would dereference an empty optional.
  const MoldEditorGeometry& l = f().layout;
  const Color line(0.3, 0.2, 0.12, 0.22);
  const Color axis(0.24, 0.15, 0.08, 0.32);
  // Eleven verticals half a unit apart cover x from -2.5 to 2.5. Index 5 lands on -2.5 + 0.5 * 5 =
  // 0, the line the half profile is mirrored about, so it gets the darker and thicker stroke.
  for (int i = 0; i <= 10; ++i) {
    const double x = -2.5 + 0.5 * i;
    const bool centre = i == 5;
    canvas().draw_line(l.world_to_screen(Vector2(x, -0.2)), l.world_to_screen(Vector2(x, 10.0)),
                       centre ? axis : line, centre ? 1.5 : 1.0);
  }
  // The horizontals cover y from 0 to 10 in half units and reach 0.2 past the outermost verticals
  // on both sides. The heavier one is y = 0.
  for (int i = 0; i <= 20; ++i) {
    const double y = 0.5 * i;
    const bool guard = i == 0;
    canvas().draw_line(l.world_to_screen(Vector2(-2.7, y)), l.world_to_screen(Vector2(2.7, y)),
                       guard ? axis : line, guard ? 1.5 : 1.0);
  }
}

void MoldBoardDrawing::draw_mold_cavity() const {
  const MoldEditorGeometry& l = f().layout;
  const double s = l.scale;
  // The outline is converted to screen points once; the shadow, the fill and the dashes are then
  // built from the same list, so they stay in step.
  std::vector<Vector2> outline;
  for (const Vector2& p : view().profile->get_full_outline_points()) {
    outline.push_back(l.world_to_screen(p));
  }
  // Fewer than three points enclose no area, so neither the fill nor its shadow nor the dashes are
  // drawn.
  if (outline.size() < 3) return;
  std::vector<Vector2> shadow = outline;
  for (Vector2& p : shadow) p += Vector2(5, 7);
  canvas().draw_colored_polygon(shadow, BLADE_SHADOW_COLOR);
  canvas().draw_colored_polygon(outline, BLADE_FILL_COLOR);
  // The dashes come last because the fill would otherwise cover the inner half of their stroke.
  pen().draw_dashed_closed(outline, Color(0.08, 0.065, 0.055, 1.0), 3.0 * s, 10.0 * s, 5.0 * s);
}

void MoldBoardDrawing::draw_cauldron_machine() {
  const double s = f().layout.scale;
  const Rect2 machine = view().cauldron_machine;
  // The spout is a fraction of the machine's rect: a machine at (100, 50) measuring 200 by 100
  // pours from (226, 138). It follows the rect's size, while the bowl and valve box below are
  // offsets scaled by the layout scale.
  const Vector2 spout = cauldron_spout(machine);
  const Vector2 inlet = f().layout.world_to_screen(MoldEditorLayout::CAULDRON_INLET_WORLD_POINT);
  // The picture is optional: looked up until it has loaded once, without a warning when absent.
  if (!cauldron_texture_ && engine::ResourceLoader::exists(CAULDRON_CHAIN_TEXTURE_PATH)) {
    cauldron_texture_ = engine::ResourceLoader::load_texture(CAULDRON_CHAIN_TEXTURE_PATH);
  }
  const Vector2 m = machine.position;
  if (cauldron_texture_) {
    canvas().draw_texture_rect(cauldron_texture_, machine);
  } else {
    // Without the picture the machine is built from shapes, back to front: a dark halo 5 units
    // wider than the bowl, the bowl itself, its mouth, the rivets and the valve box.
    const Rect2 bowl(m + Vector2(18, 24) * s, Vector2(116, 72) * s);
    pen().draw_oval(bowl.grow(5 * s), Color(0.05, 0.035, 0.025, 0.45));
    pen().draw_oval(bowl, Color(0.38, 0.37, 0.35, 1.0));
    // The mouth: three nested rims over the bowl's top, ink, dark metal, hot metal.
    const Rect2 rim(bowl.position + Vector2(4, -9) * s, Vector2(bowl.size.x - 8 * s, 28 * s));
    // In units of the scale, the ink rim is 116 - 8 = 108 wide and 28 high, the dark metal 92 by
    // 18 and the hot metal 74 by 10, so each oval leaves a ring of the one before it visible.
    pen().draw_oval(rim, PANEL_INK_COLOR);
    pen().draw_oval(shrink(rim, 8 * s, 5 * s, 8 * s, 5 * s), MOLTEN_DARK_COLOR);
    pen().draw_oval(shrink(rim, 17 * s, 9 * s, 17 * s, 9 * s), MOLTEN_HOT_COLOR);
    // The loop variable hides the f() accessor inside this body, so the layout cannot be reached
    // through f() here; the scale was read into a local beforehand.
    for (double f : {0.25, 0.52, 0.78}) {
      const Vector2 rivet = bowl.position + Vector2(f * bowl.size.x, 0.72 * bowl.size.y);
      canvas().draw_circle(rivet, 3.4 * s, Color(0.22, 0.21, 0.2, 1.0));
    }
    const Rect2 valve_box(m + Vector2(116, 73) * s, Vector2(44, 34) * s);
    pen().draw_ragged_panel(valve_box, Color(0.3, 0.28, 0.25, 1.0), PANEL_INK_COLOR, 1.5 * s);
    canvas().draw_circle(valve_box.get_center(), 5 * s, Color(0.62, 0.5, 0.3, 1.0));
  }
  // The pipe is three strokes along one path: an offset shadow, ink 5.2 units wide and grey 2.8
  // units wide, which leaves 1.2 units of ink on each side. They are drawn in both the picture and
  // the shape case.
  canvas().draw_line(spout + Vector2(3, 4) * s, inlet + Vector2(3, 4) * s,
                     Color(0.05, 0.035, 0.025, 0.35), 8 * s, true);
  canvas().draw_line(spout, inlet, PANEL_INK_COLOR, 5.2 * s, true);
  canvas().draw_line(spout, inlet, Color(0.46, 0.45, 0.42, 1.0), 2.8 * s, true);
  // The inlet's ovals follow the pipe so that they cover its lower end.
  pen().draw_oval(Rect2(inlet - Vector2(13, 8) * s, Vector2(26, 16) * s),
                  Color(0.04, 0.03, 0.02, 0.95));
  pen().draw_oval(Rect2(inlet - Vector2(8, 5) * s, Vector2(16, 10) * s), MOLTEN_DARK_COLOR);

  const Rect2 handle = view().chain_handle;
  // Over the picture only the held state is marked, with a glow and a ring; an idle handle gets no
  // drawing of its own there. The shape version draws chain and handle every time and changes the
  // handle's colour when held.
  if (cauldron_texture_) {
    if (view().chain_held) {
      pen().draw_oval(handle.grow(8 * s), Color(1.0, 0.55, 0.12, 0.28));
      // The radius is taken from the longer side, so the ring passes outside the middle of every
      // edge: a 20 by 20 handle gets 13.6 against a half side of 10.
      canvas().draw_arc(handle.get_center(), 0.68 * std::max(handle.size.x, handle.size.y), 0.0,
                        TAU, 24, Color(1.0, 0.72, 0.18, 0.92), 2.4 * s, true);
    }
  } else {
    const double cx = handle.get_center().x;
    // Links are set every 9 units from 16 below the machine's top until the handle's top edge is
    // reached, so the chain lengthens as the handle is pulled down. The handle is drawn afterwards
    // and hides the part of the last link that overlaps it.
    for (double y = m.y + 16 * s; y < handle.position.y; y += 9 * s) {
      const Rect2 link(Vector2(cx - 4.2 * s, y - 3.1 * s), Vector2(8.4, 6.2) * s);
      pen().draw_oval(link, PANEL_INK_COLOR);
      pen().draw_oval(shrink(link, 1.7 * s * 0.5), Color(0.55, 0.54, 0.5, 1.0));
    }
    pen().draw_oval(handle, PANEL_INK_COLOR);
    pen().draw_oval(shrink(handle, 2 * s), view().chain_held ? Color(0.96, 0.68, 0.18, 1.0)
                                                             : Color(0.62, 0.55, 0.43, 1.0));
    pen().draw_oval(shrink(handle, 5 * s), Color(0.16, 0.1, 0.06, 1.0));
  }
  // The stream runs between the same two points as the pipe and is drawn last, on top of it. It
  // needs both a held chain and an opening above the valve's epsilon.
  if (view().chain_held && view().valve_opening > CauldronChainValve::ACTIVE_EPSILON)
    molten_.draw_valve_stream(spout, inlet);
}

void MoldBoardDrawing::draw_handles() const {
  const MoldEditorGeometry& l = f().layout;
  const double s = l.scale;
  const std::vector<Vector2>& points = view().profile->half_profile_points;
  // One routine draws both kinds of anchor: a pale border 1.5 units wide, then a dark square of 6
  // units, or 9 with a ring around it when selected.
  const auto square = [&](Vector2 world, bool selected) {
    const Vector2 c = l.world_to_screen(world);
    const double side = (selected ? 9.0 : 6.0) * s;
    const Rect2 box(c - Vector2(side, side) * 0.5, Vector2(side, side));
    canvas().draw_rect(box.grow(1.5 * s), Color(0.82, 0.7, 0.48, 0.82));
    canvas().draw_rect(box, Color(0.06, 0.045, 0.035, 1.0));
    if (selected)
      canvas().draw_arc(c, 10 * s, 0.0, TAU, 24, Color(0.06, 0.045, 0.035, 1.0), 2 * s, true);
  };
  // The mirrored squares leave out the last profile point, so four points give three mirrored and
  // four real squares. Comparing i + 1 with the size keeps an empty list from wrapping an unsigned
  // subtraction.
  for (size_t i = 0; i + 1 < points.size(); ++i) square(Vector2(-points[i].x, points[i].y), false);
  // The real anchors come second and so lie over any mirrored square they meet. The index is
  // compared as an int, so a negative selection matches no point.
  for (size_t i = 0; i < points.size(); ++i) square(points[i], int(i) == view().selected_index);
}

void MoldBoardDrawing::draw_status() const {
  const MoldEditorGeometry& l = f().layout;
  const double s = l.scale;
  // An invalid profile turns the text red in every layout; the wording itself comes from the live
  // feedback.
  const Color color = view().profile->is_valid() ? PANEL_INK_COLOR : STATUS_RED;
  const MoldLiveFeedback& feedback = view().live;
  const bool meter = feedback.meter_visible;
  const std::string& text = feedback.status_text;
  const Rect2 rect = l.rect(MoldRect::BOTTOM_STATUS);
  if (!l.portrait) {
    // In a short window the font's floor outgrows the scaled plaque; the
    // line is then set smaller rather than run past the plaque's rim.
    const double room = std::max(1.0, rect.size.x - 36.0 * s);
    // The baseline moves up from 31 to 24 units when the meter is shown. The font is fitted to the
    // plaque less 36 units, and never goes below 8.
    canvas().draw_string(pen().body_font(), rect.position + Vector2(18, meter ? 24 : 31) * s, text,
                         engine::HorizontalAlignment::LEFT, room,
                         std::max(8, pen().fit_font_size({text.c_str()}, view().status_font, room)),
                         color);
  } else if (meter) {
    // The pour's readout is longer than the idle one; it is set smaller
    // rather than run past the plaque's rim.
    const double room = std::max(1.0, rect.size.x - 36.0 * s);
    canvas().draw_string(pen().body_font(), Vector2(rect.position.x, rect.position.y + 33), text,
                         engine::HorizontalAlignment::CENTER, rect.size.x,
                         std::max(8, pen().fit_font_size({text.c_str()}, view().status_font, room)),
                         color);
  } else {
    std::string detail = text;
    // The heading below already says "Ready", so a text such as "Ready to pour" is cut to "to
    // pour" for the detail line.
    if (engine::begins_with(text, "Ready")) detail = engine::strip(text.substr(5));
    // A text of just "Ready" leaves nothing after the cut, so the whole text is used again rather
    // than an empty line.
    if (detail.empty()) detail = text;
    canvas().draw_string(
        pen().body_font(), Vector2(rect.position.x, rect.position.y + view().status_title_baseline),
        "Ready", engine::HorizontalAlignment::CENTER, rect.size.x, view().status_title_font, color);
    canvas().draw_string(pen().body_font(),
                         Vector2(rect.position.x, rect.position.y + view().status_detail_baseline),
                         detail, engine::HorizontalAlignment::CENTER, rect.size.x,
                         view().status_detail_font, color.with_alpha(0.88));
  }
  if (!meter) return;
  const Rect2 m = feedback.meter_rect;
  pen().draw_ragged_panel(m, Color(0.23, 0.14, 0.08, 0.82), PANEL_INK_COLOR, 1.2 * s);
  // A fraction that is not finite becomes 0 and others are clamped to 0..1, so the fill cannot run
  // past its track.
  const double fraction = unit_value(feedback.ladle_fill_fraction);
  Rect2 fill = shrink(m, 1.5 * s);
  // Only the inset track is scaled: a 103 wide meter at scale 1 has a 100 wide track, and a
  // fraction of 0.25 fills 25 of it. The same fraction shifts the colour towards hot metal.
  fill.size.x *= fraction;
  // A sliver of one pixel or less is skipped.
  if (fill.size.x > 1.0) {
    pen().draw_ragged_panel(fill, MOLTEN_FILL_COLOR.lerp(MOLTEN_HOT_COLOR, fraction),
                            Color(0, 0, 0, 0), 0.0);
  }
  // The quarter marks are drawn after the fill so they stay visible on it.
  for (int k = 1; k <= 3; ++k) {
    const double x = m.position.x + m.size.x * k / 4.0;
    canvas().draw_line(Vector2(x, m.position.y + 1.5 * s), Vector2(x, m.end().y - 1.5 * s),
                       Color(0.1, 0.06, 0.03, 0.6), std::max(1.0, 1.0 * s));
  }
}

}  // namespace vellicor
