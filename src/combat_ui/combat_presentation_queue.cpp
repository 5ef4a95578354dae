/*
 * Plays the director's typed steps on the units' marks, the impact feedback and the floating
 * texts. A step arrives in on_step_requested and is either played at once by play_now, dropped, or
 * stored in pending_ under its attacker. The marks' frame and finish signals lead to release,
 * which plays the stored steps that have come due. A running hit stop is shared state:
 * play_hit_stop freezes the marks, play_model_animation freezes those that start meanwhile, and
 * advance_hit_stop has to be called with the frame time for them to thaw.
 */
#include "combat_ui/combat_presentation_queue.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "combat/combat_ability_resolver.h"
#include "combat/combat_event.h"
#include "combat_ui/combat_event_bus.h"
#include "combat_ui/combat_floating_text.h"
#include "combat_ui/combat_impact_feedback.h"
#include "combat_ui/combat_layout.h"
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
using Kind = CombatPresentationStep::Kind;

CombatUnitMarks CombatPresentationQueue::marks() const {
  return CombatUnitMarks(collab_.get_stage_node());
}

// --- wiring ---------------------------------------------------------------------

void CombatPresentationQueue::ensure_event_flow() {
  CombatEventBus* bus = collab_.get_combat_event_bus();
  CombatPresentationDirector* director = collab_.get_presentation_director();
  if (!bus || !director) return;
  // The connection is tested on the bus itself, so this can run before every attack without a step
  // reaching the director twice.
  if (!bus->combat_event_step.is_connected(director,
                                           &CombatPresentationDirector::apply_combat_event_step))
    bus->combat_event_step.connect(director, &CombatPresentationDirector::apply_combat_event_step);
}

Dictionary CombatPresentationQueue::play_attack_event(const std::string& attacker_id,
                                                      const std::string& target_id,
                                                      const Dictionary& payload) {
  // Connected before the bus plays, because the steps of this very event have to find the director
  // listening. A missing director does not stop the event; only a missing bus does.
  ensure_event_flow();
  CombatEventBus* bus = collab_.get_combat_event_bus();
  if (!bus) return {};
  return bus->play_attack_event(attacker_id, target_id, payload);
}

Dictionary CombatPresentationQueue::play_ability_event(const Dictionary& request) {
  const CombatAbilityResolver::AttackEvent event =
      CombatAbilityResolver::resolve_attack_event(request);
  // A request that does not resolve to an attack ends here, before the bus is touched.
  if (!event.is_attack) return {};
  return play_attack_event(event.attacker_id, event.target_id, event.payload);
}

void CombatPresentationQueue::ensure_impact_feedback() {
  CombatImpactFeedback* impact = collab_.get_impact_feedback();
  if (!impact) return;
  impact->set_viewport_size(layout_.viewport_size());
  if (!impact->camera_offset_changed.is_connected(
          this, &CombatPresentationQueue::on_camera_offset_changed))
    impact->camera_offset_changed.connect(this, &CombatPresentationQueue::on_camera_offset_changed);
}

void CombatPresentationQueue::on_camera_offset_changed(Vector2 offset) {
  // A non-finite offset counts as no shake. The value is stored before the camera is synced, so a
  // sync that asks for camera_shake_offset() gets the new one.
  camera_shake_offset_ = offset.is_finite() ? offset : Vector2();
  layout_.sync_camera();
}

void CombatPresentationQueue::ensure_director_flow() {
  CombatPresentationDirector* d = collab_.get_presentation_director();
  // The flag is set only when a director is there to connect to, so a call that came too early can
  // simply be repeated.
  if (!d || director_connected_) return;
  director_connected_ = true;
  d->step_requested.connect(this, &CombatPresentationQueue::on_step_requested);
}

void CombatPresentationQueue::connect_mark_signals(const std::string& combatant_id) {
  CombatUnitMark* m = marks().find(combatant_id);
  if (!m) return;
  using Q = CombatPresentationQueue;
  // Each signal is tested by itself, as this runs for a mark on every animation and every held
  // step; a double connection would report each frame twice.
  if (!m->combat_animation_frame_reached.is_connected(this, &Q::on_mark_frame_reached))
    m->combat_animation_frame_reached.connect(this, &Q::on_mark_frame_reached);
  if (!m->combat_animation_finished.is_connected(this, &Q::on_mark_animation_finished))
    m->combat_animation_finished.connect(this, &Q::on_mark_animation_finished);
}

