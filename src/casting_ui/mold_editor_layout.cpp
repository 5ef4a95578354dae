// The mold editor's layout part: the kept layout, the hit areas, the placing
// of the editor's nodes, what the panels measure (the finish and status label
// sizes, the material and stat metrics shared by the draw pass and the layout
// summary) and the layout summary itself.
#include "casting_ui/mold_editor_layout.h"

#include "casting_ui/mold_editor_draw_kit.h"
#include "engine/canvas/sprite_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/line_edit.h"
#include "game_assets/game_fonts.h"

namespace vellicor {

using namespace mold_draw;

namespace {

// std::llround gives an unspecified result for NaN or infinity, so those become 0 here. The two
// font size callers then lift that 0 to their own floors, 30 in portrait and 18 otherwise. Halves
// round away from zero, so 12.5 gives 13.
int64_t rounded(double v) {
  return std::isfinite(v) ? int64_t(std::llround(v)) : 0;
}

}  // namespace

// --- the layout ---------------------------------------------------------------------

const Vector2 MoldEditorLayout::CAULDRON_INLET_WORLD_POINT{0.0, 0.65};
// A position in this list is a tool slot number, so the order has to agree with tool_slot(0) to
// tool_slot(4) in place_nodes and with the shape words in layout_summary. The names are also the
// ones MoldEditorPen::draw_tool_icon compares against, and a name it doesn't know draws nothing.
const std::vector<std::string> MoldEditorLayout::VISIBLE_TOOL_STRIP_ICONS = {"pour", "move", "add",
                                                                             "reset", "trash"};
const std::vector<std::string> MoldEditorLayout::TOGGLE_STRIP_ICONS = {"snap", "smooth"};
const std::vector<std::string> MoldEditorLayout::MATERIAL_LABELS = {"Blade", "Hilt", "Pommel",
                                                                    "Grip"};

// Both sides must reach one pixel, or the whole reference size is used; the two are never mixed. A
// size of 800 by 0 gives the reference stage, not 800 by its height. A NaN side fails the
// comparison and falls back as well.
Vector2 MoldEditorLayout::canvas_size() const {
  const Vector2 size = size_;
  if (size.x >= 1.0 && size.y >= 1.0) return size;
  return Vector2(MoldEditorGeometry::REFERENCE_WIDTH, MoldEditorGeometry::REFERENCE_HEIGHT);
}

// Returned by value, so a caller's copy stays whole even if recompute runs later. Before the first
// recompute each call computes the geometry again and keeps nothing, which is why the methods
// below fetch it once into `l`.
MoldEditorGeometry MoldEditorLayout::geometry() const {
  if (layout_) return *layout_;
  return MoldEditorGeometry::compute(canvas_size());
}

// The reference points at the kept layout, so the next recompute overwrites what it shows. Until
// this runs, a size given to set_canvas_size doesn't reach geometry() once a layout is kept.
const MoldEditorGeometry& MoldEditorLayout::recompute() {
  layout_ = MoldEditorGeometry::compute(canvas_size());
  return *layout_;
}

// --- hit areas -------------------------------------------------------------------

Rect2 MoldEditorLayout::cauldron_machine_rect() const {
  const MoldEditorGeometry l = geometry();
  const double s = l.scale;
  const Vector2 inlet = l.world_to_screen(CAULDRON_INLET_WORLD_POINT);
  // The box hangs from the inlet, up and mostly to the left. At scale 1 with the inlet at (500,
  // 400) it runs from (384, 202) to (574, 392), so its lower edge ends 8 px above the inlet.
  return Rect2(inlet + Vector2(-116, -198) * s, Vector2(190, 190) * s);
}

Rect2 MoldEditorLayout::chain_handle_rect() const {
  const double s = scale();
  const Rect2 machine = cauldron_machine_rect();
  // The handle is placed by fractions of the machine's box, so it follows when that box moves. At
  // scale 1 its centre is 34.2 px right and 163.4 px down from the box's corner, and its 38 by 28
  // px area lies wholly inside the box. A point on the handle is therefore also on the machine,
  // and code telling them apart has to ask for the handle first.
  const Vector2 centre = machine.position + Vector2(0.18 * machine.size.x, 0.86 * machine.size.y);
  const Vector2 size = Vector2(38, 28) * s;
  return Rect2(centre - size * 0.5, size);
}

Rect2 MoldEditorLayout::pour_prep_hotspot() const {
  const MoldEditorGeometry l = geometry();
  // The slot is found by the same steps as in material_layout_metrics, so the tap area and the
  // reported slot_rect agree for the same stats panel.
  return l.material_slot(MoldEditorGeometry::material_panel(l.rect(MoldRect::STATS_PANEL)), 0);
}

Rect2 MoldEditorLayout::cauldron_meter_rect() const {
  const MoldEditorGeometry l = geometry();
  const double s = l.scale;
  const Rect2 status = l.rect(MoldRect::BOTTOM_STATUS);
  // Taking off 36 s leaves a margin of 18 s at each end. At scale 1 a plaque 300 px wide gives a
  // meter of 264 px, and one 120 px wide would give 84, which is lifted to 96.
  const Vector2 size(std::max(96.0 * s, status.size.x - 36.0 * s), 8.0 * s);
  if (!l.portrait) return Rect2(status.position + Vector2(18, 35) * s, size);
  // The portrait readout stands on a fixed baseline 33 px down in a font of
  // up to 22 px; 35 s down the meter crossed it, so it hangs below the
  // text's descent instead, inside the plaque's rim.
  const double top =
      std::min(PORTRAIT_METER_TOP, std::max(0.0, double(status.size.y) - size.y - 8.0));
  // Only the left inset scales here; `top` is in plain pixels. With a meter 4 px high, a plaque 70
  // px high allows 58 and keeps the usual 44, while one 40 px high allows 28 and pulls the meter
  // up to it.
  return Rect2(status.position + Vector2(18 * s, top), size);
}

// --- the editor's nodes --------------------------------------------------------------

void MoldEditorLayout::place_nodes(engine::Control* toolbar, engine::Control* name_tag,
                                   engine::LineEdit* edit, engine::Sprite2D* smith) const {
  const MoldEditorGeometry l = geometry();
  // The anchors are set first, so that the position and size after them are meant from the
  // parent's top left corner. The null test lets one missing node be passed over while the rest
  // are still placed.
  const auto place = [](engine::Control* c, Rect2 r) {
    if (!c) return;
    c->set_anchors_preset(engine::Control::PRESET_TOP_LEFT);
    c->set_position(r.position);
    c->set_size(r.size);
  };
  if (toolbar) {
    // The names are looked up under the toolbar and have to match its children exactly. A null
    // result is skipped by `place`.
    const auto button = [toolbar](const char* name) {
      return toolbar->get_node_as<engine::Button>(name);
    };
    // The toolbar covers the canvas from its origin, so the slot rects, which are in canvas
    // coordinates, can be given to its children without subtracting an offset.
    place(toolbar, Rect2(Vector2(), l.canvas));
    place(button("PourButton"), l.tool_slot(0));
    place(button("MoveButton"), l.tool_slot(1));
    place(button("AddButton"), l.tool_slot(2));
    place(button("ResetButton"), l.tool_slot(3));
    // This slot's icon is named "trash" in VISIBLE_TOOL_STRIP_ICONS while the node is
    // DeleteButton; slot 4 is what ties the two together.
    place(button("DeleteButton"), l.tool_slot(4));
    place(button("SnapButton"), l.tool_slot(MoldEditorGeometry::SNAP_SLOT));
    place(button("SmoothButton"), l.tool_slot(MoldEditorGeometry::SMOOTH_SLOT));
    place(button("FinishButton"), l.rect(MoldRect::FINISH_BUTTON));
  }
  // The tag is placed in canvas coordinates, but the field's positions below are small offsets
  // from the tag's own corner. Only the tag's size enters into the field's size.
  const Rect2 tag = l.rect(MoldRect::NAME_TAG);
  place(name_tag, tag);
  if (edit) {
    edit->set_anchors_preset(engine::Control::PRESET_TOP_LEFT);
    edit->set_alignment(engine::HorizontalAlignment::CENTER);
    edit->add_theme_font_override("font", get_font_face(FontFace::TITLE));
    // An upright window's plaque is narrow for its large letters: a name
    // set smaller reads whole where one cut at the plaque's edge would not.
    edit->set_minimum_font_size(NAME_MINIMUM_FONT_SIZE);
    const double s = l.scale;
    if (l.portrait) {
      edit->set_position(Vector2(8, 5));
      // These margins are plain pixels and don't scale: 8 on the left and right, 5 above and 6
      // below. A tag of 200 by 60 gives a field of 184 by 49. The floors of 72 and 21 keep a
      // usable field when the tag is tiny or has no size.
      edit->set_size(Vector2(std::max(72.0, tag.size.x - 16.0), std::max(21.0, tag.size.y - 11.0)));
      // The clamp leaves only 30 to 32. A tag 60 px high asks for 34 and gets 32, and one 50 px
      // high asks for 28 and gets 30. The clamp is typed int64_t because rounded() returns that
      // and the bounds are plain ints.
      edit->add_theme_font_size_override(
          "font_size", double(std::clamp<int64_t>(rounded(tag.size.y * 0.56), 30, 32)));
    } else {
      edit->set_position(Vector2(36, 12) * s);
      // The margins are uneven: 36 s on the left and 60 s on the right, with 12 s above and below.
      // At scale 1 a tag of 300 by 60 gives a field of 204 by 36.
      edit->set_size(
          Vector2(std::max(120.0, tag.size.x - 96.0 * s), std::max(24.0, tag.size.y - 24.0 * s)));
      // Scale 0.5 would give 12, so the floor of 18 takes over; scale 1.5 gives 36, and there is
      // no upper limit.
      edit->add_theme_font_size_override("font_size",
                                         double(std::max<int64_t>(18, rounded(24.0 * s))));
    }
  }
  if (smith) {
    // One scale serves both axes, so the picture keeps its proportions.
    const MoldSpritePlacement p = l.smith_placement();
    smith->set_position(p.position);
    smith->set_scale(Vector2(p.scale, p.scale));
  }
}

// --- text measures ---------------------------------------------------------------------

std::string MoldEditorLayout::finish_label_text(const std::string& primary_label) const {
  // The match is exact, so a reworded action label would no longer be shortened in portrait. Other
  // labels pass through unchanged in every layout.
  if (geometry().portrait && primary_label == "Finish Mold") return "Finish";
  return primary_label;
}

// The stretched phone is tested before portrait, so a layout with both flags gets the phone's
// size, taken from the plaque's height: 90 px gives 41, and 60 px gives 28, lifted to 34. Plain
// portrait can only yield 14 or 15. Otherwise the size is 25 s and at least 18, so scale 0.6 gives
// 18 instead of 15.
int MoldEditorLayout::finish_label_font_size() const {
  const MoldEditorGeometry l = geometry();
  if (l.stretched_phone) {
    return std::clamp(round_int(0.46 * l.rect(MoldRect::FINISH_BUTTON).size.y), 34, 44);
  }
  if (l.portrait) return std::min(15, std::max(14, round_int(22.0 * l.scale)));
  return std::max(18, round_int(25.0 * l.scale));
}

// The plaque comes from the caller but the insets use the kept layout's scale, so the plaque
// should belong to that same layout.
Rect2 MoldEditorLayout::finish_label_rect(Rect2 plaque) const {
  const MoldEditorGeometry l = geometry();
  const double s = l.scale;
  if (l.stretched_phone) return shrink(plaque, 18 * s, 16 * s, 18 * s, 16 * s);
  return shrink(plaque, 22 * s);
}

// Portrait uses a fixed 22 px whatever the scale. PORTRAIT_METER_TOP is chosen to clear text of
// this size, so a change to one needs a look at the other.
int MoldEditorLayout::status_font_size() const {
  const MoldEditorGeometry l = geometry();
  return l.portrait ? 22 : l.panel_font(14, 8, 11);
}

// On a stretched phone a status plaque 200 px high gives 68, and one 150 px high gives 51, lifted
// to 58. In landscape the title, the detail line and the plain status text share one size.
int MoldEditorLayout::status_title_font_size() const {
  const MoldEditorGeometry l = geometry();
  if (l.stretched_phone) {
    return std::clamp(round_int(0.34 * l.rect(MoldRect::BOTTOM_STATUS).size.y), 58, 78);
  }
  return l.portrait ? 20 : status_font_size();
}

// The detail line keeps the title's pattern with a smaller share: a plaque 200 px high gives 48,
// within 42 to 58.
int MoldEditorLayout::status_detail_font_size() const {
  const MoldEditorGeometry l = geometry();
  if (l.stretched_phone) {
    return std::clamp(round_int(0.24 * l.rect(MoldRect::BOTTOM_STATUS).size.y), 42, 58);
  }
  return l.portrait ? 13 : status_font_size();
}

// This is an offset from the plaque's top, not a canvas position, so whoever draws with it has to
// add the plaque's own y. A phone plaque 200 px high puts the title at 76.
double MoldEditorLayout::status_title_baseline() const {
  const MoldEditorGeometry l = geometry();
  return l.stretched_phone ? 0.38 * l.rect(MoldRect::BOTTOM_STATUS).size.y : 25.0;
}

// Also an offset from the plaque's top. At 200 px high the detail stands at 144, which is 68 px
// below the title and leaves room for its 48 px letters. Elsewhere the two baselines are 20 px
// apart.
double MoldEditorLayout::status_detail_baseline() const {
  const MoldEditorGeometry l = geometry();
  return l.stretched_phone ? 0.72 * l.rect(MoldRect::BOTTOM_STATUS).size.y : 45.0;
}

namespace mold_draw {

// The draw pass and the records both take their numbers from here, so what is reported matches
// what is drawn. The negative y offsets in all three branches make the title stand out above the
// panel's top edge.
MaterialMetrics material_metrics(const MoldEditorGeometry& l, Rect2 panel) {
  const double s = l.scale;
  const double w = panel.size.x;
  const double p = l.physical_text_scale();
  MaterialMetrics m;
  if (l.stretched_phone) {
    // A panel 500 px wide gives a title 210 px wide; at 400 px the share would be 168, so the
    // floor of 180 applies.
    m.title = at(panel, 0.3 * w, -18, std::max(0.42 * w, 180.0), 72);
    // The phone's letters follow the physical text scale instead of the layout scale. A factor of
    // 3.2 gives 42, while 2 gives 26, lifted to 38.
    m.title_font = std::clamp(round_int(13 * p), 38, 48);
    m.label_font = std::clamp(round_int(11 * p), 32, 42);
  } else if (l.portrait) {
    m.title = at(panel, 0.35 * w, -6 * s, std::max(0.34 * w, 42.0), 24);
    m.title_font = 13;
    m.label_font = 11;
  } else {
    // The fractions centre the title, as 0.32 plus half of 0.36 is 0.5. On a panel 400 px wide it
    // runs from 128 to 272.
    m.title = at(panel, 0.32 * w, -5 * s, 0.36 * w, 44 * s);
    m.title_font = l.panel_font(18, 9, 16);
    m.label_font = l.panel_font(12, 7, 10);
  }
  return m;
}

// On a phone or in portrait the label lies inside the slot at its top. In landscape it stands
// above the slot, 20 s high from 21 s up, which leaves a gap of 1 s.
Rect2 slot_label_rect(const MoldEditorGeometry& l, Rect2 slot) {
  const double s = l.scale;
  if (l.stretched_phone) return at(slot, 0, 6, slot.size.x, 52);
  if (l.portrait) return at(slot, 0, 2, slot.size.x, 19);
  return at(slot, 0, -21 * s, slot.size.x, 20 * s);
}

// The count mirrors the label's inset at the slot's lower edge: 6 px on a phone and 2 px in
// portrait. There both texts share the slot, so they stay apart only if it is at least 116 px high
// on a phone (6 + 52 + 52 + 6) or 42 px in portrait (2 + 19 + 19 + 2).
Rect2 slot_count_rect(const MoldEditorGeometry& l, Rect2 slot) {
  const double s = l.scale;
  const double h = slot.size.y;
  if (l.stretched_phone) return at(slot, 0, h - 58, slot.size.x, 52);
  if (l.portrait) return at(slot, 0, h - 21, slot.size.x, 19);
  return at(slot, 0, h - 25 * s, slot.size.x, 22 * s);
}

StatRows stat_rows(const MoldEditorGeometry& l, Rect2 stat) {
  const double s = l.scale;
  const double p = l.physical_text_scale();
  StatRows r;
  if (l.stretched_phone) {
    // The gap has to be set before `first`, which counts rows up from the panel's lower edge. With
    // a gap of 82 the first baseline is 194 px above that edge, and the baseline two gaps further
    // down ends 30 px above it.
    r.gap = std::max(82.0, 26.0 * p);
    r.first = Vector2(stat.position.x + std::clamp(0.08 * stat.size.x, 36.0, 48.0),
                      stat.end().y - 2.0 * r.gap - 30.0);
    r.label_font = std::clamp(round_int(11 * p), 32, 42);
    r.pip = std::clamp(8.0 * p, 26.0, 28.0);
    r.pip_gap = std::clamp(2.2 * p, 7.0, 10.0);
    // The offset is measured from the first label's baseline. Its x of at least 160 clears the 82
    // px label of stat_label_rect, and its y of -28 puts the foot of a 26 to 28 px pip on the
    // baseline or up to 2 px above it.
    r.pip_offset = Vector2(std::max(160.0, 48.0 * p), -28.0);
    r.coin_radius = std::max(10.0, 0.42 * r.pip);
    r.coin_gap = std::max(18.0, 14.0 * s);
  } else if (l.portrait) {
    r.gap = 34.0 * s;
    // The rows start right of the class badge, which ends at 18 s + 104 s = 122 s, so 12 s stay
    // free between them.
    r.first = stat.position + Vector2(134, 42) * s;
    r.label_font = l.panel_font(17, 8, 13);
    r.pip = 10.5 * s;
    r.pip_gap = 2.0 * s;
    // The floor of 42 px keeps the pips 8 px clear of the portrait label, whose 34 px width
    // doesn't scale.
    r.pip_offset = Vector2(std::max(42.0, 78.0 * s), -11.0 * s);
    r.coin_radius = 4.8 * s;
    r.coin_gap = 9.0 * s;
  } else {
    r.gap = 46.0 * s;
    // The landscape badge ends at 24 s + 132 s = 156 s, which leaves 18 s before the labels.
    // Widening the badge means moving this as well.
    r.first = stat.position + Vector2(174, 55) * s;
    r.label_font = l.panel_font(17, 8, 13);
    r.pip = 15.0 * s;
    r.pip_gap = 3.0 * s;
    r.pip_offset = Vector2(100, -15) * s;
    r.coin_radius = 7.0 * s;
    r.coin_gap = 14.0 * s;
  }
  return r;
}

// The box is built around the text baseline, with 0.76 of its height above it. In portrait a font
// of 13 gives a height of 23, so the top is about 17.5 px above the baseline. The phone block
// replaces both the height and the width set before it.
Rect2 stat_label_rect(const MoldEditorGeometry& l, const StatRows& rows) {
  double height = std::max(18.0, rows.label_font + 10.0);
  double width = l.portrait ? 34.0 : 70.0;
  if (l.stretched_phone) {
    height = std::max(42.0, rows.label_font + 12.0);
    width = 82.0;
  }
  return Rect2(rows.first.x, rows.first.y - 0.76 * height, width, height);
}

Rect2 class_badge_rect(const MoldEditorGeometry& l, Rect2 stat) {
  const double s = l.scale;
  const double w = stat.size.x;
  const double h = stat.size.y;
  // The clamps hold the badge near one size on any phone panel. A panel 500 px wide gives a left
  // inset of 22.5, lifted to 36, and a width of 210.
  if (l.stretched_phone) {
    return at(stat, std::clamp(0.045 * w, 36.0, 58.0), std::clamp(0.09 * h, 46.0, 64.0),
              std::clamp(0.42 * w, 190.0, 230.0), std::clamp(0.43 * h, 220.0, 250.0));
  }
  if (l.portrait) return at(stat, 18 * s, 23 * s, 104 * s, 112 * s);
  return at(stat, 24 * s, 30 * s, 132 * s, 132 * s);
}

// Stock and Barter both use this, so their titles match. Either pair of fractions centres the
// title: in portrait a panel 300 px wide has it from 78 to 222. It starts 12 s above the panel.
Rect2 inventory_title_rect(const MoldEditorGeometry& l, Rect2 panel) {
  const double s = l.scale;
  const double w = panel.size.x;
  return l.portrait ? at(panel, 0.26 * w, -12 * s, 0.48 * w, 39 * s)
                    : at(panel, 0.3 * w, -12 * s, 0.4 * w, 43 * s);
}

}  // namespace mold_draw

// Titles are listed beside their panels because they reach above the panels' top edges, so a
// panel's rect alone wouldn't cover them. One geometry serves the whole list.
std::vector<Rect2> MoldEditorLayout::plaque_rects() const {
  const MoldEditorGeometry l = geometry();
  const Rect2 stats = l.rect(MoldRect::STATS_PANEL);
  const Rect2 materials = MoldEditorGeometry::material_panel(stats);
  const Rect2 stock = l.rect(MoldRect::STOCK_PANEL);
  const Rect2 barter = l.rect(MoldRect::BARTER_PANEL);
  return {materials,
          material_metrics(l, materials).title,
          l.stat_panel(stats),
          stock,
          inventory_title_rect(l, stock),
          barter,
          inventory_title_rect(l, barter),
          l.rect(MoldRect::FINISH_BUTTON),
          l.rect(MoldRect::BOTTOM_STATUS)};
}

Dictionary MoldEditorLayout::material_layout_metrics(Rect2 stats_panel) const {
  const MoldEditorGeometry l = geometry();
  const Rect2 panel = MoldEditorGeometry::material_panel(stats_panel);
  const Rect2 slot = l.material_slot(panel, 0);
  const MaterialMetrics m = material_metrics(l, panel);
  Dictionary d;
  d.set("title_rect", m.title);
  d.set("slot_rect", slot);
  d.set("slot_label_rect", slot_label_rect(l, slot));
  d.set("slot_count_rect", slot_count_rect(l, slot));
  // Zero in a portrait_ entry means that the layout isn't portrait, not that the text has no size.
  // Names and counts share one font size.
  d.set("portrait_title_font_size", int64_t(l.portrait ? m.title_font : 0));
  d.set("portrait_slot_label_font_size", int64_t(l.portrait ? m.label_font : 0));
  d.set("portrait_count_font_size", int64_t(l.portrait ? m.label_font : 0));
  return d;
}

Dictionary MoldEditorLayout::stat_layout_metrics(Rect2 stats_panel) const {
  const MoldEditorGeometry l = geometry();
  const Rect2 stat = l.stat_panel(stats_panel);
  const StatRows rows = stat_rows(l, stat);
  const Rect2 first_pip(rows.first + rows.pip_offset, Vector2(rows.pip, rows.pip));
  Rect2 last_pip = first_pip;
  // Seven steps from the first pip reach the eighth, the same count as mold_result_pip_count uses.
  // In landscape at scale 1 a step is 15 + 3, so the last pip starts 126 px further right.
  last_pip.position.x += 7.0 * (rows.pip + rows.pip_gap);
  Dictionary d;
  d.set("stat_rect", stat);
  d.set("first_row_label_rect", stat_label_rect(l, rows));
  d.set("first_row_first_pip_rect", first_pip);
  d.set("first_row_last_pip_rect", last_pip);
  d.set("portrait_stat_label_font_size", int64_t(l.portrait ? rows.label_font : 0));
  d.set("portrait_pip_size", l.portrait ? rows.pip : 0.0);
  d.set("portrait_row_gap", l.portrait ? rows.gap : 0.0);
  return d;
}

// The given rect decides only label_rect and its height. The font size comes from the kept
// layout's own finish plaque.
Dictionary MoldEditorLayout::finish_action_layout_metrics(Rect2 rect,
                                                          const std::string& primary_label) const {
  const Rect2 label = finish_label_rect(rect);
  Dictionary d;
  d.set("label_text", finish_label_text(primary_label));
  d.set("label_font_size", int64_t(finish_label_font_size()));
  d.set("label_rect", label);
  d.set("label_rect_height", double(label.size.y));
  d.set("stretched_phone_canvas", geometry().stretched_phone);
  return d;
}

Dictionary MoldEditorLayout::status_layout_metrics() const {
  const MoldEditorGeometry l = geometry();
  const bool p = l.portrait;
  Dictionary d;
  d.set("status_rect", l.rect(MoldRect::BOTTOM_STATUS));
  d.set("portrait_font_size", int64_t(p ? status_font_size() : 0));
  d.set("portrait_title_font_size", int64_t(p ? status_title_font_size() : 0));
  d.set("portrait_detail_font_size", int64_t(p ? status_detail_font_size() : 0));
  d.set("portrait_title_baseline", p ? status_title_baseline() : 0.0);
  d.set("portrait_detail_baseline", p ? status_detail_baseline() : 0.0);
  // This one is filled in for every layout; the portrait_ entries above read 0 outside portrait.
  d.set("font_size", int64_t(status_font_size()));
  return d;
}

// --- self-description ---------------------------------------------------------------

Dictionary MoldEditorLayout::layout_summary(const std::string& primary_label) const {
  // The result stays local, so asking for the summary doesn't change the layout that pointer
  // handling reads.
  const MoldEditorGeometry l = MoldEditorGeometry::compute(canvas_size());
  const auto words = [](std::initializer_list<std::pair<const char*, engine::Variant>> entries) {
    Dictionary d;
    for (const auto& [key, value] : entries) d.set(key, value);
    return d;
  };
  engine::Array icons;
  for (const std::string& icon : VISIBLE_TOOL_STRIP_ICONS) icons.push_back(icon);
  engine::Array shapes;
  // These words run parallel to VISIBLE_TOOL_STRIP_ICONS, "pour" with the ladle through to "trash"
  // with the bin. A new or moved tool has to change both lists, and the same holds for the toggles
  // below.
  for (const char* shape : {"tilted_ladle_drop", "large_four_way_arrow", "simple_plus",
                            "circular_arrow", "lidded_bin"}) {
    shapes.push_back(shape);
  }
  engine::Array toggle_icons;
  for (const std::string& icon : TOGGLE_STRIP_ICONS) toggle_icons.push_back(icon);
  engine::Array toggle_shapes;
  for (const char* shape : {"anchor_on_grid", "smooth_wave"}) toggle_shapes.push_back(shape);
  // Portrait uses fixed pixels from the frame's corner, while the other layouts convert a rect
  // given in reference units.
  const Rect2 ledger = l.portrait ? Rect2(l.frame.position + Vector2(5, 4), Vector2(76, 26))
                                  : l.reference_rect(Vector2(12, 7), Vector2(94, 54));
  const Rect2 stats = l.rect(MoldRect::STATS_PANEL);
  Dictionary d;
  d.set("style", "sennick_mockup");
  d.set("reference_size",
        Vector2(MoldEditorGeometry::REFERENCE_WIDTH, MoldEditorGeometry::REFERENCE_HEIGHT));
  d.set("frame", l.frame);
  d.set("responsive_layout_style", l.responsive_style());
  d.set("rects", l.rects_record());
  d.set("fonts", words({{"body", ROCKNROLL_FONT_ASSET}, {"title", TITLE_FONT_ASSET}}));
  d.set("top_left_ledger_rect", ledger);
  // The style words are fixed text that has to be kept in step with the drawing by hand;
  // board_rect and unit are measured from the layout.
  d.set("mold_maker_style", words({{"board", "ragged_light_paper_canvas"},
                                   {"cavity", "dark_filled_dashed_outline"},
                                   {"grid", "faint_half_unit_grid"},
                                   {"board_rect", l.board()},
                                   {"unit", l.unit()}}));
  d.set("tool_strip_style", words({{"panel", "ragged_paper_strip"},
                                   {"icons", icons},
                                   {"icon_shapes", shapes},
                                   {"active_slot", "warm_highlight_with_wash"},
                                   {"toggle_icons", toggle_icons},
                                   {"toggle_icon_shapes", toggle_shapes},
                                   {"toggle_on", "pressed_warm_highlight"},
                                   {"snap_slot", l.tool_slot(MoldEditorGeometry::SNAP_SLOT)},
                                   {"smooth_slot", l.tool_slot(MoldEditorGeometry::SMOOTH_SLOT)}}));
  d.set("procedural_box_style",
        words({{"shape", "ragged_eight_point_panel"}, {"shadow", "offset_dark_brown"}}));
  d.set("class_badge_style",
        words({{"panel", "translucent_ragged_badge"}, {"class_name", "fixed_longsword"}}));
  d.set("stats_panel_style", words({{"materials", "four_material_slots"},
                                    {"stats", "fixed_pip_rows"},
                                    {"counts", "fixed_zero_of_zero"},
                                    {"material_layout_metrics", material_layout_metrics(stats)},
                                    {"stat_layout_metrics", stat_layout_metrics(stats)}}));
  d.set("top_left_ledger_style",
        words({{"panel", "dark_ragged_badge"}, {"day", "Day 18"}, {"coins", "1,275"}}));
  d.set("finish_action_style",
        words({{"plaque", "enamel_plaque_with_bolts"},
               {"label", "gold_centered_label"},
               {"layout_metrics",
                finish_action_layout_metrics(l.rect(MoldRect::FINISH_BUTTON), primary_label)}}));
  d.set("blacksmith_girl_style", words({{"node", BLACKSMITH_SPRITE_NAME},
                                        {"texture", BLACKSMITH_GIRL_MOLD_POSE_TEXTURE},
                                        {"station", l.rect(MoldRect::BLACKSMITH_GIRL)}}));
  d.set("pouring_style", words({{"metal", "merged_smoothed_pool"}, {"fallback", "bucket_bands"}}));
  d.set("pour_prep_style",
        words({{"hotspot", "blade_material_slot"}, {"marker", "furnace_mouth_and_cauldron"}}));
  d.set("pour_live_feedback_style",
        words({{"meter", "cauldron_fill_meter"}, {"text", "status_plaque_line"}}));
  d.set("idle_status_style", words({{"plaque", "paper_plaque_with_bolts"},
                                    {"text", "mold_stats_line"},
                                    {"layout_metrics", status_layout_metrics()}}));
  d.set("pour_stream_feedback_style",
        words({{"marker", "landing_band_outline"}, {"spill", "ringed_cross"}}));
  d.set("pour_result_style",
        words({{"panel", "stat_panel_result_rows"}, {"pips", "eight_amber_pips"}}));
  d.set("pour_transition_style", words({{"primary_action", "finish_button_as_cool_blade"},
                                        {"secondary_action", "reset_slot_as_retry_pour"},
                                        {"accepted_step", "cooling_pending"}}));
  return d;
}

}  // namespace vellicor
