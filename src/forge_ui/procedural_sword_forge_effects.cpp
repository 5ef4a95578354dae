// The forge screen's answers to a strike and to the player's other actions:
// the toast, vibration pulses, the heat report, the hammer and its burst,
// the popup word, sparks, the afterimage with its flow lines, and the crack
// markers. None of them touches the blade.
#include <algorithm>
#include <cmath>

#include "engine/canvas/line_2d.h"
#include "engine/canvas/node_2d.h"
#include "engine/core/text.h"
#include "engine/input/input.h"
#include "engine/ui/label.h"
#include "forge_ui/procedural_sword_forge.h"

namespace vellicor {

using engine::Array;
using engine::Color;
using engine::Dictionary;
using engine::Variant;
using engine::Vector2;

namespace {

constexpr double PI = 3.14159265358979323846;

// A real of the record; a missing key, another type or a value that is not
// finite gives the default.
double record_float(const Dictionary& d, const char* key, double def) {
  const Variant* v = d.find(key);
  if (!v || !v->is_number()) return def;
  const double out = v->as_float(def);
  return std::isfinite(out) ? out : def;
}

// A new crack and a worsened old one count alike.
bool cracked(const ForgeStrikeResult& strike) {
  return strike.has_consequence("cracked") || strike.has_consequence("crack_worsened");
}

// The broken flag is optional; when it is unset, the consequence list alone decides.
bool snapped(const ForgeStrikeResult& strike) {
  return strike.broken.value_or(false) || strike.has_consequence("blade_broke");
}

// Fast at first, then slowing: 0.5 gives 0.75. Input outside 0 to 1 is clamped.
double ease_out_quad(double v) {
  const double t = engine::clampf(v, 0.0, 1.0);
  return 1.0 - (1.0 - t) * (1.0 - t);
}

}  // namespace

// Both limits belong to the stronger class: 0.7 is already hard and 0.38 already medium, while
// 0.69 is still medium.
Color ProceduralSwordForge::power_color(double power) {
  if (power >= 0.7) return COLOR_HARD_POWER;
  if (power >= 0.38) return COLOR_MEDIUM_POWER;
  return COLOR_LIGHT_POWER;
}

// --- toast --------------------------------------------------------------------

void ProceduralSwordForge::set_feedback(const std::string& message, Color color, double duration) {
  // Stripped first, so a message of blanks counts as empty and hides the toast.
  feedback_message_ = engine::strip(message);
  feedback_color_ = color;
  // The fade is added to the asked duration, not taken from it. A negative or non-finite duration
  // counts as zero and leaves a toast that only fades.
  feedback_total_ = std::max(0.0, std::isfinite(duration) ? duration : 0.0) + FEEDBACK_FADE_SECONDS;
  feedback_time_ = feedback_total_;
  if (auto* toast = hud_node<engine::Label>("FeedbackLabel")) {
    if (auto box =
            std::dynamic_pointer_cast<engine::StyleBoxFlat>(toast->get_theme_stylebox("normal"))) {
      // Recoloured on a copy: the box is held through a shared pointer, and a change in place
      // would show wherever else it is used.
      auto recoloured = std::make_shared<engine::StyleBoxFlat>(*box);
      recoloured->border_color = color.with_alpha(0.36);
      toast->add_theme_stylebox_override("normal", recoloured);
    }
    toast->set_visible(!feedback_message_.empty());
    // Undoes the transparency that the fade of an earlier toast may have left on the label.
    toast->set_modulate(Color(1, 1, 1, 1));
  }
  update_labels();
}

// Full strength until the last FEEDBACK_FADE_SECONDS, then a straight line to zero; with half the
// fade left the result is 0.5.
double ProceduralSwordForge::feedback_alpha() const {
  if (feedback_time_ <= 0.0 || feedback_total_ <= 0.0) return 0.0;
  if (feedback_time_ <= FEEDBACK_FADE_SECONDS)
    return engine::clampf(feedback_time_ / FEEDBACK_FADE_SECONDS, 0.0, 1.0);
  return 1.0;
}

void ProceduralSwordForge::update_feedback_toast(double delta) {
  auto* toast = hud_node<engine::Label>("FeedbackLabel");
  if (feedback_time_ <= 0.0 || feedback_message_.empty()) {
    feedback_time_ = 0.0;
    if (toast) toast->hide();
    return;
  }
  // The clock runs even when there is no label, so a message still expires on time.
  feedback_time_ = std::max(0.0, feedback_time_ - delta);
  if (!toast) return;
  const double alpha = feedback_alpha();
  toast->set_modulate(Color(1, 1, 1, float(alpha)));
  if (alpha <= 0.0 || feedback_time_ <= 0.0) toast->hide();
}

// The first match wins, with damage to the blade ahead of the state of the steel: a cold blow that
// also cracks the blade reports the crack. A blow with none of these consequences names its impact
// class in the colour of its power.
void ProceduralSwordForge::set_strike_feedback(const ForgeStrikeResult& strike) {
  if (strike.broken.value_or(false)) {
    set_feedback("The blade snapped.", COLOR_CRITICAL);
  } else if (cracked(strike)) {
    set_feedback("A crack opened.", COLOR_CRITICAL);
  } else if (strike.has_consequence("hammered_cold")) {
    set_feedback("Cold steel resisted.", COLOR_LIGHT_POWER);
  } else if (strike.has_consequence("hot_slump")) {
    set_feedback("Hot steel slumped.", COLOR_HARD_POWER);
  } else if (strike.has_consequence("work_hardened")) {
    set_feedback("This section is work-hardened.", COLOR_MEDIUM_POWER);
  } else {
    set_feedback(
        engine::format("%s spread", engine::capitalize_words(engine::lower(strike.impact_class))),
        power_color(strike.power));
  }
}

// --- pulses and heat ---------------------------------------------------------------

void ProceduralSwordForge::pulse_haptic(int ms) {
  if (!haptics_enabled || ms <= 0) return;
  engine::Input::get().vibrate_handheld(ms);
}

// A plain blow lasts 18 to 62 ms by power; 0.5 gives 18 + 22 = 40. A snap or a crack replaces that
// with a fixed, longer pulse.
void ProceduralSwordForge::pulse_strike_haptic(const ForgeStrikeResult& strike) {
  const double power = engine::clampf(strike.power, 0.0, 1.0);
  const int base = 18 + int(engine::round_half_away(power * 44.0));
  int ms = base;
  if (snapped(strike)) {
    ms = 150;
  } else if (cracked(strike)) {
    ms = 96;
  } else if (strike.has_consequence("hammered_cold") || strike.has_consequence("hot_slump")) {
    // The base never passes 62, so a cold or slumping blow comes out at 70 whatever its power.
    ms = std::max(base, 70);
  }
  pulse_haptic(ms);
}

// Compares with the last reported heat, not with that of the last call, so slow cooling adds up
// until it is worth a signal. After a report at 0.78, a heat of 0.775 stays silent and 0.769 is
// sent. Force skips the test.
void ProceduralSwordForge::report_heat_if_changed(bool force) {
  const double heat = model_.get_heat();
  if (!force && std::fabs(heat - last_reported_heat_) < 0.01) return;
  // Stored before the signal goes out, so a listener that leads back here without force finds no
  // change and does not set off a second report.
  last_reported_heat_ = heat;
  heat_changed.emit(heat, ForgeBladeModel::heat_state_name(heat));
}

// --- impact and popup --------------------------------------------------------------

void ProceduralSwordForge::update_impact(double delta) {
  impact_time_ = std::max(0.0, impact_time_ - delta);
}

// Ranks the outcomes as the toast does, worst first, but has no word for work hardening; such a
// blow shows its impact class.
void ProceduralSwordForge::show_strike_popup(Vector2 point, const ForgeStrikeResult& strike) {
  if (snapped(strike)) {
    show_popup_feedback(point, "SNAP!", COLOR_CRITICAL);
  } else if (cracked(strike)) {
    show_popup_feedback(point, "CRACK!", COLOR_CRITICAL);
  } else if (strike.has_consequence("hammered_cold")) {
    show_popup_feedback(point, "COLD!", COLOR_LIGHT_POWER);
  } else if (strike.has_consequence("hot_slump")) {
    show_popup_feedback(point, "SLUMP!", COLOR_HARD_POWER);
  } else {
    show_popup_feedback(point, engine::upper(strike.impact_class), power_color(strike.power));
  }
}

void ProceduralSwordForge::show_popup_feedback(Vector2 point, const std::string& text,
                                               Color color) {
  if (!hud_node<engine::Label>("ImpactFeedbackLabel")) return;
  popup_time_ = IMPACT_TEXT_SECONDS;
  // The label is 196 by 42, so this offset puts its centre 12 pixels right of the struck point and
  // 53 above it.
  popup_position_ = point + Vector2(-86, -74);
  popup_text_ = text;
  popup_color_ = color;
  // A step of zero places and shows the label at once, at full size and opacity, without using up
  // any of its time.
  update_popup_feedback(0.0);
}

void ProceduralSwordForge::update_popup_feedback(double delta) {
  auto* label = hud_node<engine::Label>("ImpactFeedbackLabel");
  if (!label) return;
  if (popup_time_ <= 0.0 || popup_text_.empty()) {
    label->hide();
    return;
  }
  popup_time_ = std::max(0.0, popup_time_ - delta);
  // Progress from 0 at the start to 1 at the end; rise, scale and fade all follow from it. At 0.5
  // the label has risen 25.5 pixels, has scale 1.05 and is still opaque.
  const double q = 1.0 - popup_time_ / IMPACT_TEXT_SECONDS;
  label->set_text(popup_text_);
  label->add_theme_color_override("font_color", popup_color_);
  label->set_size(Vector2(196, 42));
  label->set_position(popup_position_ + Vector2(0.0, -34.0 * ease_out_quad(q)));
  // The centre of the 196 by 42 box, so the label shrinks about its middle instead of towards a
  // corner. It has to change along with the size.
  label->set_pivot_offset(Vector2(98, 21));
  const double scale = engine::lerp(1.18, 0.92, q);
  label->set_scale(Vector2(scale, scale));
  // Opaque until 0.62 of the time has passed, then fading evenly to nothing: at 0.81 the alpha is
  // 0.5.
  label->set_modulate(
      Color(1, 1, 1, float(engine::clampf(1.0 - std::max(0.0, q - 0.62) / 0.38, 0.0, 1.0))));
  label->set_visible(popup_time_ > 0.0);
}

// --- sparks ---------------------------------------------------------------------

void ProceduralSwordForge::spawn_sparks_for_test(Vector2 point, double power,
                                                 const Dictionary& strike) {
  // Takes the heat from the record where it holds a finite number, and from the model otherwise.
  spawn_sparks(point, power, record_float(strike, "heat_after", model_.get_heat()));
}

// More power and more heat give more sparks: power 0.6 at heat 0.78 makes 4 + 10.8 + 5.46, rounded
// to 20. The clamp keeps values outside the usual range between 4 and 30.
void ProceduralSwordForge::spawn_sparks(Vector2 point, double power, double heat) {
  const int count =
      int(engine::clampf(engine::round_half_away(4 + 18 * power + 7 * heat), 4.0, 30.0));
  for (int i = 0; i < count; ++i) {
    // New sparks go to the back, so the front one is the oldest and makes room when the list is
    // full.
    if (int(sparks_.size()) >= MAX_SPARKS) sparks_.erase(sparks_.begin());
    // Screen y grows downward, so these negative angles fan the sparks upward, from nearly flat
    // left to nearly flat right.
    const double angle = visual_rng_.randf_range(-0.92 * PI, -0.08 * PI);
    // The power factor runs from 0.55 for no power to 1.3 for full power. Changing the order of
    // these draws changes the sparks that a given generator state yields.
    const double speed = visual_rng_.randf_range(90.0, 250.0) * (0.55 + 0.75 * power);
    const double life = visual_rng_.randf_range(0.22, 0.62);
    const double size = visual_rng_.randf_range(1.4, 3.8);
    // The life is stored twice, and update_sparks counts down only one of the two; the other keeps
    // the starting value.
    sparks_.push_back({point, Vector2::from_angle(angle) * speed, life, life, size});
  }
}

void ProceduralSwordForge::update_sparks(double delta) {
  // Walks from the back, so that erasing a spark does not shift one that is still to be visited.
  // The test comes before the decrement, which lets the unsigned index stop at zero.
  for (size_t i = sparks_.size(); i-- > 0;) {
    Spark& s = sparks_[i];
    s.life -= delta;
    if (s.life <= 0.0) {
      sparks_.erase(sparks_.begin() + std::ptrdiff_t(i));
      continue;
    }
    // Gravity pulls towards larger y, adding 31 pixels per second of fall in a tenth of a second.
    // The new velocity is used for the move that follows.
    s.velocity.y += float(310.0 * delta);
    s.position += s.velocity * delta;
  }
}

// --- afterimage ------------------------------------------------------------------

void ProceduralSwordForge::start_strike_afterimage(const std::vector<Vector2>& before,
                                                   const std::vector<Vector2>& after,
                                                   const ForgeStrikeResult& strike) {
  // Keeps the outline from before the blow and turns the movement of its points into flow lines.
  // The caller must have set impact_position_ for this blow already, since the stand-by lines and
  // the flow record start from it.
  afterimage_polygon_ = before;
  afterimage_time_ = STRIKE_AFTERIMAGE_SECONDS;
  flow_lines_.clear();
  // Points are compared by index, which has meaning only while both outlines have the same number
  // of them. Otherwise no line comes from movement and the fallback below supplies all three.
  if (!before.empty() && before.size() == after.size()) {
    std::vector<std::pair<double, FlowLine>> kept;
    for (size_t i = 0; i < before.size(); ++i) {
      const double length = (after[i] - before[i]).length();
      if (length < FLOW_LINE_MIN_PIXELS) continue;
      // The strength grows with the distance moved: 12 pixels give 0.5, 24 or more give 1, and
      // short moves keep at least 0.18.
      const FlowLine line{before[i], after[i], engine::clampf(length / 24.0, 0.18, 1.0)};
      // Behind every candidate at least as long: earlier points win ties.
      auto at =
          std::find_if(kept.begin(), kept.end(), [&](const auto& k) { return k.first < length; });
      kept.insert(at, {length, line});
      // The list runs from longest to shortest, so dropping the last entry drops the weakest line.
      if (int(kept.size()) > FLOW_LINE_MAX_COUNT) kept.pop_back();
    }
    for (const auto& k : kept) flow_lines_.push_back(k.second);
  }
  const std::string& mode = strike.impact_mode;
  // Tops the list up to three lines, so that a blow which barely moved the outline still shows a
  // direction. With two real lines only the first direction is added. At power 0.5 such a line
  // runs from 3 to 23 pixels off the impact, with strength 0.49.
  if (flow_lines_.size() < 3) {
    const double power = engine::clampf(strike.power, 0.0, 1.0);
    const double scale = engine::lerp(12.0, 34.0, power);
    const std::vector<Vector2> dirs = mode == "edge"
                                          ? std::vector<Vector2>{{0, 1}, {1, 0}, {-1, 0}}
                                          : std::vector<Vector2>{{0, -1}, {0, 1}, {1, 0}};
    for (Vector2 d : dirs) {
      if (flow_lines_.size() >= 3) break;
      flow_lines_.push_back(
          {impact_position_ + d * 3.0, impact_position_ + d * scale, 0.28 + 0.42 * power});
    }
  }
  flow_feedback_ = FlowFeedback{mode,
                                strike.power,
                                strike.contact_bias,
                                strike.spread_amount,
                                strike.lateral_spread,
                                strike.longitudinal_spread,
                                strike.tip_flow,
                                impact_position_};
}

Dictionary ProceduralSwordForge::FlowFeedback::to_dictionary() const {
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

// Time, outline, lines and flow record go together, so none of them outlives the others.
void ProceduralSwordForge::clear_strike_afterimage() {
  afterimage_time_ = 0.0;
  afterimage_polygon_.clear();
  flow_lines_.clear();
  flow_feedback_.reset();
}

void ProceduralSwordForge::update_strike_afterimage(double delta) {
  // Returns early once the time is up, so the clearing below happens once per afterimage.
  if (afterimage_time_ <= 0.0) return;
  afterimage_time_ = std::max(0.0, afterimage_time_ - delta);
  if (afterimage_time_ <= 0.0) clear_strike_afterimage();
}

// --- crack markers -----------------------------------------------------------------

void ProceduralSwordForge::rebuild_marker_nodes() {
  engine::Node* layer = get_node_or_null("ForgeMarkers");
  if (!layer || !layout_valid_) return;
  // Freed at once: a marker removed later would still count as a child in
  // the same frame, and the rebuild may run inside an input dispatch.
  for (engine::Node* child : layer->get_children()) layer->free_child(child);
  const Color dark = Color::from_hex("3b1111");
  for (const ForgeCrack& crack : model_.current_cracks()) {
    // Values that are not finite are replaced before they reach the drawing: the position by the
    // blade's origin, the severity by 0.35, the angle by 0.
    const Vector2 start = blade_to_screen(crack.position.is_finite() ? crack.position : Vector2());
    const double severity = std::isfinite(crack.severity) ? crack.severity : 0.35;
    // A crack starts at its edge and runs into the steel: down the screen from the upper edge, up
    // from the lower one. The crack's own angle turns it only by 0.55 of its size.
    const Vector2 inward = crack.upper ? Vector2(0, 1) : Vector2(0, -1);
    const double angle = std::isfinite(crack.angle) ? crack.angle : 0.0;
    const Vector2 direction = inward.rotated(0.55 * angle);
    const double length = engine::lerp(8.0, 24.0, severity);
    // Just short of halfway and pushed 4 pixels along the crack's angle, which puts a kink in the
    // line.
    const Vector2 middle = start + direction * (0.48 * length) + Vector2::from_angle(angle) * 4.0;
    const Vector2 end = start + direction * length;
    const std::string name = engine::format("Crack_%d", crack.station);
    auto* line = layer->create_child<engine::Line2D>(name);
    line->set_points({start, middle, end});
    line->set_width(2.7);
    line->set_default_color(dark);
    line->set_antialiased(true);
    auto* core = layer->create_child<engine::Line2D>(name + "_core");
    core->set_points({start, middle, end});
    core->set_width(1.0);
    core->set_default_color(COLOR_STRESS.with_alpha(0.84));
    core->set_antialiased(true);
    // Only the worse cracks fork. At severity 0.75 the crack is 20 pixels long and its branch 7.6,
    // starting at the kink.
    if (severity > 0.55) {
      auto* branch = layer->create_child<engine::Line2D>(name + "_branch");
      branch->set_points({middle, middle + direction.rotated(0.85) * (0.38 * length)});
      branch->set_width(1.2);
      branch->set_default_color(COLOR_STRESS.with_alpha(0.75));
      branch->set_antialiased(true);
    }
  }
}

}  // namespace vellicor
