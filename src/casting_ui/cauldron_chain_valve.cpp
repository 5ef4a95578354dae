/*
 * Models the cauldron's metal and the chain that opens its valve, with no drawing or scoring. A
 * pull runs press, drag, release: press records the origin, drag turns pointer travel into an
 * opening and a chain speed, and release shuts the valve. While the chain is held, meter is called
 * with each frame's time; it draws metal at the opening's flow rate and reports what happened.
 */
#include "casting_ui/cauldron_chain_valve.h"

#include <algorithm>
#include <cmath>

#include "casting/molten_pour_state.h"

namespace vellicor {

// --- the cauldron -----------------------------------------------------------------

void CauldronChainValve::fill() {
  filled_ = true;
  volume_ = CAPACITY;
}

void CauldronChainValve::empty() {
  filled_ = false;
  volume_ = 0.0;
}

double CauldronChainValve::fill_fraction() const {
  return std::clamp(volume_ / CAPACITY, 0.0, 1.0);
}

double CauldronChainValve::draw_off(double dt, double rate) {
  // Written as negated comparisons so that NaN is refused along with zero and negative values.
  if (!(dt > 0.0) || !std::isfinite(dt) || !(rate > 0.0)) return 0.0;
  // With 0.5 left at a rate of 2, a step of 1 second is cut to 0.25 and empties the cauldron.
  const double allowed = std::min(dt, volume_ / rate);
  volume_ = std::max(0.0, volume_ - rate * allowed);
  filled_ = volume_ > EMPTY_EPSILON;
  return allowed;
}

// --- the chain --------------------------------------------------------------------

bool CauldronChainValve::reaches_handle(engine::Vector2 p, engine::Rect2 handle,
                                        double layout_scale) {
  return handle.grow(HANDLE_REACH * layout_scale).has_point(p);
}

// Keeping the present opening as the origin means that taking hold does not make the valve jump.
void CauldronChainValve::press(double y) {
  held_ = true;
  origin_y_ = y;
  origin_opening_ = opening_;
  last_opening_ = opening_;
  speed_ = 0.0;
}

void CauldronChainValve::drag(double y, double travel) {
  if (!held_ || !std::isfinite(y) || !(travel > 0.0)) return;
  // With a travel of 200, a press at y = 100 on a shut valve and a drag to 204 give 0.52. Had the
  // last event left it at 0.50, the speed would be 0.02 * 5 = 0.1.
  const double opening = std::clamp(origin_opening_ + (y - origin_y_) / travel, 0.0, 1.0);
  speed_ = std::abs(opening - last_opening_) * SPEED_PER_OPENING;
  opening_ = opening;
  last_opening_ = opening;
}

void CauldronChainValve::release() {
  held_ = false;
  opening_ = 0.0;
  speed_ = 0.0;
}

void CauldronChainValve::reset() {
  release();
  origin_y_ = 0.0;
  origin_opening_ = 0.0;
  last_opening_ = 0.0;
}

ChainValveFrame CauldronChainValve::meter(double dt) {
  using Kind = ChainValveFrame::Kind;
  if (!std::isfinite(dt) || dt <= 0.0 || !held_) return {};
  // Tested before the shut valve, so an empty cauldron reports DRY at any opening.
  if (!filled_) return {Kind::DRY};
  if (is_shut()) return {Kind::CLOSED, dt, opening_, speed_};
  const double allowed = draw_off(dt, std::max(0.001, flow_rate()));
  if (allowed <= 0.0) return {Kind::DRY};
  ChainValveFrame frame{Kind::FLOWED, allowed, opening_, speed_};
  // The frame above already holds the speed the metal ran at; only later frames see the fall, 0.05
  // for a full step of 1/60 second.
  speed_ = std::max(0.0, speed_ - SPEED_FALL_PER_SECOND * allowed);
  frame.emptied = volume_ <= EMPTY_EPSILON;
  return frame;
}

// --- what it says -----------------------------------------------------------------

double CauldronChainValve::flow_rate(double opening) {
  const double v = std::clamp(std::isfinite(opening) ? opening : 0.0, 0.0, 1.0);
  return MoltenPourState::POUR_RATE_PER_SECOND * MoltenPourState::VALVE_MAX_FLOW_MULTIPLIER *
         std::pow(v, 0.82);
}

// 0 up to the splash threshold, then rising evenly to 1 at fully open.
double CauldronChainValve::splash_risk() const {
  return std::clamp((opening_ - MoltenPourState::VALVE_SPLASH_OPEN_THRESHOLD) /
                        (1.0 - MoltenPourState::VALVE_SPLASH_OPEN_THRESHOLD),
                    0.0, 1.0);
}

double CauldronChainValve::too_slow_risk() const {
  return std::clamp((MoltenPourState::VALVE_SLOW_OPEN_THRESHOLD - opening_) /
                        MoltenPourState::VALVE_SLOW_OPEN_THRESHOLD,
                    0.0, 1.0);
}

std::string CauldronChainValve::valve_message() const {
  if (opening_ >= MoltenPourState::VALVE_SPLASH_OPEN_THRESHOLD) return "Too fast - splashing.";
  if (opening_ > 0.0 && opening_ <= MoltenPourState::VALVE_SLOW_OPEN_THRESHOLD) {
    return "Too slow - cooling.";
  }
  return "Molten metal flowing.";
}

}  // namespace vellicor