void CombatPresentationQueue::connect_all_mark_signals() {
  for (CombatUnitMark* m : marks().all()) connect_mark_signals(m->get_combatant_id());
}

// --- the director's steps, held or played ------------------------------------------

void CombatPresentationQueue::on_step_requested(const CombatPresentationStep& step) {
  // The attacker's own animation starts now: it is what the other steps wait for.
  if (step.kind == Kind::ATTACKER_ANIMATION)
    return play_model_animation(step.actor_id, step.animation);
  if (!hold_or_drop(step)) play_now(step);
}

// The order of the tests decides the outcome. A step without a trigger, or whose attacker has no
// mark, plays now; a defeated attacker's step is swallowed; a step whose awaited animation is not
// running plays now, as no frame signal would ever free it. Only what remains is stored.
bool CombatPresentationQueue::hold_or_drop(const CombatPresentationStep& step) {
  const std::string& actor = step.trigger_actor_id;
  if (actor.empty() || step.trigger_frame < 0) return false;
  const CombatUnitMarks marks = this->marks();
  if (!marks.find(actor)) return false;
  if (marks.is_defeated(actor)) return true;  // dropped: its blow never lands now
  if (!marks.is_playing(actor, step.trigger_model_animation)) return false;
  // Without this connection the stored step would have nothing to release it.
  connect_mark_signals(actor);
  auto it = std::find_if(pending_.begin(), pending_.end(),
                         [&](const auto& entry) { return entry.first == actor; });
  if (it == pending_.end()) {
    pending_.emplace_back(actor, std::vector<CombatPresentationStep>{});
    it = std::prev(pending_.end());
  }
  it->second.push_back(step);
  return true;
}

int64_t CombatPresentationQueue::pending_step_count() const {
  int64_t n = 0;
  for (const auto& entry : pending_) n += int64_t(entry.second.size());
  return n;
}

// Splits the attacker's stored steps into those due and those kept, both in arrival order. With
// steps waiting for frames 2 and 5 of the same animation, a report of frame 3 plays the first and
// keeps the second. Frames are compared with >=, so a skipped frame number still releases its
// step. With forced set, the frame no longer matters, but the animation name still has to match.
void CombatPresentationQueue::release(const std::string& actor_id,
                                      const std::string& model_animation, int64_t frame,
                                      bool forced) {
  auto it = std::find_if(pending_.begin(), pending_.end(),
                         [&](const auto& entry) { return entry.first == actor_id; });
  if (it == pending_.end()) return;
  std::vector<CombatPresentationStep> due, kept;
  for (CombatPresentationStep& p : it->second) {
    const std::string& awaited = p.trigger_model_animation;
    const bool matches = awaited.empty() || awaited == model_animation;
    (matches && (forced || frame >= p.trigger_frame) ? due : kept).push_back(std::move(p));
  }
  // The store is brought up to date before anything plays. A played step can start an animation,
  // and signals from that may lead back here; they then find neither moved-from steps nor ones
  // already due.
  if (kept.empty())
    pending_.erase(it);
  else
    it->second = std::move(kept);
  for (const CombatPresentationStep& p : due) play_now(p);
}

void CombatPresentationQueue::on_mark_frame_reached(const std::string& combatant_id,
                                                    const std::string& model_animation,
                                                    const std::string&, int64_t frame) {
  release(combatant_id, model_animation, frame, false);
}

void CombatPresentationQueue::on_mark_animation_finished(const std::string& combatant_id,
                                                         const std::string& model_animation,
                                                         const std::string&) {
  // The animation is over, so no later frame can come: every step waiting for it plays now, even
  // one whose trigger frame lies beyond the last frame.
  release(combatant_id, model_animation, INT32_MAX, true);
  mark_animation_finished.emit();
}

// --- playing ----------------------------------------------------------------------------

void CombatPresentationQueue::play_now(const CombatPresentationStep& step) {
  // The first four kinds need no impact feedback and return from the switch; the other three break
  // out of it and are skipped when there is none.
  switch (step.kind) {
    case Kind::ATTACKER_ANIMATION:
      return play_model_animation(step.actor_id, step.animation);
    case Kind::HIT_STOP:
      return play_hit_stop(step.duration);
    case Kind::TARGET_REACTION:
      return play_model_animation(step.target_id, step.animation);
    case Kind::FLOATING_TEXT:
      return play_floating_text(step);
    case Kind::IMPACT_FRAME:
    case Kind::CAMERA_FLASH:
    case Kind::CAMERA_SHAKE:
      break;
  }
  CombatImpactFeedback* impact = collab_.get_impact_feedback();
  if (!impact) return;
  impact->set_viewport_size(layout_.viewport_size());
  if (step.kind == Kind::IMPACT_FRAME)
    play_impact_frame(step);
  else if (step.kind == Kind::CAMERA_FLASH)
    impact->play_camera_flash(step.duration, step.intensity, step.record);
  else
    impact->play_camera_shake(step.strength, step.duration, step.record);
}

