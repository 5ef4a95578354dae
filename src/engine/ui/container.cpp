/*
 * Computes each container's minimum size from its visible children and gives every such child a
 * rectangle. queue_sort drives the layout: it calls the subclass's sort(), which hands out
 * rectangles through fit_child_in_rect. A child whose minimum size changes reports back through
 * child_layout_changed, which sorts again and passes the new minimum up to the parent. In each
 * subclass get_minimum_size and sort must agree on the same children, separations and margins, or
 * the children will not fit the size that was asked for.
 */
#include "engine/ui/container.h"

#include <algorithm>

#include "engine/render/style_box.h"
#include "engine/scene/scene_tree.h"

namespace vellicor::engine {

// --- Container -----------------------------------------------------------------------

Container::Container() : Container("Container") {}
Container::Container(std::string name) : Control(std::move(name)) {
  set_mouse_filter(MOUSE_FILTER_PASS);
  // A child leaving takes its room with it; it is still a child right now.
  child_exiting_tree.connect(this, [this](Node*) {
    // The sort is deferred until the child has left the list; run now, it would still give the
    // child a place. Outside a tree nothing is scheduled.
    if (SceneTree* tree = get_tree()) tree->call_deferred([this] { queue_sort(); }, this);
  });
}

std::vector<Control*> Container::get_sorted_children() const {
  std::vector<Control*> out;
  for (Node* n : get_children()) {
    auto* c = dynamic_cast<Control*>(n);
    // Children queued for deletion are left out at once, so their room closes before they are
    // actually gone.
    if (c && c->is_visible() && !c->is_queued_for_deletion()) out.push_back(c);
  }
  return out;
}

void Container::fit_child_in_rect(Control* child, Rect2 rect) {
  if (!child) return;
  Vector2 min = child->get_combined_minimum_size();
  Vector2 pos = rect.position;
  Vector2 size = rect.size;
  // Handles one axis. With room 100 at position 10 and a minimum of 40, SIZE_FILL keeps 10 and
  // 100, centre gives 42 less 2, that is 40, with length 40, end gives 70 and 40, and no flag
  // gives 10 and 40. SIZE_FILL wins over the shrink flags.
  auto place = [](int flags, float& p, float& s, float m) {
    if (flags & SIZE_FILL) return;
    float room = s;
    // Where the room is smaller than the minimum the child is not shifted; set_size then raises it
    // to its minimum, so it overhangs to the right or bottom.
    s = std::min(m, room);
    if (flags & SIZE_SHRINK_CENTER)
      p += std::floor((room - s) * 0.5f);
    else if (flags & SIZE_SHRINK_END)
      p += room - s;
  };
  place(child->get_h_size_flags(), pos.x, size.x, min.x);
  place(child->get_v_size_flags(), pos.y, size.y, min.y);
  // Position goes first, because set_size may send NOTIFICATION_RESIZED and handlers should see
  // the final place.
  child->set_position(pos);
  child->set_size(size);
}

// Despite its name this sorts before returning, unless a sort is already running.
void Container::queue_sort() {
  if (sorting_) {
    // A child whose minimum size follows its width (a flow of rows, a
    // wrapped label) asks for more room while this sort places it: the
    // children after it must move for that, so the sort runs again.
    resort_ = true;
    return;
  }
  sorting_ = true;
  // Widths settle within a few passes; the bound only guards a child whose
  // size never settles.
  constexpr int MAX_PASSES = 4;
  for (int pass = 0; pass < MAX_PASSES; ++pass) {
    // Cleared before each pass, so only requests raised during that pass lead to another.
    resort_ = false;
    sort();
    if (!resort_) break;
  }
  // Cleared before the signal, so a handler that calls queue_sort gets a real sort and not just a
  // mark in resort_.
  sorting_ = false;
  sort_children.emit();
}

void Container::child_layout_changed(Control* child) {
  (void)child;
  // During this container's own sort, this call only asks for another pass; the minimum size is
  // still passed up each time.
  queue_sort();
  update_minimum_size();
}

void Container::theme_changed() {
  Control::theme_changed();
  // A changed separation or margin moves children even when the container keeps its size, so a
  // resize cannot be relied on to trigger the sort.
  queue_sort();
}

void Container::_notification(int what) {
  Control::_notification(what);
  if (what == NOTIFICATION_RESIZED || what == NOTIFICATION_READY) queue_sort();
}

// --- BoxContainer -------------------------------------------------------------------------

BoxContainer::BoxContainer(bool vertical, std::string name)
    : Container(std::move(name)), vertical_(vertical) {}

void BoxContainer::set_alignment(AlignmentMode a) {
  alignment_ = a;
  queue_sort();
}

// Lengths add up along the axis, and the largest child counts across it. Heights 20, 30 and 25
// with separation 4 give 20 + 30 + 25 + 8 = 83.
Vector2 BoxContainer::get_minimum_size() const {
  const double sep = get_theme_constant("separation");
  double along = 0.0, across = 0.0;
  std::vector<Control*> kids = get_sorted_children();
  for (Control* c : kids) {
    Vector2 m = c->get_combined_minimum_size();
    along += vertical_ ? m.y : m.x;
    across = std::max(across, double(vertical_ ? m.x : m.y));
  }
  // The check also keeps the unsigned size() - 1 from wrapping round when there are no children.
  if (kids.size() > 1) along += sep * double(kids.size() - 1);
  return vertical_ ? Vector2(across, along) : Vector2(along, across);
}

void BoxContainer::sort() {
  std::vector<Control*> kids = get_sorted_children();
  // Without this, size() - 1 below would wrap round for an empty box.
  if (kids.empty()) return;
  const double sep = get_theme_constant("separation");
  const Vector2 size = get_size();
  const double total = vertical_ ? size.y : size.x;
  const double across = vertical_ ? size.x : size.y;

  std::vector<double> lengths(kids.size());
  double used = sep * double(kids.size() - 1);
  double ratio_sum = 0.0;
  for (size_t i = 0; i < kids.size(); ++i) {
    Vector2 m = kids[i]->get_combined_minimum_size();
    lengths[i] = vertical_ ? m.y : m.x;
    used += lengths[i];
    int flags = vertical_ ? kids[i]->get_v_size_flags() : kids[i]->get_h_size_flags();
    if (flags & SIZE_EXPAND) ratio_sum += kids[i]->get_stretch_ratio();
  }
  // Clamped at zero: in a box that is too small the children keep their minimum lengths and run
  // past the end.
  double extra = std::max(0.0, total - used);
  if (ratio_sum > 0) {
    // Expanding children share the room beyond everyone's minimum by ratio.
    for (size_t i = 0; i < kids.size(); ++i) {
      int flags = vertical_ ? kids[i]->get_v_size_flags() : kids[i]->get_h_size_flags();
      // With 300 in all, three children of minimum 50 and separation 10, used is 170 and extra
      // 130. Two expanding children with ratios 1 and 3 get 32.5 and 97.5 more.
      if (flags & SIZE_EXPAND) lengths[i] += extra * kids[i]->get_stretch_ratio() / ratio_sum;
    }
    // The room is now handed out, so alignment has no effect. If no child expands, or all ratios
    // are zero, the division is skipped and extra goes to the alignment.
    extra = 0.0;
  }
  double at = 0.0;
  if (alignment_ == ALIGNMENT_CENTER) at = std::floor(extra * 0.5);
  if (alignment_ == ALIGNMENT_END) at = extra;
  for (size_t i = 0; i < kids.size(); ++i) {
    // Expanding enlarges the slot only; a child without SIZE_FILL stays at its minimum inside it.
    Rect2 r = vertical_ ? Rect2(0, at, across, lengths[i]) : Rect2(at, 0, lengths[i], across);
    fit_child_in_rect(kids[i], r);
    at += lengths[i] + sep;
  }
}

// --- HFlowContainer -------------------------------------------------------------------------

HFlowContainer::HFlowContainer() : HFlowContainer("HFlowContainer") {}
HFlowContainer::HFlowContainer(std::string name) : Container(std::move(name)) {}

// The result has one rectangle per entry of get_sorted_children, in the same order. `height` and
// `rows` may be null.
std::vector<Rect2> HFlowContainer::flow(double width, double* height, int* rows) const {
  const double hsep = get_theme_constant("h_separation");
  const double vsep = get_theme_constant("v_separation");
  std::vector<Control*> kids = get_sorted_children();
  std::vector<Rect2> out(kids.size());
  double x = 0.0, y = 0.0, row_h = 0.0;
  size_t row_start = 0;
  int row_count = kids.empty() ? 0 : 1;
  // A row's height is known only once its last child is measured, so it is written back into the
  // row's rectangles here.
  auto close_row = [&](size_t end) {
    for (size_t j = row_start; j < end; ++j) out[j].size.y = float(row_h);
  };
  for (size_t i = 0; i < kids.size(); ++i) {
    const Vector2 m = kids[i]->get_combined_minimum_size();
    // With width 100, separation 4 and child widths 40, 40 and 30, the third would start at 88 and
    // end at 118, so it wraps. The first child of a row never wraps, so one that is too wide gets
    // a row to itself. The small tolerance absorbs rounding.
    if (i > row_start && x + m.x > width + 1e-3) {
      close_row(i);
      y += row_h + vsep;
      x = 0.0;
      row_h = 0.0;
      row_start = i;
      ++row_count;
    }
    out[i] = Rect2(x, y, m.x, m.y);
    x += m.x + hsep;
    row_h = std::max(row_h, double(m.y));
  }
  close_row(kids.size());
  // No separation is counted after the last row.
  if (height) *height = kids.empty() ? 0.0 : y + row_h;
  if (rows) *rows = row_count;
  return out;
}

Vector2 HFlowContainer::get_minimum_size() const {
  double widest = 0.0;
  for (Control* c : get_sorted_children())
    widest = std::max(widest, double(c->get_combined_minimum_size().x));
  // A present width below the widest child is raised to it, since that is the minimum width being
  // asked for.
  double height = 0.0;
  // Before it has a width of its own it asks for one row.
  flow(get_size().x > 0 ? std::max(double(get_size().x), widest) : 1e9, &height, nullptr);
  return Vector2(widest, height);
}

int HFlowContainer::get_row_count() const {
  int rows = 0;
  flow(get_size().x, nullptr, &rows);
  return rows;
}

void HFlowContainer::_notification(int what) {
  Container::_notification(what);
  // The rows, and so the height, follow the width.
  if (what == NOTIFICATION_RESIZED) update_minimum_size();
}

void HFlowContainer::sort() {
  std::vector<Control*> kids = get_sorted_children();
  const std::vector<Rect2> rects = flow(get_size().x, nullptr, nullptr);
  // The indices match because flow works from the same child list.
  for (size_t i = 0; i < kids.size(); ++i) fit_child_in_rect(kids[i], rects[i]);
}

// --- MarginContainer -------------------------------------------------------------------------

MarginContainer::MarginContainer() : MarginContainer("MarginContainer") {}
MarginContainer::MarginContainer(std::string name) : Container(std::move(name)) {}

Rect2 MarginContainer::inner_rect() const {
  const double l = get_theme_constant("margin_left"), t = get_theme_constant("margin_top");
  const double r = get_theme_constant("margin_right"), b = get_theme_constant("margin_bottom");
  Vector2 s = get_size();
  // Clamped at zero when the margins exceed the size.
  return Rect2(l, t, std::max(0.0, s.x - l - r), std::max(0.0, s.y - t - b));
}

Vector2 MarginContainer::get_minimum_size() const {
  Vector2 m;
  for (Control* c : get_sorted_children()) {
    Vector2 cm = c->get_combined_minimum_size();
    // The children share one rectangle and lie on top of each other, so the largest counts, not
    // the sum.
    m = Vector2(std::max(m.x, cm.x), std::max(m.y, cm.y));
  }
  return m + Vector2(get_theme_constant("margin_left") + get_theme_constant("margin_right"),
                     get_theme_constant("margin_top") + get_theme_constant("margin_bottom"));
}

void MarginContainer::sort() {
  Rect2 r = inner_rect();
  for (Control* c : get_sorted_children()) fit_child_in_rect(c, r);
}

// --- PanelContainer -------------------------------------------------------------------------

PanelContainer::PanelContainer() : PanelContainer("PanelContainer") {}
PanelContainer::PanelContainer(std::string name) : Container(std::move(name)) {
  // Runs after Container's constructor and so replaces the PASS filter set there.
  set_mouse_filter(MOUSE_FILTER_STOP);
}

Vector2 PanelContainer::get_minimum_size() const {
  Vector2 m;
  for (Control* c : get_sorted_children()) {
    Vector2 cm = c->get_combined_minimum_size();
    m = Vector2(std::max(m.x, cm.x), std::max(m.y, cm.y));
  }
  // Without a "panel" box the children's size stands alone, and sort gives them the whole panel.
  if (auto box = get_theme_stylebox("panel")) m += box->get_minimum_size();
  return m;
}

void PanelContainer::sort() {
  Rect2 r(Vector2(), get_size());
  if (auto box = get_theme_stylebox("panel")) {
    r.position = Vector2(box->get_margin(SIDE_LEFT), box->get_margin(SIDE_TOP));
    // Takes off the same box size that get_minimum_size added, so at its minimum size the panel
    // exactly fits its largest child.
    r.size = Vector2(std::max(0.0f, r.size.x - box->get_minimum_size().x),
                     std::max(0.0f, r.size.y - box->get_minimum_size().y));
  }
  for (Control* c : get_sorted_children()) fit_child_in_rect(c, r);
}

void PanelContainer::_draw() {
  if (auto box = get_theme_stylebox("panel")) draw_style_box(box, Rect2(Vector2(), get_size()));
}

}  // namespace vellicor::engine
