// scenes/dev/dice_roll: the dice roll overlay over a stand-in battle stage.
// A roll starts on the first frame, every 2.5 s and on Space; the rolls
// alternate between a d20 check ("Need 9+") with two d6 damage dice and a
// set of d4, d8, d10 and d12. The dice come from a fixed seed, so every run
// (and every screenshot) shows the same rolls.
#include <algorithm>
#include <cmath>
#include <memory>

#include "combat_ui/combat_dice_roll_overlay.h"
#include "combat_ui/combat_dice_roll_scene.h"
#include "engine/canvas/node_2d.h"
#include "engine/core/rng.h"
#include "engine/core/text.h"
#include "engine/input/input_event.h"
#include "engine/render/font.h"
#include "engine/render/font_finder.h"
#include "engine/scene/viewport.h"

namespace vellicor {

namespace {

using namespace engine;

constexpr double ROLL_INTERVAL = 2.5;
// Chosen so the first check hits and the reveal shows both texts.
constexpr uint64_t DICE_SEED = 20260626;

// The battle backdrop's frame: margin, top strip, head-up band.
constexpr double OUTER_MARGIN = 48.0;
constexpr double TOP_STRIP_HEIGHT = 52.0;
constexpr double STAGE_TOP_GAP = 24.0;
constexpr double HUD_HEIGHT = 128.0;
constexpr double STAGE_BOTTOM_OVERLAP = 44.0;

Rect2 stage_rect(Vector2 screen) {
  const double top = OUTER_MARGIN + TOP_STRIP_HEIGHT + STAGE_TOP_GAP;
  const double bottom = screen.y - OUTER_MARGIN - HUD_HEIGHT + STAGE_BOTTOM_OVERLAP;
  return Rect2(OUTER_MARGIN, top, std::max(1.0, screen.x - 2 * OUTER_MARGIN),
               std::max(1.0, bottom - top));
}

// Paper, a dark margin, the top strip and the stage.
class StandInStage : public Node2D {
 public:
  StandInStage() : Node2D("StandInStage") {}
  Vector2 screen{1280, 720};

  void _draw() override {
    draw_rect(Rect2(Vector2(), screen), Color(0.886, 0.839, 0.757));
    const Rect2 content(22, 22, screen.x - 44, screen.y - 44);
    const Color margin(0.13, 0.1, 0.08);
    draw_rect(Rect2(0, 0, screen.x, 22), margin);
    draw_rect(Rect2(0, screen.y - 22, screen.x, 22), margin);
    draw_rect(Rect2(0, 22, 22, screen.y - 44), margin);
    draw_rect(Rect2(screen.x - 22, 22, 22, screen.y - 44), margin);
    draw_rect(content, Color(0.1, 0.06, 0.03, 0.42), false, 3.0);
    const Rect2 strip(OUTER_MARGIN, OUTER_MARGIN, std::max(1.0, screen.x - 2 * OUTER_MARGIN),
                      TOP_STRIP_HEIGHT);
    framed(strip, Color(0.24, 0.14, 0.08, 0.92), Color(0.13, 0.08, 0.05, 0.96));
    const Rect2 stage = stage_rect(screen);
    // A dusky wash stands in for the battle under the dice, so the light
    // callout and outcome texts read as they will over the fight.
    framed(stage, Color(0.42, 0.29, 0.17, 0.9), Color(0.14, 0.08, 0.04, 0.92));
    draw_line(Vector2(stage.position.x + 42, stage.end().y - 84),
              Vector2(stage.end().x - 42, stage.end().y - 84), Color(0.2, 0.12, 0.06, 0.24), 3.0);
    draw_string(nullptr, strip.position + Vector2(18, 33), TITLE, HorizontalAlignment::LEFT, -1,
                title_size(strip.size.x - 36), Color(0.91, 0.72, 0.41, 0.9));
    draw_string(nullptr, Vector2(OUTER_MARGIN, screen.y - 30), "scenes/dev/dice_roll",
                HorizontalAlignment::LEFT, -1, 12, Color(0.3, 0.22, 0.14, 0.8));
  }

