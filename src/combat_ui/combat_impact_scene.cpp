/*
 * Plays a canned critical hit through the combat presentation chain and shows the outcome on two
 * drawn dummies. _ready builds the nodes and wires the signals; strike() then hands a fixed
 * payload to the event bus, the bus passes steps to the director, and the director's requests come
 * back as dummy reactions, floating texts, freezes and overlay or camera effects. layout() derives
 * every position from the viewport size, so it runs once the nodes exist and again whenever the
 * size changes. Ownership goes to the node tree through add_child, and the scene keeps plain
 * pointers for its callbacks.
 */
#include "combat_ui/combat_impact_scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "combat/combat_animation_names.h"
#include "combat_ui/combat_event_bus.h"
#include "combat_ui/combat_impact_feedback.h"
#include "combat_ui/combat_presentation_director.h"
#include "combat_ui/combat_ui_assets.h"
#include "engine/canvas/camera_2d.h"
#include "engine/canvas/node_2d.h"
#include "engine/input/input_event.h"
#include "engine/render/resource_loader.h"
#include "engine/render/shader_material.h"
#include "engine/scene/viewport.h"
#include "engine/ui/texture_rect.h"

namespace vellicor {

using engine::Color;
using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;

namespace {

const Color INK(0.17, 0.11, 0.07, 1.0);
const Color FADED_INK(0.17, 0.11, 0.07, 0.45);
const Color PARCHMENT(0.93, 0.86, 0.70, 1.0);
const Color PARCHMENT_SHADE(0.84, 0.74, 0.56, 1.0);
const Color BLOOD_INK(0.55, 0.12, 0.08, 1.0);
// Neither dummy bears this id, so a reaction or text requested for the attacker finds no dummy and
// is dropped.
constexpr const char* ATTACKER_ID = "stand_in_hero";

// A straw target dummy on a post, drawn in ink. It sways when struck, tips
// over on a death reaction, and shows floating texts that rise and fade.
class TargetDummy : public engine::Node2D {
 public:
  // The base class is built before id_, so the node takes its name while id still holds the text;
  // the move comes after.
  explicit TargetDummy(std::string id) : engine::Node2D(id), id_(std::move(id)) {}

  const std::string& get_combatant_id() const { return id_; }
  // The struck area in the dummy's own units (its feet at the origin).
  Rect2 get_target_hit_bounds() const { return Rect2(-34, -150, 68, 150); }

  // A death pose overrides any sway and stays until reset_pose(); any other animation name
  // restarts the sway at full strength.
  void play_reaction(const std::string& animation) {
    if (animation == CombatAnimationNames::DEATH) {
      toppled_ = true;
    } else {
      sway_ = 1.0;
    }
  }
  void add_floating_text(const std::string& text, const std::string& role) {
    texts_.push_back({text, role == PresentationStep::FLOATING_TEXT_ROLE_DAMAGE, 0.0});
    queue_redraw();  // shown at once, even while a hit stop holds the motion
  }
  // Overlapping stops don't add up, the longer one wins: with 0.10 s left, a new stop of 0.05 s
  // changes nothing.
  void freeze_for(double seconds) { frozen_ = std::max(frozen_, seconds); }
  // A running freeze and the sway clock are left as they are, so a dummy reset in the middle of a
  // hit stop still waits it out.
  void reset_pose() {
    toppled_ = false;
    sway_ = 0.0;
    texts_.clear();
  }

  void _ready() override { set_process(true); }

  void _process(double delta) override {
    // While frozen, neither the sway nor the texts age. The frame that uses up the last of the
    // stop is skipped whole, so motion resumes on the next one.
    if (frozen_ > 0.0) {
      frozen_ = std::max(frozen_ - delta, 0.0);
      return;
    }
    clock_ += delta;
    // A full sway dies out in 1 / 1.6 = 0.625 s.
    sway_ = std::max(sway_ - delta * 1.6, 0.0);
    for (FloatingText& t : texts_) t.age += delta;
    // The 1.1 s lifetime is also the divisor of the fade in _draw; change both together, or texts
    // vanish while still visible or linger unseen.
    std::erase_if(texts_, [](const FloatingText& t) { return t.age > 1.1; });
    // Angles are in radians: a toppled dummy lies at about 77 degrees, a fresh hit swings it up to
    // about 18 degrees either way, some 3.5 times a second.
    const double tilt = toppled_ ? 1.35 : 0.32 * sway_ * std::sin(clock_ * 22.0);
    set_rotation(tilt);
    queue_redraw();
  }

