// The mold editor's draw pass: the draw callback, then the frame pass (dark
// canvas, stage shadow, tavern backdrop) and every panel over it. The mold,
// the metal and the status text over the panels are drawn by the board and
// metal drawings (mold_board_drawing.h, mold_molten_drawing.h).
#include "casting_ui/mold_editor_draw_pass.h"

#include "casting_ui/mold_editor_draw_kit.h"
#include "casting_ui/mold_editor_layout.h"
#include "casting_ui/mold_editor_view.h"
#include "casting_ui/mold_molten_fill.h"
#include "engine/canvas/canvas_item.h"
#include "engine/render/font.h"
#include "engine/render/resource_loader.h"

namespace vellicor {

using namespace mold_draw;

// The board keeps references to this object's own frame and metal drawing, so both see each new
// frame without being handed it. A member-wise copy of the pass would carry references into the
// object it was copied from.
MoldEditorDrawPass::MoldEditorDrawPass() : molten_(frame_), board_(frame_, molten_) {}

// --- the draw callback ------------------------------------------------------------

void MoldEditorDrawPass::draw(engine::CanvasItem& canvas, const MoldEditorView& view) {
  // Without a profile the whole pass is skipped, because the drawing methods dereference the
  // profile without checking it again.
  if (!view.profile) return;
  // The frame must be filled before the first drawing call: f(), view(), pen() and canvas() all go
  // through it, here and in the board.
  frame_.emplace(MoldDrawFrame{view, view.layout, MoldEditorPen(canvas, view.layout.scale)});
  // From here the order of calls is the order of layers: backdrop and panels first, then the grid
  // and cavity on the mold panel.
  draw_frame();
  board_.draw_grid();
  board_.draw_mold_cavity();
  const std::string& step = view.step;
  // The machine belongs to the preparing, pouring and result steps only. It is drawn before the
  // metal, so the metal lies over it.
  if (step == MOLD_STEP_POUR_PREP || step == MOLD_STEP_POUR || step == MOLD_STEP_RESULT) {
    board_.draw_cauldron_machine();
  }
  molten_.draw_molten_pour();
  // The anchors follow the metal so that a filled cavity does not hide them, and the status text
  // goes on the plaque that draw_frame has already painted.
  board_.draw_handles();
  board_.draw_status();
  // The frame is emptied at the end, so nothing of this call's view or canvas is reached through
  // it later.
  frame_.reset();
}

void MoldEditorDrawPass::draw_frame() {
  const MoldEditorGeometry& l = f().layout;
  const double s = l.scale;
  const Rect2 frame = l.frame;
  // The whole canvas is painted, not just the frame, so the margins beside a letterboxed frame
  // have a colour too.
  canvas().draw_rect(Rect2(Vector2(), l.canvas), Color(0.12, 0.08, 0.055, 1.0));
  const bool letterbox = l.letterbox_visible();
  if (letterbox) {
    // The stage shadow is the frame grown by 5 units and moved down by 8: it shows 5 at the sides
    // and 13 below, while its top edge ends up 3 units inside the frame and is covered by what
    // follows.
    const Rect2 grown = frame.grow(5.0 * s);
    canvas().draw_rect(Rect2(grown.position + Vector2(0, 8.0 * s), grown.size),
                       Color(0.02, 0.015, 0.01, 0.34));
    canvas().draw_rect(frame.grow(2.0 * s), Color(0.05, 0.035, 0.025, 0.9), false,
                       std::max(1.0, 2.0 * s));
  }
  if (!backdrop_looked_up_) {
    // The flag is set whether or not the load succeeds, so a missing backdrop is asked for once
    // and not on every draw. The board's cauldron picture works the other way and is tried again
    // until it loads.
    backdrop_looked_up_ = true;
    backdrop_ = engine::ResourceLoader::load_texture(TAVERN_BACKGROUND_TEXTURE);
  }
  if (backdrop_) canvas().draw_texture_rect(backdrop_, frame, false, Color(0.62, 0.55, 0.47, 1.0));
  // This dark wash is laid down with or without the backdrop; it lowers the picture's contrast
  // beneath the panels.
  canvas().draw_rect(frame, Color(0.06, 0.045, 0.035, 0.32));
  // The warm inner rim needs a second test of the letterbox, since it has to come after the
  // backdrop and wash that would cover it, while the outer shadow has to come before them.
  if (letterbox) {
    const Color warm(0.95, 0.78, 0.5, 0.1);
    canvas().draw_rect(shrink(frame, 2.0 * s), warm, false, std::max(1.0, 1.5 * s));
    canvas().draw_line(frame.position + Vector2(10, 9) * s,
                       frame.position + Vector2(frame.size.x - 10.0 * s, 7.0 * s),
                       warm.with_alpha(0.12), std::max(1.0, 1.0 * s), true);
  }
  draw_panels();
  // The badge comes after the panels, so it stays on top where they meet.
  draw_ledger_badge();
}

void MoldEditorDrawPass::draw_panels() {
  const MoldEditorGeometry& l = f().layout;
  const double s = l.scale;
  pen().draw_panel_frame(l.rect(MoldRect::MOLD_CANVAS), Vector2(5, 6) * s, PANEL_LIGHT_COLOR,
                         2.6 * s, 16 * s, 6 * s);
  // The tag's panel is drawn lower than its layout rect: 7 units come off the top and 8 off the
  // bottom, so a height of 40 becomes 25 at scale 1.
  pen().draw_panel_frame(shrink(l.rect(MoldRect::NAME_TAG), 0, 7 * s, 0, 8 * s), Vector2(4, 5) * s,
                         PANEL_LIGHT_COLOR, 2.2 * s, 8 * s, 3.4 * s);
  draw_tool_strip();
  draw_stats_panel();
  // The two numbers are columns and rows, so Stock shows 14 slots and Barter 10. The slots divide
  // whatever room the panel has.
  draw_inventory_panel(l.rect(MoldRect::STOCK_PANEL), "Stock", 7, 2);
  draw_inventory_panel(l.rect(MoldRect::BARTER_PANEL), "Barter", 5, 2);
  draw_finish_plaque();
  // Only the plate is drawn here; its text and meter are added by the board at the end of the
  // pass.
  draw_status_plaque();
}

void MoldEditorDrawPass::draw_tool_strip() {
  const MoldEditorGeometry& l = f().layout;
  const double s = l.scale;
  const Rect2 strip = l.rect(MoldRect::TOOL_STRIP);
  // A clear ink colour with zero width gives a ragged panel without a rim. The shadows throughout
  // this pass are made that way, and each is drawn before the panel that casts it.
  pen().draw_ragged_panel(Rect2(strip.position + Vector2(3, 4) * s, strip.size), PANEL_SHADOW,
                          Color(0, 0, 0, 0), 0.0);
  pen().draw_ragged_panel(strip, TOOL_STRIP_PAPER_COLOR, TOOL_STRIP_INK_COLOR, 2.4 * s);
  // The first five slots are the tools, and the slot number is also the index into the icon table,
  // so the order of both has to match.
  for (int i = 0; i < 5; ++i) {
    const Rect2 slot = l.tool_slot(i);
    const bool active = view().slot_active(i);
    pen().draw_ragged_panel(slot, active ? TOOL_STRIP_ACTIVE_SLOT_COLOR : TOOL_STRIP_SLOT_COLOR,
                            TOOL_STRIP_INK_COLOR, 1.8 * s);
    // The tint lies between the slot and its icon, so the icon keeps its full colour.
    if (active) canvas().draw_rect(shrink(slot, 4 * s), Color(0.45, 0.24, 0.08, 0.13));
    pen().draw_tool_icon(MoldEditorLayout::VISIBLE_TOOL_STRIP_ICONS[size_t(i)],
                         shrink(slot, 10 * s),
                         active ? Color(0.12, 0.07, 0.035, 1.0) : TOOL_STRIP_INK_COLOR);
  }
  // The snap and smooth toggles: lit like an active tool and sunk while on.
  for (int i = MoldEditorGeometry::SNAP_SLOT; i <= MoldEditorGeometry::SMOOTH_SLOT; ++i) {
    const Rect2 slot = l.tool_slot(i);
    // A toggle slot smaller than one pixel either way is skipped, which lets a layout leave the
    // toggles out.
    if (slot.size.x < 1.0 || slot.size.y < 1.0) continue;
    const bool on = view().slot_active(i);
    pen().draw_ragged_panel(slot, on ? TOOL_STRIP_ACTIVE_SLOT_COLOR : TOOL_STRIP_SLOT_COLOR,
                            TOOL_STRIP_INK_COLOR, 1.8 * s);
    // The inset is capped at a fifth of the shorter side so a small slot keeps a readable icon. At
    // scale 1 a 30 pixel slot gets an inset of 6 and an icon of 18, where a flat 10 would leave
    // 10; a 60 pixel slot gets the full 10.
    const double inset = std::min(10.0 * s, 0.2 * std::min(slot.size.x, slot.size.y));
    if (on) {
      canvas().draw_rect(shrink(slot, 3 * s), Color(0.45, 0.24, 0.08, 0.13));
      const Rect2 sunk = shrink(slot, 3 * s);
      const Color shade(0.2, 0.1, 0.03, 0.45);
      // Dark strokes along the top and left edges only, as if the light came from the upper left,
      // make the lit toggle look pressed in.
      canvas().draw_line(sunk.position, Vector2(sunk.end().x, sunk.position.y), shade,
                         std::max(1.0, 2.0 * s), true);
      canvas().draw_line(sunk.position, Vector2(sunk.position.x, sunk.end().y), shade,
                         std::max(1.0, 2.0 * s), true);
    }
    // The toggle icons have their own table, so the slot number is counted from the snap slot. A
    // toggle that is off is drawn fainter, unlike an idle tool.
    pen().draw_tool_icon(
        MoldEditorLayout::TOGGLE_STRIP_ICONS[size_t(i - MoldEditorGeometry::SNAP_SLOT)],
        shrink(slot, inset),
        on ? Color(0.12, 0.07, 0.035, 1.0) : TOOL_STRIP_INK_COLOR.with_alpha(0.72));
  }
}

void MoldEditorDrawPass::draw_stats_panel() {
  const MoldEditorGeometry& l = f().layout;
  const double s = l.scale;
  const Rect2 stats = l.rect(MoldRect::STATS_PANEL);
  // The one stats rect is split in two: the materials panel and the stat panel. Both are worked
  // out from the same rect, and everything below is placed inside one or the other.
  const Rect2 materials = MoldEditorGeometry::material_panel(stats);
  const Rect2 stat = l.stat_panel(stats);
  for (const Rect2& r : {materials, stat}) {
    pen().draw_ragged_panel(Rect2(r.position + Vector2(4, 5) * s, r.size), PANEL_SHADOW,
                            Color(0, 0, 0, 0), 0.0);
    pen().draw_ragged_panel(r, PANEL_LIGHT_COLOR, PANEL_INK_COLOR, 2.5 * s);
  }
  const MaterialMetrics m = material_metrics(l, materials);
  pen().draw_title_plaque(m.title, l.portrait ? "Mats" : "Materials", m.title_font);
  pen().draw_corner_tacks(shrink(materials, 12 * s), 5 * s);
  pen().draw_corner_tacks(shrink(stat, 12 * s), 5 * s);
  for (int i = 0; i < 4; ++i) {
    const Rect2 slot = l.material_slot(materials, i);
    pen().draw_ragged_panel(slot, SLOT_PAPER_COLOR, PANEL_INK_COLOR, 1.7 * s);
    const Rect2 label = slot_label_rect(l, slot);
    const Rect2 count = slot_count_rect(l, slot);
    pen().draw_centered_label(
        l.compact_material_label(MoldEditorLayout::MATERIAL_LABELS[size_t(i)]), label, m.label_font,
        PANEL_INK_COLOR, pen().body_font());
    // The icon box has three cases. By default it covers 46% of the slot starting at 23%, so its
    // centre sits at 46%, a little up and left of the middle.
    Rect2 icon =
        at(slot, 0.23 * slot.size.x, 0.23 * slot.size.y, 0.46 * slot.size.x, 0.46 * slot.size.y);
    // The stretched phone is tested before plain portrait because it needs its own rule: the icon
    // sits between label and count with 8 pixels kept free at both ends. With a slot 120 wide, the
    // label ending at 40 and the count starting at 110, the band is 54 from 48, the side is
    // min(38.4, 54) = 38.4 and the icon starts at y 55.8.
    if (l.stretched_phone) {
      const double top = label.end().y + 8.0;
      const double band = std::max(0.0, count.position.y - 8.0 - top);
      const double side = std::min(0.32 * slot.size.x, std::max(34.0, band));
      // When the side is larger than the band, the offset turns negative and the overlap is shared
      // equally above and below.
      icon = Rect2(slot.get_center().x - side * 0.5, top + (band - side) * 0.5, side, side);
    } else if (l.portrait) {
      icon = at(slot, 0.35 * slot.size.x, 0.35 * slot.size.y, 0.3 * slot.size.x, 0.3 * slot.size.y);
    }
    pen().draw_ingot_icon(icon, PANEL_INK_COLOR);
    // Only the first slot carries the cauldron marker. It goes over the ingot but under the count,
    // which is drawn next and stays legible.
    if (i == 0) draw_pour_prep_marker(slot, label, count);
    pen().draw_centered_label("0/0", count, m.label_font, Color(0.36, 0.18, 0.12, 1.0),
                              pen().body_font());
  }
  const MoldPourPreview& preview = view().preview;
  // A visible pour preview takes the place of the class badge and stat rows; both use the same
  // panel rect, so only one of them is drawn.
  if (preview.visible) {
    MoldResultPanel(f()).draw(stat, preview);
  } else {
    draw_stat_contents(stat);
  }
}

void MoldEditorDrawPass::draw_pour_prep_marker(Rect2 slot, Rect2 label, Rect2 count) {
  const std::string& step = view().step;
  // The marker shows while the pour tool is chosen, whatever the step, and during preparing and
  // pouring, whatever the tool.
  if (view().tool != MOLD_TOOL_POUR && step != MOLD_STEP_POUR_PREP && step != MOLD_STEP_POUR)
    return;
  const double s = f().layout.scale;
  const double w = slot.size.x;
  const double h = slot.size.y;
  // One colour tells whether the cauldron is filled, and it is used twice: inside the mouth and as
  // the drop on the pot.
  const Color glow = view().cauldron_filled ? MOLTEN_HOT_COLOR : Color(0.95, 0.34, 0.08, 0.52);
  if (!view().cauldron_filled) {
    // The ring keeps to the band between the slot's label (inside the slot
    // in an upright window) and its count, behind the cauldron's mouth.
    const double top = std::max(slot.position.y, label.end().y);
    const double bottom = count.position.y;
    const Vector2 centre(slot.get_center().x, 0.5 * (top + bottom));
    // The smaller of two limits wins. In a 60 by 80 slot with a band 30 high at scale 1 these are
    // 25.8 and 15 - 1 = 14, so the radius is 14. The unit taken off is half the stroke's width,
    // which keeps the outer edge of the ring inside the band.
    const double radius = std::min(0.43 * std::min(w, h), 0.5 * (bottom - top) - 1.0 * s);
    // Starting and stopping 0.18 radians short of a full turn leaves a small gap at the ring's
    // right side.
    canvas().draw_arc(centre, radius, 0.18, TAU - 0.18, 25, Color(1.0, 0.72, 0.18, 0.92), 2.0 * s,
                      true);
  }
  const Rect2 mouth = at(slot, 0.14 * w, 0.5 * h, 0.72 * w, 0.24 * h);
  pen().draw_oval(mouth, Color(0.18, 0.08, 0.045, 0.78));
  pen().draw_oval(shrink(mouth, 6 * s), glow);
  const Vector2 c = slot.position + Vector2(0.43 * w, 0.4 * h);
  const double bw = 0.24 * w;
  const double bh = 0.15 * h;
  // The pot is a lopsided four-sided shape given in fractions of its own width and height around
  // its centre, so it keeps its tilt at any slot size. Its points run in order around the edge, as
  // both the fill and the closed outline need.
  const std::vector<Vector2> pot = {
      c + Vector2(-0.5 * bw, -0.28 * bh), c + Vector2(0.4 * bw, -0.46 * bh),
      c + Vector2(0.55 * bw, 0.22 * bh), c + Vector2(-0.22 * bw, 0.5 * bh)};
  canvas().draw_colored_polygon(pot, Color(0.31, 0.29, 0.25, 1.0));
  canvas().draw_closed_polyline(pot, PANEL_INK_COLOR, 1.5 * s, true);
  canvas().draw_line(c + Vector2(0.42 * bw, -0.22 * bh),
                     slot.position + Vector2(0.76 * w, 0.26 * h), PANEL_INK_COLOR, 2.0 * s, true);
  canvas().draw_circle(c + Vector2(0.03 * bw, 0.05 * bh), 3.5 * s, glow);
}

void MoldEditorDrawPass::draw_stat_contents(Rect2 stat) {
  const MoldEditorGeometry& l = f().layout;
  const double s = l.scale;
  // Everything in the badge is placed from its top-left corner in scaled units: the heading, a
  // rule at 34, the icon from 40 and the class name below it.
  const Rect2 badge = class_badge_rect(l, stat);
  pen().draw_ragged_panel(Rect2(badge.position + Vector2(2.6, 3.2) * s, badge.size),
                          Color(0.08, 0.055, 0.035, 0.18), Color(0, 0, 0, 0), 0.0);
  pen().draw_ragged_panel(badge, Color(0.77, 0.64, 0.42, 0.42), Color(0.13, 0.09, 0.06, 0.62),
                          1.1 * s);
  pen().draw_centered_label("Class", at(badge, 0, 7 * s, badge.size.x, 24 * s),
                            l.panel_font(13, 7, 11), PANEL_INK_COLOR, pen().body_font());
  canvas().draw_line(badge.position + Vector2(15 * s, 34 * s),
                     badge.position + Vector2(badge.size.x - 15 * s, 34 * s),
                     Color(0.13, 0.09, 0.06, 0.32), 1.2 * s, true);
  // The portrait icon is smaller, and the name moves with it: the icon ends at 40 + 40 = 80 with
  // the name at 88, against 88 and 101 in landscape. Changing one height means checking the other.
  const Vector2 icon_size = l.portrait ? Vector2(48, 40) * s : Vector2(60, 48) * s;
  pen().draw_blade_icon(Rect2(badge.position.x + (badge.size.x - icon_size.x) * 0.5,
                              badge.position.y + 40 * s, icon_size.x, icon_size.y),
                        PANEL_INK_COLOR);
  pen().draw_centered_label(
      l.portrait ? "LONG" : "LONGSWORD",
      at(badge, 8 * s, (l.portrait ? 88 : 101) * s, badge.size.x - 16 * s, 21 * s),
      l.panel_font(10, 7, 9), PANEL_INK_COLOR, pen().body_font());

  const StatRows rows = stat_rows(l, stat);
  const struct {
    const char* label;
    const char* compact;
    int filled;
  } stat_lines[] = {{"Damage", "DMG", 5}, {"Handling", "HND", 3}, {"Value", "VAL", 5}};
  // In a short landscape window the label font's floor outgrows the room
  // before the pips; the labels are set smaller, all alike, to end before them.
  int label_font = rows.label_font;
  // Portrait uses the short labels and keeps the font from the row metrics; only the full words of
  // the landscape layout are fitted.
  if (!l.portrait) {
    // All three words are measured together so the longest sets one size for every row. The room
    // ends 4 units before the first pip, and the font stops at 8.
    label_font = std::max(8, pen().fit_font_size({"Damage", "Handling", "Value"}, label_font,
                                                 rows.pip_offset.x - 4 * s));
  }
  for (int i = 0; i < 3; ++i) {
    const Vector2 row = rows.first + Vector2(0, i * rows.gap);
    pen().draw_label(l.portrait ? stat_lines[i].compact : stat_lines[i].label, row, label_font,
                     PANEL_INK_COLOR);
    const Vector2 first = row + rows.pip_offset;
    // Each row has eight pips and the first `filled` of them are lit: a value of 5 lights 0 to 4
    // and leaves 5 to 7 dark.
    for (int k = 0; k < 8; ++k) {
      const Rect2 pip(first + Vector2(k * (rows.pip + rows.pip_gap), 0),
                      Vector2(rows.pip, rows.pip));
      canvas().draw_rect(pip, k < stat_lines[i].filled ? PIP_FILLED : PIP_EMPTY);
      canvas().draw_rect(pip, PANEL_INK_COLOR, false, std::max(1.0, 1.3 * s));
    }
    // The coin is placed after eight full steps, the gap behind the last pip included. With pips
    // of 10, gaps of 3 and a coin gap of 12 its centre is 8 * 13 + 12 = 116 to the right of the
    // first pip and 5 down, level with the middle of the row.
    const Vector2 coin =
        first + Vector2(8 * (rows.pip + rows.pip_gap) + rows.coin_gap, rows.pip * 0.5);
    canvas().draw_circle(coin, rows.coin_radius, Color(0.86, 0.63, 0.28, 1.0));
    canvas().draw_arc(coin, rows.coin_radius, 0.0, TAU, 16, PANEL_INK_COLOR, std::max(1.0, 1.5 * s),
                      true);
  }
}

void MoldEditorDrawPass::draw_inventory_panel(Rect2 rect, const std::string& title, int columns,
                                              int rows) {
  const MoldEditorGeometry& l = f().layout;
  const double s = l.scale;
  const double w = rect.size.x;
  const double h = rect.size.y;
  pen().draw_panel_frame(rect, Vector2(4, 5) * s, PANEL_LIGHT_COLOR, 2.4 * s, 10 * s, 4.4 * s);
  // Slot sizes are what remains after margins and gaps. At scale 1 a panel 396 wide with 7 columns
  // gives (396 - 32 - 42) / 7 = 46, and the last slot ends 16 before the right edge. Both counts
  // are divisors, so they have to be at least 1.
  const double slot_w = (w - 32 * s - (columns - 1) * 7 * s) / columns;
  // The 48 units of height are 36 above the slots, where the title needs room, and 12 below them:
  // a height of 149 with two rows gives slots of 46.
  const double slot_h = (h - 48 * s - (rows - 1) * 9 * s) / rows;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const Rect2 slot =
          at(rect, 16 * s + c * (slot_w + 7 * s), 36 * s + r * (slot_h + 9 * s), slot_w, slot_h);
      pen().draw_ragged_panel(Rect2(slot.position + Vector2(1.5, 2) * s, slot.size),
                              SLOT_SHADOW_COLOR, Color(0, 0, 0, 0), 0.0);
      pen().draw_ragged_panel(slot, SLOT_PAPER_COLOR, PANEL_INK_COLOR, 1.3 * s);
    }
  }
  // The title plaque straddles the panel's top rim, so it has to be drawn after the panel.
  pen().draw_title_plaque(inventory_title_rect(l, rect), title, l.panel_font(20, 8, 16));
}

