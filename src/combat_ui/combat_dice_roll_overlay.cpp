/*
 * Plays one roll from a single clock, elapsed_: show_roll turns a request into typed dice and sets
 * the clock to 0, _process moves it on, and poses() works out from it where the dice are and what
 * they show. The child viewport, _draw and the snapshot take their poses from that one function,
 * so they agree at a given time. Table position and scales are shared state set by place_table,
 * which has to run before paths are made or numbers spaced. The dice list, the poses and the die
 * records are matched by index, so their order must stay the same.
 */
#include "combat_ui/combat_dice_roll_overlay.h"

#include <algorithm>
#include <cmath>

#include "combat_ui/combat_dice_viewport.h"
#include "engine/render/font.h"
#include "engine/render/resource_loader.h"
#include "engine/render/shader.h"
#include "engine/render/shader_material.h"
#include "game_assets/game_fonts.h"

namespace vellicor {

using engine::Color;
using engine::Dictionary;
using engine::HorizontalAlignment;
using engine::Rect2;
using engine::Vector2;

namespace {

// The callout fades out over this long once the rolling starts.
constexpr double CALLOUT_FADE = 0.36;
// The outline of the callout and result texts.
const Color TEXT_INK(0.16, 0.07, 0.03, 0.96);
// A die's number stands this far below its point at full size.
constexpr double NUMBER_BASELINE = 7.0;
// The smallest the die's name ("d20") is drawn.
constexpr int MIN_LABEL_PIXELS = 7;

}  // namespace

CombatDiceRollOverlay::CombatDiceRollOverlay() : CombatDiceRollOverlay("DiceRollOverlay") {}

CombatDiceRollOverlay::CombatDiceRollOverlay(std::string name) : Node2D(std::move(name)) {
  // Starts hidden and idle; show_roll turns both on once a roll has at least one die.
  hide();
  set_process(false);
}

// The tilt is used only when drawing: the table rectangle and the dice paths do not depend on it.
void CombatDiceRollOverlay::set_table_tilt(double tilt) {
  if (!std::isfinite(tilt)) return;
  table_tilt_ = tilt;
  queue_redraw();
}

void CombatDiceRollOverlay::_enter_tree() {
  if (!font_loaded_) {
    font_loaded_ = true;
    register_game_fonts();
    font_ = engine::ResourceLoader::load_font(engine::ROCKNROLL_FONT_ASSET);
  }
  // A viewport kept from an earlier entry is left as it is, with its dice.
  if (viewport_.get()) return;
  viewport_ = create_child<CombatDiceViewport>();
  // place_table configures the viewport only when the table's size changes, so a new one has to be
  // given the current size here.
  viewport_->configure(get_table_rect().size);
  // A roll can be shown before the overlay enters a tree, when there is no viewport to build dice
  // in; they are built here, at the time the roll has reached.
  if (has_record_) {
    viewport_->rebuild_dice(roll_.dice);
    place_dice();
  }
}

// The clock is not touched, so a roll in progress goes on from the same moment.
void CombatDiceRollOverlay::set_layout_rect(Rect2 rect) {
  if (!is_finite(rect)) return;
  layout_rect_ = rect;
  const Vector2 was = table_rect_.size;
  place_table();
  // A roll carried across a resize rolls on to the new table: paths made
  // for the old one would end off it.
  if (has_record_ && table_rect_.size != was) {
    // Retracing makes the paths afresh and so loses the spacing of the resting points; settle_dice
    // has to follow, to space them again and put the new paths in the record.
    combat_dice::retrace(roll_.dice, table_rect_.size);
    settle_dice();
  }
  place_dice();
  queue_redraw();
}

// Only stores the rectangles, so a table already on screen does not jump; place_table reads them
// when it next runs.
void CombatDiceRollOverlay::set_keep_clear(std::vector<Rect2> rects,
                                           std::vector<Rect2> bystanders) {
  const auto not_finite = [](const Rect2& r) { return !is_finite(r); };
  std::erase_if(rects, not_finite);
  std::erase_if(bystanders, not_finite);
  keep_clear_ = std::move(rects);
  bystanders_ = std::move(bystanders);
}

void CombatDiceRollOverlay::place_table() {
  const combat_dice::TablePlace place =
      combat_dice::table_rect_clear_of(layout_rect_, keep_clear_, bystanders_);
  // Compared before table_rect_ is overwritten; a table that only moves keeps its 3D scene as
  // configured.
  const bool resized = place.table.size != table_rect_.size;
  table_rect_ = place.table;
  text_scale_ = place.text_scale;
  dice_scale_ = combat_dice::dice_scale(table_rect_.size);
  if (CombatDiceViewport* v = viewport_.get()) {
    if (resized) v->configure(table_rect_.size);
    v->set_die_scale(dice_scale_);
  }
}

void CombatDiceRollOverlay::settle_dice() {
  std::vector<Rect2> boxes;
  boxes.reserve(roll_.dice.size());
  // One box per die in the order of the dice, since keep_numbers_apart pairs them by index. The
  // final value is measured, not the flickering one, because only the resting points are spaced.
  for (const combat_dice::Die& d : roll_.dice) {
    const double size = combat_dice::die_screen_size(d.index, dice_scale_);
    const int font = combat_dice::die_font_size(size, dice_scale_);
    const std::string value = std::to_string(d.value);
    // Without a font a digit counts as 0.6 of the text size: "20" at size 23 gives 23 × 0.6 × 2 =
    // 27.6 pixels.
    const double w = font_ ? font_->get_string_width(value, font) : font * 0.6 * value.size();
    // The number's ink as drawn, its shadow with it: centred on the die,
    // from about its cap height above the baseline to just below it.
    const double baseline = NUMBER_BASELINE * dice_scale_;
    // At full scale and text size 23 the box runs from 7 − 17.25 = −10.25 to 10 pixels, relative
    // to the die's point.
    boxes.push_back(Rect2(-w / 2.0, baseline - 0.75 * font, w + 1.5, 0.75 * font + 3.0));
  }
  combat_dice::keep_numbers_apart(roll_.dice, boxes, table_rect_.size);
  combat_dice::write_paths(roll_);
}

// Keeps the flag and the engine's per-frame processing in step; change them only together.
void CombatDiceRollOverlay::set_advancing(bool on) {
  advancing_ = on;
  set_process(on);
}

void CombatDiceRollOverlay::show_roll(const Dictionary& roll_data) {
  // The table comes first because the paths are made for its size.
  place_table();
  roll_ = combat_dice::read_roll_request(roll_data, get_table_rect().size);
  has_record_ = true;
  settle_dice();
  elapsed_ = 0.0;
  // A roll without dice stays hidden and does not advance, yet its record is kept and still
  // appears in the snapshot.
  const bool any = !roll_.dice.empty();
  set_visible(any);
  set_advancing(any);
  // Built before place_dice, which addresses the dice by index.
  if (CombatDiceViewport* v = viewport_.get()) v->rebuild_dice(roll_.dice);
  place_dice();
  queue_redraw();
}

void CombatDiceRollOverlay::advance_roll_animation(double delta) {
  if (!has_record_) return;
  if (!std::isfinite(delta) || delta < 0) delta = 0;
  // Capped so that the end is met exactly: 1.70 + 0.10 gives 1.76, not 1.80. The record outlives
  // the end, so later snapshots still describe the finished roll.
  elapsed_ = std::min(elapsed_ + delta, combat_dice::TOTAL_DURATION);
  if (elapsed_ >= combat_dice::TOTAL_DURATION) {
    hide();
    set_advancing(false);
  }
  place_dice();
  queue_redraw();
}

void CombatDiceRollOverlay::_process(double delta) {
  if (advancing_) advance_roll_animation(delta);
}

std::vector<combat_dice::DiePose> CombatDiceRollOverlay::poses() const {
  std::vector<combat_dice::DiePose> out;
  out.reserve(roll_.dice.size());
  const Rect2 table = get_table_rect();
  for (const combat_dice::Die& d : roll_.dice)
    out.push_back(combat_dice::die_pose(d, elapsed_, table, dice_scale_));
  return out;
}

void CombatDiceRollOverlay::place_dice() {
  CombatDiceViewport* v = viewport_.get();
  if (!v) return;
  const std::vector<combat_dice::DiePose> p = poses();
  for (size_t i = 0; i < p.size(); ++i) v->place_die(int(i), p[i].position_3d, p[i].rotation_euler);
}

// Starts from the request's record, then sets the live keys over it, so a request key such as
// "phase" or "visible" does not survive.
Dictionary CombatDiceRollOverlay::get_roll_snapshot() const {
  Dictionary s;
  if (has_record_) s = roll_.record;
  s.set("visible", has_record_ && is_visible());
  // With no roll yet the phase reads as complete, so a reader waiting for the end does not wait on
  // nothing.
  s.set("phase", has_record_ ? combat_dice::phase_at(elapsed_) : combat_dice::PHASE_COMPLETE);
  if (has_record_) s.set("elapsed", elapsed_);
  s.set("mode", "3d_physics");
  s.set("table_plane", "parchment");
  s.set("gravity_axis", "inward_depth");
  s.set("viewport_mode", combat_dice::VIEWPORT_MODE_LABEL);
  engine::Array dice;
  if (has_record_) {
    s.set("table_rect", get_table_rect());
    const std::vector<combat_dice::DiePose> p = poses();
    for (size_t i = 0; i < p.size(); ++i)
      dice.push_back(combat_dice::die_snapshot(roll_.die_records[i], p[i]));
  }
  s.set("dice", dice);
  if (has_record_) {
    const engine::ShaderMaterial* m = get_material().get();
    // The path comes from the overlay's own material, and is empty when it has no material or no
    // shader.
    s.set("shader_path", m && m->get_shader() ? m->get_shader()->get_path() : std::string());
  }
  return s;
}

void CombatDiceRollOverlay::_draw() {
  if (!has_record_ || !is_visible()) return;
  const Rect2 table = get_table_rect();
  const double x = table.position.x, y = table.position.y;
  const double w = table.size.x, h = table.size.y;
  // A negative tilt leans the top to the right: −0.08 on a table 400 wide gives s = 32 pixels. The
  // bottom corners stay on the rectangle.
  const double s = -w * table_tilt_;

  const std::vector<Vector2> quad = {Vector2(x + s, y), Vector2(x + w + s, y),
                                     Vector2(x + w, y + h), Vector2(x, y + h)};
  draw_colored_polygon(quad, Color(0.16, 0.09, 0.045, 0.82));
  draw_closed_polyline(quad, Color(0.88, 0.61, 0.3, 0.26), 2.0);
  draw_line(Vector2(x + 30, y + 0.54 * h), Vector2(x + w - 30, y + 0.46 * h),
            Color(0.95, 0.72, 0.38, 0.14), 2.0);

  // The image is the table plus the padding on each side at one pixel per
  // world unit: drawn into the grown rectangle, each die sits under its number.
  if (CombatDiceViewport* v = viewport_.get())
    draw_texture_rect(v->get_texture(), table.grow(combat_dice::VIEWPORT_PADDING));

  // The numbers shrink with the dice on a narrow table; the die's name
  // only as far as it still reads.
  const std::vector<combat_dice::DiePose> p = poses();
  const double dk = dice_scale_;
  // At dice scale 0.5 the name would be 5 pixels, so it is held at 7.
  const int label_size = std::max(MIN_LABEL_PIXELS, int(std::lround(10 * dk)));
  for (size_t i = 0; i < p.size(); ++i) {
    const std::string value = std::to_string(p[i].display_value);
    const double size = p[i].size;
    const Vector2 at = p[i].screen_position;
    // The pale shadow goes first, 1.5 pixels right and down at full scale, so the dark number lies
    // over it. Both are centred in a box as wide as the die.
    draw_string(font_, at + Vector2(-size / 2 + 1.5 * dk, (NUMBER_BASELINE + 1.5) * dk), value,
                HorizontalAlignment::CENTER, size, p[i].font_size, Color(1.0, 0.91, 0.64, 0.42));
    draw_string(font_, at + Vector2(-size / 2, NUMBER_BASELINE * dk), value,
                HorizontalAlignment::CENTER, size, p[i].font_size, Color(0.12, 0.045, 0.025, 0.96));
    draw_string(font_, at + Vector2(-size / 2, size * 0.46), roll_.dice[i].mesh_type,
                HorizontalAlignment::CENTER, size, label_size, Color(0.18, 0.075, 0.035, 0.82));
  }

  // Full until 0.24 s, half at 0.42 s (1 − 0.18 / 0.36), gone at 0.60 s, while the dice are still
  // rolling.
  const double opacity =
      elapsed_ < combat_dice::CALLOUT_DURATION
          ? 1.0
          : engine::clampf(1.0 - (elapsed_ - combat_dice::CALLOUT_DURATION) / CALLOUT_FADE, 0, 1);
  // Pale gold alone does not read on cream paper: every text is outlined
  // in ink, and the texts shrink with a small stage as the table does.
  const double k = text_scale_;
  const combat_dice::TextSizes sizes = combat_dice::text_sizes(k);
  // The outline stops shrinking at 3 pixels: a scale of 0.4 would round to 2.
  const int outline = std::max(3, int(std::lround(6 * k)));
  if (opacity > 0)
    draw_string(font_, Vector2(x, y - 22 * k), roll_.callout_text, HorizontalAlignment::CENTER, w,
                sizes.callout, Color(1.0, 0.86, 0.34, opacity), outline,
                TEXT_INK.with_alpha(opacity));

  // Held back until the reveal at 0.82 s, so the texts do not give the result away while the
  // numbers flicker. Each has its own fixed baseline, so damage without an outcome does not move
  // up.
  if (combat_dice::is_revealed(elapsed_)) {
    const std::string& outcome = roll_.outcome_text;
    const std::string& damage = roll_.damage_text;
    if (!outcome.empty())
      draw_string(font_, Vector2(x, y + h + 48 * k), outcome, HorizontalAlignment::CENTER, w,
                  sizes.outcome, Color(1.0, 0.82, 0.26, 0.96), outline, TEXT_INK);
    if (!damage.empty())
      draw_string(font_, Vector2(x, y + h + 90 * k), damage, HorizontalAlignment::CENTER, w,
                  sizes.damage, Color(1.0, 0.9, 0.48, 0.92), outline, TEXT_INK);
  }
}

}  // namespace vellicor
