/*
 * Places a text box beside a map node, scoring several spots against the rectangles to avoid and
 * the camera's view, and keeps its size on screen constant by scaling with the inverse zoom.
 * show_node_status stores the node and text, then place sets scale and position and remembers the
 * view; _process places again when that view changes. A label in an off-screen viewport renders
 * the text and a sprite shows it, so the panel's material can apply to it as well.
 */
#include "parchment_widgets/parchment_node_status_box.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/camera_2d.h"
#include "engine/canvas/sprite_2d.h"
#include "engine/canvas/sub_viewport.h"
#include "engine/scene/viewport.h"
#include "engine/ui/rich_text_label.h"

namespace vellicor {

using engine::Color;
using engine::Rect2;
using engine::Vector2;

namespace {

const Color TEXT_COLOR(0.16, 0.1, 0.07, 0.95);
const Color TEXT_OUTLINE(0.9, 0.7, 0.38, 0.18);

}  // namespace

ParchmentNodeStatusBox::ParchmentNodeStatusBox()
    : ParchmentNodeStatusBox("ParchmentNodeStatusBox") {}

ParchmentNodeStatusBox::ParchmentNodeStatusBox(std::string name)
    : ParchmentInkPanel(std::move(name)) {
  set_panel_size(Vector2(300, 150));
  set_process_unhandled_input(false);
  hide();
}

void ParchmentNodeStatusBox::_ready() {
  ParchmentInkPanel::_ready();
  // A text given before this point was kept in _rich_text and goes onto the label here; the camera
  // path is looked up again below, now that the node is ready.
  configure_text_viewport();
  set_camera_path(camera_path_);
  hide();
  queue_redraw();
}

void ParchmentNodeStatusBox::set_camera_path(const std::string& path) {
  camera_path_ = path;
  camera_.reset(path.empty() ? nullptr : get_node_as<engine::Camera2D>(path));
  set_process(!path.empty());
}

// The camera is taken as centred on its position: at (500, 300) with zoom 2 a 1280 x 720 view
// gives (180, 120, 640, 360). Without a camera or viewport the rectangle is empty, which the
// placement code reads as no view limit.
Rect2 ParchmentNodeStatusBox::get_visible_rect() const {
  const engine::Camera2D* camera = camera_.get();
  const engine::Viewport* viewport = camera ? engine::find_viewport(camera) : nullptr;
  if (!viewport) return Rect2();
  const Vector2 view = viewport->get_visible_rect().size;
  const double zoom = std::max(double(camera->get_zoom().x), 0.001);
  const Vector2 size(view.x / zoom, view.y / zoom);
  return Rect2(camera->get_position() - size / 2.0, size);
}

double ParchmentNodeStatusBox::screen_scale() const {
  const engine::Camera2D* camera = camera_.get();
  return camera ? 1.0 / std::max(double(camera->get_zoom().x), 0.001) : 1.0;
}

void ParchmentNodeStatusBox::show_node_status(int node_id, const engine::Variant& node_type,
                                              Vector2 node_position, const std::string& rich_text) {
  (void)node_type;
  _followed_node_id = node_id;
  _rich_text = rich_text;
  node_position_ = node_position;
  place();
  set_label_text(rich_text);
  show();
  queue_redraw();
}

// Tries the camera path again while no camera is held, so one that appears late can still be
// found. The view is stored last, as what _process compares against.
void ParchmentNodeStatusBox::place() {
  if (!camera_ && !camera_path_.empty()) set_camera_path(camera_path_);
  const double s = screen_scale();
  set_scale(Vector2(s, s));
  set_position(choose_position(node_position_));
  placed_view_ = get_visible_rect();
}

void ParchmentNodeStatusBox::_process(double) {
  if (is_visible() && camera_ && get_visible_rect() != placed_view_) place();
}

// Only stores the list; a box already shown moves at the next update_placement or change of view.
void ParchmentNodeStatusBox::set_avoidance_rects(const std::vector<Rect2>& rects) {
  _avoidance_rects = rects;
}

void ParchmentNodeStatusBox::update_placement() {
  if (is_visible()) place();
}

void ParchmentNodeStatusBox::clear_status() {
  _followed_node_id = -1;
  _rich_text.clear();
  set_label_text("");
  hide();
  queue_redraw();
}

void ParchmentNodeStatusBox::_draw() {
  if (!is_visible()) return;
  draw_parchment_panel();
}

void ParchmentNodeStatusBox::configure_text_viewport() {
  if (text_viewport_) return;
  auto* viewport = create_child<engine::SubViewport>(TEXT_VIEWPORT_NAME);
  viewport->set_transparent_background(true);
  viewport->set_update_mode(engine::SubViewport::UpdateMode::ALWAYS);
  // The label keeps its rectangle: what does not fit is cut, never scrolled.
  auto* label = viewport->create_child<engine::RichTextLabel>("RichTextLabel");
  label->set_use_bbcode(true);
  label->set_fit_content(false);
  label->set_mouse_filter(engine::Control::MOUSE_FILTER_IGNORE);
  label->add_theme_color_override("default_color", TEXT_COLOR);
  label->add_theme_color_override("font_outline_color", TEXT_OUTLINE);
  label->add_theme_constant_override("outline_size", 1);
  label->add_theme_font_size_override("normal_font_size", TEXT_FONT_SIZE);
  auto* sprite = create_child<engine::Sprite2D>(TEXT_SPRITE_NAME);
  sprite->set_centered(false);
  sprite->set_position(Vector2());
  sprite->set_texture(viewport->get_texture());
  sprite->set_use_parent_material(true);
  text_viewport_.reset(viewport);
  text_label_.reset(label);
  text_sprite_.reset(sprite);
  // Both calls need the references set just above; without them they do nothing.
  update_viewport_layout();
  set_label_text(_rich_text);
}

void ParchmentNodeStatusBox::update_viewport_layout() {
  engine::SubViewport* viewport = text_viewport_.get();
  engine::RichTextLabel* label = text_label_.get();
  if (!viewport || !label) return;
  const Vector2 panel = get_panel_size();
  // Whole pixels; a box without area keeps a one-pixel target, which stays clear.
  auto whole = [](double v) { return std::isfinite(v) && v >= 1 ? int(std::min(v, 16384.0)) : 1; };
  viewport->set_size(engine::Vector2i(whole(panel.x), whole(panel.y)));
  label->set_position(content_margin_);
  const Vector2 inner = panel - content_margin_ * 2.0;
  label->set_size(Vector2(std::max(0.0f, inner.x), std::max(0.0f, inner.y)));
}

void ParchmentNodeStatusBox::set_label_text(const std::string& text) {
  if (engine::RichTextLabel* label = text_label_.get()) label->set_text(text);
}

// Listed by preference, as choose_position takes the first clear spot. With node_offset_ (24, -40)
// and a 300 x 150 panel, g is 24 and b 56, giving (24, -40), (-324, -40), (24, 56), (-324, 56),
// (-150, -206) and (-150, 56). Scaling by s keeps these distances constant on screen.
std::vector<Vector2> ParchmentNodeStatusBox::candidate_offsets() const {
  const Vector2 panel = get_panel_size();
  const double g = std::fabs(node_offset_.x);
  const double b = std::max(g, 56.0);
  const double s = screen_scale();
  std::vector<Vector2> offsets = {
      node_offset_,
      Vector2(-panel.x - g, node_offset_.y),
      Vector2(g, b),
      Vector2(-panel.x - g, b),
      Vector2(-panel.x / 2, -panel.y - b),
      Vector2(-panel.x / 2, b),
  };
  for (Vector2& o : offsets) o = o * s;
  return offsets;
}

Vector2 ParchmentNodeStatusBox::choose_position(Vector2 node_position) const {
  const double s = screen_scale();
  Vector2 best = node_position + node_offset_ * s;
  double best_score = 1e20;
  const Vector2 size = get_panel_size() * s;
  // A spot that scores zero ends the search; otherwise the strict comparison keeps the earlier of
  // two equal scores.
  for (Vector2 offset : candidate_offsets()) {
    const Vector2 corner = node_position + offset;
    const double score = collision_score(Rect2(corner, size));
    if (score <= 0) return corner;
    if (score < best_score) {
      best_score = score;
      best = corner;
    }
  }
  // No candidate stays clear: whatever it covers, the box stays in view,
  // its margin too where the view has room for it.
  const Rect2 view = get_visible_rect();
  if (view.size.x > 0 && view.size.y > 0) {
    const double m = avoidance_margin_ * s;
    auto inside = [&](double at, double length, double lo, double room) {
      // The margin is dropped when it does not fit. With lo 0, room 640, length 150 and m 4, a
      // corner at 600 moves to 640 - 150 - 4 = 486. For a box longer than the view the outer max
      // wins, so its left or top edge stays at the view's edge.
      const double margin = length + 2 * m <= room ? m : 0.0;
      return std::max(lo + margin, std::min(at, lo + room - length - margin));
    };
    best = Vector2(inside(best.x, size.x, view.position.x, view.size.x),
                   inside(best.y, size.y, view.position.y, view.size.y));
  }
  return best;
}

// Both rectangles are grown by m, so with m = 4 a gap of 6 still scores. Area outside the view
// adds to the score too: a grown box 50 high that sticks out 20 to the right adds 1000.
double ParchmentNodeStatusBox::collision_score(Rect2 rect) const {
  const double m = avoidance_margin_ * screen_scale();
  const Rect2 grown = rect.grow(m);
  double score = 0;
  for (const Rect2& avoid : _avoidance_rects) score += overlap_area(grown, avoid.grow(m));
  const Rect2 view = get_visible_rect();
  if (view.size.x > 0 && view.size.y > 0 && is_finite(grown)) {
    const double area = double(grown.size.x) * grown.size.y;
    score += std::max(0.0, area - overlap_area(grown, view));
  }
  return score;
}

// Rectangles (0, 0, 10, 10) and (6, 4, 10, 10) share 4 x 6 = 24; touching edges share 0. A
// rectangle that is not finite counts as no overlap, which keeps it from spoiling the total.
double ParchmentNodeStatusBox::overlap_area(Rect2 first, Rect2 second) {
  if (!is_finite(first) || !is_finite(second)) return 0;
  const double left = std::max(double(first.position.x), double(second.position.x));
  const double top = std::max(double(first.position.y), double(second.position.y));
  const double right =
      std::min(double(first.position.x) + first.size.x, double(second.position.x) + second.size.x);
  const double bottom =
      std::min(double(first.position.y) + first.size.y, double(second.position.y) + second.size.y);
  if (right <= left || bottom <= top) return 0;
  const double area = (right - left) * (bottom - top);
  return std::isfinite(area) ? area : 0;
}

}  // namespace vellicor