void MoldEditorDrawPass::draw_finish_plaque() {
  const MoldEditorGeometry& l = f().layout;
  const double s = l.scale;
  const Rect2 rect = l.rect(MoldRect::FINISH_BUTTON);
  pen().draw_ragged_panel(Rect2(rect.position + Vector2(4, 5) * s, rect.size), PANEL_SHADOW,
                          Color(0, 0, 0, 0), 0.0);
  pen().draw_ragged_panel(rect, Color(0.2, 0.075, 0.045, 0.98), PANEL_INK_COLOR, 2.8 * s);
  // The enamel is inset by 8 units, which leaves the darker plate showing as a border for it.
  const Rect2 enamel = shrink(rect, 8 * s);
  pen().draw_ragged_panel(enamel, FINISH_BUTTON_COLOR, Color(0.22, 0.075, 0.045, 0.96), 1.5 * s);
  const Vector2 e = enamel.position;
  const double ew = enamel.size.x;
  const double eh = enamel.size.y;
  // A light line near the top and a dark one near the bottom give the enamel its raised look; both
  // are slightly slanted.
  canvas().draw_line(e + Vector2(10 * s, 5 * s), e + Vector2(ew - 10 * s, 4 * s),
                     Color(1, 0.8, 0.6, 0.16), std::max(1.0, 1.5 * s), true);
  canvas().draw_line(e + Vector2(10 * s, eh - 4 * s), e + Vector2(ew - 10 * s, eh - 5 * s),
                     Color(0.1, 0.03, 0.02, 0.3), std::max(1.0, 1.5 * s), true);
  // Five faint scratches are spread over the enamel from fixed fractions, so they stay put between
  // draws. Their heights repeat every three: 0.3, 0.4, 0.5, 0.3, 0.4 of the enamel.
  for (int i = 0; i < 5; ++i) {
    const double x = ew * (0.16 + 0.17 * i);
    const double y = eh * (0.3 + 0.1 * (i % 3));
    canvas().draw_line(e + Vector2(x, y), e + Vector2(x + 9 * s, y + 4 * s),
                       Color(1, 0.85, 0.7, 0.08), std::max(1.0, 1.0 * s), true);
  }
  // The bolts are measured inwards from the corners of the outer plate, not the enamel, so they
  // stay in the corners when the plaque changes size.
  const Vector2 bolts[] = {
      rect.position + Vector2(14, 15) * s, Vector2(rect.end().x - 14 * s, rect.position.y + 15 * s),
      rect.end() - Vector2(14, 15) * s, Vector2(rect.position.x + 14 * s, rect.end().y - 15 * s)};
  for (const Vector2& b : bolts) {
    canvas().draw_circle(b, 5.2 * s, Color(0.12, 0.06, 0.04, 1.0));
    canvas().draw_circle(b, 3.4 * s, Color(0.78, 0.6, 0.3, 1.0));
    canvas().draw_arc(b, 3.4 * s, 0.0, TAU, 12, PANEL_INK_COLOR, std::max(1.0, 1.0 * s), true);
  }
  const Rect2 label = view().finish_label_rect;
  const std::string& text = view().finish_label;
  // A label wider than the plaque (the portrait plaque with "Fill Cauldron")
  // is set smaller until it fits inside the plaque's rim.
  const int font = std::max(8, pen().fit_font_size({text.c_str()}, view().finish_label_font,
                                                   std::max(1.0, rect.size.x - 16.0 * s)));
  // The label is centred across the whole plaque and takes only its height from the label rect.
  // The y given is a baseline, so 0.36 of the font size is added to bring the letters to the
  // middle: 7.2 pixels for a font of 20.
  canvas().draw_string(
      pen().body_font(), Vector2(rect.position.x, label.get_center().y + 0.36 * font), text,
      engine::HorizontalAlignment::CENTER, rect.size.x, font, Color(1.0, 0.82, 0.42, 1.0));
}