  void _draw() override {
    // The foot stays level on the ground while the dummy sways.
    draw_set_transform(Vector2(), -get_rotation());
    draw_line(Vector2(-30, 0), Vector2(30, 0), FADED_INK, 3.0, true);
    // Back to the node's own transform, so that the post and sack drawn next tilt with the
    // rotation.
    draw_set_transform(Vector2());
    // Post and crossbar.
    draw_circle(Vector2(0, 0), 4, INK);
    draw_line(Vector2(0, 0), Vector2(0, -150), INK, 5.0, true);
    draw_line(Vector2(-46, -104), Vector2(46, -104), INK, 4.0, true);
    // The straw sack: a rounded body with stitched seams.
    std::vector<Vector2> sack;
    // The outline is an ellipse of half-width 28 and half-height 40 around (0, -82); i = 6 gives a
    // quarter turn and its lowest point, (0, -42).
    for (int i = 0; i < 24; ++i) {
      const double a = i / 24.0 * 2.0 * std::numbers::pi;
      sack.push_back(Vector2(std::cos(a) * 28.0, -82.0 + std::sin(a) * 40.0));
    }
    draw_colored_polygon(sack, PARCHMENT_SHADE, {}, nullptr, true);
    draw_closed_polyline(sack, INK, 2.5, true);
    draw_line(Vector2(-22, -96), Vector2(22, -96), FADED_INK, 1.5, true);
    draw_line(Vector2(-24, -70), Vector2(24, -70), FADED_INK, 1.5, true);
    draw_circle(Vector2(0, -138), 16, PARCHMENT_SHADE, true, -1.0, true);
    draw_circle(Vector2(0, -138), 16, INK, false, 2.5, true);
    // A painted target on the sack.
    draw_circle(Vector2(0, -84), 12, BLOOD_INK, false, 2.0, true);
    draw_circle(Vector2(0, -84), 4, BLOOD_INK, true, -1.0, true);
    // Floating texts rise over the head, the damage a little to the right.
    for (const FloatingText& t : texts_) {
      const double fade = std::clamp(1.0 - t.age / 1.1, 0.0, 1.0);
      // Texts start at different heights but rise at the same 46 units a second, so a damage
      // number and another text of the same age stay 26 apart. At age 0.55 a damage text is at y =
      // -176 - 25.3 = -201.3 and half faded.
      const Vector2 at(t.damage ? 18.0 : -40.0, -176.0 - t.age * 46.0 - (t.damage ? 0.0 : 26.0));
      Color c = t.damage ? BLOOD_INK : INK;
      c.a = fade;
      // Undoing the rotation keeps the text level and straight above the foot, even when the dummy
      // lies toppled.
      draw_set_transform(Vector2(), -get_rotation());
      draw_string(nullptr, at, t.text, engine::HorizontalAlignment::LEFT, -1.0,
                  t.damage ? 30.0 : 26.0, c, 3, Color(PARCHMENT.r, PARCHMENT.g, PARCHMENT.b, fade));
      draw_set_transform(Vector2());
    }
  }

 private:
  struct FloatingText {
    std::string text;
    // Picks the side, colour, size and starting height of the text in _draw.
    bool damage = false;
    double age = 0.0;
  };
  std::string id_;
  std::vector<FloatingText> texts_;
  double sway_ = 0.0;
  double clock_ = 0.0;
  double frozen_ = 0.0;
  bool toppled_ = false;
};

// The stand-in stage: a parchment sheet with a double ink frame and a
// ground line, sized to the window.
class StandInStage : public engine::Node2D {
 public:
  StandInStage() : engine::Node2D("Stage") {}
  void set_stage_rect(Rect2 rect) {
    rect_ = rect;
    queue_redraw();
  }
  Rect2 get_stage_rect() const { return rect_; }
  // Depends on the rectangle, so set_stage_rect() must come first. A stage starting at y = 40 and
  // 500 high has its ground at 40 + 390 = 430.
  double get_ground_y() const { return rect_.position.y + rect_.size.y * 0.78; }

