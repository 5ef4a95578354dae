/*
 * Turns a canvas size and a mold's length and width into pixel rectangles, points, font sizes and
 * baselines. The constructor settles the canvas, the orientation and the scale s_, and the const
 * methods derive the rest on demand. The mold face comes first: the inlet is mapped from it, the
 * cauldron machine is placed from the inlet, the chain handle from the machine and the gauge from
 * the handle. Upright, the stage is fitted around the face, the table band is cut from the stage,
 * and the strip and plaques mount on that band. The dictionaries at the end report these results
 * under keys that depend on the orientation.
 */
#include "casting_ui/side_pour_layout.h"

#include <algorithm>
#include <cmath>

namespace vellicor {

using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;

namespace {

// Stays defined when the bounds cross (a > b), where std::clamp would not: a value below a gives
// a, any other number gives b. Callers whose plaque may outgrow the stage depend on this.
double clampd(double v, double a, double b) {
  return v < a ? a : (v > b ? b : v);
}

int round_int(double v) {
  return int(engine::round_half_away(v));
}

Vector2 end_of(Rect2 r) {
  return r.position + r.size;
}

Rect2 centred(Vector2 centre, Vector2 size) {
  return Rect2(centre - size / 2.0, size);
}

engine::Array texts(std::initializer_list<const char*> items) {
  engine::Array a;
  for (const char* t : items) a.push_back(engine::Variant(std::string(t)));
  return a;
}

}  // namespace

SidePourLayout::SidePourLayout(Vector2 control_size, double length, double max_width)
    : length_(std::isfinite(length) ? length : DEFAULT_LENGTH),
      max_width_(std::isfinite(max_width) ? max_width : DEFAULT_MAX_WIDTH) {
  // Infinity passes the > 1 tests, so finiteness is checked as well. One bad direction discards
  // both, which keeps a usable width from being paired with a reference height.
  const bool usable = control_size.x > 1 && control_size.y > 1 && std::isfinite(control_size.x) &&
                      std::isfinite(control_size.y);
  canvas_ = usable ? control_size : Vector2(REFERENCE_WIDTH, REFERENCE_HEIGHT);
  const double w = canvas_.x, h = canvas_.y;
  // Upright needs a height more than a tenth over the width, so a square or a 1000 x 1050 canvas
  // still lays out wide.
  portrait_ = h > 1.1 * w;
  const double base = std::min(w / REFERENCE_WIDTH, h / REFERENCE_HEIGHT);
  // Fitting the wide reference into an upright canvas would shrink everything to the width, so a
  // 720 x 920 frame is tried too and the larger scale wins. At 720 x 1280 the base is 0.5625 and
  // the upright fit min(1, 1.39) = 1, so s_ is 1.
  s_ = portrait_ ? std::max(base, std::min(w / 720.0, h / 920.0)) : base;
}

// --- the mold and what hangs from its inlet -------------------------------------------

Rect2 SidePourLayout::mold_face_rect() const {
  const double w = canvas_.x, h = canvas_.y;
  double width, height, centre_y;
  if (portrait_) {
    width = std::min(w - 96 * s_, 940 * s_);
    // The outer max keeps the face from getting too flat at small scales: it holds at least 116
    // px, or 0.18 of the canvas height where that is less.
    height = std::max(std::min(0.26 * h, 190 * s_), std::min(0.18 * h, 116.0));
    centre_y = 0.35 * h;
  } else {
    width = std::min(w - 210 * s_, 940 * s_);
    height = std::min(0.26 * h, 190 * s_);
    centre_y = 0.49 * h;
  }
  // At 1280 x 720 the width is min(1070, 940) = 940 and the height min(187.2, 190) = 187.2,
  // centred on y = 352.8: the rect is (170, 259.2, 940, 187.2).
  return Rect2(w / 2 - width / 2, centre_y - height / 2, width, height);
}

// Pixels per outline unit along the blade. The blade fills 0.86 of the face, and
// mold_world_to_screen starts it at 0.07, so its tip ends at 0.93 with an equal margin on both
// sides. With a 940 px face and a length of 9.4 this gives 86 px.
double SidePourLayout::unit_x(double length) const {
  // The floor also covers a stored length that is zero or negative, so the division below never
  // meets zero.
  const double l = std::max(MIN_LENGTH, length < 0 ? length_ : length);
  return 0.86 * mold_face_rect().size.x / l;
}

double SidePourLayout::unit_y() const {
  const double width = std::max(MIN_MAX_WIDTH, max_width_);
  // The first term fits the blade's width to the face; the second holds the cross scale to 0.48 of
  // the lengthwise one, so a short, narrow blade doesn't look too fat. With the defaults at 1280 x
  // 720 it is min(26.7, 41.3) = 26.7 px.
  return std::min(0.4 * mold_face_rect().size.y / width, 0.48 * unit_x());
}

// Swaps the axes: the blade lies on its side, so p.y runs to the right and p.x runs upward, hence
// the minus sign. With the defaults at 1280 x 720 the inlet (0.82, 1.28) lands near (345.9,
// 338.4).
Vector2 SidePourLayout::mold_world_to_screen(Vector2 p) const {
  const Rect2 f = mold_face_rect();
  return Vector2(f.position.x + 0.07 * f.size.x + p.y * unit_x(),
                 f.position.y + 0.54 * f.size.y - p.x * unit_y());
}

Vector2 SidePourLayout::inlet_screen_point() const {
  return mold_world_to_screen(CAULDRON_INLET_WORLD_POINT);
}

// The back edge is drawn in by 78 s at both ends and lies 76 s above the face, which gives the top
// its perspective. The points run around the outline, so they can be used as a polygon in this
// order.
std::array<Vector2, 4> SidePourLayout::mold_top_points() const {
  const Rect2 f = mold_face_rect();
  const double front = f.position.y + 0.62 * f.size.y;
  const double back = f.position.y - 76 * s_;
  return {Vector2(f.position.x, front), Vector2(end_of(f).x, front),
          Vector2(end_of(f).x - 78 * s_, back), Vector2(f.position.x + 78 * s_, back)};
}

Rect2 SidePourLayout::pour_hole_rect() const {
  return centred(inlet_screen_point(), Vector2(30 * s_, 16 * s_));
}

Rect2 SidePourLayout::cauldron_machine_rect() const {
  const Vector2 inlet = inlet_screen_point();
  // The machine's bottom edge ends 34 s above the inlet and its right edge 20 s to the right of
  // it, which leaves room for the pour between spout and hole.
  Rect2 r(inlet.x - 190 * s_, inlet.y - 244 * s_, 210 * s_, 210 * s_);
  // Upright, the inlet is too near the left edge for the machine to fit beside it, so the machine
  // is held 16 px inside the stage. It may then stand further right of the inlet than in wide
  // layouts. The stage depends on the mold face and not on the machine, so this call doesn't loop
  // back.
  if (portrait_)
    r.position.x = std::max(double(r.position.x), stage_frame_rect().position.x + 16.0);
  return r;
}

Vector2 SidePourLayout::cauldron_spout_point() const {
  const Rect2 m = cauldron_machine_rect();
  return Vector2(m.position.x + 0.66 * m.size.x, m.position.y + 0.9 * m.size.y);
}

Rect2 SidePourLayout::chain_handle_rect() const {
  const Rect2 m = cauldron_machine_rect();
  return centred(Vector2(m.position.x + 0.18 * m.size.x, m.position.y + 0.86 * m.size.y),
                 Vector2(40 * s_, 30 * s_));
}

double SidePourLayout::chain_pull_travel() const {
  return std::max(24 * s_, CAULDRON_CHAIN_PULL_TRAVEL * s_);
}

// --- stage and table --------------------------------------------------------------------

Rect2 SidePourLayout::stage_frame_rect() const {
  const double w = canvas_.x, h = canvas_.y;
  if (!portrait_) return Rect2(0, 0, w, h);
  // Leaving 34 s free here keeps the clamp range below from crossing: its upper bound is then at
  // least 22 s, above the lower bound of 12 s.
  const double height = std::min(h - 34 * s_, std::max(0.82 * h, 430.0));
  const double face_centre = mold_face_rect().get_center().y;
  // Tries to put the point 18 s below the mold face's centre at 0.575 of the stage's height, just
  // above the table line at 0.64. At 720 x 1280 that asks for y = -137.5, so the stage stops at
  // 12.
  const double y = clampd(face_centre + 18 * s_ - 0.575 * height, 12 * s_, h - height - 12 * s_);
  return Rect2(7 * s_, y, w - 14 * s_, height);
}

double SidePourLayout::table_band_line() const {
  const Rect2 stage = stage_frame_rect();
  return stage.position.y + 0.64 * stage.size.y;
}

Rect2 SidePourLayout::room_table_rect() const {
  const double w = canvas_.x, h = canvas_.y;
  // Wide layouts take the table from the canvas at 0.58 of its height and don't use
  // table_band_line, which the upright parts share.
  if (!portrait_) return Rect2(0, 0.58 * h, w, 0.42 * h);
  const Rect2 stage = stage_frame_rect();
  const double line = table_band_line();
  return Rect2(stage.position.x, line, stage.size.x, end_of(stage).y - line);
}

Rect2 SidePourLayout::table_dressing_rect() const {
  const Rect2 t = room_table_rect();
  if (!portrait_)
    return Rect2(t.position.x + 86 * s_, t.position.y + 38 * s_, t.size.x - 172 * s_,
                 t.size.y - 72 * s_);
  // The insets have pixel minimums, so on a tiny stage they can exceed the table's size; the max
  // with 0 then yields an empty rect rather than a negative one.
  return Rect2(t.position.x + 16 * s_, t.position.y + std::max(22.0, 36 * s_),
               std::max(0.0, t.size.x - 32 * s_),
               std::max(0.0, t.size.y - std::max(36.0, 56 * s_)));
}

// Gives the top of a plaque hung just under the table line, moved up when its bottom would come
// within 8 px of the stage's end. At 720 x 1280 the line is at 683.7, so a 176 px plaque mounts at
// 691.7.
double SidePourLayout::portrait_table_band_mount_y(double plaque_height) const {
  const Rect2 stage = stage_frame_rect();
  return clampd(table_band_line() + std::max(4.0, 8 * s_), stage.position.y + 8 * s_,
                end_of(stage).y - plaque_height - 8);
}

// --- valve speed gauge --------------------------------------------------------------------

Rect2 SidePourLayout::speed_feedback_rect() const {
  const Rect2 handle = chain_handle_rect();
  // The gauge's right edge stands 20 s left of the handle, until a clamp below moves it.
  Rect2 r(handle.position.x - 94 * s_, handle.position.y - 92 * s_, 74 * s_, 134 * s_);
  if (!portrait_) {
    r.position.x = clampd(r.position.x, 8 * s_, canvas_.x - r.size.x - 8 * s_);
    return r;
  }
  // The size must be raised to its minimum before the clamps, which use it to find the right and
  // bottom limits.
  r.size = Vector2(std::max(double(r.size.x), 52.0), std::max(double(r.size.y), 118.0));
  const Rect2 stage = stage_frame_rect();
  r.position.x = clampd(r.position.x, stage.position.x + 12, end_of(stage).x - r.size.x - 8);
  r.position.y =
      clampd(r.position.y, stage.position.y + 8 * s_, end_of(stage).y - r.size.y - 8 * s_);
  // Upright the stage is too narrow for the gauge to stand left of the handle,
  // and the clamps push it over the handle itself. It goes above the whole
  // machine instead: off the cauldron and out of the way of a thumb dragging
  // the chain down.
  if (r.intersects(handle.grow(GAUGE_HANDLE_CLEARANCE * s_))) {
    const double above = cauldron_machine_rect().position.y - GAUGE_HANDLE_CLEARANCE * s_;
    // At 720 x 1280 the machine's top is at 189.3, so the 134 px gauge moves to y = 47.3 and ends
    // 8 px above the machine. The max keeps it on the stage if there is less room than that.
    r.position.y = std::max(above - r.size.y, stage.position.y + 8 * s_);
  }
  return r;
}

// Text under 0.72 of its reference size is no longer a word at a glance: a
// small window, wide or upright, keeps the gauge's words at that size.
double SidePourLayout::speed_feedback_text_scale() const {
  return std::max(s_, 0.72);
}

// --- active feedback strip ----------------------------------------------------------------

Rect2 SidePourLayout::active_feedback_rect() const {
  const Rect2 f = mold_face_rect();
  const double centre_x = f.position.x + 0.52 * f.size.x;
  if (!portrait_) {
    // Width and height stop growing at different scales, about 0.86 and 0.91, so the strip's
    // proportions shift slightly between them.
    const Vector2 size(std::min(360.0, 420 * s_), std::min(58.0, 64 * s_));
    return Rect2(centre_x - size.x / 2, end_of(f).y + 26 * s_, size.x, size.y);
  }
  const Rect2 stage = stage_frame_rect();
  const Vector2 size(std::min(stage.size.x - 32 * s_, std::max(334.0, 620 * s_)),
                     std::max(88.0, 150 * s_));
  const double x =
      clampd(centre_x - size.x / 2, stage.position.x + 12 * s_, end_of(stage).x - size.x - 12 * s_);
  // The mount call already used these bounds. Repeating them matters only when the strip is too
  // tall for the stage: the bounds cross, the first clamp gives the upper one, and this one
  // returns the stage's top margin instead. The upright plaques do the same.
  const double y = clampd(portrait_table_band_mount_y(size.y), stage.position.y + 8 * s_,
                          end_of(stage).y - size.y - 8);
  return Rect2(x, y, size.x, size.y);
}

double SidePourLayout::active_feedback_scale() const {
  return portrait_ ? s_ : std::min(s_, 1.0);
}

double SidePourLayout::active_feedback_text_scale() const {
  // The width term lets upright text grow faster than s_: a 720 px wide canvas has s_ = 1 but a
  // text scale of 720 / 420 = 1.71, so the label font is 36 px.
  return portrait_ ? std::max({s_, 1.08, canvas_.x / 420.0}) : active_feedback_scale();
}

double SidePourLayout::active_feedback_text_inset() const {
  return std::max(18 * active_feedback_scale(), 13.0);
}

// The inset is taken off the width as well as added to x, so the cue ends at 0.52 of the strip
// however large the inset is. On a 360 px strip with an 18 px inset it covers 18 to 187.2, and the
// value starts at 190.8.
Vector2 SidePourLayout::active_feedback_cue_span(Rect2 strip) const {
  const double inset = active_feedback_text_inset();
  return Vector2(strip.position.x + inset, std::max(0.0, 0.52 * strip.size.x - inset));
}

Vector2 SidePourLayout::active_feedback_value_span(Rect2 strip) const {
  return Vector2(strip.position.x + 0.53 * strip.size.x, 0.39 * strip.size.x);
}

double SidePourLayout::active_feedback_bar_height() const {
  return portrait_ ? std::max(12.0, 10 * active_feedback_text_scale())
                   : 11 * active_feedback_scale();
}

Rect2 SidePourLayout::active_feedback_bar_rect(Rect2 strip) const {
  const double inset = active_feedback_text_inset();
  // Upright the bar is measured from the strip's bottom, because the two text lines above it grow
  // at their own rate; wide layouts measure it from the top.
  const double y = portrait_ ? strip.position.y + strip.size.y - std::max(23.0, 26 * s_)
                             : strip.position.y + 41 * active_feedback_scale();
  return Rect2(strip.position.x + inset, y, strip.size.x - 2 * inset, active_feedback_bar_height());
}

double SidePourLayout::active_feedback_label_baseline() const {
  return portrait_ ? std::max(34.0, 42 * s_) : 30 * active_feedback_scale();
}

// Upright the text grows with the window's width faster than the strip's
// spacing does: the value line keeps 20 x the text scale below the cue's
// baseline, clear of its descenders.
double SidePourLayout::active_feedback_value_baseline() const {
  // In wide layouts the value shares the cue's baseline, since the two stand side by side.
  if (!portrait_) return 30 * active_feedback_scale();
  // At 720 x 1280 the cue's baseline is 42 and the text scale 1.71, so the last term gives 76.3
  // and beats 72.
  return std::max(
      {56.0, 72 * s_, active_feedback_label_baseline() + 20 * active_feedback_text_scale()});
}

// --- plaques ------------------------------------------------------------------------------

Rect2 SidePourLayout::prep_presentation_rect() const {
  if (portrait_) {
    const Rect2 stage = stage_frame_rect();
    const Vector2 size(std::min(stage.size.x - 32 * s_, std::max(334.0, 610 * s_)),
                       std::max(132.0, 176 * s_));
    const double y = clampd(portrait_table_band_mount_y(size.y), stage.position.y + 8 * s_,
                            end_of(stage).y - size.y - 8);
    return Rect2(stage.get_center().x - size.x / 2, y, size.x, size.y);
  }
  const Rect2 f = mold_face_rect();
  const double machine_right = end_of(cauldron_machine_rect()).x;
  const double hole_x = pour_hole_rect().get_center().x;
  // Centres the plaque between the machine's right edge and the pour hole, then keeps it within
  // 0.18 to 0.3 of the face's width. With the defaults at 1280 x 720 that is 365.9 - 0.55 * 20 =
  // 354.9, inside the range 339.2 to 452.
  const double centre_x = clampd(machine_right + 0.55 * (hole_x - machine_right),
                                 f.position.x + 0.18 * f.size.x, f.position.x + 0.3 * f.size.x);
  return Rect2(centre_x - 123 * s_, end_of(f).y + 16 * s_, 246 * s_, 86 * s_);
}

// Places the button inside the plaque it is given, so pass the rect that is really drawn. Upright
// it sits 16 px above the plaque's bottom and keeps at least 36 px free on either side: a 610 px
// plaque gets a 439.2 px button.
Rect2 SidePourLayout::prep_action_rect(Rect2 plaque) const {
  if (!portrait_)
    return Rect2(plaque.position.x + 43 * s_, plaque.position.y + 45 * s_, plaque.size.x - 86 * s_,
                 27 * s_);
  const double width = std::min(plaque.size.x - 72.0, std::max(238.0, 0.72 * plaque.size.x));
  const double height = std::max(34.0, 42 * s_);
  return Rect2(plaque.get_center().x - width / 2, end_of(plaque).y - 16 - height, width, height);
}

// Upright sizes have a pixel floor so that small windows stay readable: at s_ = 0.6 the title
// would be 15 px and is held at 22. Wide sizes follow the scale alone. The other plaque fonts and
// baselines work the same way.
int SidePourLayout::prep_title_font_size() const {
  return portrait_ ? std::max(22, round_int(25 * s_)) : round_int(22 * s_);
}
int SidePourLayout::prep_action_font_size() const {
  return portrait_ ? std::max(16, round_int(18 * s_)) : round_int(15 * s_);
}
double SidePourLayout::prep_title_baseline() const {
  return portrait_ ? std::max(42.0, 52 * s_) : 35 * s_;
}
double SidePourLayout::prep_action_label_baseline() const {
  return portrait_ ? std::max(24.0, 28 * s_) : 20 * s_;
}

Rect2 SidePourLayout::result_presentation_rect() const {
  if (portrait_) {
    const Rect2 stage = stage_frame_rect();
    // Tall enough that the grade line clears the button below it: at small
    // scales the bare minimum height would put the button over the line.
    const double clear_of_button = result_grade_baseline() + 8 + std::max(42.0, 46 * s_) + 16;
    // The button height and the 16 px under it in clear_of_button repeat result_action_rect, so
    // change them together. At s_ = 0.5 it comes to 66 + 8 + 42 + 16 = 132, which beats both 112
    // and 88.
    const Vector2 size(std::min(stage.size.x - 32 * s_, std::max(334.0, 610 * s_)),
                       std::max({112.0, 176 * s_, clear_of_button}));
    const double y = clampd(portrait_table_band_mount_y(size.y), stage.position.y + 8 * s_,
                            end_of(stage).y - size.y - 8);
    return Rect2(stage.get_center().x - size.x / 2, y, size.x, size.y);
  }
  const Rect2 f = mold_face_rect();
  // Right-aligned, 22 s inside the mold face's right edge, while the prep plaque stands toward its
  // left end.
  return Rect2(end_of(f).x - 318 * s_ - 22 * s_, end_of(f).y + 18 * s_, 318 * s_, 116 * s_);
}

Rect2 SidePourLayout::result_action_rect(Rect2 plaque) const {
  if (!portrait_)
    return Rect2(plaque.position.x + 44 * s_, plaque.position.y + 73 * s_, plaque.size.x - 88 * s_,
                 30 * s_);
  const double width = std::min(plaque.size.x - 72.0, std::max(238.0, 0.72 * plaque.size.x));
  const double height = std::max(42.0, 46 * s_);
  return Rect2(plaque.get_center().x - width / 2, end_of(plaque).y - 16 - height, width, height);
}

int SidePourLayout::result_title_font_size() const {
  return portrait_ ? std::max(24, round_int(27 * s_)) : round_int(22 * s_);
}
int SidePourLayout::result_grade_font_size() const {
  return portrait_ ? std::max(18, round_int(20 * s_)) : round_int(15 * s_);
}
int SidePourLayout::result_action_font_size() const {
  return portrait_ ? std::max(18, round_int(20 * s_)) : round_int(16 * s_);
}
double SidePourLayout::result_title_baseline() const {
  return portrait_ ? std::max(38.0, 44 * s_) : 31 * s_;
}
double SidePourLayout::result_grade_baseline() const {
  return portrait_ ? std::max(66.0, 76 * s_) : 57 * s_;
}
double SidePourLayout::result_action_label_baseline() const {
  return portrait_ ? std::max(29.0, 31 * s_) : 21 * s_;
}

// --- hit targets --------------------------------------------------------------------------

Rect2 SidePourLayout::result_hit_rect() const {
  // Built from the drawn rect, so the press area follows when the plaque moves. The margin shrinks
  // with the layout: 12 px at s_ = 1, 6 px at 0.5.
  return result_presentation_rect().grow(RESULT_HIT_MARGIN * s_);
}
Rect2 SidePourLayout::prep_hit_rect() const {
  return prep_presentation_rect().grow(PREP_HIT_MARGIN * s_);
}
Rect2 SidePourLayout::machine_hit_rect() const {
  return cauldron_machine_rect().grow(MACHINE_HIT_MARGIN * s_);
}
Rect2 SidePourLayout::handle_hit_rect() const {
  return chain_handle_rect().grow(HANDLE_HIT_MARGIN * s_);
}

// --- layout records -------------------------------------------------------------------------

Dictionary SidePourLayout::responsive_layout_style() const {
  Dictionary d;
  d.set("source", "procedural_layout");
  d.set("mode", portrait_ ? "portrait_workbench_band" : "wide_workbench");
  d.set("orientation", portrait_ ? "portrait" : "landscape");
  d.set("stage_frame_model",
        portrait_ ? "single_hole_pour_workbench_band" : "full_width_table_scene");
  if (portrait_) {
    d.set("stage_vertical_bias", "upper_workbench_focus");
    d.set("portrait_screen_use_policy", "expanded_workbench_view");
    d.set("portrait_focal_policy", "raised_mold_workbench");
    d.set("visual_features", texts({"stage_drop_shadow", "thin_inner_frame", "enlarged_touch_scale",
                                    "reduced_letterbox", "reduced_lower_dead_space"}));
  } else {
    d.set("visual_features", texts({"subtle_table_depth"}));
  }
  return d;
}

// The two orientations use different key names for the same size, and only one pair is present at
// a time.
Dictionary SidePourLayout::speed_feedback_label_style() const {
  Dictionary d;
  d.set("source", "procedural_draw");
  const double size = speed_feedback_font_size();
  if (portrait_) {
    d.set("portrait_readability_policy", "minimum_pixel_labels");
    d.set("portrait_header_font_size", size);
    d.set("portrait_zone_font_size", size);
  } else {
    d.set("header_font_size", size);
    d.set("zone_font_size", size);
  }
  return d;
}

Dictionary SidePourLayout::active_feedback_layout_metrics() const {
  Dictionary d;
  const Rect2 bar = active_feedback_bar_rect(active_feedback_rect());
  // Baselines are reported for upright layouts only, where the cue and the value have separate
  // lines.
  if (portrait_) {
    d.set("portrait_label_font_size", active_feedback_label_font_size());
    d.set("portrait_value_font_size", active_feedback_value_font_size());
    d.set("portrait_label_baseline", active_feedback_label_baseline());
    d.set("portrait_value_baseline", active_feedback_value_baseline());
    d.set("portrait_bar_height", active_feedback_bar_height());
  } else {
    d.set("label_font_size", active_feedback_label_font_size());
    d.set("value_font_size", active_feedback_value_font_size());
    d.set("bar_height", active_feedback_bar_height());
  }
  // The bar is in the screen's pixels, not relative to the strip.
  d.set("bar_rect", bar);
  return d;
}

Dictionary SidePourLayout::prep_presentation_layout_metrics() const {
  Dictionary d;
  // The button is worked out from the same plaque rect that prep_hit_rect grows, so the record and
  // the press area agree.
  d.set("action_rect", prep_action_rect(prep_presentation_rect()));
  if (portrait_) {
    d.set("portrait_title_font_size", int64_t(prep_title_font_size()));
    d.set("portrait_action_font_size", int64_t(prep_action_font_size()));
    d.set("portrait_title_baseline", prep_title_baseline());
  } else {
    d.set("title_font_size", int64_t(prep_title_font_size()));
    d.set("action_font_size", int64_t(prep_action_font_size()));
  }
  return d;
}

Dictionary SidePourLayout::result_presentation_layout_metrics() const {
  Dictionary d;
  d.set("action_rect", result_action_rect(result_presentation_rect()));
  if (portrait_) {
    d.set("portrait_title_font_size", int64_t(result_title_font_size()));
    d.set("portrait_grade_font_size", int64_t(result_grade_font_size()));
    d.set("portrait_action_font_size", int64_t(result_action_font_size()));
    d.set("portrait_title_baseline", result_title_baseline());
    d.set("portrait_grade_baseline", result_grade_baseline());
  } else {
    d.set("title_font_size", int64_t(result_title_font_size()));
    d.set("grade_font_size", int64_t(result_grade_font_size()));
    d.set("action_font_size", int64_t(result_action_font_size()));
  }
  d.set("action_button_treatment", "forged_red_plaque_button");
  return d;
}

}  // namespace vellicor