void MoldEditorDrawPass::draw_status_plaque() {
  const double s = f().layout.scale;
  const Rect2 rect = f().layout.rect(MoldRect::BOTTOM_STATUS);
  pen().draw_ragged_panel(Rect2(rect.position + Vector2(4, 5) * s, rect.size), PANEL_SHADOW,
                          Color(0, 0, 0, 0), 0.0);
  pen().draw_ragged_panel(rect, PANEL_PAPER_COLOR, PANEL_INK_COLOR, 2.1 * s);
  // The inner sheet is half transparent, so the paper beneath shows through it and forms the
  // border around it.
  pen().draw_ragged_panel(shrink(rect, 7 * s, 6 * s, 7 * s, 7 * s), Color(0.82, 0.68, 0.43, 0.52),
                          Color(0.3, 0.2, 0.12, 0.28), 1.0 * s);
  const Vector2 o = rect.position;
  const double w = rect.size.x;
  const double h = rect.size.y;
  canvas().draw_line(o + Vector2(14 * s, 4 * s), o + Vector2(w - 14 * s, 3.5 * s),
                     Color(1, 0.95, 0.8, 0.22), std::max(1.0, 1.2 * s), true);
  canvas().draw_line(o + Vector2(14 * s, h - 3 * s), o + Vector2(w - 14 * s, h - 3.5 * s),
                     Color(0.2, 0.12, 0.06, 0.25), std::max(1.0, 1.2 * s), true);
  // Four faint marks at 20, 40, 60 and 80% of the width alternate between 25 and 40% of the
  // height. Like the scratches on the finish plaque they are the same on every draw.
  for (int i = 0; i < 4; ++i) {
    const Vector2 p = o + Vector2(w * (0.2 + 0.2 * i), h * (0.25 + 0.15 * (i % 2)));
    canvas().draw_line(p, p + Vector2(7 * s, 1.5 * s), Color(0.3, 0.2, 0.1, 0.1),
                       std::max(1.0, 1.0 * s), true);
  }
  const Vector2 bolts[] = {o + Vector2(10, 11) * s, Vector2(o.x + w - 10 * s, o.y + 11 * s),
                           Vector2(o.x + w - 10 * s, o.y + h - 10 * s),
                           Vector2(o.x + 10 * s, o.y + h - 10 * s)};
  for (const Vector2& b : bolts) {
    canvas().draw_circle(b, 4 * s, Color(0.28, 0.32, 0.3, 1.0));
    canvas().draw_arc(b, 4 * s, 0.0, TAU, 12, PANEL_INK_COLOR, 1.2 * s, true);
    // The glint sits up and to the left of the bolt's centre and is drawn last, over the bolt's
    // face.
    canvas().draw_circle(b - Vector2(1.2, 1.2) * s, 1.1 * s, Color(0.9, 0.72, 0.4, 0.9));
  }
}

