// Presentation playback of the combat scene root: the director's signals
// become animations, impact effects, a hit stop and comic floating texts.
// The steps of an attack that wait for the blow are held per attacker until
// its mark reports the trigger frame of the attack animation, or until that
// animation ends. A step is held only while the attacker's mark is playing
// the awaited animation right then; otherwise nothing would ever release it,
// so it plays at once.
#include <algorithm>
#include <climits>
#include <cmath>

#include "combat/combat_animation_names.h"
#include "combat/combat_event.h"
#include "combat_ui/combat_background.h"
#include "combat_ui/combat_impact_feedback.h"
#include "combat_ui/combat_presentation_director.h"
#include "engine/core/text.h"
#include "engine/render/font.h"
#include "engine/render/resource_loader.h"
#include "engine/scene/tween.h"
#include "engine/ui/label.h"
#include "game_assets/game_fonts.h"

namespace vellicor {

using engine::Array;
using engine::Color;
using engine::Dictionary;
using engine::Vector2;

namespace {

// A kind name links a signal handler with its branch in play_step_now, so a new kind needs both
// ends; a name without a branch there plays nothing.
constexpr const char* KIND_IMPACT_FRAME = "impact_frame";
constexpr const char* KIND_CAMERA_FLASH = "camera_flash";
constexpr const char* KIND_CAMERA_SHAKE = "camera_shake";
constexpr const char* KIND_HIT_STOP = "hit_stop";
constexpr const char* KIND_TARGET_REACTION = "target_reaction";
constexpr const char* KIND_FLOATING_TEXT = "floating_text";

// Marks a label as a comic text, so the snapshot can tell it from other labels among the children.
constexpr const char* META_FLOATING_TEXT = "combat_floating_text";
constexpr const char* ROLE_STATUS = "status";
// The box has a fixed size whatever the text, because half of it is used both to centre the label
// on its point and as its pivot.
constexpr double FLOATING_TEXT_WIDTH = 240.0;
constexpr double FLOATING_TEXT_HEIGHT = 82.0;

struct ComicStyle {
  double font_size;
  Color font, outline;
  int outline_size;
  double rotation_degrees;
};

// The role decides before the words do.
ComicStyle comic_style(const std::string& role, const std::string& text) {
  // The tests look for parts of words in lower-case text and the first match wins, so their order
  // matters. "Critical Hit" holds both "crit" and "hit" and takes the larger 52-size look; with
  // the "hit" test first it would shrink to 46.
  const std::string lower = engine::lower(text);
  if (role == PresentationStep::FLOATING_TEXT_ROLE_DAMAGE)
    return {40, {1.0, 0.91, 0.48, 1.0}, {0.24, 0.08, 0.03, 1.0}, 6, 3};
  if (engine::contains(lower, "crit"))
    return {52, {1.0, 0.36, 0.16, 1.0}, {0.12, 0.025, 0.018, 1.0}, 8, -5};
  if (engine::contains(lower, "miss"))
    return {42, {0.79, 0.88, 0.98, 1.0}, {0.1, 0.11, 0.22, 1.0}, 6, -7};
  if (engine::contains(lower, "blocked"))
    return {40, {0.72, 0.96, 1.0, 1.0}, {0.04, 0.14, 0.2, 1.0}, 6, 5};
  if (engine::contains(lower, "hit"))
    return {46, {1.0, 0.89, 0.38, 1.0}, {0.16, 0.055, 0.025, 1.0}, 6, -3};
  // Text that matches none of the words gets the smallest look, without a tilt.
  return {36, {0.98, 0.84, 0.32, 1.0}, {0.13, 0.06, 0.035, 1.0}, 6, 0};
}

// Tries the font asset first and then the registered face. The result can still be null, which the
// caller checks before overriding the theme font.
std::shared_ptr<engine::Font> floating_text_font() {
  if (auto font = engine::ResourceLoader::load_font(ROCKNROLL_FONT_ASSET)) return font;
  return get_font_face(FontFace::ROCKNROLL);
}

}  // namespace

// May be called repeatedly. While there is no director it returns without setting the flag, so a
// later call can still connect; once connected, the flag keeps the handlers from being attached
// again.
void CombatBackground::ensure_presentation_flow() {
  CombatPresentationDirector* d = get_presentation_director();
  if (!d || presentation_flow_connected_) return;
  presentation_flow_connected_ = true;
  d->animation_requested.connect(this, &CombatBackground::on_animation_requested);
  d->impact_frame_requested.connect(this, &CombatBackground::on_impact_frame_requested);
  d->camera_flash_requested.connect(this, &CombatBackground::on_camera_flash_requested);
  d->camera_shake_requested.connect(this, &CombatBackground::on_camera_shake_requested);
  d->hit_stop_requested.connect(this, &CombatBackground::on_hit_stop_requested);
  d->target_reaction_requested.connect(this, &CombatBackground::on_target_reaction_requested);
  d->floating_text_requested.connect(this, &CombatBackground::on_floating_text_requested);
}

// --- the director's signals --------------------------------------------------------

void CombatBackground::on_animation_requested(const std::string& actor_id,
                                              const std::string& animation, const Dictionary&) {
  // An animation request is not held like the other steps. It has to start at once, because the
  // steps that follow are held only if the attacker is already playing the animation they wait
  // for.
  play_model_animation(actor_id, animation);
}

// Like the handlers below, it packs the signal's values into StepArgs so that they survive until a
// later release. A true answer from queue_or_drop_step means the step was held or dropped, and
// playing it here as well would show it twice or too late.
void CombatBackground::on_impact_frame_requested(double duration, const Dictionary& step) {
  StepArgs args;
  args.duration = duration;
  if (!queue_or_drop_step(KIND_IMPACT_FRAME, step, args))
    play_step_now(KIND_IMPACT_FRAME, step, args);
}

void CombatBackground::on_camera_flash_requested(double duration, double intensity,
                                                 const Dictionary& step) {
  StepArgs args;
  args.duration = duration;
  args.intensity = intensity;
  if (!queue_or_drop_step(KIND_CAMERA_FLASH, step, args))
    play_step_now(KIND_CAMERA_FLASH, step, args);
}

void CombatBackground::on_camera_shake_requested(double strength, double duration,
                                                 const Dictionary& step) {
  StepArgs args;
  args.duration = duration;
  args.strength = strength;
  if (!queue_or_drop_step(KIND_CAMERA_SHAKE, step, args))
    play_step_now(KIND_CAMERA_SHAKE, step, args);
}

void CombatBackground::on_hit_stop_requested(double duration, const Dictionary& step) {
  StepArgs args;
  args.duration = duration;
  if (!queue_or_drop_step(KIND_HIT_STOP, step, args)) play_step_now(KIND_HIT_STOP, step, args);
}

void CombatBackground::on_target_reaction_requested(const std::string& target_id,
                                                    const std::string& animation,
                                                    const Dictionary& step) {
  // The target here is the one who reacts; the attacker whose frame releases the step is named
  // inside the step record.
  StepArgs args;
  args.target_id = target_id;
  args.animation = animation;
  if (!queue_or_drop_step(KIND_TARGET_REACTION, step, args))
    play_step_now(KIND_TARGET_REACTION, step, args);
}

void CombatBackground::on_floating_text_requested(const std::string& target_id,
                                                  const std::string& text, const Dictionary& step) {
  StepArgs args;
  args.target_id = target_id;
  args.text = text;
  if (!queue_or_drop_step(KIND_FLOATING_TEXT, step, args))
    play_step_now(KIND_FLOATING_TEXT, step, args);
}

// --- holding and releasing --------------------------------------------------------------

bool CombatBackground::queue_or_drop_step(const char* kind, const Dictionary& step,
                                          const StepArgs& args) {
  // Returns true when the step is taken care of, held or dropped, and false when the caller must
  // play it now.
  const std::string actor = step.get_string(PresentationStep::KEY_TRIGGER_ACTOR_ID);
  const int64_t frame = step.get_int(PresentationStep::KEY_TRIGGER_FRAME, -1);
  // A step without a trigger actor or frame waits for nothing; the default of -1 stands for a
  // missing frame, while frame 0 is a valid trigger.
  if (actor.empty() || frame < 0) return false;
  if (!mark_exists(actor)) return false;
  if (mark_is_defeated(actor)) return true;  // dropped: its blow never lands now
  const std::string awaited = step.get_string(PresentationStep::KEY_TRIGGER_MODEL_ANIMATION);
  // Steps can arrive after the animation has ended or been replaced. No frame signal would come
  // for them any more, so they go back to the caller.
  if (!mark_is_playing(actor, awaited)) return false;
  // The signals must be connected before the step is stored, since they are what releases it.
  connect_mark_signals(actor);
  auto it = std::find_if(pending_steps_.begin(), pending_steps_.end(),
                         [&](const auto& entry) { return entry.first == actor; });
  if (it == pending_steps_.end()) {
    pending_steps_.emplace_back(actor, std::vector<PendingStep>{});
    // Growing the vector can invalidate the old iterator, so it is taken again from the new last
    // entry.
    it = std::prev(pending_steps_.end());
  }
  // Appending keeps the order of arrival, and release plays the steps in that same order.
  it->second.push_back(PendingStep{kind, step, args, frame});
  return true;
}

// Sums over the attackers: one holding three steps and another holding one give 4.
int64_t CombatBackground::get_pending_presentation_step_count() const {
  int64_t n = 0;
  for (const auto& entry : pending_steps_) n += int64_t(entry.second.size());
  return n;
}

// Plays the held steps of one attacker that are due for the reported animation and leaves the
// others waiting. Without held steps for that attacker it does nothing.
void CombatBackground::release_pending_steps(const std::string& actor_id,
                                             const std::string& model_animation, int64_t frame,
                                             bool forced) {
  auto it = std::find_if(pending_steps_.begin(), pending_steps_.end(),
                         [&](const auto& entry) { return entry.first == actor_id; });
  if (it == pending_steps_.end()) return;
  std::vector<PendingStep> due, kept;
  for (PendingStep& p : it->second) {
    const std::string awaited = p.step.get_string(PresentationStep::KEY_TRIGGER_MODEL_ANIMATION);
    // A step that names no animation matches whichever one reports. The frame test is "at or
    // past", so a step waiting for frame 5 stays at frame 4 but goes at 7 if frames 5 and 6 were
    // skipped. A forced release ignores the frame but still needs the animation to match.
    const bool matches = awaited.empty() || awaited == model_animation;
    (matches && (forced || frame >= p.trigger_frame) ? due : kept).push_back(std::move(p));
  }
  // The held list is brought up to date before anything plays. Playback can start mark animations,
  // and if that leads back to pending_steps_, the due steps are already out of it and the iterator
  // is no longer in use.
  if (kept.empty())
    pending_steps_.erase(it);
  else
    it->second = std::move(kept);
  for (const PendingStep& p : due) play_step_now(p.kind, p.step, p.args);
}

void CombatBackground::on_mark_frame_reached(const std::string& combatant_id,
                                             const std::string& model_animation, const std::string&,
                                             int64_t frame) {
  release_pending_steps(combatant_id, model_animation, frame, false);
}

// The end of an animation forces its steps out, so one whose trigger frame lies beyond the last
// frame still plays. The turn advance is tried afterwards, when these steps have already been
// released.
void CombatBackground::on_mark_animation_finished(const std::string& combatant_id,
                                                  const std::string& model_animation,
                                                  const std::string&) {
  release_pending_steps(combatant_id, model_animation, INT32_MAX, true);
  try_complete_animation_gated_turn_advance();
}

// --- playing ----------------------------------------------------------------------------

void CombatBackground::play_step_now(const std::string& kind, const Dictionary& step,
                                     const StepArgs& args) {
  // The feedback node may be missing. The impact frame, flash and shake are then skipped, while
  // hit stops, reactions and floating texts work without it.
  CombatImpactFeedback* impact = get_impact_feedback();
  if (kind == KIND_IMPACT_FRAME) {
    if (!impact) return;
    impact->set_viewport_size(viewport_size());
    Dictionary centred = step;
    // A centre given by the step itself wins. Otherwise the effect is centred on the target's hit
    // point, and if there is none the step goes on without a centre.
    if (!step.has("impact_center") && !step.has("impact_uv")) {
      // The lineups are laid out first so that the hit point is read from their current places.
      layout_lineups_now();
      Vector2 point;
      if (mark_hit_point(step.get_string(PresentationStep::KEY_TARGET_ID), point)) {
        Vector2 view = viewport_size();
        if (view.x <= 0 || view.y <= 0) view = get_viewport_rect().size;
        // The centre is a share of the view: a point at (480, 270) in a 1920 by 1080 view becomes
        // (0.25, 0.25). Points outside the view are clamped to its edge, and the lower bound of 1
        // avoids a division by zero.
        centred["impact_center"] =
            Vector2(std::clamp(point.x / std::max(view.x, 1.0f), 0.0f, 1.0f),
                    std::clamp(point.y / std::max(view.y, 1.0f), 0.0f, 1.0f));
      }
    }
    impact->play_impact_frame(args.duration, centred);
  } else if (kind == KIND_CAMERA_FLASH) {
    if (!impact) return;
    impact->set_viewport_size(viewport_size());
    impact->play_camera_flash(args.duration, args.intensity, step);
  } else if (kind == KIND_CAMERA_SHAKE) {
    if (!impact) return;
    impact->set_viewport_size(viewport_size());
    impact->play_camera_shake(args.strength, args.duration, step);
  } else if (kind == KIND_HIT_STOP) {
    play_hit_stop_now(args.duration);
  } else if (kind == KIND_TARGET_REACTION) {
    play_model_animation(args.target_id, args.animation);
  } else if (kind == KIND_FLOATING_TEXT) {
    play_floating_text_now(args.target_id, args.text, step);
  }
}

void CombatBackground::play_model_animation(const std::string& combatant_id,
                                            const std::string& animation) {
  if (!mark_exists(combatant_id)) return;
  // Connected before the animation starts, so that its first reported frames already reach the
  // release code.
  connect_mark_signals(combatant_id);
  play_mark_animation(combatant_id, animation);
}

void CombatBackground::play_hit_stop_now(double duration) {
  // A NaN would pass through std::max and an infinite stop would never run out, so both become 0
  // and are then raised to the minimum of 0.001.
  if (!std::isfinite(duration)) duration = 0.0;
  duration = std::max(duration, 0.001);
  hit_stop_duration_ = duration;
  // Overlapping stops do not add up; the longer rest wins. With 0.12 left, a new stop of 0.05
  // leaves 0.12.
  hit_stop_remaining_ = std::max(hit_stop_remaining_, duration);
  freeze_marks(true);
}

void CombatBackground::advance_hit_stop(double delta) {
  // Leaving early while no stop runs means the marks are unfrozen once, on the call that uses up
  // the rest, and not on every frame.
  if (hit_stop_remaining_ <= 0.0) return;
  // A bad delta counts as no time passed, so the rest can neither grow nor turn into NaN. With
  // 0.05 left and steps of 0.016, the fourth call reaches zero and unfreezes the marks.
  if (!std::isfinite(delta) || delta < 0.0) delta = 0.0;
  hit_stop_remaining_ = std::max(0.0, hit_stop_remaining_ - delta);
  if (hit_stop_remaining_ <= 0.0) freeze_marks(false);
}

// The duration is that of the latest stop and stays readable after it has ended; "active" follows
// the remaining time.
Dictionary CombatBackground::get_hit_stop_state() const {
  return Dictionary{{"active", hit_stop_remaining_ > 0.0},
                    {"duration", hit_stop_duration_},
                    {"remaining", hit_stop_remaining_}};
}

// Falls back to the centre of the stage when the combatant has no hit point, so its text still has
// a place to appear.
Vector2 CombatBackground::combat_target_point(const std::string& combatant_id) {
  layout_lineups_now();
  Vector2 point;
  if (mark_hit_point(combatant_id, point)) return point;
  return get_stage_rect().get_center();
}

void CombatBackground::play_floating_text_now(const std::string& target_id, const std::string& text,
                                              const Dictionary& step) {
  // Blank text leaves before the counter moves, so it does not disturb the alternation of sides.
  if (engine::strip(text).empty()) return;
  const int64_t counter = ++floating_text_counter_;
  const std::string role = step.get_string(PresentationStep::KEY_ROLE, ROLE_STATUS);
  const std::string style = step.get_string(PresentationStep::KEY_STYLE,
                                            PresentationStep::FLOATING_TEXT_STYLE_COMIC_COMBAT);
  const Vector2 size(FLOATING_TEXT_WIDTH, FLOATING_TEXT_HEIGHT);

  auto label =
      std::make_unique<engine::Label>(engine::format("ComicFloatingText%d", counter), text);
  // The label lies over the battlefield and must not catch taps meant for what is below it.
  label->set_mouse_filter(engine::Control::MOUSE_FILTER_IGNORE);
  label->set_horizontal_alignment(engine::HorizontalAlignment::CENTER);
  label->set_vertical_alignment(engine::Control::VerticalAlignment::CENTER);
  label->set_custom_minimum_size(size);
  label->set_size(size);
  // With the pivot in the middle, the tilt and the growth happen around the centre of the text
  // instead of its top left corner.
  label->set_pivot_offset(size * 0.5);
  // Above the hover panel, which sits at 150.
  label->set_z_index(180);
  label->set_meta(META_FLOATING_TEXT, true);
  label->set_meta("role", role);
  label->set_meta("style", style);

  const ComicStyle look = comic_style(role, text);
  if (auto font = floating_text_font()) label->add_theme_font_override("font", font);
  label->add_theme_font_size_override("font_size", look.font_size);
  label->add_theme_color_override("font_color", look.font);
  label->add_theme_color_override("font_outline_color", look.outline);
  label->add_theme_constant_override("outline_size", look.outline_size);
  label->set_rotation_degrees(look.rotation_degrees);

  // Successive texts alternate sides, +14 for the first and -14 for the second, so they overlap
  // less. An outcome takes the opposite sign and starts higher: as text 1 it sits at (-14, -92),
  // and the damage that follows as text 2 sits at (-14, -44), below it.
  const double nudge = counter % 2 == 0 ? -14.0 : 14.0;
  Vector2 offset(nudge, -70.0);
  if (role == PresentationStep::FLOATING_TEXT_ROLE_DAMAGE)
    offset = Vector2(nudge, -44.0);
  else if (role == PresentationStep::FLOATING_TEXT_ROLE_OUTCOME)
    offset = Vector2(-nudge, -92.0);
  // The offset places the centre of the box, and half the size turns that into its top left
  // corner. The first damage text on a target at (600, 400) starts at (494, 315).
  const Vector2 position = combat_target_point(target_id) + offset - size * 0.5;
  label->set_position(position);

  const bool damage = role == PresentationStep::FLOATING_TEXT_ROLE_DAMAGE;
  const double scale_from = damage ? 0.82 : 0.74, scale_to = damage ? 1.05 : 1.12;
  const double rise = damage ? 34.0 : 48.0;
  // The small scale is set before the label enters the tree, so it does not show at full size
  // first.
  label->set_scale(Vector2(scale_from, scale_from));
  // The scene takes ownership here; from now on the label is reached through the returned pointer.
  engine::Label* shown = add_child(std::move(label));

  // The animation callbacks hold this reference and test it, since the label may be gone before
  // they run.
  engine::NodeRef<engine::Label> ref(shown);
  auto tween = shown->create_tween();
  if (!tween) return;
  tween->set_parallel(true);
  tween
      ->tween_property<Vector2>([ref] { return ref ? ref->get_scale() : Vector2(1, 1); },
                                [ref](Vector2 v) {
                                  if (ref) ref->set_scale(v);
                                },
                                Vector2(scale_to, scale_to), 0.14)
      .set_trans(engine::TransitionType::BACK)
      .set_ease(engine::EaseType::OUT);
  tween
      ->tween_property<Vector2>([ref] { return ref ? ref->get_position() : Vector2(); },
                                [ref](Vector2 v) {
                                  if (ref) ref->set_position(v);
                                },
                                position - Vector2(0, rise), 0.74)
      .set_trans(engine::TransitionType::CUBIC)
      .set_ease(engine::EaseType::OUT);
  // The fade waits 0.26 and lasts 0.58, so it ends at 0.84, after the rise at 0.74. It is the
  // longest of the three and so sets the lifetime of the label.
  tween
      ->tween_property<double>([ref] { return ref ? double(ref->get_modulate().a) : 1.0; },
                               [ref](double a) {
                                 if (!ref) return;
                                 // Reads the colour back and changes the alpha alone, keeping any
                                 // tint.
                                 Color c = ref->get_modulate();
                                 c.a = float(a);
                                 ref->set_modulate(c);
                               },
                               0.0, 0.58)
      .set_delay(0.26)
      .set_trans(engine::TransitionType::CUBIC)
      .set_ease(engine::EaseType::IN);
  tween->finished.connect(shown, [ref] {
    if (ref) ref->queue_free();
  });
}

Array CombatBackground::get_floating_combat_text_snapshots() const {
  Array out;
  for (int i = 0; i < get_child_count(); ++i) {
    const auto* label = dynamic_cast<const engine::Label*>(get_child(i));
    // Both the class and the mark are tested, so ordinary labels are left out, while texts that
    // are still fading are included.
    if (!label || !label->get_meta(META_FLOATING_TEXT, false).as_bool()) continue;
    const std::shared_ptr<engine::Font> font = label->get_theme_font();
    out.push_back(Dictionary{{"text", label->get_text()},
                             {"role", label->get_meta("role", "")},
                             {"style", label->get_meta("style", "")},
                             {"font_path", font ? font->get_path() : std::string()},
                             {"font_size", label->get_theme_font_size()},
                             {"position", label->get_position()}});
  }
  return out;
}

}  // namespace vellicor
