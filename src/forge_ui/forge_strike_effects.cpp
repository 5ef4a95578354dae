/*
 * Keeps the short-lived answers to a strike as small pieces of state, each with its own remaining
 * time. The start and show calls load the content and its clock, and advance counts the clocks
 * down once per frame, restyling the toast and popup labels as it goes. Labels belong to the
 * caller, are passed in per call and may be null. start_afterimage reads the impact position, so
 * start_impact has to come first for the same strike. The crack markers stand apart: they are
 * rebuilt as nodes and use none of this state.
 */
#include "forge_ui/forge_strike_effects.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/canvas/line_2d.h"
#include "engine/core/text.h"
#include "engine/render/style_box.h"
#include "engine/ui/label.h"
#include "forge/forge_blade_model.h"
#include "forge_ui/forge_layout.h"
#include "forge_ui/forge_palette.h"

namespace vellicor {

using engine::Color;
using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;
using P = ForgePalette;

namespace {

constexpr double PI = 3.14159265358979323846;

// The popup word's label: its box, its rise and its scale at the start.
const Vector2 POPUP_SIZE(196, 42);
constexpr double POPUP_RISE = 34.0;
constexpr double POPUP_START_SCALE = 1.18;
// Where it starts from its point: above and left (it may come down to
// where its box still ends above the point), or below far enough that the
// risen word stays off the point.
const Vector2 POPUP_ABOVE(-86, -74);
// The label is 42 high, so a top offset of -50 puts its lower edge 8 pixels above the point, and
// still about 4 above it at the starting scale.
constexpr double POPUP_LOWEST_ABOVE = -50.0;
const Vector2 POPUP_BELOW(-86, 40);

bool cracked(const ForgeStrikeResult& strike) {
  return strike.has_consequence("cracked") || strike.has_consequence("crack_worsened");
}

// A result whose broken flag is unset counts as whole unless its consequences say otherwise.
bool snapped(const ForgeStrikeResult& strike) {
  return strike.broken.value_or(false) || strike.has_consequence("blade_broke");
}

// Fast first, then settling: half the time covers 1 - 0.5 * 0.5 = 0.75 of the way. The clamp keeps
// input beyond 0..1 from bending back down the curve.
double ease_out_quad(double v) {
  const double t = engine::clampf(v, 0.0, 1.0);
  return 1.0 - (1.0 - t) * (1.0 - t);
}

}  // namespace

ForgeStrikeEffects::ForgeStrikeEffects() : toast_color_(P::COLOR_TEXT) {}

// --- toast --------------------------------------------------------------------

void ForgeStrikeEffects::set_toast(const std::string& message, Color color, double duration,
                                   engine::Label* toast) {
  // A message of nothing but blanks becomes empty here, which hides the toast below.
  toast_message_ = engine::strip(message);
  toast_color_ = color;
  // The fade is added to the hold: 1.35 seconds asked for gives 1.8 in total. A negative or
  // non-finite duration leaves just the fade.
  toast_total_ = std::max(0.0, std::isfinite(duration) ? duration : 0.0) + FEEDBACK_FADE_SECONDS;
  toast_time_ = toast_total_;
  if (!toast) return;
  if (auto box =
          std::dynamic_pointer_cast<engine::StyleBoxFlat>(toast->get_theme_stylebox("normal"))) {
    // The border is recoloured on a copy, because the box that was looked up may be shared with
    // other controls.
    auto recoloured = std::make_shared<engine::StyleBoxFlat>(*box);
    recoloured->border_color = color.with_alpha(0.36);
    toast->add_theme_stylebox_override("normal", recoloured);
  }
  toast->set_visible(!toast_message_.empty());
  // Restores full opacity, since the previous toast may have been replaced in the middle of its
  // fade.
  toast->set_modulate(Color(1, 1, 1, 1));
}

double ForgeStrikeEffects::toast_alpha() const {
  if (toast_time_ <= 0.0 || toast_total_ <= 0.0) return 0.0;
  // The alpha falls in the last 0.45 seconds alone; with 0.225 left it is 0.5.
  if (toast_time_ <= FEEDBACK_FADE_SECONDS)
    return engine::clampf(toast_time_ / FEEDBACK_FADE_SECONDS, 0.0, 1.0);
  return 1.0;
}

void ForgeStrikeEffects::advance_toast(double delta, engine::Label* toast) {
  if (toast_time_ <= 0.0 || toast_message_.empty()) {
    toast_time_ = 0.0;
    if (toast) toast->hide();
    return;
  }
  toast_time_ = std::max(0.0, toast_time_ - delta);
  if (!toast) return;
  const double alpha = toast_alpha();
  toast->set_modulate(Color(1, 1, 1, float(alpha)));
  if (alpha <= 0.0 || toast_time_ <= 0.0) toast->hide();
}

// A strike can carry several consequences but gets one message, so the tests run from the gravest
// to the mildest and the first match wins. Keep that order when adding a case.
void ForgeStrikeEffects::set_strike_toast(const ForgeStrikeResult& strike, engine::Label* toast) {
  const double hold = FEEDBACK_HOLD_SECONDS;
  if (strike.broken.value_or(false)) {
    set_toast("The blade snapped.", P::COLOR_CRITICAL, hold, toast);
  } else if (cracked(strike)) {
    set_toast("A crack opened.", P::COLOR_CRITICAL, hold, toast);
  } else if (strike.has_consequence("hammered_cold")) {
    set_toast("Cold steel resisted.", P::COLOR_LIGHT_POWER, hold, toast);
  } else if (strike.has_consequence("hot_slump")) {
    set_toast("Hot steel slumped.", P::COLOR_HARD_POWER, hold, toast);
  } else if (strike.has_consequence("work_hardened")) {
    set_toast("This section is work-hardened.", P::COLOR_MEDIUM_POWER, hold, toast);
  } else {
    // Lowering before capitalizing turns a class such as "HEAVY" into "Heavy spread".
    set_toast(
        engine::format("%s spread", engine::capitalize_words(engine::lower(strike.impact_class))),
        P::power_color(strike.power), hold, toast);
  }
}

// --- pulses and heat ---------------------------------------------------------------

int ForgeStrikeEffects::strike_pulse_ms(const ForgeStrikeResult& strike) {
  // The base length runs from 18 to 62 milliseconds; a power of 0.5 gives 18 + 22 = 40. A snap or
  // a crack has a fixed length whatever the power, and cold or slumping steel is raised to 70.
  const double power = engine::clampf(strike.power, 0.0, 1.0);
  const int base = 18 + int(engine::round_half_away(power * 44.0));
  if (snapped(strike)) return 150;
  if (cracked(strike)) return 96;
  if (strike.has_consequence("hammered_cold") || strike.has_consequence("hot_slump"))
    return std::max(base, 70);
  return base;
}

bool ForgeStrikeEffects::heat_report_due(double heat, bool force) {
  // The stored heat changes just when a report is due, so slow cooling adds up instead of being
  // lost. Falling by 0.004 per call, the third call sees 0.012 and reports.
  if (!force && std::fabs(heat - last_reported_heat_) < 0.01) return false;
  last_reported_heat_ = heat;
  return true;
}

// --- impact and popup --------------------------------------------------------------

void ForgeStrikeEffects::start_impact(Vector2 position, double power) {
  impact_power_ = power;
  impact_time_ = IMPACT_ANIMATION_SECONDS;
  impact_position_ = position;
}

// Uses the same order of gravity as the toast, but work hardening has no word of its own and shows
// the impact class instead.
void ForgeStrikeEffects::show_strike_popup(Vector2 point, const ForgeStrikeResult& strike,
                                           engine::Label* label) {
  if (snapped(strike)) {
    show_popup(point, "SNAP!", P::COLOR_CRITICAL, label);
  } else if (cracked(strike)) {
    show_popup(point, "CRACK!", P::COLOR_CRITICAL, label);
  } else if (strike.has_consequence("hammered_cold")) {
    show_popup(point, "COLD!", P::COLOR_LIGHT_POWER, label);
  } else if (strike.has_consequence("hot_slump")) {
    show_popup(point, "SLUMP!", P::COLOR_HARD_POWER, label);
  } else {
    show_popup(point, engine::upper(strike.impact_class), P::power_color(strike.power), label);
  }
}

void ForgeStrikeEffects::show_popup(Vector2 point, const std::string& text, Color color,
                                    engine::Label* label) {
  if (!label) return;
  popup_time_ = IMPACT_TEXT_SECONDS;
  popup_point_ = point;
  popup_position_ = point + POPUP_ABOVE;
  popup_text_ = text;
  popup_color_ = color;
  // A step of zero seconds places, colours and shows the label at once, without waiting for the
  // next frame and without using up its time.
  advance_popup(0.0, label);
}

void ForgeStrikeEffects::keep_popup_clear_of(const std::vector<Rect2>& boxes,
                                             engine::Label* label) {
  if (popup_time_ <= 0.0 || popup_text_.empty()) return;
  // The label's box over the whole rise, at its largest scale.
  const Vector2 grown = POPUP_SIZE * (POPUP_START_SCALE - 1.0) * 0.5;
  // Tests the whole path of the word, not just its present box. The starting scale of 1.18 about
  // the centre adds 17.64 pixels at each side and 3.78 above and below, and the rise adds 34 on
  // top, so the 196 by 42 label sweeps about 231 by 84.
  auto clear_from = [&](Vector2 at) {
    const Rect2 swept(at - grown - Vector2(0, POPUP_RISE),
                      POPUP_SIZE + grown * 2.0 + Vector2(0, POPUP_RISE));
    for (const Rect2& b : boxes)
      if (b.intersects(swept)) return false;
    return true;
  };
  // Above as far as it may come down toward its point, then below.
  popup_position_ = popup_point_ + POPUP_ABOVE;
  // Tries offsets 0, 4 and so on up to 24, from -74 down to -50, and takes the highest clear one.
  for (double lower = 0.0; lower <= POPUP_LOWEST_ABOVE - POPUP_ABOVE.y; lower += 4.0) {
    if (clear_from(popup_point_ + POPUP_ABOVE + Vector2(0, lower))) {
      popup_position_ = popup_point_ + POPUP_ABOVE + Vector2(0, lower);
      advance_popup(0.0, label);
      return;
    }
  }
  if (clear_from(popup_point_ + POPUP_BELOW)) popup_position_ = popup_point_ + POPUP_BELOW;
  advance_popup(0.0, label);
}

void ForgeStrikeEffects::clear_popup(engine::Label* label) {
  popup_time_ = 0.0;
  popup_text_.clear();
  if (label) label->hide();
}

void ForgeStrikeEffects::advance_popup(double delta, engine::Label* label) {
  if (!label) return;
  if (popup_time_ <= 0.0 || popup_text_.empty()) {
    label->hide();
    return;
  }
  popup_time_ = std::max(0.0, popup_time_ - delta);
  // Progress of the word's life, from 0 when shown to 1 when its time is gone; the rise, scale and
  // fade below all follow it.
  const double q = 1.0 - popup_time_ / IMPACT_TEXT_SECONDS;
  label->set_text(popup_text_);
  label->add_theme_color_override("font_color", popup_color_);
  label->set_size(POPUP_SIZE);
  // Measured from the stored start, not from where the label stands, so extra zero-second calls do
  // not make it drift.
  label->set_position(popup_position_ + Vector2(0.0, -POPUP_RISE * ease_out_quad(q)));
  // Scaling about the centre makes the word grow evenly on both sides, which the swept box in
  // keep_popup_clear_of relies on.
  label->set_pivot_offset(POPUP_SIZE * 0.5);
  const double scale = engine::lerp(POPUP_START_SCALE, 0.92, q);
  label->set_scale(Vector2(scale, scale));
  // Opaque for the first 62% of its life, then fading over the remaining 38%; at a progress of
  // 0.81 the alpha is 0.5.
  label->set_modulate(
      Color(1, 1, 1, float(engine::clampf(1.0 - std::max(0.0, q - 0.62) / 0.38, 0.0, 1.0))));
  label->set_visible(popup_time_ > 0.0);
}

// --- sparks ---------------------------------------------------------------------

void ForgeStrikeEffects::spawn_sparks(Vector2 point, double power, double heat) {
  // Power counts more than heat: power 0.5 and heat 0.6 give 4 + 9 + 4.2, rounded to 17 sparks,
  // and both at 1 give 29.
  const int count =
      int(engine::clampf(engine::round_half_away(4 + 18 * power + 7 * heat), 4.0, 30.0));
  for (int i = 0; i < count; ++i) {
    // New sparks are appended, so the front of the list is the oldest and is the one given up at
    // the limit.
    if (int(sparks_.size()) >= MAX_SPARKS) sparks_.erase(sparks_.begin());
    // Screen y grows downward, so these negative angles point up: a fan that stops 14.4 degrees
    // short of the horizontal on either side.
    const double angle = rng_.randf_range(-0.92 * PI, -0.08 * PI);
    const double speed = rng_.randf_range(90.0, 250.0) * (0.55 + 0.75 * power);
    const double life = rng_.randf_range(0.22, 0.62);
    const double size = rng_.randf_range(1.4, 3.8);
    // The life is stored twice: the first copy counts down, the second keeps the starting value.
    sparks_.push_back({point, Vector2::from_angle(angle) * speed, life, life, size});
  }
}

void ForgeStrikeEffects::advance_sparks(double delta) {
  // Walks backward so that an erase shifts just the sparks already handled. Testing before the
  // decrement also ends the unsigned index cleanly at zero and copes with an empty list.
  for (size_t i = sparks_.size(); i-- > 0;) {
    Spark& s = sparks_[i];
    s.life -= delta;
    if (s.life <= 0.0) {
      sparks_.erase(sparks_.begin() + std::ptrdiff_t(i));
      continue;
    }
    // Gravity pulls down the screen at 310 pixels per second squared; the new velocity is then
    // used for this same step.
    s.velocity.y += float(310.0 * delta);
    s.position += s.velocity * delta;
  }
}

// --- afterimage ------------------------------------------------------------------

void ForgeStrikeEffects::start_afterimage(const std::vector<Vector2>& before,
                                          const std::vector<Vector2>& after,
                                          const ForgeStrikeResult& strike) {
  afterimage_polygon_ = before;
  afterimage_time_ = STRIKE_AFTERIMAGE_SECONDS;
  flow_lines_.clear();
  // Points are compared by index, so flow lines can be measured only while both outlines have
  // equal counts. Otherwise the lines come from the fallback below.
  if (!before.empty() && before.size() == after.size()) {
    std::vector<std::pair<double, FlowLine>> kept;
    for (size_t i = 0; i < before.size(); ++i) {
      const double length = (after[i] - before[i]).length();
      if (length < FLOW_LINE_MIN_PIXELS) continue;
      // A shift of 12 pixels gives a strength of 0.5; the ends are held at 0.18 and 1.
      const FlowLine line{before[i], after[i], engine::clampf(length / 24.0, 0.18, 1.0)};
      // Behind every candidate at least as long: earlier points win ties.
      auto at =
          std::find_if(kept.begin(), kept.end(), [&](const auto& k) { return k.first < length; });
      // The list stays sorted from longest to shortest, so when a ninth line goes in, dropping the
      // last removes the shortest.
      kept.insert(at, {length, line});
      if (int(kept.size()) > FLOW_LINE_MAX_COUNT) kept.pop_back();
    }
    for (const auto& k : kept) flow_lines_.push_back(k.second);
  }
  const std::string& mode = strike.impact_mode;
  // A blow that hardly moved the outline still gets three lines, drawn outward from the impact
  // position. They start 3 pixels out and reach 12 to 34 by power: at 0.5 that is 23 pixels with a
  // strength of 0.49.
  if (flow_lines_.size() < 3) {
    const double power = engine::clampf(strike.power, 0.0, 1.0);
    const double scale = engine::lerp(12.0, 34.0, power);
    const std::vector<Vector2> dirs = mode == "edge"
                                          ? std::vector<Vector2>{{0, 1}, {1, 0}, {-1, 0}}
                                          : std::vector<Vector2>{{0, -1}, {0, 1}, {1, 0}};
    for (Vector2 d : dirs) {
      // Directions are used in order until there are three lines, so with two measured ones just
      // the first direction is added. With y downward, that is down for an edge strike and up
      // otherwise.
      if (flow_lines_.size() >= 3) break;
      flow_lines_.push_back(
          {impact_position_ + d * 3.0, impact_position_ + d * scale, 0.28 + 0.42 * power});
    }
  }
  // Copies the figures out of the strike, so the feedback does not depend on the result object
  // living on.
  flow_feedback_ = FlowFeedback{mode,
                                strike.power,
                                strike.contact_bias,
                                strike.spread_amount,
                                strike.lateral_spread,
                                strike.longitudinal_spread,
                                strike.tip_flow,
                                impact_position_};
}

Dictionary ForgeStrikeEffects::FlowFeedback::to_dictionary() const {
  return Dictionary{
      {"impact_mode", impact_mode},
      {"power", power},
      {"contact_bias", contact_bias},
      {"spread_amount", spread_amount},
      {"lateral_spread", lateral_spread},
      {"longitudinal_spread", longitudinal_spread},
      {"tip_flow", tip_flow},
      {"origin", origin},
  };
}

void ForgeStrikeEffects::clear_afterimage() {
  afterimage_time_ = 0.0;
  afterimage_polygon_.clear();
  flow_lines_.clear();
  flow_feedback_.reset();
}

// --- hint, clocks ---------------------------------------------------------------------

void ForgeStrikeEffects::show_hint(const std::string& text) {
  hint_ = text;
  hint_time_ = MODE_HINT_SECONDS;
}

void ForgeStrikeEffects::clear_hint() {
  hint_.clear();
  hint_time_ = 0.0;
}

void ForgeStrikeEffects::advance(double delta, engine::Label* toast, engine::Label* popup) {
  hint_time_ = std::max(0.0, hint_time_ - delta);
  if (afterimage_time_ > 0.0) {
    afterimage_time_ = std::max(0.0, afterimage_time_ - delta);
    // When the time runs out, the outline, its lines and the feedback go together; the outer test
    // keeps this from repeating on idle frames.
    if (afterimage_time_ <= 0.0) clear_afterimage();
  }
  advance_toast(delta, toast);
  impact_time_ = std::max(0.0, impact_time_ - delta);
  advance_popup(delta, popup);
  advance_sparks(delta);
}

void ForgeStrikeEffects::clear(engine::Label* toast, engine::Label* popup) {
  sparks_.clear();
  toast_message_.clear();
  toast_color_ = P::COLOR_TEXT;
  toast_time_ = 0.0;
  toast_total_ = 0.0;
  // -1 is more than 0.01 away from any heat of zero or above, so the next such heat is due a
  // report without being forced.
  last_reported_heat_ = -1.0;
  impact_time_ = 0.0;
  clear_hint();
  clear_afterimage();
  clear_popup(popup);
  if (toast) {
    toast->hide();
    toast->set_modulate(Color(1, 1, 1, 1));
  }
}

// --- crack markers -----------------------------------------------------------------

void ForgeStrikeEffects::rebuild_crack_markers(engine::Node& layer,
                                               const std::vector<ForgeCrack>& cracks,
                                               const ForgeLayout& layout) {
  // Freed at once: a marker removed later would still count as a child in
  // the same frame, and the rebuild may run inside an input dispatch.
  for (engine::Node* child : layer.get_children()) layer.free_child(child);
  const Color dark = Color::from_hex("3b1111");
  for (const ForgeCrack& crack : cracks) {
    // A crack with an unusable position is drawn from the blade's origin instead of being dropped.
    const Vector2 start =
        layout.blade_to_screen(crack.position.is_finite() ? crack.position : Vector2());
    const double severity = std::isfinite(crack.severity) ? crack.severity : 0.35;
    // Screen y grows downward, so a crack on the upper edge runs down into the steel and one on
    // the lower edge runs up.
    const Vector2 inward = crack.upper ? Vector2(0, 1) : Vector2(0, -1);
    const double angle = std::isfinite(crack.angle) ? crack.angle : 0.0;
    // Just 55% of the crack's angle turns its course, which keeps it heading mainly inward.
    const Vector2 direction = inward.rotated(0.55 * angle);
    const double length = engine::lerp(8.0, 24.0, severity);
    // The middle point is pushed 4 pixels along the crack's angle, which puts a kink in what would
    // be a straight line.
    const Vector2 middle = start + direction * (0.48 * length) + Vector2::from_angle(angle) * 4.0;
    const Vector2 end = start + direction * length;
    const std::string name = engine::format("Crack_%d", crack.station);
    auto* line = layer.create_child<engine::Line2D>(name);
    line->set_points({start, middle, end});
    line->set_width(2.7);
    line->set_default_color(dark);
    line->set_antialiased(true);
    auto* core = layer.create_child<engine::Line2D>(name + "_core");
    core->set_points({start, middle, end});
    core->set_width(1.0);
    core->set_default_color(P::COLOR_STRESS.with_alpha(0.84));
    core->set_antialiased(true);
    // Severe cracks fork at the kink. A severity of 0.6 makes the crack 17.6 pixels long and the
    // branch about 6.7.
    if (severity > 0.55) {
      auto* branch = layer.create_child<engine::Line2D>(name + "_branch");
      branch->set_points({middle, middle + direction.rotated(0.85) * (0.38 * length)});
      branch->set_width(1.2);
      branch->set_default_color(P::COLOR_STRESS.with_alpha(0.75));
      branch->set_antialiased(true);
    }
  }
}

}  // namespace vellicor