void MoldEditorDrawPass::draw_ledger_badge() {
  const MoldEditorGeometry& l = f().layout;
  const double s = l.scale;
  // Portrait places the badge in fixed pixels from the frame's corner, and its contents below use
  // plain pixels as well. Landscape goes through the reference layout and multiplies each offset
  // by the scale, so the two branches have to be adjusted separately.
  const Rect2 badge = l.portrait ? Rect2(l.frame.position + Vector2(5, 4), Vector2(76, 26))
                                 : l.reference_rect(Vector2(12, 7), Vector2(94, 54));
  // The landscape font has a floor of 11: a scale of 0.7 gives 9 and is raised to 11, while 1.2
  // gives 15.6 and rounds to 16.
  const int font = l.portrait ? 8 : std::max(11, round_int(13 * s));
  const Vector2 shadow = l.portrait ? Vector2(2, 2) : Vector2(3, 3) * s;
  pen().draw_ragged_panel(Rect2(badge.position + shadow, badge.size),
                          Color(0.02, 0.015, 0.01, 0.36), Color(0, 0, 0, 0), 0.0);
  pen().draw_ragged_panel(badge, Color(0.16, 0.1, 0.06, 0.78), Color(0.05, 0.03, 0.02, 0.9),
                          1.4 * s);
  const Color rule(0.93, 0.66, 0.3, 0.3);
  const Vector2 o = badge.position;
  // The portrait badge is 26 pixels high and holds two lines: the day on a baseline at 10, the
  // rule at 13, then the coin and the sum on a baseline at 22.
  if (l.portrait) {
    canvas().draw_line(o + Vector2(6, 13), o + Vector2(badge.size.x - 6, 13), rule, 1.0, true);
    pen().draw_label("Day 18", o + Vector2(7, 10), font, GOLD_TEXT);
    canvas().draw_circle(o + Vector2(9, 19), 3.2, Color(0.95, 0.74, 0.28, 1.0));
    canvas().draw_arc(o + Vector2(9, 19), 3.2, 0.0, TAU, 12, Color(0.3, 0.18, 0.06, 1.0), 1.0,
                      true);
    pen().draw_label("1,275", o + Vector2(18, 22), font, GOLD_TEXT);
  } else {
    canvas().draw_line(o + Vector2(10, 27) * s, o + Vector2(badge.size.x - 10 * s, 27 * s), rule,
                       std::max(1.0, 1.0 * s), true);
    pen().draw_label("Day 18", o + Vector2(12, 19) * s, font, GOLD_TEXT);
    canvas().draw_circle(o + Vector2(17, 39) * s, 4.2 * s, Color(0.95, 0.74, 0.28, 1.0));
    canvas().draw_arc(o + Vector2(17, 39) * s, 4.2 * s, 0.0, TAU, 12, Color(0.3, 0.18, 0.06, 1.0),
                      std::max(1.0, 1.0 * s), true);
    // The sum starts at 29 units, clear of the coin, whose right edge lies at 17 + 4.2 = 21.2
    // before its outline.
    pen().draw_label("1,275", o + Vector2(29, 43) * s, font, GOLD_TEXT);
  }
}

}  // namespace vellicor