void CombatPresentationQueue::play_impact_frame(const CombatPresentationStep& step) {
  Dictionary centred = step.record;
  // A centre the step brings itself wins. Otherwise the marks are laid out first, so that the hit
  // point matches the current window.
  if (!centred.has("impact_center") && !centred.has("impact_uv")) {
    layout_.place_lineups();
    Vector2 point;
    if (marks().hit_point(step.target_id, point)) {
      const Vector2 view = layout_.viewport_size();
      // The centre is a fraction of the window: a point at (960, 270) in a 1920 by 1080 window
      // gives (0.5, 0.25). The lower bound of 1 prevents a division by zero, and the clamp keeps a
      // target outside the window on its edge.
      centred["impact_center"] = Vector2(std::clamp(point.x / std::max(view.x, 1.0f), 0.0f, 1.0f),
                                         std::clamp(point.y / std::max(view.y, 1.0f), 0.0f, 1.0f));
    }
  }
  // The pointer is not tested here: play_now calls this only after it has found the feedback.
  collab_.get_impact_feedback()->play_impact_frame(step.duration, centred);
}

void CombatPresentationQueue::play_model_animation(const std::string& combatant_id,
                                                   const std::string& animation) {
  if (!marks().find(combatant_id)) return;
  // Connected before the animation starts, so that its first frames are heard too.
  connect_mark_signals(combatant_id);
  CombatUnitMark* m = marks().play(combatant_id, animation);
  // A reaction released together with a hit stop starts frozen.
  if (m && hit_stop_remaining_ > 0.0) m->set_combat_animation_frozen(true);
}

// A new hit stop never shortens a running one. With 0.08 s left, a stop of 0.05 s leaves 0.08 s
// remaining, while the reported duration becomes 0.05. A zero, negative or non-finite duration
// becomes 0.001 s, so the freeze always has a remainder that advance_hit_stop can count down and
// end.
void CombatPresentationQueue::play_hit_stop(double duration) {
  if (!std::isfinite(duration)) duration = 0.0;
  duration = std::max(duration, 0.001);
  hit_stop_duration_ = duration;
  hit_stop_remaining_ = std::max(hit_stop_remaining_, duration);
  marks().freeze_all(true);
}

// The early return means the marks are thawed once, on the call that brings the remainder to 0. A
// bad delta counts as 0 and leaves the stop running.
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
  layout_.place_lineups();
  Vector2 point;
  if (marks().hit_point(combatant_id, point)) return point;
  return layout_.stage_rect().get_center();
}

void CombatPresentationQueue::follow_floating_texts() {
  const CombatUnitMarks units = marks();
  CombatFloatingText::follow_targets(collab_.get_stage_node(),
                                     [&](const std::string& id) -> std::optional<Vector2> {
                                       Vector2 point;
                                       // A target without a hit point gives nullopt, not a made-up
                                       // position.
                                       if (units.hit_point(id, point)) return point;
                                       return std::nullopt;
                                     });
}

void CombatPresentationQueue::play_floating_text(const CombatPresentationStep& step) {
  // Blank text is turned away before the counter rises, so only texts that are shown use up a
  // number; the first gets 1.
  if (engine::strip(step.text).empty()) return;
  const int64_t counter = ++floating_text_counter_;
  const std::string role = step.role.value_or(CombatFloatingText::ROLE_STATUS);
  const std::string style = step.style.value_or(PS::FLOATING_TEXT_STYLE_COMIC_COMBAT);
  CombatFloatingText::Placement placement;
  placement.keep_inside = layout_.stage_rect();
  placement.target_id = step.target_id;
  // Without a grid the placement keeps its own default scale.
  if (const CombatTacticalGrid* grid = collab_.get_tactical_grid())
    placement.scale = CombatFloatingText::scale_for_tile(grid->get_tile_size());
  CombatFloatingText::show(collab_.get_stage_node(), counter, target_point(step.target_id),
                           step.text, role, style, placement);
}

}  // namespace vellicor
