// The forge screen's answers to a strike and to the player's other actions:
// the toast, the vibration lengths, the heat report's pace, the hammer and
// its burst, the popup word, sparks, the afterimage with its flow lines, the
// strike-mode hint and the crack markers. None of them touches the blade;
// the screen says when, this part keeps their state and runs their clocks,
// and the draw pass reads them.
//
// Positions are screen points; times are seconds left.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/rng.h"
#include "engine/core/variant.h"

namespace vellicor::engine {
class Label;
class Node;
}  // namespace vellicor::engine

namespace vellicor {

struct ForgeCrack;
struct ForgeStrikeResult;
class ForgeLayout;

class ForgeStrikeEffects {
 public:
  static constexpr double MODE_HINT_SECONDS = 0.92;
  static constexpr double FEEDBACK_HOLD_SECONDS = 1.35;
  static constexpr double FEEDBACK_FADE_SECONDS = 0.45;
  static constexpr double FEEDBACK_LONG_SECONDS = 2.2;
  static constexpr double IMPACT_ANIMATION_SECONDS = 0.42;
  static constexpr double IMPACT_TEXT_SECONDS = 0.86;
  static constexpr double STRIKE_AFTERIMAGE_SECONDS = 0.46;
  static constexpr double FLOW_LINE_MIN_PIXELS = 1.5;
  static constexpr int FLOW_LINE_MAX_COUNT = 8;
  static constexpr int FLOW_LINE_SAMPLE_STEP = 3;
  static constexpr int MAX_SPARKS = 42;

  // A spark of the strike effects (pixels per second).
  struct Spark {
    engine::Vector2 position;
    engine::Vector2 velocity;
    double life = 0.0;
    double max_life = 0.0;
    double size = 0.0;
  };
  struct FlowLine {
    engine::Vector2 start;
    engine::Vector2 end;
    double strength = 0.0;
  };
  // What the flow feedback of the last strike shows.
  struct FlowFeedback {
    std::string impact_mode;
    double power = 0.0;
    double contact_bias = 0.0;
    double spread_amount = 0.0;
    double lateral_spread = 0.0;
    double longitudinal_spread = 0.0;
    double tip_flow = 0.0;
    engine::Vector2 origin;

    engine::Dictionary to_dictionary() const;
  };

  ForgeStrikeEffects();

  // --- toast: held for its duration, then faded ---------------------------------------
  // The label (when there is one) shows it at once, its border in the colour.
  void set_toast(const std::string& message, engine::Color color, double duration,
                 engine::Label* label);
  // The message, colour and pulse length that answer an accepted strike.
  void set_strike_toast(const ForgeStrikeResult& strike, engine::Label* label);
  static int strike_pulse_ms(const ForgeStrikeResult& strike);
  const std::string& toast_message() const { return toast_message_; }
  engine::Color toast_color() const { return toast_color_; }
  bool toast_visible() const { return toast_time_ > 0.0 && !toast_message_.empty(); }
  double toast_alpha() const;

  // Whether the heat is due a report: forced, or moved by 0.01 since the last.
  bool heat_report_due(double heat, bool force);

  // --- the hammer's fall and burst at an impact -----------------------------------------
  void start_impact(engine::Vector2 position, double power);
  void clear_impact() { impact_time_ = 0.0; }
  engine::Vector2 impact_position() const { return impact_position_; }
  double impact_power() const { return impact_power_; }
  double impact_time() const { return impact_time_; }

  // --- the popup word over an impact --------------------------------------------------
  void show_strike_popup(engine::Vector2 point, const ForgeStrikeResult& strike,
                         engine::Label* label);
  void show_popup(engine::Vector2 point, const std::string& text, engine::Color color,
                  engine::Label* label);
  // Where the word's rise would cross one of these boxes (the toast, the
  // banner, the other texts and controls of the anvil), it rises from a
  // little nearer its point, or from under it, where that is clear.
  void keep_popup_clear_of(const std::vector<engine::Rect2>& boxes, engine::Label* label);
  bool popup_visible() const { return popup_time_ > 0.0 && !popup_text_.empty(); }
  void clear_popup(engine::Label* label);

  // --- sparks ---------------------------------------------------------------------------
  void seed_sparks(uint64_t seed) { rng_.set_seed(seed); }
  // More and faster for a harder, hotter blow; the oldest go past MAX_SPARKS.
  void spawn_sparks(engine::Vector2 point, double power, double heat);
  void clear_sparks() { sparks_.clear(); }
  const std::vector<Spark>& sparks() const { return sparks_; }

  // --- the afterimage of the outline before a strike, and its flow lines ---------------
  void start_afterimage(const std::vector<engine::Vector2>& before,
                        const std::vector<engine::Vector2>& after, const ForgeStrikeResult& strike);
  void clear_afterimage();
  double afterimage_time() const { return afterimage_time_; }
  const std::vector<engine::Vector2>& afterimage_polygon() const { return afterimage_polygon_; }
  const std::vector<FlowLine>& flow_lines() const { return flow_lines_; }
  const std::optional<FlowFeedback>& flow_feedback() const { return flow_feedback_; }

  // --- the strike-mode hint over the blade -----------------------------------------------
  void show_hint(const std::string& text);
  void clear_hint();
  const std::string& hint() const { return hint_; }
  double hint_time() const { return hint_time_; }
  bool hint_visible() const { return hint_time_ > 0.0 && !hint_.empty(); }

  // One frame of every clock, in the order the screen has always run them.
  void advance(double delta, engine::Label* toast, engine::Label* popup);
  // Everything but the sparks' generator back to nothing; the labels hidden.
  void clear(engine::Label* toast, engine::Label* popup);

  // The crack markers in their layer, rebuilt from the blade's cracks.
  static void rebuild_crack_markers(engine::Node& layer, const std::vector<ForgeCrack>& cracks,
                                    const ForgeLayout& layout);

 private:
  void advance_toast(double delta, engine::Label* label);
  void advance_popup(double delta, engine::Label* label);
  void advance_sparks(double delta);

  std::string toast_message_;
  engine::Color toast_color_;
  double toast_time_ = 0.0;
  double toast_total_ = 0.0;
  double last_reported_heat_ = -1.0;
  double impact_time_ = 0.0;
  engine::Vector2 impact_position_;
  double impact_power_ = 0.0;
  double popup_time_ = 0.0;
  engine::Vector2 popup_point_;
  engine::Vector2 popup_position_;
  std::string popup_text_;
  engine::Color popup_color_;
  engine::Rng rng_;
  std::vector<Spark> sparks_;
  double afterimage_time_ = 0.0;
  std::vector<engine::Vector2> afterimage_polygon_;
  std::vector<FlowLine> flow_lines_;
  std::optional<FlowFeedback> flow_feedback_;
  std::string hint_;
  double hint_time_ = 0.0;
};

}  // namespace vellicor
