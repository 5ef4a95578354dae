/*
 * Moves, lays out and handles input for a board on a damped spring with a PLAY plate hanging below
 * it. Each step advances the clock, the reveal and the feedback fades, then offset and rotation,
 * then the rope sound, and last the labels and a redraw. A drag writes offset, velocity and
 * rotation directly, and a release hands them back to the spring. Drawing geometry and hit tests
 * derive from the same offset, rotation and reveal, so what is seen and what is pressed stay
 * together. Entering the tree builds the labels before laying them out.
 */
#include "menu/title_hanging_sign.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input_event.h"
#include "engine/input/pointer_event.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"
#include "engine/ui/label.h"
#include "menu/main_menu_theme.h"

namespace vellicor {

using engine::Color;
using engine::Dictionary;
using engine::Vector2;

namespace {

constexpr double ROPE_SAG = 0.22;
constexpr double CORD_SAG = 0.12;
// Lies above the 0.26 limit of rotation_from_offset plus the default idle swing of 0.018, so only
// overshoot reaches it.
constexpr double MAX_ROTATION = 0.34;
constexpr double MAX_RELEASE_SPEED = 900.0;
// With the speed limit above, the fastest fling starts at 900 * 0.55 = 495 px/s.
constexpr double RELEASE_DAMPING = 0.55;
constexpr double TOUCH_DRAG_SPEED = 900.0;

// Seven points of the quadratic curve from `a` to `b` that sags by `sag`
// times their distance below their midpoint.
std::vector<Vector2> sagging_curve(Vector2 a, Vector2 b, double sag) {
  // The curve passes halfway to its control point: ends 100 apart with a sag of 0.22 put the
  // control 22 below the midpoint and the middle of the curve 11 below.
  Vector2 control = (a + b) * 0.5 + Vector2(0, a.distance_to(b) * sag);
  std::vector<Vector2> points;
  points.reserve(7);
  for (int i = 0; i <= 6; ++i) {
    double t = i / 6.0, u = 1.0 - t;
    points.push_back(a * (u * u) + control * (2 * u * t) + b * (t * t));
  }
  return points;
}

// Whether `point`, seen from `center` turned back by `rotation`, lies in
// the `size` rectangle centred there (edges included).
bool in_turned_rect(Vector2 point, Vector2 center, double rotation, Vector2 size) {
  Vector2 local = (point - center).rotated(-rotation);
  return std::fabs(local.x) <= size.x * 0.5 && std::fabs(local.y) <= size.y * 0.5;
}

struct LabelLook {
  const char* name;
  const char* text;
  double font_size;
  Color color;
  Color outline;
  int outline_size;
};

engine::Label* make_label(engine::Node2D& parent, const LabelLook& look,
                          const std::shared_ptr<engine::Theme>& theme) {
  auto* label = parent.create_child<engine::Label>(look.name, look.text);
  label->set_theme(theme);
  label->set_horizontal_alignment(engine::HorizontalAlignment::CENTER);
  label->set_vertical_alignment(engine::Control::VerticalAlignment::CENTER);
  label->set_mouse_filter(engine::Control::MOUSE_FILTER_IGNORE);
  label->add_theme_font_size_override("font_size", look.font_size);
  label->add_theme_color_override("font_color", look.color);
  label->add_theme_color_override("font_outline_color", look.outline);
  label->add_theme_constant_override("outline_size", look.outline_size);
  return label;
}

void place_box(engine::Label* label, Vector2 position, Vector2 size, double rotation) {
  if (!label) return;
  label->set_size(size);
  label->set_position(position);
  // Turns the box about its own middle rather than its top left corner.
  label->set_pivot_offset(size * 0.5);
  label->set_rotation(rotation);
}

}  // namespace

TitleHangingSign::TitleHangingSign() : TitleHangingSign("TitleHangingSign") {}
TitleHangingSign::TitleHangingSign(std::string name) : Node2D(std::move(name)) {}
TitleHangingSign::~TitleHangingSign() = default;

// --- geometry ------------------------------------------------------------------

double TitleHangingSign::eased_reveal() const {
  double r = play_reveal_;
  // Smoothstep, flat at both ends: 0.5 stays 0.5, and the 0.92 at which PLAY becomes active is
  // already about 0.98 of the way out.
  return r * r * (3.0 - 2.0 * r);
}

// Offset from the board's centre in the board's unturned frame. At the default height of 260 the
// plate slides from 78 to 257.4; full hover raises it by 5 and a fresh press sinks it by 3, giving
// 255.4.
Vector2 TitleHangingSign::play_local_offset() const {
  double h = board_size.y;
  double lift = 5.0 * play_hover_amount_;
  return Vector2(
      0, engine::lerp(0.3 * h, 0.99 * h, eased_reveal()) - lift + 3.0 * play_pressed_depth_);
}

Vector2 TitleHangingSign::get_play_sign_center() const {
  // Turning the offset with the board makes the plate swing along under it.
  return get_board_center() + play_local_offset().rotated(board_rotation_);
}

double TitleHangingSign::get_play_sign_rotation() const {
  // The plate's own sway of up to 0.018 rad grows with the reveal, so it starts from the board's
  // angle.
  return board_rotation_ + std::sin(1.8 * idle_time_) * 0.018 * eased_reveal();
}

double TitleHangingSign::rotation_from_offset(Vector2 offset, Vector2 velocity) const {
  // Tilts towards the side the board is pulled to: 100 px right at 500 px/s gives 0.12 + 0.04 =
  // 0.16 rad. Without speed the limit is reached at about 217 px.
  return engine::clampf(0.0012 * offset.x + 0.00008 * velocity.x, -0.26, 0.26);
}

Vector2 TitleHangingSign::point_to_offset(Vector2 point) const {
  // Measured from the rest position, not from the grabbed spot, so a dragged board brings its
  // centre to the pointer, at most max_drag_distance away.
  return (point - rest_position_).limit_length(max_drag_distance);
}

// The fades can be compared exactly because they end on their targets, while the springs only
// approach theirs and need tolerances. The default idle sway peaks near 0.018 * 1.2 = 0.022 rad/s,
// below the 0.05 limit, so it does not count as motion.
bool TitleHangingSign::is_at_rest() const {
  const bool hover_settled = play_hover_amount_ == 0.0 || play_hover_amount_ == 1.0;
  return !dragging_ && play_reveal_ >= 1.0 && hover_settled && play_hit_flash_ == 0.0 &&
         play_pressed_depth_ == 0.0 && offset_.length() < 0.5 && velocity_.length() < 2.0 &&
         std::fabs(angular_velocity_) < 0.05;
}

bool TitleHangingSign::is_board_hit(Vector2 position) const {
  return in_turned_rect(position, get_board_center(), board_rotation_, board_size);
}

bool TitleHangingSign::is_play_hit(Vector2 position) const {
  return in_turned_rect(position, get_play_sign_center(), get_play_sign_rotation(), play_sign_size);
}

engine::Rect2 TitleHangingSign::get_rest_bounds() const {
  // The board's shadow frame grows it by 12; the PLAY plate's glow by 16 and
  // its press sinks it by 6.
  const engine::Rect2 board(rest_position_ - board_size * 0.5, board_size);
  // 0.99 is the end of the slide in play_local_offset; the two must change together.
  const Vector2 play_center = rest_position_ + Vector2(0, 0.99 * board_size.y);
  engine::Rect2 play(play_center - play_sign_size * 0.5, play_sign_size);
  play = play.grow(16);
  play.size.y += 6;
  return board.grow(12).merge(play);
}

std::vector<engine::Rect2> TitleHangingSign::get_screen_piece_rects() const {
  if (!is_inside_tree() || !is_visible_in_tree()) return {};
  const engine::Transform2D to_screen = get_global_transform_with_canvas();
  auto turned = [&](Vector2 center, double rotation, Vector2 size) {
    // Places a rectangle centred on the origin at its turned position, so the result is the
    // upright box around the turned piece.
    const auto local = engine::Transform2D::from_parts(rotation, Vector2(1, 1), center);
    return engine::transformed_bounds(to_screen * local, engine::Rect2(size * -0.5, size));
  };
  std::vector<engine::Rect2> out{turned(get_board_center(), board_rotation_, board_size)};
  if (play_reveal_ >= PLAY_ACTIVE_REVEAL)
    out.push_back(turned(get_play_sign_center(), get_play_sign_rotation(), play_sign_size));
  return out;
}

std::vector<std::vector<Vector2>> TitleHangingSign::get_rope_segments() const {
  const double w = board_size.x, h = board_size.y;
  std::vector<std::vector<Vector2>> ropes;
  for (double side : {-1.0, 1.0}) {
    // The upper end stays fixed to the rest position while the lower end follows the board's
    // offset and rotation, so the ropes stretch and slant as it moves. By default the anchors lie
    // 201.6 px to each side and 254.8 px above rest.
    Vector2 anchor = rest_position_ + Vector2(side * 0.36 * w, -0.98 * h);
    Vector2 attach =
        get_board_center() + Vector2(side * 0.36 * w, -0.43 * h).rotated(board_rotation_);
    ropes.push_back(sagging_curve(anchor, attach, ROPE_SAG));
  }
  return ropes;
}

std::vector<std::vector<Vector2>> TitleHangingSign::get_play_sign_segments() const {
  if (eased_reveal() <= 0.0) return {};
  const double pw = play_sign_size.x, ph = play_sign_size.y, h = board_size.y;
  const Vector2 play_center = get_play_sign_center();
  const double play_rotation = get_play_sign_rotation();
  std::vector<std::vector<Vector2>> cords;
  for (double side : {-1.0, 1.0}) {
    // Both ends use the plate's width, so the cords hang straight down when neither piece is
    // turned.
    Vector2 top = get_board_center() + Vector2(side * 0.34 * pw, 0.48 * h).rotated(board_rotation_);
    Vector2 bottom = play_center + Vector2(side * 0.34 * pw, -0.46 * ph).rotated(play_rotation);
    cords.push_back(sagging_curve(top, bottom, CORD_SAG));
  }
  return cords;
}

Dictionary TitleHangingSign::get_play_feedback_state() const {
  Dictionary d;
  d.set("play_hovered", play_hovered_);
  d.set("hover_amount", play_hover_amount_);
  // Repeats the hover lift of play_local_offset; keep the factor equal there.
  d.set("hover_lift", 5.0 * play_hover_amount_);
  d.set("hit_flash", play_hit_flash_);
  d.set("pressed_depth", play_pressed_depth_);
  return d;
}

engine::Label* TitleHangingSign::get_title_label() const {
  return title_label_.get();
}
engine::Label* TitleHangingSign::get_subtitle_label() const {
  return subtitle_label_.get();
}
engine::Label* TitleHangingSign::get_play_label() const {
  return play_label_.get();
}

void TitleHangingSign::compute_rest_position() {
  // A height of 720 gives 223.2; below about 597 the floor of 185 takes over.
  rest_position_ = Vector2(viewport_size_.x * 0.5,
                           std::max(185.0, double(viewport_size_.y) * rest_height_ratio));
}

void TitleHangingSign::set_viewport_size(Vector2 size) {
  // Sizes under one pixel are raised to 1. The offset is kept, so a resize moves the board with
  // its rest position without disturbing the motion under way.
  viewport_size_ = Vector2(std::max(double(size.x), 1.0), std::max(double(size.y), 1.0));
  compute_rest_position();
  layout_labels();
  queue_redraw();
}

// --- lifecycle -------------------------------------------------------------------

void TitleHangingSign::_enter_tree() {
  // Raises the sign to at least 80 but keeps a higher index set beforehand.
  set_z_index(std::max(get_z_index(), 80));
  compute_rest_position();
  // Starts above the rest position with no speed; the spring in advance_motion does the dropping.
  // That method caps the offset at 1.45 * max_drag_distance, 522 by default, so a longer drop is
  // cut at the first step.
  offset_ = Vector2(0, -offscreen_drop_distance);
  velocity_ = Vector2();
  build_labels();
  build_rope_sounds();
  set_process(true);
  set_process_input(true);
  layout_labels();
  queue_redraw();
}

void TitleHangingSign::_exit_tree() {
  release_rope_sounds();
}

void TitleHangingSign::_process(double delta) {
  advance_motion(delta);
}

void TitleHangingSign::build_labels() {
  // Entering the tree again keeps the existing labels. The theme is therefore chosen once, and
  // label_theme has to be set before the first entry.
  if (board_content_) return;
  const std::shared_ptr<engine::Theme>& theme = label_theme ? label_theme : main_menu_theme();
  auto* content = create_child<engine::Node2D>("BoardContent");
  board_content_.reset(content);
  const LabelLook title{"TitleLabel",
                        TITLE_TEXT,
                        128,
                        Color(0.12, 0.075, 0.045, 1.0),
                        Color(0.84, 0.54, 0.26, 0.22),
                        2};
  const LabelLook subtitle{"SubtitleLabel",
                           SUBTITLE_TEXT,
                           58,
                           Color(0.66, 0.1, 0.055, 1.0),
                           Color(0.12, 0.045, 0.025, 0.58),
                           2};
  const LabelLook play{
      "PlayLabel", PLAY_TEXT, 34, Color(0.12, 0.065, 0.035, 1.0), Color(0.95, 0.8, 0.52, 0.24), 1};
  title_label_.reset(make_label(*content, title, theme));
  title_label_->set_theme_type_variation(TITLE_VARIATION);
  subtitle_label_.reset(make_label(*content, subtitle, theme));
  play_label_.reset(make_label(*content, play, theme));
  // Holds the PLAY text's font, box and opacity; the sign draws the text.
  play_label_->set_visible(false);
}

void TitleHangingSign::layout_labels() {
  engine::Node2D* content = board_content_.get();
  if (!content) return;
  const double w = board_size.x, h = board_size.y;
  content->set_position(get_board_center());
  content->set_rotation(board_rotation_);
  // Boxes are relative to the board's centre. At a height of 260 the title spans -101.4 to 33.8
  // and the subtitle 31.2 to 98.8.
  place_box(title_label_.get(), Vector2(-w / 2, -0.39 * h), Vector2(w, 0.52 * h), 0.0);
  place_box(subtitle_label_.get(), Vector2(-w / 2, 0.12 * h), Vector2(w, 0.26 * h), 0.0);
  Vector2 play_center = play_local_offset();
  // The parent node already carries the board's rotation, so only the plate's extra sway is passed
  // on.
  place_box(play_label_.get(), play_center - play_sign_size * 0.5, play_sign_size,
            get_play_sign_rotation() - board_rotation_);
  if (engine::Label* p = play_label_.get()) {
    Color m = p->get_modulate();
    m.a = float(eased_reveal());
    p->set_modulate(m);
  }
}

// --- motion ----------------------------------------------------------------------

void TitleHangingSign::advance_motion(double delta) {
  // A long frame advances by MAX_STEP at most, which slows the motion down instead of letting the
  // springs overshoot wildly. Zero and negative steps change nothing.
  const double dt = engine::clampf(delta, 0.0, MAX_STEP);
  if (!(dt > 0.0)) return;
  idle_time_ += dt;
  // By default the reveal runs from 0.88 s to 1.6 s, and PLAY becomes active at 0.88 + 0.92 *
  // 0.72, about 1.54 s. The lower bound on the duration avoids a division by zero.
  play_reveal_ = engine::clampf(
      (idle_time_ - play_reveal_delay) / std::max(play_reveal_duration, 0.001), 0.0, 1.0);

  // Rates are per second: hover fades in 1/7 s, the flash in 1/6 s and the press in 1/9 s.
  play_hover_amount_ = engine::move_toward(play_hover_amount_, play_hovered_ ? 1.0 : 0.0, 7.0 * dt);
  play_hit_flash_ = engine::move_toward(play_hit_flash_, 0.0, 6.0 * dt);
  play_pressed_depth_ = engine::move_toward(play_pressed_depth_, 0.0, 9.0 * dt);

  // While dragged, the pointer owns the offset. Otherwise velocity is updated before position,
  // which keeps the spring steadier than the reverse order. The default damping of 10.5 is below
  // the critical 2 * sqrt(54), about 14.7, so the board overshoots before it settles.
  if (!dragging_) {
    Vector2 acceleration = offset_ * -spring_stiffness - velocity_ * spring_damping;
    velocity_ += acceleration * dt;
    offset_ += velocity_ * dt;
  }
  double target = rotation_from_offset(offset_, velocity_);
  if (!dragging_ && idle_swing_enabled)
    target += std::sin(idle_time_ * idle_swing_speed) * idle_swing_strength;
  double angular_acceleration =
      (target - board_rotation_) * rotation_stiffness - angular_velocity_ * rotation_damping;
  angular_velocity_ += angular_acceleration * dt;
  board_rotation_ += angular_velocity_ * dt;

  offset_ = offset_.limit_length(1.45 * max_drag_distance);
  if (std::fabs(board_rotation_) > MAX_ROTATION) {
    board_rotation_ = board_rotation_ > 0 ? MAX_ROTATION : -MAX_ROTATION;
    // Keeps the direction of the spin but takes out over half of it, so the board does not push on
    // against the limit at full speed.
    angular_velocity_ *= 0.45;
  }

  step_rope_sound(dt);
  layout_labels();
  queue_redraw();
}

// --- input operations ----------------------------------------------------------

void TitleHangingSign::simulate_drag_to(Vector2 position, double delta) {
  dragging_ = true;
  Vector2 next = point_to_offset(position);
  // The floor on the time keeps a zero delta from dividing by zero.
  drag_velocity_ = (next - last_drag_offset_) / std::max(delta, 0.001);
  last_drag_offset_ = next;
  offset_ = next;
  velocity_ = drag_velocity_;
  // Set directly, bypassing the rotation spring, so the board tilts at once with the hand.
  board_rotation_ = rotation_from_offset(offset_, velocity_);
  // A sideways drag at 520 px/s leaves a spin of 0.2 rad/s; 624 px/s reaches the limit.
  angular_velocity_ = engine::clampf(drag_velocity_.x / 2600.0, -0.24, 0.24);
  layout_labels();
  queue_redraw();
}

void TitleHangingSign::simulate_release(Vector2 velocity) {
  dragging_ = false;
  velocity_ = velocity.limit_length(MAX_RELEASE_SPEED) * RELEASE_DAMPING;
  drag_velocity_ = velocity_;
}

bool TitleHangingSign::simulate_play_hover(Vector2 position) {
  // Stays false until the reveal reaches PLAY_ACTIVE_REVEAL, even with the pointer over the plate.
  bool hovered = play_reveal_ >= PLAY_ACTIVE_REVEAL && is_play_hit(position);
  if (hovered != play_hovered_) {
    play_hovered_ = hovered;
    queue_redraw();
  }
  return play_hovered_;
}

bool TitleHangingSign::simulate_play_press(Vector2 position) {
  if (play_reveal_ < PLAY_ACTIVE_REVEAL || !is_play_hit(position)) return false;
  play_hovered_ = true;
  // The feedback is set before the signal, so handlers see the pressed state. Members are still
  // used after the emit, so a handler must not destroy the sign on the spot.
  play_hit_flash_ = 1.0;
  play_pressed_depth_ = 1.0;
  play_pressed.emit();
  queue_redraw();
  return true;
}

// --- input callback ------------------------------------------------------------

void TitleHangingSign::press_at(Vector2 local, bool& consumed) {
  // PLAY is tried first and so wins wherever the two rectangles overlap.
  if (simulate_play_press(local)) {
    consumed = true;
    return;
  }
  if (is_board_hit(local)) {
    dragging_ = true;
    // Starts the speed measurement at the press point; without it the first move would be measured
    // from the end of the previous drag. The zeroed velocity makes a press without movement
    // release without a fling.
    last_drag_offset_ = point_to_offset(local);
    drag_velocity_ = Vector2();
    consumed = true;
  }
}

void TitleHangingSign::release_drag() {
  simulate_release(drag_velocity_);
}

void TitleHangingSign::_input(const engine::InputEvent& event) {
  using Phase = engine::PointerEvent::Phase;
  const std::optional<engine::PointerEvent> pointer = engine::read_pointer(event);
  if (!pointer || pointer->phase == Phase::WHEEL) return;
  bool consumed = false;
  if (pointer->phase == Phase::MOVE) {
    const Vector2 local = make_screen_point_local(pointer->position);
    if (pointer->touch) {
      // Touches do not hover, so a touch that did not grab the board is left to others.
      if (!dragging_) return;
      // A touch carries no reliable time, so every drag moves at about
      // 900 px/s along its last movement.
      simulate_drag_to(local, std::max(pointer->relative.length() / TOUCH_DRAG_SPEED, 0.001));
      consumed = true;
    } else if (dragging_) {
      // Mouse moves are timed by the last frame, with 1 ms as the least.
      double frame = get_tree() ? get_tree()->get_last_delta() : 0.0;
      simulate_drag_to(local, std::max(frame, 0.001));
      consumed = true;
    } else {
      simulate_play_hover(local);
    }
  } else {
    if (pointer->button != engine::MouseButton::LEFT) return;
    if (pointer->phase == Phase::PRESS) {
      press_at(make_screen_point_local(pointer->position), consumed);
    } else if (dragging_) {
      // A release ends the drag wherever the pointer is; no hit test is needed.
      release_drag();
      consumed = true;
    }
  }
  // Hovering does not count as consumed, so plain mouse moves still reach other handlers.
  if (consumed) {
    if (engine::Viewport* v = get_viewport()) v->set_input_as_handled();
  }
}

}  // namespace vellicor
