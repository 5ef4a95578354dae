// The blacksmith's portrait on the forge screen: a texture control that shows
// one of five reactions to what the hammer did (force, cracks, strain), plays
// its short animation and falls back to the idle portrait when the
// reaction's time is up. It reads strike and forged results only, typed or as
// records; the rules live in BlacksmithForgeReactions. Until the portraits
// exist it draws a plain stand-in and warns once per run.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/signal.h"
#include "engine/ui/texture_rect.h"
#include "forge/forge_blacksmith_reactions.h"

namespace vellicor::engine {
class Tween;
class Texture;
}  // namespace vellicor::engine

namespace vellicor {

class BlacksmithForgeReactionPresenter : public engine::TextureRect {
 public:
  static constexpr const char* REACTION_IDLE = BlacksmithForgeReactions::REACTION_IDLE;
  static constexpr const char* REACTION_IMPACT = BlacksmithForgeReactions::REACTION_IMPACT;
  static constexpr const char* REACTION_HEAVY = BlacksmithForgeReactions::REACTION_HEAVY;
  static constexpr const char* REACTION_STRAIN = BlacksmithForgeReactions::REACTION_STRAIN;
  static constexpr const char* REACTION_CRACK = BlacksmithForgeReactions::REACTION_CRACK;

  BlacksmithForgeReactionPresenter();
  explicit BlacksmithForgeReactionPresenter(std::string name);
  std::string get_class_name() const override { return "BlacksmithForgeReactionPresenter"; }

  // After every show, the return to idle included: the reaction and the
  // texture now shown (null when its portrait did not load).
  engine::Signal<std::string, std::shared_ptr<engine::Texture>> reaction_changed;

  void reset_reaction(bool animate = false);
  std::string show_for_strike(const engine::Dictionary& strike);
  std::string show_for_strike(const ForgeStrikeResult& strike);
  // Stays until the next show or reset.
  std::string show_for_finish(const engine::Dictionary& result);
  std::string show_for_finish(const ForgeResult& result);
  // return_seconds < 0 takes the reaction's default duration.
  void show_reaction(std::string_view reaction, double return_seconds = -1.0, bool animate = true);
  static std::string reaction_for_strike(const engine::Dictionary& strike) {
    return BlacksmithForgeReactions::reaction_for_strike(strike);
  }
  static std::string reaction_for_finish(const engine::Dictionary& result) {
    return BlacksmithForgeReactions::reaction_for_finish(result);
  }
  const std::string& get_reaction_name() const { return clock_.reaction(); }
  double get_return_timer() const { return clock_.return_timer(); }
  // The running reaction tween, or null (tests, the dev scene).
  const std::shared_ptr<engine::Tween>& get_reaction_tween() const { return tween_; }

  void _ready() override;
  void _process(double delta) override;
  void _notification(int what) override;
  void _draw() override;

 private:
  std::shared_ptr<engine::Texture> portrait(const std::string& reaction);
  void put_at_rest();
  void play_animation(const std::string& reaction);

  BlacksmithReactionClock clock_;
  std::shared_ptr<engine::Tween> tween_;
  // Portraits by path, kept for the presenter's life once they load.
};

}  // namespace vellicor
