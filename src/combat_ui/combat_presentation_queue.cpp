#include "combat_ui/combat_presentation_queue.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "combat/combat_event.h"
#include "combat_ui/combat_event_bus.h"
#include "combat_ui/combat_floating_text.h"
#include "combat_ui/combat_impact_feedback.h"
#include "combat_ui/combat_presentation_director.h"
#include "combat_ui/combat_tactical_grid.h"
#include "combat_ui/combat_unit_mark.h"
#include "combat_ui/combat_unit_marks.h"
#include "engine/canvas/node_2d.h"
#include "engine/core/text.h"

namespace vellicor {

using engine::Dictionary;
using engine::Vector2;
using PS = PresentationStep;

namespace {

constexpr const char* KIND_IMPACT_FRAME = "impact_frame";
constexpr const char* KIND_CAMERA_FLASH = "camera_flash";
constexpr const char* KIND_CAMERA_SHAKE = "camera_shake";
constexpr const char* KIND_HIT_STOP = "hit_stop";
constexpr const char* KIND_TARGET_REACTION = "target_reaction";
constexpr const char* KIND_FLOATING_TEXT = "floating_text";

}  // namespace

CombatUnitMarks CombatPresentationQueue::marks() const {
  return CombatUnitMarks(collab_.get_stage_node());
}

// --- wiring ---------------------------------------------------------------------

void CombatPresentationQueue::ensure_event_flow() {
  CombatEventBus* bus = collab_.get_combat_event_bus();
  CombatPresentationDirector* director = collab_.get_presentation_director();
  if (!bus || !director) return;
  if (!bus->combat_event_step.is_connected(director,
                                           &CombatPresentationDirector::apply_combat_event_step))
    bus->combat_event_step.connect(director, &CombatPresentationDirector::apply_combat_event_step);
}

void CombatPresentationQueue::ensure_director_flow() {
  CombatPresentationDirector* d = collab_.get_presentation_director();
  if (!d || director_connected_) return;
  director_connected_ = true;
  using Q = CombatPresentationQueue;
  d->animation_requested.connect(this, &Q::on_animation_requested);
  d->impact_frame_requested.connect(this, &Q::on_impact_frame_requested);
  d->camera_flash_requested.connect(this, &Q::on_camera_flash_requested);
  d->camera_shake_requested.connect(this, &Q::on_camera_shake_requested);
  d->hit_stop_requested.connect(this, &Q::on_hit_stop_requested);
  d->target_reaction_requested.connect(this, &Q::on_target_reaction_requested);
  d->floating_text_requested.connect(this, &Q::on_floating_text_requested);
}

void CombatPresentationQueue::connect_mark_signals(const std::string& combatant_id) {
  CombatUnitMark* m = marks().find(combatant_id);
  if (!m) return;
  using Q = CombatPresentationQueue;
  if (!m->combat_animation_frame_reached.is_connected(this, &Q::on_mark_frame_reached))
    m->combat_animation_frame_reached.connect(this, &Q::on_mark_frame_reached);
  if (!m->combat_animation_finished.is_connected(this, &Q::on_mark_animation_finished))
    m->combat_animation_finished.connect(this, &Q::on_mark_animation_finished);
}

void CombatPresentationQueue::connect_all_mark_signals() {
  for (CombatUnitMark* m : marks().all()) connect_mark_signals(m->get_combatant_id());
}

// --- the director's signals --------------------------------------------------------

void CombatPresentationQueue::on_animation_requested(const std::string& actor_id,
                                                     const std::string& animation,
                                                     const Dictionary&) {
  play_model_animation(actor_id, animation);
}

void CombatPresentationQueue::on_impact_frame_requested(double duration, const Dictionary& step) {
  StepArgs args;
  args.duration = duration;
  take(KIND_IMPACT_FRAME, step, args);
}

void CombatPresentationQueue::on_camera_flash_requested(double duration, double intensity,
                                                        const Dictionary& step) {
  StepArgs args;
  args.duration = duration;
  args.intensity = intensity;
  take(KIND_CAMERA_FLASH, step, args);
}

void CombatPresentationQueue::on_camera_shake_requested(double strength, double duration,
                                                        const Dictionary& step) {
  StepArgs args;
  args.strength = strength;
  args.duration = duration;
  take(KIND_CAMERA_SHAKE, step, args);
}

void CombatPresentationQueue::on_hit_stop_requested(double duration, const Dictionary& step) {
  StepArgs args;
  args.duration = duration;
  take(KIND_HIT_STOP, step, args);
}

void CombatPresentationQueue::on_target_reaction_requested(const std::string& target_id,
                                                           const std::string& animation,
                                                           const Dictionary& step) {
  StepArgs args;
  args.target_id = target_id;
  args.animation = animation;
  take(KIND_TARGET_REACTION, step, args);
}

void CombatPresentationQueue::on_floating_text_requested(const std::string& target_id,
                                                         const std::string& text,
                                                         const Dictionary& step) {
  StepArgs args;
  args.target_id = target_id;
  args.text = text;
  take(KIND_FLOATING_TEXT, step, args);
}

// --- holding and releasing --------------------------------------------------------------

void CombatPresentationQueue::take(const char* kind, const Dictionary& step, const StepArgs& args) {
  if (!hold_or_drop(kind, step, args)) play_now(kind, step, args);
}

bool CombatPresentationQueue::hold_or_drop(const char* kind, const Dictionary& step,
                                           const StepArgs& args) {
  const std::string actor = step.get_string(PS::KEY_TRIGGER_ACTOR_ID);
  const int64_t frame = step.get_int(PS::KEY_TRIGGER_FRAME, -1);
  if (actor.empty() || frame < 0) return false;
  const CombatUnitMarks marks = this->marks();
  if (!marks.find(actor)) return false;
  if (marks.is_defeated(actor)) return true;  // dropped: its blow never lands now
  const std::string awaited = step.get_string(PS::KEY_TRIGGER_MODEL_ANIMATION);
  if (!marks.is_playing(actor, awaited)) return false;
  connect_mark_signals(actor);
  auto it = std::find_if(pending_.begin(), pending_.end(),
                         [&](const auto& entry) { return entry.first == actor; });
  if (it == pending_.end()) {
    pending_.emplace_back(actor, std::vector<PendingStep>{});
    it = std::prev(pending_.end());
  }
  it->second.push_back(PendingStep{kind, step, args, frame});
  return true;
}

int64_t CombatPresentationQueue::pending_step_count() const {
  int64_t n = 0;
  for (const auto& entry : pending_) n += int64_t(entry.second.size());
  return n;
}

void CombatPresentationQueue::release(const std::string& actor_id,
                                      const std::string& model_animation, int64_t frame,
                                      bool forced) {
  auto it = std::find_if(pending_.begin(), pending_.end(),
                         [&](const auto& entry) { return entry.first == actor_id; });
  if (it == pending_.end()) return;
  std::vector<PendingStep> due, kept;
  for (PendingStep& p : it->second) {
    const std::string awaited = p.step.get_string(PS::KEY_TRIGGER_MODEL_ANIMATION);
    const bool matches = awaited.empty() || awaited == model_animation;
    (matches && (forced || frame >= p.trigger_frame) ? due : kept).push_back(std::move(p));
  }
  if (kept.empty())
    pending_.erase(it);
  else
    it->second = std::move(kept);
  for (const PendingStep& p : due) play_now(p.kind.c_str(), p.step, p.args);
}

void CombatPresentationQueue::on_mark_frame_reached(const std::string& combatant_id,
                                                    const std::string& model_animation,
                                                    const std::string&, int64_t frame) {
  release(combatant_id, model_animation, frame, false);
}

void CombatPresentationQueue::on_mark_animation_finished(const std::string& combatant_id,
                                                         const std::string& model_animation,
                                                         const std::string&) {
  release(combatant_id, model_animation, INT32_MAX, true);
  mark_animation_finished.emit();
}

// --- playing ----------------------------------------------------------------------------

void CombatPresentationQueue::play_now(const char* kind, const Dictionary& step,
                                       const StepArgs& args) {
  const std::string_view k = kind;
  if (k == KIND_HIT_STOP) return play_hit_stop(args.duration);
  if (k == KIND_TARGET_REACTION) return play_model_animation(args.target_id, args.animation);
  if (k == KIND_FLOATING_TEXT) return play_floating_text(args.target_id, args.text, step);
  CombatImpactFeedback* impact = collab_.get_impact_feedback();
  if (!impact) return;
  impact->set_viewport_size(collab_.get_viewport_size());
  if (k == KIND_IMPACT_FRAME)
    play_impact_frame(args.duration, step);
  else if (k == KIND_CAMERA_FLASH)
    impact->play_camera_flash(args.duration, args.intensity, step);
  else if (k == KIND_CAMERA_SHAKE)
    impact->play_camera_shake(args.strength, args.duration, step);
}

void CombatPresentationQueue::play_impact_frame(double duration, const Dictionary& step) {
  Dictionary centred = step;
  if (!step.has("impact_center") && !step.has("impact_uv")) {
    collab_.place_lineups();
    Vector2 point;
    if (marks().hit_point(step.get_string(PS::KEY_TARGET_ID), point)) {
      const Vector2 view = collab_.get_viewport_size();
      centred["impact_center"] = Vector2(std::clamp(point.x / std::max(view.x, 1.0f), 0.0f, 1.0f),
                                         std::clamp(point.y / std::max(view.y, 1.0f), 0.0f, 1.0f));
    }
  }
  collab_.get_impact_feedback()->play_impact_frame(duration, centred);
}

void CombatPresentationQueue::play_model_animation(const std::string& combatant_id,
                                                   const std::string& animation) {
  if (!marks().find(combatant_id)) return;
  connect_mark_signals(combatant_id);
  CombatUnitMark* m = marks().play(combatant_id, animation);
  // A reaction released together with a hit stop starts frozen.
  if (m && hit_stop_remaining_ > 0.0) m->set_combat_animation_frozen(true);
}

void CombatPresentationQueue::play_hit_stop(double duration) {
  if (!std::isfinite(duration)) duration = 0.0;
  duration = std::max(duration, 0.001);
  hit_stop_duration_ = duration;
  hit_stop_remaining_ = std::max(hit_stop_remaining_, duration);
  marks().freeze_all(true);
}

void CombatPresentationQueue::advance_hit_stop(double delta) {
  if (hit_stop_remaining_ <= 0.0) return;
  if (!std::isfinite(delta) || delta < 0.0) delta = 0.0;
  hit_stop_remaining_ = std::max(0.0, hit_stop_remaining_ - delta);
  if (hit_stop_remaining_ <= 0.0) marks().freeze_all(false);
}

Dictionary CombatPresentationQueue::hit_stop_state() const {
  return Dictionary{{"active", hit_stop_remaining_ > 0.0},
                    {"duration", hit_stop_duration_},
                    {"remaining", hit_stop_remaining_}};
}

Vector2 CombatPresentationQueue::target_point(const std::string& combatant_id) {
  collab_.place_lineups();
  Vector2 point;
  if (marks().hit_point(combatant_id, point)) return point;
  return collab_.get_stage_rect().get_center();
}

void CombatPresentationQueue::play_floating_text(const std::string& target_id,
                                                 const std::string& text, const Dictionary& step) {
  if (engine::strip(text).empty()) return;
  const int64_t counter = ++floating_text_counter_;
  const std::string role = step.get_string(PS::KEY_ROLE, CombatFloatingText::ROLE_STATUS);
  const std::string style = step.get_string(PS::KEY_STYLE, PS::FLOATING_TEXT_STYLE_COMIC_COMBAT);
  CombatFloatingText::Placement placement;
  placement.keep_inside = collab_.get_stage_rect();
  if (const CombatTacticalGrid* grid = collab_.get_tactical_grid())
    placement.scale = CombatFloatingText::scale_for_tile(grid->get_tile_size());
  CombatFloatingText::show(collab_.get_stage_node(), counter, target_point(target_id), text, role,
                           style, placement);
}

}  // namespace vellicor
