// The turn order in the combat screen's top strip, as beads on a thread:
// one bead per turn entry in turn order, large green beads for the party,
// small red ones for the enemies; the active bead is brighter, haloed by a
// glow and, in the "pin" marker mode, topped by a pin.
//
// Every turn-order or turn change rebuilds the bead nodes (named Bead0,
// Bead1, ... in turn order); a layout change only moves them. Bead centres
// are spread over `layout_rect`, never more than `bead_spacing` apart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/canvas/node_2d.h"
#include "engine/core/variant.h"

namespace vellicor {

class CombatTurnOrderBeads : public engine::Node2D {
 public:
  static constexpr const char* TEAM_FRIENDLY = "friendly";
  static constexpr const char* TEAM_ENEMY = "enemy";
  static constexpr const char* MARKER_PIN = "pin";

  // One bead, drawn about its own origin.
  class TurnOrderBeadNode : public engine::Node2D {
   public:
    TurnOrderBeadNode() : engine::Node2D("Bead") {}
    std::string get_class_name() const override { return "TurnOrderBeadNode"; }
    void configure(double radius, engine::Color bead_color, engine::Color border_color, bool active,
                   const std::string& marker_mode, engine::Color pin_color,
                   engine::Color led_glow_color, double led_glow_radius);
    double get_radius() const { return radius_; }
    engine::Color get_bead_color() const { return bead_color_; }
    bool is_active() const { return active_; }
    const std::string& get_marker_mode() const { return marker_mode_; }
    engine::Color get_glow_color() const { return glow_color_; }
    void _draw() override;

   private:
    double radius_ = 4.0;
    engine::Color bead_color_{1, 1, 1, 1};
    engine::Color border_color_{0.12, 0.08, 0.05, 0.92};
    engine::Color pin_color_{0.95, 0.82, 0.48, 0.96};
    engine::Color glow_color_{0.4, 0.94, 0.44, 0.3};
    double glow_radius_ = 22.0;
    bool active_ = false;
    std::string marker_mode_ = MARKER_PIN;
  };

  CombatTurnOrderBeads();
  explicit CombatTurnOrderBeads(std::string name);
  std::string get_class_name() const override { return "CombatTurnOrderBeads"; }

  // --- settings (read and write directly; they apply at the next rebuild) -
  double friendly_radius = 9.5;
  double enemy_radius = 5.5;
  // Largest distance between neighbouring bead centres.
  double bead_spacing = 68.0;
  // "pin" adds a pin over the active bead; any other value leaves the glow alone.
  std::string active_marker_mode = MARKER_PIN;
  engine::Color friendly_color{0.2, 0.37, 0.24, 0.96};
  engine::Color active_friendly_color{0.3, 0.7, 0.34, 1.0};
  engine::Color enemy_color{0.6, 0.25, 0.22, 0.96};
  engine::Color active_enemy_color{0.82, 0.3, 0.27, 1.0};
  engine::Color bead_border_color{0.12, 0.08, 0.05, 0.92};
  engine::Color pin_color{0.95, 0.82, 0.48, 0.96};
  engine::Color active_led_glow_color{0.4, 0.94, 0.44, 0.3};
  engine::Color active_enemy_led_glow_color{1.0, 0.35, 0.3, 0.3};
  double active_led_glow_radius = 22.0;
  engine::Color thread_color{0.84, 0.68, 0.38, 0.58};
  double thread_width = 2.0;

  // The top strip of a 1280-wide screen, inset by 10.
  void set_layout_rect(engine::Rect2 rect);
  engine::Rect2 get_layout_rect() const { return layout_rect_; }

  // Slot of the turn controller's turn_order_changed: keeps the entries that
  // are records; the active turn is not read.
  void apply_turn_order(const engine::Array& turn_order, int64_t active_index,
                        const engine::Dictionary& active_turn);
  void set_turn_order(const engine::Array& turn_order, int64_t active_index = 0);
  // Slot of turn_changed.
  void apply_active_turn(int64_t active_index, const engine::Dictionary& active_turn);
  // Rebuilds every time, even when the index is unchanged.
  void set_active_index(int64_t active_index);

  const engine::Array& get_turn_order() const { return turn_order_; }
  int64_t get_active_index() const { return active_index_; }
  const std::vector<engine::Vector2>& get_bead_positions() const { return positions_; }
  int get_bead_count() const { return int(beads_.size()); }
  // Null past the end.
  TurnOrderBeadNode* get_bead(int index) const;
  // An entry's side: its "team" as lower-cased text, "enemy" or not.
  static bool is_enemy_entry(const engine::Dictionary& entry);

  void _ready() override;
  void _draw() override;

 private:
  void rebuild_beads();
  void layout_beads();
  int64_t clamp_index(int64_t index) const;

  engine::Rect2 layout_rect_{58, 58, 1164, 32};
  engine::Array turn_order_;
  int64_t active_index_ = -1;
  std::vector<engine::NodeRef<TurnOrderBeadNode>> beads_;
  std::vector<engine::Vector2> positions_;
};

}  // namespace vellicor
