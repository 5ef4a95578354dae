// The forge screen's held strike as a gesture: a press on the billet fixes
// the point, the swing power sweeps while the press is held, the release
// strikes. This part keeps the hold (its owner, time, origin and power), the
// gauge's place, the live preview of the blow, the billet hit test, and
// reads pointer events into what they ask of the screen; the screen decides
// (aim, strike, toasts) and owns the model.
//
// Pointers: a touch is its finger index, the mouse MOUSE_POINTER_ID, calls
// without a pointer TEST_POINTER_ID; NO_POINTER_ID owns no hold.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "forge/forge_results.h"

namespace vellicor::engine {
class InputEvent;
}  // namespace vellicor::engine

namespace vellicor {

class ForgeBladeModel;
class ForgeLayout;

class ForgeInput {
 public:
  static constexpr double HOLD_MIN_POWER = 0.08;
  static constexpr double SWING_CYCLES_PER_SECOND = 0.72;
  static constexpr double HOLD_GAUGE_OFFSET = 112.0;
  static constexpr double AIM_TOLERANCE_PIXELS = 14.0;
  static constexpr double PREVIEW_VISUAL_BLEND = 0.66;
  static constexpr int NO_POINTER_ID = -9999;
  static constexpr int MOUSE_POINTER_ID = -1;
  static constexpr int TEST_POINTER_ID = -2;
  static constexpr double EPSILON = 0.00001;

  // What one pointer event asks of the screen.
  struct PointerCommand {
    enum class Kind {
      NONE,     // not the forge's: pass it on
      BEGIN,    // a press: begin a hold here when it lands on the billet
      RELEASE,  // the release of this pointer: strike when it owns the hold
      CANCEL,   // a finger the system took back: cancel when it owns the hold
      SWALLOW,  // the owner's drag: keep it from what lies behind
    };
    Kind kind = Kind::NONE;
    engine::Vector2 position;
    int pointer = NO_POINTER_ID;
  };
  // An event over the screen (its GUI input).
  PointerCommand read_screen_event(const engine::InputEvent& event) const;
  // An event anywhere in the window while a hold is active: only the
  // owner's release, cancel and drag count.
  PointerCommand read_window_event(const engine::InputEvent& event) const;

  // Whether s lies on the billet's outline (screen points): inside, or
  // within AIM_TOLERANCE_PIXELS of an edge.
  static bool hits_outline(const std::vector<engine::Vector2>& outline, engine::Vector2 s);
  // The same tolerance in blade units, at least 0.08.
  static double aim_tolerance(double blade_scale);

  bool active() const { return active_; }
  int owner() const { return owner_; }
  double elapsed() const { return elapsed_; }
  engine::Vector2 origin() const { return origin_; }
  engine::Rect2 gauge() const { return gauge_; }
  double power() const { return power_; }
  double phase() const { return phase_; }

  // Active, owned by the pointer, the power back at its least.
  void start(int pointer, engine::Vector2 origin);
  // Inactive, no owner, no time, no origin; the power is left.
  void stop();
  void reset_power();
  // The power of the next strike; the sweep carries on upward from it.
  void set_power(double power);
  // One frame of the power sweep, a triangle wave over the phase.
  void sweep(double delta, double speed_multiplier);

  // The gauge's rest place for a layout without a hold.
  void reset_gauge(const engine::Rect2& anvil);
  // Above the press point (below where there is no room), inside the
  // anvil, clear of the portrait column and the mode button.
  void place_gauge(engine::Vector2 press, const ForgeLayout& layout);

  const ForgePreview& preview() const { return preview_; }
  const std::vector<engine::Vector2>& preview_polygon() const { return preview_polygon_; }
  bool has_preview() const { return preview_.accepted || !preview_polygon_.empty(); }
  // The blow at the held point and power, two thirds of the way from the
  // live outline; cleared without a hold, an aim, or when finished.
  void update_preview(const ForgeBladeModel& model, bool has_aim, engine::Vector2 hit,
                      bool finished);
  void clear_preview();

 private:
  bool active_ = false;
  int owner_ = NO_POINTER_ID;
  double elapsed_ = 0.0;
  engine::Vector2 origin_;
  engine::Rect2 gauge_;
  double power_ = HOLD_MIN_POWER;
  double phase_ = 0.0;
  ForgePreview preview_;  // not accepted: none
  std::vector<engine::Vector2> preview_polygon_;
};

}  // namespace vellicor