  void _draw() override {
    // Past the window on every side, so a shaking camera shows no edge.
    draw_rect(rect_.grow(400), PARCHMENT_SHADE);
    draw_rect(rect_, PARCHMENT);
    draw_rect(rect_, INK, false, 3.0, true);
    draw_rect(rect_.grow(-8), FADED_INK, false, 1.5, true);
    const double ground = get_ground_y();
    const double left = rect_.position.x + 24;
    const double right = rect_.position.x + rect_.size.x - 24;
    draw_line(Vector2(left, ground), Vector2(right, ground), INK, 2.0, true);
    // The last dash may pass the line's right end by almost 14, which still leaves it inside the
    // inner frame: the line stops 24 short of the edge, the frame 8.
    for (double x = left + 10; x < right; x += 38)
      draw_line(Vector2(x, ground + 8), Vector2(x + 14, ground + 8), FADED_INK, 1.5, true);
    const Vector2 caption(rect_.position.x + 26, rect_.position.y + rect_.size.y - 22);
    draw_string(nullptr, caption, "Space: strike again", engine::HorizontalAlignment::LEFT, -1.0,
                18.0, INK);
  }

 private:
  Rect2 rect_;
};

class CombatImpactDevScene : public engine::Node2D {
 public:
  CombatImpactDevScene() : engine::Node2D("CombatImpactDev") {}

  void _ready() override {
    camera_ = add_child(std::make_unique<engine::Camera2D>("Camera"));
    stage_ = add_child(std::make_unique<StandInStage>());
    dummies_.push_back(stage_->add_child(std::make_unique<TargetDummy>("dummy_left")));
    dummies_.push_back(stage_->add_child(std::make_unique<TargetDummy>("dummy_right")));
    bus_ = add_child(std::make_unique<CombatEventBus>());
    director_ = add_child(std::make_unique<CombatPresentationDirector>());

    // The overlay's look comes with the scene; without the shader it shows
    // plain white while an effect runs.
    auto layer = std::make_unique<CombatImpactFeedback>();
    auto* overlay =
        layer->add_child(std::make_unique<engine::ColorRect>(CombatImpactFeedback::OVERLAY_NAME));
    if (auto shader = engine::ResourceLoader::load_shader(COMBAT_IMPACT_SHADER))
      overlay->set_material(std::make_shared<engine::ShaderMaterial>(shader));
    impact_ = add_child(std::move(layer));

    // The signals are connected before the first strike, which waits for _process, so none of its
    // steps go unheard.
    bus_->combat_event_step.connect(director_,
                                    &CombatPresentationDirector::apply_combat_event_step);
    director_->impact_frame_requested.connect(this, &CombatImpactDevScene::on_impact_frame);
    director_->camera_flash_requested.connect(
        this, [this](double duration, double intensity, const Dictionary& step) {
          impact_->play_camera_flash(duration, intensity, step);
        });
    director_->camera_shake_requested.connect(
        this, [this](double strength, double duration, const Dictionary& step) {
          impact_->play_camera_shake(strength, duration, step);
        });
    // A hit stop holds both dummies, not just the one that was struck.
    director_->hit_stop_requested.connect(this, [this](double duration, const Dictionary&) {
      for (TargetDummy* d : dummies_) d->freeze_for(duration);
    });
    director_->target_reaction_requested.connect(
        this, [this](const std::string& id, const std::string& animation, const Dictionary&) {
          if (TargetDummy* d = dummy(id)) d->play_reaction(animation);
        });
    director_->floating_text_requested.connect(
        this, [this](const std::string& id, const std::string& text, const Dictionary& step) {
          if (TargetDummy* d = dummy(id))
            d->add_floating_text(text, step.get_string(PresentationStep::KEY_ROLE, ""));
        });
    impact_->camera_offset_changed.connect(camera_, &engine::Camera2D::set_offset);

    if (engine::Viewport* viewport = get_viewport())
      viewport->size_changed.connect(this, &CombatImpactDevScene::layout);
    // Needs the camera, the stage, both dummies and the feedback layer, so it comes after all of
    // them are made.
    layout();
    set_process(true);
  }

  void _process(double) override {
    if (!played_first_) {
      played_first_ = true;
      strike();
    }
  }

  void _unhandled_input(const engine::InputEvent& event) override {
    const auto* key = dynamic_cast<const engine::InputEventKey*>(&event);
    // Key repeats are ignored, so holding Space down strikes once.
    if (!key || !key->pressed || key->echo || key->keycode != engine::Key::SPACE) return;
    strike();
    if (engine::Viewport* viewport = get_viewport()) viewport->set_input_as_handled();
  }

