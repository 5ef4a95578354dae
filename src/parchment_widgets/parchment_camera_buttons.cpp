/*
 * Keeps single-button bars at a constant place and size on screen while a 2D camera pans and
 * zooms, by moving and scaling the node in world space every frame. The shared base finds the
 * camera by path, applies the result of camera_follow_placement() and routes its own
 * button_pressed signal to on_button_pressed(). The two concrete buttons add their sizes, screen
 * offset and glyph, and turn the press into a signal of their own.
 */
#include "parchment_widgets/parchment_camera_buttons.h"

#include "engine/canvas/camera_2d.h"

namespace vellicor {

using engine::Color;
using engine::Rect2;
using engine::Vector2;

namespace {

const Color COMBAT_GLYPH(0.93, 0.75, 0.42, 0.9);
const Color COMBAT_INK(0.15, 0.1, 0.07, 0.86);
const Color PAUSE_GLYPH(0.93, 0.75, 0.42, 0.86);

}  // namespace

CameraFollowPlacement camera_follow_placement(Vector2 camera_position, double zoom_x,
                                              Vector2 view_size, Vector2 screen_offset) {
  // A zoom below the minimum, or NaN, which fails the comparison, is replaced by the minimum
  // before it is used as a divisor.
  const double z = zoom_x >= CAMERA_FOLLOW_MIN_ZOOM ? zoom_x : CAMERA_FOLLOW_MIN_ZOOM;
  CameraFollowPlacement p;
  p.scale = Vector2(1.0 / z, 1.0 / z);
  // Half the view, in world units, leads from the camera to the view's top left corner. Camera x
  // 1000, zoom 2, view width 800 and offset 18 give 1000 - 200 + 9 = 809, at scale 0.5.
  p.position = Vector2(camera_position.x - view_size.x * 0.5 / z + screen_offset.x / z,
                       camera_position.y - view_size.y * 0.5 / z + screen_offset.y / z);
  return p;
}

// --- ParchmentCameraButton ---------------------------------------------------

ParchmentCameraButton::ParchmentCameraButton(std::string name)
    : ParchmentButtonBar(std::move(name)) {
  set_button_count(1);
  set_button_gap(0);
}

void ParchmentCameraButton::set_camera_path(const std::string& path) {
  camera_path_ = path;
  // Forgetting the old camera makes the next follow_camera_viewport() look up the new path.
  camera_.reset();
}

void ParchmentCameraButton::_ready() {
  ParchmentButtonBar::_ready();
  resolve_camera();
  // Should _ready() run again, this check keeps one press from being handled twice.
  if (!button_pressed.is_connected(this, &ParchmentCameraButton::on_button_pressed))
    button_pressed.connect(this, &ParchmentCameraButton::on_button_pressed);
}

void ParchmentCameraButton::_process(double delta) {
  (void)delta;
  follow_camera_viewport();
}

void ParchmentCameraButton::_unhandled_input(const engine::InputEvent& event) {
  if (!is_visible_in_tree()) return;
  ParchmentButtonBar::_unhandled_input(event);
}

void ParchmentCameraButton::_draw() {
  ParchmentButtonBar::_draw();
  if (!is_visible()) return;
  const std::vector<Rect2> rects = get_button_rects();
  if (!rects.empty()) draw_glyph(rects.front());
}

void ParchmentCameraButton::resolve_camera() {
  camera_.reset(camera_path_.empty() ? nullptr : get_node_as<engine::Camera2D>(camera_path_));
}

void ParchmentCameraButton::follow_camera_viewport() {
  // The lookup is repeated each frame until it succeeds, so the camera may appear after this node;
  // until then the node stays where it is.
  if (!camera_) resolve_camera();
  engine::Camera2D* camera = camera_.get();
  if (!camera) return;
  const CameraFollowPlacement p = camera_follow_placement(
      camera->get_position(), camera->get_zoom().x, get_viewport_rect().size, screen_offset_);
  if (get_scale() != p.scale) set_scale(p.scale);
  if (get_position() != p.position) set_position(p.position);
}

// --- ParchmentCombatButton ---------------------------------------------------

ParchmentCombatButton::ParchmentCombatButton() : ParchmentCombatButton("ParchmentCombatButton") {}

ParchmentCombatButton::ParchmentCombatButton(std::string name)
    : ParchmentCameraButton(std::move(name)) {
  set_panel_size(Vector2(48, 48));
  set_avoidance_padding(12);
  set_button_size(32);
  // With both buttons at their default offsets, this panel starts 6 units right of the pause
  // panel, which spans 18 to 90.
  set_screen_offset(Vector2(96, 18));
}

void ParchmentCombatButton::on_button_pressed(int button_index) {
  (void)button_index;
  combat_requested.emit(combat_scene_path_);
}

void ParchmentCombatButton::draw_glyph(Rect2 button) {
  // An insect seen from above, crossed by an ink cross.
  const Vector2 c = button.get_center();
  // Glyph offsets are fixed distances from the centre and do not grow with the button; the feelers
  // end 16 above it, right at the edge of a 32 square.
  auto at = [c](double x, double y) { return Vector2(c.x + x, c.y + y); };
  draw_circle(at(0, 4), 9, COMBAT_GLYPH, true, -1.0, true);
  draw_circle(at(0, -7), 5, COMBAT_GLYPH, true, -1.0, true);
  // The cross comes after the two circles, or they would cover it.
  draw_line(at(0, -13), at(0, 13), COMBAT_INK, 2.0, true);
  draw_line(at(-9, 0), at(9, 0), COMBAT_INK, 2.0, true);
  for (double y : {-4.0, 2.0, 8.0}) {
    draw_line(at(-7, y), at(-14, y - 3), COMBAT_GLYPH, 2.4, true);
    draw_line(at(7, y), at(14, y - 3), COMBAT_GLYPH, 2.4, true);
  }
  draw_line(at(-3, -11), at(-8, -16), COMBAT_GLYPH, 2.0, true);
  draw_line(at(3, -11), at(8, -16), COMBAT_GLYPH, 2.0, true);
}

// --- ParchmentPauseButton ----------------------------------------------------

ParchmentPauseButton::ParchmentPauseButton() : ParchmentPauseButton("ParchmentPauseButton") {}

ParchmentPauseButton::ParchmentPauseButton(std::string name)
    : ParchmentCameraButton(std::move(name)) {
  set_panel_size(Vector2(72, 72));
  set_avoidance_padding(18);
  set_button_size(48);
  set_screen_offset(Vector2(18, 18));
}

void ParchmentPauseButton::on_button_pressed(int button_index) {
  (void)button_index;
  pause_requested.emit();
}

void ParchmentPauseButton::draw_glyph(Rect2 button) {
  const Vector2 end = button.end();
  // On a 48 button the bars are centred at x 18 and 30 and run from y 14 to 34; being 6 wide, they
  // leave a gap of 6.
  for (double x : {double(button.position.x) + 18, double(end.x) - 18})
    draw_line(Vector2(x, button.position.y + 14), Vector2(x, end.y - 14), PAUSE_GLYPH, 6.0, true);
}

}  // namespace vellicor
