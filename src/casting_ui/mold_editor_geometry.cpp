/*
 * Turns a canvas size into pixel rects for the mold editor and answers questions about them.
 * compute picks a scale and a frame, maps the stage rows into that frame, then resizes and moves
 * some of the results in portrait. The other members work from the stored canvas, frame, scale and
 * rects and change none of them. Only compute fills rects, so board, tool_slot and smith_placement
 * need a geometry that came from it. Landscape uses one factor for both axes; portrait stretches
 * the height separately, while scale stays the width's factor and sizes gaps and fonts.
 */
#include "casting_ui/mold_editor_geometry.h"

#include <algorithm>
#include <cmath>

namespace vellicor {

using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;

namespace {

// A row is found by casting a MoldRect to its index, so the rows must stand in the enum's order.
// The array size rejects an extra row, but nothing checks the order: two swapped rows would trade
// both key and place.
struct StageRow {
  const char* key;
  Rect2 rect;
};

// The tool strip overlaps the mold canvas's left edge and the name plaque its
// top edge; the smith's station reaches 22 px below the stage.
constexpr std::array<StageRow, MOLD_RECT_COUNT> STAGE_ROWS{{
    {"mold_canvas", {96, 58, 612, 360}},
    {"tool_strip", {54, 92, 68, 304}},
    {"name_tag", {296, 58, 320, 70}},
    {"stats_panel", {742, 42, 470, 402}},
    {"stock_panel", {28, 464, 392, 168}},
    {"barter_panel", {456, 464, 344, 168}},
    {"finish_button", {820, 500, 272, 116}},
    {"blacksmith_girl", {1024, 452, 230, 290}},
    {"bottom_status", {42, 650, 356, 52}},
}};

double right(const Rect2& r) {
  return r.position.x + r.size.x;
}
double bottom(const Rect2& r) {
  return r.position.y + r.size.y;
}

}  // namespace

const char* mold_rect_key(MoldRect rect) {
  return STAGE_ROWS[size_t(rect)].key;
}
Rect2 mold_reference_rect(MoldRect rect) {
  return STAGE_ROWS[size_t(rect)].rect;
}

MoldEditorGeometry MoldEditorGeometry::compute(Vector2 canvas_size) {
  MoldEditorGeometry l;
  // NaN, infinity or a side below 1 leaves the member's default canvas in place, which keeps the
  // divisions below finite and the board's unit above zero.
  if (std::isfinite(canvas_size.x) && std::isfinite(canvas_size.y) && canvas_size.x >= 1.0 &&
      canvas_size.y >= 1.0) {
    l.canvas = canvas_size;
  }
  const double w = l.canvas.x;
  const double h = l.canvas.y;
  l.scale = std::min(w / REFERENCE_WIDTH, h / REFERENCE_HEIGHT);
  // A square canvas counts as landscape.
  l.portrait = h > w;
  // Takes at least 1216 x 1440 pixels, so an ordinary 390 x 844 portrait canvas is not one.
  l.stretched_phone = l.portrait && w >= 0.95 * REFERENCE_WIDTH && h >= 2.0 * REFERENCE_HEIGHT;
  if (l.portrait) {
    const double m = std::max(8.0 * l.scale, 0.035 * h);
    // The frame aims for 84% of the height, or 456 if that is more, but never grows into the
    // margins. For 390 x 844 the margin is 29.5 and the frame 709 high, giving factors of about
    // 0.305 across and 0.985 down. A height of 500 gets 456; a height of 400 gets 372, all that
    // the margins leave.
    const double fh = std::min(h - 2.0 * m, std::max(0.84 * h, 456.0));
    l.frame = Rect2(0.0, m, w, fh);
    l.scale_vector = Vector2(w / REFERENCE_WIDTH, fh / REFERENCE_HEIGHT);
  } else {
    // The whole stage fits and is centred: 1280 x 800 keeps scale 1 and leaves a band of 40 above
    // and below.
    const Vector2 size(REFERENCE_WIDTH * l.scale, REFERENCE_HEIGHT * l.scale);
    l.frame = Rect2((l.canvas - size) * 0.5, size);
    l.scale_vector = Vector2(l.scale, l.scale);
  }
  for (size_t i = 0; i < STAGE_ROWS.size(); ++i) {
    l.rects[i] = l.reference_rect(STAGE_ROWS[i].rect.position, STAGE_ROWS[i].rect.size);
  }
  // The minimum sizes below are for portrait, where the width's factor alone would make these
  // parts too narrow. They are plain pixels, not scaled ones.
  if (!l.portrait) return l;

  const bool big = l.stretched_phone;
  const Rect2& frame = l.frame;
  Rect2& name = l.rects[size_t(MoldRect::NAME_TAG)];
  name.size = Vector2(std::max<double>(name.size.x, 164.0), std::max<double>(name.size.y, 48.0));
  // Centred again on the mold canvas, since widening moved only the right edge. At 390 wide the
  // plaque grows from 97.5 to 164.
  name.position.x = l.rect(MoldRect::MOLD_CANVAS).get_center().x - name.size.x * 0.5;

  Rect2& finish = l.rects[size_t(MoldRect::FINISH_BUTTON)];
  finish.size.x = std::max<double>(finish.size.x, big ? 250.0 : 88.0);
  // The height is capped, not raised, because the portrait stretch makes it tall: 114 becomes 72
  // on a 390 x 844 canvas. The top left corner stays where the stage put it.
  finish.size.y = std::min<double>(finish.size.y, big ? 96.0 : 72.0);

  Rect2& status = l.rects[size_t(MoldRect::BOTTOM_STATUS)];
  // Size comes before position, as the plaque is placed by its bottom edge and, outside the
  // stretched phone, by its centre.
  status.size =
      Vector2(std::max<double>(status.size.x, 286.0), std::max<double>(status.size.y, 66.0));
  if (big) {
    status.size =
        Vector2(std::max<double>(status.size.x, 920.0), std::max<double>(status.size.y, 178.0));
    status.position = Vector2(frame.position.x + 48.0, bottom(frame) - 36.0 - status.size.y);
  } else {
    status.position =
        Vector2(frame.get_center().x - status.size.x * 0.5, bottom(frame) - 12.0 - status.size.y);
  }

  Rect2& smith = l.rects[size_t(MoldRect::BLACKSMITH_GIRL)];
  smith.size.x = std::max<double>(smith.size.x, big ? 390.0 : 90.0);
  // Hangs from the frame's right edge, so a widened station grows to the left.
  smith.position.x = right(frame) - 2.0 - smith.size.x;
  return l;
}

Rect2 MoldEditorGeometry::reference_rect(Vector2 position, Vector2 size) const {
  return Rect2(frame.position + Vector2(position.x * scale_vector.x, position.y * scale_vector.y),
               Vector2(size.x * scale_vector.x, size.y * scale_vector.y));
}

// On the reference stage the seven stacked slots would need 373 of the strip's 304, so snap and
// smooth share the row at 269: each is 22 wide and 29 high, what remains above the foot margin. On
// a 390 x 844 canvas the stack needs about 114 of 299 and fits. An index outside 0 to 6 is clamped
// to the nearest slot.
Rect2 MoldEditorGeometry::tool_slot(int index) const {
  const Rect2 strip = rect(MoldRect::TOOL_STRIP);
  const double s = scale;
  const double x = strip.position.x + 9.0 * s;
  const double width = strip.size.x - 18.0 * s;
  const int i = std::clamp(index, 0, SMOOTH_SLOT);
  const double top = strip.position.y + 14.0 * s;
  const double pitch = 51.0 * s;
  const double height = 45.0 * s;
  const bool stacked = top + SMOOTH_SLOT * pitch + height + 8.0 * s <= bottom(strip);
  if (i < TOOL_SLOT_COUNT || stacked) return Rect2(x, top + i * pitch, width, height);
  // Side by side, 6 apart like the tools, above a margin of 6 at the strip's foot.
  const double y = top + TOOL_SLOT_COUNT * pitch;
  const double half = (width - 6.0 * s) / 2.0;
  return Rect2(x + (i - SNAP_SLOT) * (half + 6.0 * s), y, half,
               std::clamp(bottom(strip) - 6.0 * s - y, 0.0, height));
}

// A portrait canvas 1280 wide gives about 3.28; one of 390 or narrower gives 1.
double MoldEditorGeometry::physical_text_scale() const {
  return portrait ? std::max(1.0, canvas.x / 390.0) : 1.0;
}

int MoldEditorGeometry::panel_font(double base, int portrait_minimum, int default_minimum) const {
  const int size = int(std::lround(base * scale));
  return std::max(size, portrait ? portrait_minimum : default_minimum);
}

std::string MoldEditorGeometry::compact_material_label(const std::string& label) const {
  if (!portrait) return label;
  if (label == "Blade") return "BLD";
  if (label == "Hilt") return "HLT";
  if (label == "Pommel") return "POM";
  if (label == "Grip") return "GRP";
  return label;
}

// Half a pixel of slack keeps rounding in the frame from counting as a band.
bool MoldEditorGeometry::letterbox_visible() const {
  return frame.position.x > 0.5 || frame.position.y > 0.5 || canvas.x - right(frame) > 0.5 ||
         canvas.y - bottom(frame) > 0.5;
}

Dictionary MoldEditorGeometry::responsive_style() const {
  engine::Array features;
  features.push_back("stage_drop_shadow");
  features.push_back("thin_inner_frame");
  if (portrait) {
    features.push_back("reduced_letterbox");
    features.push_back("reduced_lower_dead_space");
    features.push_back("near_full_height_portrait_stage");
  }
  // One short side is enough, but only the landscape mode reads this.
  const bool compact = canvas.x < REFERENCE_WIDTH || canvas.y < REFERENCE_HEIGHT;
  Dictionary d;
  d.set("source", "procedural_layout");
  d.set("mode", portrait  ? "portrait_expanded_workbench"
                : compact ? "compact_landscape_workbench"
                          : "landscape_workbench");
  d.set("orientation", portrait ? "portrait" : "landscape");
  d.set("frame_model",
        portrait ? "expanded_portrait_reference_stage" : "centered_16_9_reference_stage");
  d.set("stage_vertical_bias", portrait ? "upper_workbench_focus" : "centered_workbench");
  d.set("portrait_screen_use_policy", portrait ? "reduced_letterbox_expanded_canvas" : "");
  d.set("portrait_letterbox_policy", portrait ? "near_full_height_workbench" : "");
  d.set("letterbox_visible", letterbox_visible());
  d.set("letterbox_fill", "dark_workshop_negative_space");
  d.set("visual_features", features);
  return d;
}

Dictionary MoldEditorGeometry::rects_record() const {
  Dictionary d;
  for (size_t i = 0; i < STAGE_ROWS.size(); ++i) d.set(STAGE_ROWS[i].key, rects[i]);
  return d;
}

Rect2 MoldEditorGeometry::board() const {
  const Rect2 canvas_rect = rect(MoldRect::MOLD_CANVAS);
  const double inset = 48.0 * scale;
  return Rect2(canvas_rect.position + Vector2(inset, inset),
               canvas_rect.size - Vector2(2.0 * inset, 2.0 * inset));
}

// The guard line's middle, world point (0, 0): 8% in from the board's left and 54% down.
Vector2 MoldEditorGeometry::origin() const {
  const Rect2 b = board();
  return Vector2(b.position.x + 0.08 * b.size.x, b.position.y + 0.54 * b.size.y);
}

// Pixels per world unit, the smaller of the two limits, so outlines keep their proportions. The
// reference board is 516 x 264, which gives min(51.6, 50.16) = 50.16.
double MoldEditorGeometry::unit() const {
  const Rect2 b = board();
  return std::min(0.1 * b.size.x, 0.19 * b.size.y);
}

// The blade lies on its side: world y runs right and world x runs up, hence the swap and the
// minus. On the reference stage the origin is (185.28, 248.56), so world (1, 2) lands at (285.6,
// 198.4). screen_to_world must undo exactly this, so change both together.
Vector2 MoldEditorGeometry::world_to_screen(Vector2 world) const {
  const Vector2 o = origin();
  const double u = unit();
  return Vector2(o.x + world.y * u, o.y - world.x * u);
}

Vector2 MoldEditorGeometry::screen_to_world(Vector2 screen) const {
  const Vector2 o = origin();
  const double u = unit();
  return Vector2((o.y - screen.y) / u, (screen.x - o.x) / u);
}

Rect2 MoldEditorGeometry::material_panel(Rect2 stats_panel) {
  return Rect2(stats_panel.position, Vector2(stats_panel.size.x, stats_panel.size.y * 0.48));
}

Rect2 MoldEditorGeometry::stat_panel(Rect2 stats_panel) const {
  const Rect2 materials = material_panel(stats_panel);
  const double top = bottom(materials) + 10.0 * scale;
  return Rect2(stats_panel.position.x, top, stats_panel.size.x, bottom(stats_panel) - top);
}

// Landscape sets four slots in a row: a panel 470 wide at scale 1 gives slots of 90 at a pitch of
// 108, with 28 free at both ends. Portrait uses two columns and two rows, where index 2 starts the
// second row, and its margins have pixel minimums so that they don't vanish at small scales.
Rect2 MoldEditorGeometry::material_slot(Rect2 panel, int index) const {
  const double s = scale;
  index = std::clamp(index, 0, 3);
  if (!portrait) {
    const double width = (panel.size.x - 56.0 * s - 54.0 * s) / 4.0;
    const double height = panel.size.y - 82.0 * s;
    return Rect2(panel.position.x + 28.0 * s + index * (width + 18.0 * s),
                 panel.position.y + 62.0 * s, width, height);
  }
  const double side = std::max(10.0, 18.0 * s);
  const double top = std::max(28.0, 54.0 * s);
  const double bottom_margin = std::max(5.0, 12.0 * s);
  const double gap = std::max(8.0, 14.0 * s);
  const double width = (panel.size.x - 2.0 * side - gap) / 2.0;
  const double height = (panel.size.y - top - bottom_margin - gap) / 2.0;
  const int column = index % 2;
  const int row = index / 2;
  return Rect2(panel.position.x + side + column * (width + gap),
               panel.position.y + top + row * (height + gap), width, height);
}

// Fits the picture into the station, centres it and stands it on the station's foot, then shifts
// it. On the reference stage it is about 179 x 258, and the upward offset puts its foot at 714,
// back inside the 720 stage although the station ends at 742.
MoldSpritePlacement MoldEditorGeometry::smith_placement() const {
  const Rect2 station = rect(MoldRect::BLACKSMITH_GIRL);
  double multiplier = SMITH_SCALE_MULTIPLIER;
  if (portrait) multiplier *= SMITH_PORTRAIT_SCALE_MULTIPLIER;
  MoldSpritePlacement p;
  p.scale =
      std::min(station.size.x / SMITH_POSE_WIDTH, station.size.y / SMITH_POSE_HEIGHT) * multiplier;
  p.size = Vector2(SMITH_POSE_WIDTH * p.scale, SMITH_POSE_HEIGHT * p.scale);
  double x = station.position.x + (station.size.x - p.size.x) * 0.5;
  double y = bottom(station) - p.size.y;
  x += SMITH_SCREEN_OFFSET_X * scale;
  y += SMITH_SCREEN_OFFSET_Y * scale;
  if (portrait) {
    const Rect2 finish = rect(MoldRect::FINISH_BUTTON);
    const double clearance = SMITH_PORTRAIT_TAP_TARGET_CLEARANCE;
    const double beside_x = right(finish) + clearance;
    const double lowest_x = frame.position.x + 2.0;
    const double lowest_y = frame.position.y + 2.0;
    const double highest_x = right(frame) - p.size.x - 2.0;
    const double highest_y = bottom(frame) - p.size.y - 2.0;
    // A frame smaller than the picture leaves the lowest bound in charge.
    const auto keep = [](double v, double lo, double hi) { return std::max(lo, std::min(v, hi)); };
    // Beside the finish button if the picture fits there, else at the frame's right edge and below
    // the button. At 390 x 844 the first would need x = 341.8 but 322.7 is the furthest right
    // allowed, so the second applies.
    if (beside_x <= highest_x) {
      x = keep(std::max(x, beside_x), lowest_x, highest_x);
      y = keep(y, lowest_y, highest_y);
    } else {
      x = std::max(highest_x, lowest_x);
      y = keep(std::max(y, bottom(finish) + clearance), lowest_y, highest_y);
    }
    if (stretched_phone) {
      const Rect2 status = rect(MoldRect::BOTTOM_STATUS);
      const Rect2 picture(x, y, p.size.x, p.size.y);
      // Only the stretched phone checks the status plaque; on an overlap the picture moves above
      // it, still held within the frame.
      if (status.size.x > 1.0 && status.size.y > 1.0 && picture.intersects(status.grow(2.0))) {
        y = keep(status.position.y - p.size.y - clearance, lowest_y, highest_y);
      }
    }
  }
  p.position = Vector2(x, y);
  return p;
}

}  // namespace vellicor
