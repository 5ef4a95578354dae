/*
 * Paints child viewports as textures and keeps their sizes in step with the container. _draw notes
 * in shown_ what it painted, and _process compares that note with the present children, so a
 * viewport that was added, removed or resized leads to a new layout and redraw without having to
 * report it.
 */
#include "engine/three_d/sub_viewport_container.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/sub_viewport.h"

namespace vellicor::engine {

SubViewportContainer::SubViewportContainer() : SubViewportContainer("SubViewportContainer") {}

SubViewportContainer::SubViewportContainer(std::string name) : Control(std::move(name)) {
  // The viewports shown draw nothing themselves and take no input here.
  set_mouse_filter(MOUSE_FILTER_PASS);
}

std::vector<SubViewport*> SubViewportContainer::viewports() const {
  std::vector<SubViewport*> out;
  for (Node* n : get_children())
    if (auto* sv = dynamic_cast<SubViewport*>(n); sv && !sv->is_queued_for_deletion())
      out.push_back(sv);
  return out;
}

void SubViewportContainer::set_stretch(bool on) {
  stretch_ = on;
  fit_viewports();
  update_minimum_size();
  queue_redraw();
}

Vector2 SubViewportContainer::get_minimum_size() const {
  // Zero lets a stretched container shrink; the viewports' own sizes would otherwise hold it open.
  if (stretch_) return Vector2();
  Vector2 m;
  for (SubViewport* sv : viewports()) {
    Vector2i s = sv->get_size();
    m = Vector2(std::max<double>(m.x, s.x), std::max<double>(m.y, s.y));
  }
  return m;
}

void SubViewportContainer::fit_viewports() {
  if (!stretch_) return;
  Vector2 s = get_size();
  // Rounded to whole pixels and at least 1: 199.6 becomes 200, and 0.3 becomes 1.
  Vector2i px(std::max(1, int(std::lround(s.x))), std::max(1, int(std::lround(s.y))));
  for (SubViewport* sv : viewports())
    if (sv->get_size() != px) sv->set_size(px);
}

void SubViewportContainer::_draw() {
  shown_.clear();
  for (SubViewport* sv : viewports()) {
    shown_.emplace_back(sv, sv->get_size());
    Vector2 size = stretch_ ? get_size() : sv->get_size().to_vector2();
    draw_texture_rect(sv->get_texture(), Rect2(Vector2(), size));
  }
}

void SubViewportContainer::_process(double delta) {
  (void)delta;
  // Comes before the comparison, so that it sees the fitted sizes.
  fit_viewports();
  // Viewports added, removed or resized since the last draw.
  std::vector<std::pair<const void*, Vector2i>> now;
  for (SubViewport* sv : viewports()) now.emplace_back(sv, sv->get_size());
  // The stored pointers are only compared, never followed, so they may outlive their viewports.
  if (now != shown_) {
    update_minimum_size();
    queue_redraw();
  }
}

void SubViewportContainer::_notification(int what) {
  Control::_notification(what);
  if (what == NOTIFICATION_RESIZED) {
    fit_viewports();
    queue_redraw();
  }
}

}  // namespace vellicor::engine
