// CauldronChainValve: the cauldron that hangs over a mold and the chain that
// opens its valve, as both casting screens work it (the mold editor's own
// pour and the side-pour screen). What it does:
// - press(y): takes hold of the chain at the pointer's y; the pull starts
//   from the valve's current opening, with the chain speed at 0.
// - drag(y, travel): while held, opens the valve by the pull below the press
//   point over the screen's travel (at or above it the valve is shut); the
//   chain speed is the change since the last drag event × 5.
// - release(): lets go; the valve shuts and the chain speed drops to 0.
// - meter(dt): one frame of a held chain: metal leaves the cauldron at the
//   valve's flow rate, the last frame cut to what is left; the chain speed
//   falls by 3 per second of flow. A shut valve meters nothing.
// - the messages the valve gives (`valve_message`, the press prompts) and the
//   figures the screens report (flow rate, splash and too-slow risk).
//
// It knows the pointer's y and the pull travel in pixels and nothing else of
// the screen that owns it: the screen hit-tests the handle (`reaches_handle`),
// decides what a press does in each of its steps, and does what the metered
// metal does (pours it into the mold, or scores the pour's speed).
//
// Units: pixels with y down; openings 0..1; volumes in cauldron units (a full
// cauldron holds 3.0); seconds.
#pragma once

#include <string>

#include "engine/core/math.h"

namespace vellicor {

// What one metered frame of a held chain did.
struct ChainValveFrame {
  enum class Kind {
    NONE,    // no chain held, or no time passed: nothing happened
    DRY,     // the cauldron had nothing to give: the screen ends the pull
    CLOSED,  // the valve is shut: the metal only cools for `seconds`
    FLOWED,  // metal ran for `seconds` at `opening` and chain speed `speed`
  };
  Kind kind = Kind::NONE;
  double seconds = 0.0;
  double opening = 0.0;
  // The chain speed the metal ran at, before this frame's fall.
  double speed = 0.0;
  // FLOWED: the cauldron gave its last metal this frame.
  bool emptied = false;
};

class CauldronChainValve {
 public:
  static constexpr double CAPACITY = 3.0;
  // A cauldron at or below this volume is empty.
  static constexpr double EMPTY_EPSILON = 0.001;
  // An opening at or below this counts as shut.
  static constexpr double ACTIVE_EPSILON = 0.018;
  // How far around the handle's rect a press still takes the chain, × the
  // layout scale.
  static constexpr double HANDLE_REACH = 18.0;
  static constexpr double SPEED_PER_OPENING = 5.0;
  static constexpr double SPEED_FALL_PER_SECOND = 3.0;
  static constexpr const char* PULL_PROMPT = "Pull the chain.";
  static constexpr const char* HOLD_MESSAGE = "Pull chain to pour.";
  static constexpr const char* CLOSED_MESSAGE = "Valve closed.";

  // --- the cauldron -------------------------------------------------------------
  void fill();
  void empty();
  bool filled() const { return filled_; }
  double volume() const { return volume_; }
  double fill_fraction() const;
  // Draws metal off for up to dt seconds at `rate` volume a second and
  // returns the seconds the metal lasted (0 for no time); the cauldron stays
  // filled only while more than EMPTY_EPSILON is left.
  double draw_off(double dt, double rate);

  // --- the chain ----------------------------------------------------------------
  static bool reaches_handle(engine::Vector2 p, engine::Rect2 handle, double layout_scale);
  void press(double y);
  void drag(double y, double travel);
  void release();
  // Lets go and forgets where the last pull began.
  void reset();
  ChainValveFrame meter(double dt);

  bool held() const { return held_; }
  double opening() const { return opening_; }
  double speed() const { return speed_; }
  bool is_shut() const { return opening_ <= ACTIVE_EPSILON; }

  // --- what it says -------------------------------------------------------------
  // Volume a second at an opening (clamped to 0..1): 2.61 × v^0.82.
  static double flow_rate(double opening);
  double flow_rate() const { return flow_rate(opening_); }
  double splash_risk() const;
  double too_slow_risk() const;
  // "Too fast - splashing.", "Too slow - cooling." or "Molten metal flowing.".
  std::string valve_message() const;

 private:
  bool filled_ = false;
  double volume_ = 0.0;
  bool held_ = false;
  double opening_ = 0.0;
  double origin_y_ = 0.0;
  double origin_opening_ = 0.0;
  double last_opening_ = 0.0;
  double speed_ = 0.0;
};

}  // namespace vellicor
