/*
 * Keeps the start screen's layers and title sign fitted to the window and leads from the PLAY
 * press to the scene change. Pointer, tilt and gyroscope each write their own offset; layout()
 * sums these with the idle drift and moves every layer by its factor of the total. Each frame
 * reads the sensors, lays out, then compares the summed offset with the previous frame's to decide
 * whether the renderer may draw at the lower rate. A PLAY press sets a flag that is never cleared,
 * then passes through a deferred call, a frame countdown and a timer before the scene is replaced.
 */
#include "menu/main_menu_parallax_background.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/canvas/canvas_renderer.h"
#include "engine/canvas/sprite_2d.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/input/pointer_event.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"
#include "menu/title_hanging_sign.h"

namespace vellicor {

using engine::Vector2;
using engine::Vector3;

namespace {

// Sensor vectors shorter than this count as no reading, and a gyroscope offset shorter than this
// many pixels is set to zero.
constexpr double MIN_SENSOR_LENGTH = 0.01;

// Takes direct children only, in child order, and skips those that are not sprites; a null parent
// gives an empty list.
std::vector<engine::Sprite2D*> layer_sprites(const engine::Node* layers) {
  std::vector<engine::Sprite2D*> out;
  if (!layers) return out;
  for (engine::Node* child : layers->get_children())
    if (auto* sprite = dynamic_cast<engine::Sprite2D*>(child)) out.push_back(sprite);
  return out;
}

}  // namespace

MainMenuParallaxBackground::MainMenuParallaxBackground()
    : MainMenuParallaxBackground("MainMenuParallaxBackground") {}
MainMenuParallaxBackground::MainMenuParallaxBackground(std::string name)
    : Node2D(std::move(name)) {}
MainMenuParallaxBackground::~MainMenuParallaxBackground() = default;

// Fills the table only while it is empty. layout() calls it too, so the factors exist even when a
// setter runs before the node enters the tree.
void MainMenuParallaxBackground::ensure_factors() {
  if (!layer_motion_factors_.empty()) return;
  for (size_t i = 0; i < std::size(DEFAULT_LAYER_NAMES); ++i)
    layer_motion_factors_[DEFAULT_LAYER_NAMES[i]] = DEFAULT_LAYER_FACTORS[i];
}

// --- sizes and offsets -----------------------------------------------------------

Vector2 MainMenuParallaxBackground::get_layout_size() const {
  // The override counts only when both sides are positive, then the viewport's size under the same
  // condition, then the design size.
  if (viewport_size_override_.x > 0 && viewport_size_override_.y > 0)
    return viewport_size_override_;
  if (engine::Viewport* v = get_viewport()) {
    Vector2 size = v->get_size().to_vector2();
    if (size.x > 0 && size.y > 0) return size;
  }
  return design_size;
}

Vector2 MainMenuParallaxBackground::get_effective_scroll_offset() const {
  return scroll_offset_ + sensor_offset_ + gyro_offset_;
}

// The speeds are radians per second: 0.16 gives a sideways cycle of about 39 s, 0.09 a vertical
// one of about 70 s. The cosine starts the drift at its full vertical strength, (0, 5) by default.
Vector2 MainMenuParallaxBackground::get_idle_offset() const {
  if (!idle_drift_enabled) return Vector2();
  return Vector2(std::sin(idle_time_ * idle_drift_speed.x) * idle_drift_strength.x,
                 std::cos(idle_time_ * idle_drift_speed.y) * idle_drift_strength.y);
}

void MainMenuParallaxBackground::set_viewport_size(Vector2 size) {
  // A zero or negative side ends up as 0, which switches the override off and brings back the
  // window's own size.
  viewport_size_override_ = Vector2(std::max(double(size.x), 0.0), std::max(double(size.y), 0.0));
  layout();
}

void MainMenuParallaxBackground::set_scroll_offset(Vector2 offset) {
  scroll_offset_ = offset;
  layout();
}

void MainMenuParallaxBackground::set_pointer_position(Vector2 screen_position) {
  Vector2 size = get_layout_size();
  if (size.x <= 0 || size.y <= 0) return;
  // Measured from the window's centre, -0.5 to 0.5, and held there for positions outside. At the
  // right edge the default strength of 92 gives 46 pixels.
  Vector2 n(engine::clampf(screen_position.x / size.x, 0.0, 1.0) - 0.5,
            engine::clampf(screen_position.y / size.y, 0.0, 1.0) - 0.5);
  set_scroll_offset(Vector2(n.x * pointer_drift_strength.x, n.y * pointer_drift_strength.y));
}

void MainMenuParallaxBackground::set_device_tilt(Vector2 tilt) {
  device_tilt_ = Vector2(engine::clampf(tilt.x, -1.0, 1.0), engine::clampf(tilt.y, -1.0, 1.0));
  sensor_offset_ =
      Vector2(device_tilt_.x * sensor_tilt_strength.x, device_tilt_.y * sensor_tilt_strength.y);
  layout();
}

// Adds rate times time, so the push follows the angle turned, not the frame rate. Turning about y
// moves the layers sideways, about x vertically with the sign reversed. The default tilt strength
// (72, 30) has length 78, which caps the offset at 42.9 pixels; the cap never falls below 1.
void MainMenuParallaxBackground::apply_gyro_velocity(Vector3 angular_velocity, double delta) {
  if (!sensor_tilt_enabled) return;
  Vector2 impulse = Vector2(angular_velocity.y * gyro_response_strength.x,
                            -angular_velocity.x * gyro_response_strength.y) *
                    std::max(delta, 0.0);
  double cap = std::max(sensor_tilt_strength.length() * 0.55, 1.0);
  gyro_offset_ = (gyro_offset_ + impulse).limit_length(cap);
  layout();
}

void MainMenuParallaxBackground::decay_gyro(double delta) {
  if (gyro_offset_ == Vector2()) return;
  // The setting is the share kept after one second, so two half-second steps leave the same as one
  // whole second.
  double keep = std::pow(engine::clampf(gyro_decay_per_second, 0.0, 1.0), std::max(delta, 0.0));
  gyro_offset_ = gyro_offset_ * keep;
  // The fade alone would go on changing the offset by tiny amounts, and update_rest would not see
  // two equal frames for a long time.
  if (gyro_offset_.length() < MIN_SENSOR_LENGTH) gyro_offset_ = Vector2();
}

void MainMenuParallaxBackground::update_sensors(double delta) {
  if (!sensor_tilt_enabled) {
    // The tilt's lean goes at once, while a remaining gyroscope offset still fades out.
    sensor_offset_ = Vector2();
    decay_gyro(delta);
    return;
  }
  const engine::Input& input = engine::Input::get();
  Vector3 reading = input.get_gravity();
  if (reading.length() < MIN_SENSOR_LENGTH) reading = input.get_accelerometer();
  double length = reading.length();
  if (length >= MIN_SENSOR_LENGTH) {
    // Only the direction of the reading matters, not its strength. When there is no reading at
    // all, the last tilt stays.
    Vector3 n = reading * (1.0 / std::max(length, 0.001));
    Vector2 target(engine::clampf(n.x, -1.0, 1.0), engine::clampf(-n.y, -1.0, 1.0));
    // The share of the way to the target covered this frame. At 60 frames a second it is 0.16; at
    // 30 it is 1 - 0.84² = 0.29, which matches two of the shorter frames. The exponent is at least
    // 1, so a shorter frame still covers 0.16.
    double share = 1.0 - std::pow(1.0 - sensor_tilt_smoothing, std::max(delta * 60.0, 1.0));
    share = engine::clampf(share, 0.0, 1.0);
    set_device_tilt(device_tilt_.lerp(target, share));
  }
  Vector3 turn = input.get_gyroscope();
  if (turn.length() >= MIN_SENSOR_LENGTH) apply_gyro_velocity(turn, delta);
  decay_gyro(delta);
}

// --- layers --------------------------------------------------------------------

std::vector<std::string> MainMenuParallaxBackground::get_layer_names() const {
  const engine::Node* layers = get_node_or_null(LAYER_NODE_PATH);
  // The default names stand in only when the node is absent; a node without sprites gives an empty
  // list.
  if (!layers) return {std::begin(DEFAULT_LAYER_NAMES), std::end(DEFAULT_LAYER_NAMES)};
  std::vector<std::string> names;
  for (engine::Sprite2D* s : layer_sprites(layers)) names.push_back(s->get_name());
  return names;
}

std::map<std::string, std::string> MainMenuParallaxBackground::get_layer_texture_paths() const {
  std::map<std::string, std::string> paths;
  for (engine::Sprite2D* s : layer_sprites(get_node_or_null(LAYER_NODE_PATH)))
    if (s->get_texture()) paths[s->get_name()] = s->get_texture()->get_path();
  return paths;
}

void MainMenuParallaxBackground::layout() {
  ensure_factors();
  const Vector2 size = get_layout_size();
  const Vector2 centre = size * 0.5;
  // Comes before the return below, so the sign is hung even in a scene without layers.
  hang_title_sign();
  engine::Node* layers = get_node_or_null(LAYER_NODE_PATH);
  if (!layers) return;
  const Vector2 drift = get_effective_scroll_offset() + get_idle_offset();
  layer_offsets_.clear();
  for (engine::Sprite2D* sprite : layer_sprites(layers)) {
    auto it = layer_motion_factors_.find(sprite->get_name());
    // A layer whose name has no factor stays centred.
    double factor = it == layer_motion_factors_.end() ? 0.0 : it->second;
    // With the default settings the sideways drift is at most 46 + 72 + 42.9 + 14 = 174.9 pixels.
    // The fastest layer takes 0.68 of it, about 119, which stays within the 180 pixels of
    // overscan, so no side edge shows.
    Vector2 offset = drift * factor;
    sprite->set_position(centre + offset);
    double scale = 1.0;
    if (const auto& tex = sprite->get_texture();
        tex && tex->get_width() > 0 && tex->get_height() > 0) {
      // A picture shorter than the design's proportions stands on the
      // bottom of its canvas: its file leaves out the clear sky above.
      const double width = tex->get_width();
      const Vector2 canvas(width, std::max(double(tex->get_height()),
                                           width * double(design_size.y) / double(design_size.x)));
      // The larger ratio covers both axes without distortion. For a 1920 × 1080 picture in a
      // window of that size the ratios are 2280 / 1920 = 1.19 and 1300 / 1080 = 1.20, so 1.20 is
      // used.
      scale =
          std::max((size.x + 2.0 * overscan.x) / canvas.x, (size.y + 2.0 * overscan.y) / canvas.y);
      // In picture pixels: a 1920 × 800 picture has a canvas 1080 high and moves down by 140.
      sprite->set_offset(Vector2(0, (canvas.y - tex->get_height()) * 0.5));
    }
    sprite->set_scale(Vector2(scale, scale));
    layer_offsets_[sprite->get_name()] = offset;
  }
}

// The sign keeps its own 1280-wide reference; a translation hangs it centred
// across whatever window there is, and where the window is too narrow or too
// short for the settled board and PLAY, a uniform scale shrinks it to fit.
void MainMenuParallaxBackground::hang_title_sign() {
  auto* sign = get_node_as<TitleHangingSign>(TITLE_SIGN_NODE_PATH);
  if (!sign) return;
  const Vector2 size = get_layout_size();
  const engine::Rect2 bounds = sign->get_rest_bounds();
  // The sign is placed at y 0, so the height that must fit runs down to the end of its bounds, not
  // just their size. It is never enlarged, and the lower limit of 0.05 keeps the scale positive in
  // a tiny window.
  double scale = 1.0;
  if (bounds.size.x > 0 && bounds.end().y > 0)
    scale = std::clamp(std::min((size.x - 2 * TITLE_SIGN_MARGIN) / bounds.size.x,
                                (size.y - TITLE_SIGN_MARGIN) / bounds.end().y),
                       0.05, 1.0);
  sign->set_scale(Vector2(scale, scale));
  // The rest position is scaled too, because the sign shrinks about its own origin. At scale 1, a
  // rest x of 640 in a 1920 window gives 320.
  sign->set_position(Vector2(size.x * 0.5 - sign->get_rest_position().x * scale, 0));
}

// --- lifecycle -------------------------------------------------------------------

void MainMenuParallaxBackground::_enter_tree() {
  layer_motion_factors_.clear();
  ensure_factors();
  if (engine::Viewport* v = get_viewport();
      v && !v->size_changed.is_connected(this, &MainMenuParallaxBackground::on_size_changed))
    v->size_changed.connect(this, &MainMenuParallaxBackground::on_size_changed);
  // _exit_tree leaves this connection in place, so the check prevents a second one when the node
  // enters the tree again.
  if (auto* sign = get_node_as<TitleHangingSign>(TITLE_SIGN_NODE_PATH);
      sign && !sign->play_pressed.is_connected(this, &MainMenuParallaxBackground::open_play_scene))
    sign->play_pressed.connect(this, &MainMenuParallaxBackground::open_play_scene);
  set_process(true);
  set_process_input(true);
  layout();
}

void MainMenuParallaxBackground::_exit_tree() {
  // The cap is held by the tree's renderer, not by this node, and would outlast the screen if it
  // were not lifted here.
  if (auto* r = engine::get_canvas_renderer(get_tree())) r->set_frame_rate_cap(0);
  at_rest_ = false;
  if (engine::Viewport* v = get_viewport())
    v->size_changed.disconnect(this, &MainMenuParallaxBackground::on_size_changed);
}

void MainMenuParallaxBackground::on_size_changed() {
  layout();
}

void MainMenuParallaxBackground::_process(double delta) {
  if (idle_drift_enabled) idle_time_ += delta;
  // The total stored at the end of the last frame, so pointer events that arrived between the two
  // frames count as movement too.
  const Vector2 scroll_before = last_scroll_offset_;
  update_sensors(delta);
  layout();
  update_rest(scroll_before);
}

// At rest the screen is drawn at AT_REST_FRAME_RATE into a window; anything
// else (a pointer, a tilt, the sign moving) brings every frame back at once.
void MainMenuParallaxBackground::update_rest(Vector2 scroll_before) {
  const Vector2 scroll = get_effective_scroll_offset();
  last_scroll_offset_ = scroll;
  const auto* sign = get_node_as<TitleHangingSign>(TITLE_SIGN_NODE_PATH);
  // The idle drift is not part of the compared offset and so does not end the rest. A missing sign
  // counts as resting.
  at_rest_ = scroll == scroll_before && !play_navigation_queued_ && (!sign || sign->is_at_rest());
  if (auto* r = engine::get_canvas_renderer(get_tree()))
    r->set_frame_rate_cap(at_rest_ ? AT_REST_FRAME_RATE : 0);
}

void MainMenuParallaxBackground::_input(const engine::InputEvent& event) {
  const std::optional<engine::PointerEvent> pointer = engine::read_pointer(event);
  if (!pointer) return;
  // The mouse leans the layers as it hovers; a finger only where it lands or drags.
  const bool finger_down = pointer->touch && pointer->phase == engine::PointerEvent::Phase::PRESS;
  if (pointer->phase == engine::PointerEvent::Phase::MOVE || finger_down)
    set_pointer_position(pointer->position);
}

// --- the hand-off to play -----------------------------------------------------------

void MainMenuParallaxBackground::open_play_scene() {
  if (play_scene_path.empty() || play_navigation_queued_) return;
  // Never cleared: one start screen starts at most one hand-off.
  play_navigation_queued_ = true;
  // Deferred, so the countdown starts after the sign's signal call has returned.
  call_deferred([this] { wait_frames_then_change(play_navigation_delay_frames); });
}

// Counts down one frame per call and then starts the timer, or changes the scene directly when the
// delay is 0. The tree is looked up anew at each step, and the chain ends quietly if the node has
// left it.
void MainMenuParallaxBackground::wait_frames_then_change(int frames_left) {
  engine::SceneTree* tree = get_tree();
  if (!tree) return;
  if (frames_left > 0) {
    tree->call_after_frames(
        1, [this, frames_left] { wait_frames_then_change(frames_left - 1); }, this);
    return;
  }
  if (play_navigation_delay > 0.0) {
    tree->create_timer(play_navigation_delay, this, [this] { change_to_play_scene(); });
    return;
  }
  change_to_play_scene();
}

void MainMenuParallaxBackground::change_to_play_scene() {
  engine::SceneTree* tree = get_tree();
  if (!tree || !is_inside_tree()) return;
  // A path the registry refuses keeps the start screen; the tree has said
  // why in its one warning line.
  tree->change_scene_to(play_scene_path);
}

}  // namespace vellicor