 private:
  static constexpr const char* TITLE = "Dice roll overlay: Space rolls again";

  // An upright phone's strip is narrower than the title at its size: set it
  // smaller rather than let it run past the strip's frame.
  static double title_size(double width) {
    const std::shared_ptr<Font> font = default_ui_font();
    if (!font) return 18;
    const double at_18 = font->get_string_width(TITLE, 18);
    return at_18 <= width ? 18 : std::max(10.0, std::floor(18 * width / at_18));
  }

  void framed(Rect2 r, Color fill, Color line) {
    draw_rect(r, fill);
    draw_rect(r, line, false, 3.0);
    draw_rect(r.grow(-8), Color(0.91, 0.72, 0.41, 0.08), false, 2.0);
  }
};

class DiceRollDevScene : public Node2D {
 public:
  DiceRollDevScene() : Node2D("DiceRollDevScene"), rng_(DICE_SEED) {
    stage_ = create_child<StandInStage>();
    overlay_ = create_child<CombatDiceRollOverlay>();
  }

  CombatDiceRollOverlay* overlay() const { return overlay_; }

  void _ready() override {
    fit();
    get_viewport()->size_changed.connect(this, [this] { fit(); });
    roll();
  }

  void _process(double delta) override {
    since_roll_ += delta;
    if (since_roll_ >= ROLL_INTERVAL) roll();
  }

  void _input(const InputEvent& event) override {
    const auto* key = dynamic_cast<const InputEventKey*>(&event);
    if (!key || !key->pressed || key->echo || key->keycode != Key::SPACE) return;
    roll();
    get_viewport()->set_input_as_handled();
  }

 private:
  void fit() {
    const Vector2 screen = get_viewport()->get_size().to_vector2();
    stage_->screen = screen;
    stage_->queue_redraw();
    overlay_->set_layout_rect(stage_rect(screen));
  }

  void roll() {
    since_roll_ = 0.0;
    overlay_->show_roll(check_turn_ ? check_roll() : set_roll());
    check_turn_ = !check_turn_;
  }

  Dictionary check_roll() {
    const int64_t d20 = rng_.randi_range(1, 20);
    const int64_t a = rng_.randi_range(1, 6), b = rng_.randi_range(1, 6);
    const bool hit = d20 >= 9;
    return Dictionary{
        {"action_id", "strike"},
        {"needed_roll", 9},
        {"callout_text", format("Need %d+", 9)},
        {"outcome_text", d20 == 20 ? "Critical Hit" : (hit ? "Hit" : "Miss")},
        {"damage_text", hit ? format("%d damage", a + b) : std::string()},
        {"dice", Array{Dictionary{{"sides", 20}, {"kind", "check"}, {"value", d20}},
                       Dictionary{{"sides", 6}, {"kind", "damage_roll"}, {"value", a}},
                       Dictionary{{"sides", 6}, {"kind", "damage_roll"}, {"value", b}}}},
    };
  }

  Dictionary set_roll() {
    Array dice;
    int64_t total = 0;
    for (int sides : {4, 8, 10, 12}) {
      const int64_t v = rng_.randi_range(1, sides);
      total += v;
      dice.push_back(Dictionary{{"sides", sides}, {"kind", "die"}, {"value", v}});
    }
    return Dictionary{{"outcome_text", format("Total %d", total)}, {"dice", dice}};
  }

  StandInStage* stage_ = nullptr;
  CombatDiceRollOverlay* overlay_ = nullptr;
  Rng rng_;
  double since_roll_ = 0.0;
  bool check_turn_ = true;
};

}  // namespace

void add_dice_roll_scene(engine::SceneRegistry& registry) {
  registry.add("scenes/dev/dice_roll", [] { return std::make_unique<DiceRollDevScene>(); });
}

}  // namespace vellicor