 private:
  // The stand-in stage has no animated units, so the steps that wait for
  // the attacker's blow frame play on arrival.
  void strike() {
    // The counter starts at 1 and the dummies take turns: 1 % 2 picks dummy_right, then 2 % 2
    // picks dummy_left.
    TargetDummy* target = dummies_[next_target_++ % dummies_.size()];
    // Cleared before the event is sent, so that the texts and reaction of the new strike are not
    // wiped. The other dummy keeps its pose.
    target->reset_pose();
    // A spent strike's result as the encounter model gives it, with what
    // the backdrop adds ("damage", "target_defeated").
    const Dictionary payload{
        {"action_id", "strike"}, {"hit", true},  {"critical", true},        {"degree", 3},
        {"total_damage", 12},    {"damage", 12}, {"target_defeated", false}};
    bus_->play_attack_event(ATTACKER_ID, target->get_combatant_id(), payload);
  }

  // Gives the effect a centre on the struck dummy when the step brings none of its own. With an
  // unknown target id the step goes on unchanged.
  void on_impact_frame(double duration, const Dictionary& step) {
    Dictionary with_centre = step;
    if (!step.has("impact_center") && !step.has("impact_uv")) {
      if (TargetDummy* d = dummy(step.get_string(PresentationStep::KEY_TARGET_ID, ""))) {
        const Rect2 bounds = d->get_target_hit_bounds();
        // The middle of the hit bounds is (0, -75) in the dummy's units; the transform takes it to
        // the screen with the dummy's scale, tilt and camera included.
        const Vector2 screen =
            d->get_global_transform_with_canvas().xform(bounds.position + bounds.size * 0.5);
        const Vector2 size = viewport_size();
        // The centre is a share of the viewport: (640, 360) in a 1280 x 720 window becomes (0.5,
        // 0.5). A dummy beyond the window's edge is held at that edge.
        with_centre.set("impact_center", Vector2(std::clamp(screen.x / size.x, 0.0f, 1.0f),
                                                 std::clamp(screen.y / size.y, 0.0f, 1.0f)));
      }
    }
    impact_->play_impact_frame(duration, with_centre);
  }

  // Returns null for an id no dummy bears, so callers must check.
  TargetDummy* dummy(const std::string& id) const {
    for (TargetDummy* d : dummies_)
      if (d->get_combatant_id() == id) return d;
    return nullptr;
  }

  Vector2 viewport_size() const {
    const engine::Viewport* viewport = get_viewport();
    const Rect2 visible = viewport ? viewport->get_visible_rect() : Rect2();
    // Without a viewport, or with one that has no usable size yet, the default size keeps the
    // divisions and placements here meaningful.
    if (visible.size.x < 1 || visible.size.y < 1)
      return CombatImpactFeedback::DEFAULT_VIEWPORT_SIZE;
    return visible.size;
  }

  // In a 1280 x 720 window the margin is 43.2, the stage 1193.6 x 633.6 and the ground at about y
  // = 537.4; the dummies stand at x = 537.6 and 870.4, scaled by 720 / 540 = 1.33.
  void layout() {
    const Vector2 size = viewport_size();
    camera_->set_position(size * 0.5);
    const double margin = std::max(16.0, std::min(size.x, size.y) * 0.06);
    stage_->set_stage_rect(Rect2(margin, margin, size.x - 2 * margin, size.y - 2 * margin));
    const double ground = stage_->get_ground_y();
    const double scale = std::clamp(size.y / 540.0, 0.5, 2.0);
    // The ground is read after the stage has its new rectangle; otherwise the feet would stand on
    // the old line. Both dummies must exist.
    dummies_[0]->set_position(Vector2(size.x * 0.42, ground));
    dummies_[1]->set_position(Vector2(size.x * 0.68, ground));
    for (TargetDummy* d : dummies_) d->set_scale(Vector2(scale, scale));
    impact_->set_viewport_size(size);
  }

  // The pointers are null until _ready fills them and do not own their nodes.
  engine::Camera2D* camera_ = nullptr;
  StandInStage* stage_ = nullptr;
  std::vector<TargetDummy*> dummies_;
  CombatEventBus* bus_ = nullptr;
  CombatPresentationDirector* director_ = nullptr;
  CombatImpactFeedback* impact_ = nullptr;
  size_t next_target_ = 1;
  bool played_first_ = false;
};

}  // namespace

std::unique_ptr<engine::Node> build_combat_impact_scene() {
  return std::make_unique<CombatImpactDevScene>();
}

}  // namespace vellicor
