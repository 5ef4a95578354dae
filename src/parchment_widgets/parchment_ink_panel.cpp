/*
 * Draws the shared panel, reports its bounds to layout code and maps viewport points back into
 * panel units for widgets that hit-test themselves. The base _ready installs the material, so a
 * derived _ready has to call it. An input handler passes its event through
 * classify_parchment_pointer, then the position through screen_point_to_local, and calls
 * consume_input_event once something was hit.
 */
#include "parchment_widgets/parchment_ink_panel.h"

#include <cmath>

#include "engine/input/input_event.h"
#include "engine/input/pointer_event.h"
#include "engine/render/shader_material.h"
#include "engine/scene/viewport.h"

namespace vellicor {

using engine::Color;
using engine::Rect2;
using engine::Vector2;

namespace {

const Color PANEL_SHADOW(0.32, 0.22, 0.13, 0.46);
const Color PANEL_WASH(0.8, 0.58, 0.3, 0.21);
const Color PANEL_OUTLINE(0.15, 0.1, 0.07, 0.82);
const Color PANEL_GUIDE(0.16, 0.11, 0.08, 0.16);

}  // namespace

Color lighten_ink(Color color, double amount) {
  return color.lightened(amount);
}

ParchmentInkPanel::ParchmentInkPanel() : ParchmentInkPanel("ParchmentInkPanel") {}

ParchmentInkPanel::ParchmentInkPanel(std::string name) : Node2D(std::move(name)) {}

ParchmentInkPanel::~ParchmentInkPanel() = default;

void ParchmentInkPanel::set_panel_size(Vector2 size) {
  panel_size_ = size;
  queue_redraw();
}

Rect2 ParchmentInkPanel::get_map_bounds() const {
  Vector2 scale = get_scale();
  return Rect2(get_position(),
               Vector2(panel_size_.x * std::fabs(scale.x), panel_size_.y * std::fabs(scale.y)));
}

// The padding is in the parent's units and is not scaled: a 760 x 430 panel at scale 0.5 with
// padding 28 gives 436 x 271.
Rect2 ParchmentInkPanel::get_avoidance_bounds() const {
  Rect2 r = get_map_bounds();
  const double pad = avoidance_padding_;
  return Rect2(r.position.x - pad, r.position.y - pad, r.size.x + 2 * pad, r.size.y + 2 * pad);
}

std::vector<Rect2> ParchmentInkPanel::get_screen_piece_rects() const {
  if (!is_inside_tree() || !is_visible_in_tree() || !has_panel_area()) return {};
  return {engine::transformed_bounds(get_global_transform_with_canvas(),
                                     Rect2(Vector2(), panel_size_))};
}

void ParchmentInkPanel::_ready() {
  configure_material();
  queue_redraw();
}

void ParchmentInkPanel::_draw() {
  draw_parchment_panel();
}

// The comparisons refuse not-a-number, but infinity passes them, hence the extra is_finite.
bool ParchmentInkPanel::has_panel_area() const {
  return panel_size_.x > 0 && panel_size_.y > 0 && panel_size_.is_finite();
}

void ParchmentInkPanel::draw_parchment_panel() {
  if (!has_panel_area()) return;
  const Vector2 size = panel_size_;
  const Rect2 r(Vector2(), size);
  draw_rect(r, PANEL_SHADOW);
  // The inset takes 12 units off each dimension, so a panel no larger than that gets no wash; 172
  // x 88 leaves 160 x 76.
  if (size.x > 12 && size.y > 12) draw_rect(r.grow(-6), PANEL_WASH);
  draw_rect(r, PANEL_OUTLINE, false, 3.0);
  const double y = 0.34 * size.y;
  const double x = 0.84 * size.x;
  draw_line(Vector2(0, y), Vector2(size.x, y), PANEL_GUIDE, 1.0);
  draw_line(Vector2(x, 0), Vector2(x, size.y), PANEL_GUIDE, 1.0);
}

void ParchmentInkPanel::configure_material() {
  if (!mark_shader_) {
    set_material(nullptr);
    return;
  }
  // Running this again with the same shader keeps the existing material; a changed shader gets a
  // new one.
  if (!mark_material_ || mark_material_->get_shader() != mark_shader_)
    mark_material_ = std::make_shared<engine::ShaderMaterial>(mark_shader_);
  set_material(mark_material_);
}

// A panel at (100, 50) with scale 2 and no camera maps (140, 90) to (20, 20). `local` may have
// been written even when the result is false, so read it only after true.
bool ParchmentInkPanel::screen_point_to_local(Vector2 screen_point, Vector2& local) const {
  const engine::Transform2D to_screen = get_global_transform_with_canvas();
  const double det = to_screen.determinant();
  // Negated so that a not-a-number determinant fails as well as zero.
  if (!(std::fabs(det) > 0) || !std::isfinite(det)) return false;
  local = to_screen.affine_inverse().xform(screen_point);
  return local.is_finite();
}

void ParchmentInkPanel::consume_input_event() {
  if (engine::Viewport* v = get_viewport()) v->set_input_as_handled();
}

ParchmentPointer classify_parchment_pointer(const engine::InputEvent& event, Vector2& position) {
  const std::optional<engine::PointerEvent> pointer = engine::read_pointer(event);
  if (!pointer) return ParchmentPointer::NONE;
  // Settled before the button test, so a mouse move counts whatever its button field holds.
  if (pointer->phase == engine::PointerEvent::Phase::MOVE) {
    // Motion is the mouse's hover; a finger drag is no hover.
    if (pointer->touch) return ParchmentPointer::NONE;
    position = pointer->position;
    return ParchmentPointer::MOTION;
  }
  if (pointer->button != engine::MouseButton::LEFT) return ParchmentPointer::NONE;
  position = pointer->position;
  return pointer->phase == engine::PointerEvent::Phase::PRESS ? ParchmentPointer::PRESS
                                                              : ParchmentPointer::RELEASE;
}

}  // namespace vellicor
