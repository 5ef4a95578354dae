// The end of a battle, shown over the stage once one side is down: who won
// on a parchment plaque in the hover panel's colours, larger. It stays
// until the window closes; the battle has no way back from it.
//
// Rectangles are in viewport pixels, y downward.
#pragma once

#include <memory>
#include <string>

#include "engine/canvas/node_2d.h"
#include "engine/core/variant.h"

namespace vellicor::engine {
class Font;
class ShaderMaterial;
}  // namespace vellicor::engine

namespace vellicor {

class CombatOutcomeBanner : public engine::Node2D {
 public:
  static constexpr const char* NODE_NAME = "BattleOutcomeBanner";
  static constexpr const char* VICTORY_TITLE = "Victory";
  static constexpr const char* VICTORY_BODY = "Every enemy is down.";
  static constexpr const char* DEFEAT_TITLE = "Defeat";
  static constexpr const char* DEFEAT_BODY = "Every hero is down.";

  CombatOutcomeBanner() : engine::Node2D(NODE_NAME) {}
  std::string get_class_name() const override { return "CombatOutcomeBanner"; }

  // Shows the outcome of the side that won ("friendly" or "enemy") centred
  // in the stage.
  void show_outcome(const std::string& winner, engine::Rect2 stage,
                    std::shared_ptr<engine::Font> font);
  // Adds a shown banner under `parent`, above the battle (z 200), in the
  // battle's face and mark material.
  static CombatOutcomeBanner* open(engine::Node& parent, const std::string& winner,
                                   engine::Rect2 stage,
                                   std::shared_ptr<engine::ShaderMaterial> material);
  // Keeps the plaque centred in a resized stage.
  void place(engine::Rect2 stage);
  bool is_shown() const { return !winner_.empty(); }
  // "Victory" or "Defeat" and its line; "" until shown.
  std::string title() const;
  std::string body() const;
  // {visible, winner, title, body, rect}
  engine::Dictionary snapshot() const;
  // The plaque for a stage: at most 460 wide, centred.
  static engine::Rect2 plaque_rect(engine::Rect2 stage);

  void _draw() override;

 private:
  std::string winner_;
  engine::Rect2 rect_;
  std::shared_ptr<engine::Font> font_;
};

}  // namespace vellicor
