/*
 * Turns a turn order into child nodes and sets them in a row. A new order or active index is
 * stored, the index clamped to it, and the beads are rebuilt from scratch; the rebuild ends in the
 * layout pass, which a new rect runs by itself. That pass fills the list of centres the strip
 * draws its thread from, while a bead paints itself from the values copied into it by configure.
 * The clamped index and the order therefore have to be in place before a rebuild starts.
 */
#include "combat_ui/combat_turn_order_beads.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/text.h"

namespace vellicor {

using engine::Array;
using engine::Color;
using engine::Dictionary;
using engine::Rect2;
using engine::Variant;
using engine::Vector2;

namespace {

constexpr double TAU = 2.0 * std::numbers::pi;

Color with_alpha(Color c, double alpha) {
  c.a = float(alpha);
  return c;
}

}  // namespace

// --- one bead ----------------------------------------------------------------

void CombatTurnOrderBeads::TurnOrderBeadNode::configure(double radius, Color bead_color,
                                                        Color border_color, bool active,
                                                        const std::string& marker_mode,
                                                        Color pin_color, Color led_glow_color,
                                                        double led_glow_radius) {
  radius_ = radius;
  bead_color_ = bead_color;
  border_color_ = border_color;
  active_ = active;
  marker_mode_ = marker_mode;
  pin_color_ = pin_color;
  glow_color_ = led_glow_color;
  glow_radius_ = led_glow_radius;
  queue_redraw();
}

void CombatTurnOrderBeads::TurnOrderBeadNode::_draw() {
  const double r = radius_;
  if (active_) {
    // The glow goes down first so that the disc and its rim lie over it. With the default radius
    // 22 and alpha 0.3 the circles have radii 22, 12.76 and 6.16 and alphas 0.102, 0.186 and 0.3,
    // so the halo strengthens toward the centre.
    draw_circle(Vector2(0, 0), glow_radius_, with_alpha(glow_color_, glow_color_.a * 0.34), true,
                -1.0, true);
    draw_circle(Vector2(0, 0), glow_radius_ * 0.58, with_alpha(glow_color_, glow_color_.a * 0.62),
                true, -1.0, true);
    draw_circle(Vector2(0, 0), glow_radius_ * 0.28, glow_color_, true, -1.0, true);
    if (marker_mode_ == MARKER_PIN) {
      // Negative y is up. At radius 9.5 the stem runs from -11.5 to -18.5 and the head, centred at
      // -21.5, reaches down to -17.5, so the two overlap by 1 and show no gap.
      draw_line(Vector2(0, -r - 2), Vector2(0, -r - 9), pin_color_, 2.0, true);
      draw_circle(Vector2(0, -r - 12), 4.0, pin_color_, true, -1.0, true);
      draw_arc(Vector2(0, -r - 12), 4.0, 0.0, TAU, 19, border_color_, 1.0, true);
    }
  }
  draw_circle(Vector2(0, 0), r, bead_color_, true, -1.0, true);
  draw_arc(Vector2(0, 0), r, 0.0, TAU, 25, border_color_, 2.0, true);
  // A highlight up and to the left of the centre. The floor of 1 matters for small beads: radius
  // 5.5 would give 0.99, while 9.5 gives 1.71.
  draw_circle(Vector2(-0.28 * r, -0.28 * r), std::max(0.18 * r, 1.0),
              Color(1.0, 0.95, 0.72, active_ ? 0.3 : 0.22), true, -1.0, true);
}

// --- the strip ---------------------------------------------------------------

CombatTurnOrderBeads::CombatTurnOrderBeads() : CombatTurnOrderBeads("TurnOrderBeads") {}

CombatTurnOrderBeads::CombatTurnOrderBeads(std::string name) : engine::Node2D(std::move(name)) {
  // Nothing here needs a per-frame step; changes arrive through the setters, which ask for the
  // redraw themselves.
  set_process(false);
  set_physics_process(false);
}

void CombatTurnOrderBeads::_ready() {
  // Beads made by an earlier set_turn_order are built again here, so settings changed in between
  // take effect.
  rebuild_beads();
}

bool CombatTurnOrderBeads::is_enemy_entry(const Dictionary& entry) {
  const Variant* team = entry.find("team");
  // A missing or nil team counts as not enemy, so the entry gets the party's size and colours.
  if (!team || team->is_nil()) return false;
  return engine::lower(team->stringify()) == TEAM_ENEMY;
}

int64_t CombatTurnOrderBeads::clamp_index(int64_t index) const {
  // The result -1 matches no bead. The early return also keeps std::clamp from getting an upper
  // bound of -1 below its lower bound of 0, which is undefined. With four entries, 7 becomes 3 and
  // -1 becomes 0.
  if (turn_order_.empty()) return -1;
  return std::clamp<int64_t>(index, 0, turn_order_.size() - 1);
}

void CombatTurnOrderBeads::set_layout_rect(Rect2 rect) {
  layout_rect_ = rect;
  layout_beads();
}

void CombatTurnOrderBeads::apply_turn_order(const Array& turn_order, int64_t active_index,
                                            const Dictionary& active_turn) {
  (void)active_turn;
  Array entries;
  for (const Variant& entry : turn_order)
    if (entry.is_dictionary()) entries.push_back(entry);
  set_turn_order(entries, active_index);
}

void CombatTurnOrderBeads::set_turn_order(const Array& turn_order, int64_t active_index) {
  // Stored before the index is clamped, because clamp_index reads the size of the stored order.
  turn_order_ = turn_order;
  active_index_ = clamp_index(active_index);
  rebuild_beads();
}

void CombatTurnOrderBeads::apply_active_turn(int64_t active_index, const Dictionary& active_turn) {
  (void)active_turn;
  set_active_index(active_index);
}

void CombatTurnOrderBeads::set_active_index(int64_t active_index) {
  active_index_ = clamp_index(active_index);
  rebuild_beads();
}

CombatTurnOrderBeads::TurnOrderBeadNode* CombatTurnOrderBeads::get_bead(int index) const {
  if (index < 0 || index >= int(beads_.size())) return nullptr;
  return beads_[size_t(index)].get();
}

// Pointers handed out by get_bead end here, as the old nodes are freed. A bead that is already
// gone or has another parent is only dropped from the list.
void CombatTurnOrderBeads::rebuild_beads() {
  // Freed at once, not at the frame's end: the new beads must find the
  // names Bead0, Bead1, ... free.
  for (auto& bead : beads_)
    if (TurnOrderBeadNode* node = bead.get(); node && node->get_parent() == this) free_child(node);
  beads_.clear();
  positions_.clear();
  for (int64_t i = 0; i < turn_order_.size(); ++i) {
    const Variant& value = turn_order_[i];
    // A value that is not a record still gets a bead, in the party's look, so bead i stays turn
    // entry i.
    const bool enemy = value.is_dictionary() && is_enemy_entry(value.as_dict());
    const bool active = i == active_index_;
    auto bead = std::make_unique<TurnOrderBeadNode>();
    bead->set_name(engine::format("Bead%d", i));
    bead->configure(enemy ? enemy_radius : friendly_radius,
                    enemy ? (active ? active_enemy_color : enemy_color)
                          : (active ? active_friendly_color : friendly_color),
                    bead_border_color, active, active_marker_mode, pin_color,
                    enemy ? active_enemy_led_glow_color : active_led_glow_color,
                    active_led_glow_radius);
    // The strip owns the node as its child; the list only refers to it.
    beads_.emplace_back(add_child(std::move(bead)));
  }
  layout_beads();
}

void CombatTurnOrderBeads::layout_beads() {
  // Emptied before the early return, so a strip without beads is redrawn without its old thread.
  positions_.clear();
  const size_t n = beads_.size();
  if (n == 0) {
    queue_redraw();
    return;
  }
  double spacing = bead_spacing;
  // By default 8 beads keep a spacing of 68 (1164 / 7 is larger), span 476 and run from x 402 to
  // 878 at y 74; 20 beads shrink to about 61.3 and fill the width. A lone bead skips the division
  // by zero and lands in the middle, at 640.
  if (n > 1) spacing = std::min(bead_spacing, double(layout_rect_.size.x) / double(n - 1));
  const double total = n > 1 ? spacing * double(n - 1) : 0.0;
  const double first_x = layout_rect_.position.x + (layout_rect_.size.x - total) / 2.0;
  const double y = layout_rect_.position.y + layout_rect_.size.y / 2.0;
  for (size_t i = 0; i < n; ++i) {
    const Vector2 p(first_x + spacing * double(i), y);
    // Recorded even when the node is gone, so positions keep the same indices as beads.
    positions_.push_back(p);
    if (TurnOrderBeadNode* bead = beads_[i].get()) {
      bead->set_position(p);
      bead->queue_redraw();
    }
  }
  queue_redraw();
}

void CombatTurnOrderBeads::_draw() {
  // One bead needs no thread, and front() and back() must not be called on an empty list. A single
  // line is enough because the centres share one y.
  if (positions_.size() < 2) return;
  draw_line(positions_.front(), positions_.back(), thread_color, thread_width, true);
}

}  // namespace vellicor
