/*
 * Keeps a control's rectangle, minimum size, focus and theme values in step with its parent and
 * its scene tree. The rectangle is stored twice, as position and size and as anchors plus offsets:
 * setting the first rewrites the offsets, while changed offsets or a resized parent recompute the
 * first in apply_anchors. Size changes travel down to child controls through NOTIFICATION_RESIZED,
 * and minimum size changes travel up through child_layout_changed. Theme values are not cached;
 * each getter looks through the overrides, then the themes up the parent chain, then the default
 * theme.
 */
#include "engine/ui/control.h"

#include <algorithm>
#include <cmath>

#include "engine/render/font.h"
#include "engine/render/font_finder.h"
#include "engine/render/style_box.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"
#include "engine/ui/gui_router.h"

namespace vellicor::engine {

// Looks at the direct parent only. A control under a plain node has no parent control, so it is
// anchored to the viewport and reports to no container.
Control* find_parent_control(const Node* node) {
  return node ? dynamic_cast<Control*>(node->get_parent()) : nullptr;
}

Control::Control() : CanvasItem("Control") {}
Control::Control(std::string name) : CanvasItem(std::move(name)) {}
Control::~Control() = default;

// --- rectangle -------------------------------------------------------------------

Rect2 Control::get_parent_anchor_rect() const {
  // The parent's rectangle is given in its own coordinates, so it starts at zero and only its size
  // matters to the anchors.
  if (Control* p = find_parent_control(this)) return Rect2(Vector2(), p->get_size());
  // With no viewport to measure the rectangle is empty, so anchors add nothing and offsets equal
  // plain coordinates. NOTIFICATION_ENTER_TREE applies the anchors again.
  if (!is_inside_tree()) return Rect2();
  return get_viewport_rect();
}

// The reverse of apply_anchors: it finds the offsets that reproduce the present rectangle. With
// parent width 200, both horizontal anchors at 1, x = 150 and width 40, the left offset is -50 and
// the right one -10.
void Control::update_offsets_from_rect() {
  Rect2 pr = get_parent_anchor_rect();
  offsets_[SIDE_LEFT] = position_.x - anchors_[SIDE_LEFT] * pr.size.x;
  offsets_[SIDE_TOP] = position_.y - anchors_[SIDE_TOP] * pr.size.y;
  offsets_[SIDE_RIGHT] = position_.x + size_.x - anchors_[SIDE_RIGHT] * pr.size.x;
  offsets_[SIDE_BOTTOM] = position_.y + size_.y - anchors_[SIDE_BOTTOM] * pr.size.y;
}

// Rebuilds the rectangle from anchors and offsets. Both horizontal anchors at 1 with offsets -50
// and -10 in a parent 300 wide give 250 to 290, so the control keeps its distance from the right
// edge.
void Control::apply_anchors() {
  Rect2 pr = get_parent_anchor_rect();
  Vector2 begin(anchors_[SIDE_LEFT] * pr.size.x + offsets_[SIDE_LEFT],
                anchors_[SIDE_TOP] * pr.size.y + offsets_[SIDE_TOP]);
  Vector2 end(anchors_[SIDE_RIGHT] * pr.size.x + offsets_[SIDE_RIGHT],
              anchors_[SIDE_BOTTOM] * pr.size.y + offsets_[SIDE_BOTTOM]);
  Vector2 min = get_combined_minimum_size();
  // The begin corner is kept, so a control held up by its minimum size grows to the right and
  // down. The offsets are not rewritten, and it can shrink back to them later.
  Vector2 new_size(std::max(min.x, end.x - begin.x), std::max(min.y, end.y - begin.y));
  // Compared before position_ is overwritten.
  bool moved = !(begin == position_);
  position_ = begin;
  // An unchanged size sends no notification, which also ends the walk down through the children
  // there. The resize handler queues its own redraw, so only a pure move needs one here.
  if (!(new_size == size_)) {
    size_ = new_size;
    _notification(NOTIFICATION_RESIZED);
  } else if (moved) {
    queue_redraw();
  }
}

void Control::set_position(Vector2 p) {
  position_ = p;
  // Without this the next apply_anchors would put the control back where the old offsets place it.
  update_offsets_from_rect();
}

void Control::set_size(Vector2 s) {
  // A NaN or infinite size is ignored entirely; it would otherwise spread into the offsets and
  // from there into the children.
  if (!std::isfinite(s.x) || !std::isfinite(s.y)) return;
  // Never below the minimum size (nor below zero).
  Vector2 min = get_combined_minimum_size();
  s = Vector2(std::max(min.x, s.x), std::max(min.y, s.y));
  bool changed = !(s == size_);
  size_ = s;
  // Done before the notification, so a handler that leads to apply_anchors gets this same
  // rectangle back.
  update_offsets_from_rect();
  if (changed) _notification(NOTIFICATION_RESIZED);
}

void Control::set_rect(Rect2 r) {
  set_position(r.position);
  set_size(r.size);
}

Vector2 Control::get_global_position() const {
  // Subtracting the pivot's rotated and scaled part leaves the point where the control's own (0,
  // 0) corner lands, with rotation and scale included.
  return get_global_transform().xform(pivot_offset_) -
         get_global_transform().basis_xform(pivot_offset_);
}

void Control::set_global_position(Vector2 p) {
  CanvasItem* parent = get_parent_item();
  // Takes the point back through the parent's transform; without a parent item, global and local
  // coordinates are the same.
  Vector2 local = parent ? parent->get_global_transform().affine_inverse().xform(p) : p;
  set_position(local);
}

void Control::set_anchor(Side side, double anchor) {
  anchors_[side] = anchor;
  // Changing an anchor leaves the control where it is and lets the offsets absorb the difference.
  // set_offset does the opposite: the anchors stay and the rectangle moves.
  update_offsets_from_rect();
}

void Control::set_offset(Side side, double offset) {
  offsets_[side] = offset;
  apply_anchors();
}

namespace {
// The values are in the order left, top, right, bottom, as fractions of the parent's size. Equal
// values on an axis pin the control to one point; 0 and 1 make it stretch with the parent.
std::array<double, 4> preset_anchors(Control::LayoutPreset preset) {
  switch (preset) {
    case Control::PRESET_TOP_RIGHT:
      return {1, 0, 1, 0};
    case Control::PRESET_BOTTOM_LEFT:
      return {0, 1, 0, 1};
    case Control::PRESET_BOTTOM_RIGHT:
      return {1, 1, 1, 1};
    case Control::PRESET_CENTER:
      return {0.5, 0.5, 0.5, 0.5};
    case Control::PRESET_FULL_RECT:
      return {0, 0, 1, 1};
    case Control::PRESET_TOP_LEFT:
      break;
  }
  return {0, 0, 0, 0};
}
}  // namespace

void Control::set_anchors_preset(LayoutPreset preset) {
  anchors_ = preset_anchors(preset);
  // Keeps the present rectangle; only the way it follows later parent resizes changes.
  update_offsets_from_rect();
}

// Unlike set_anchors_preset, this moves the control to the preset's place, keeping its size except
// for PRESET_FULL_RECT, which stretches it over the parent.
void Control::set_anchors_and_offsets_preset(LayoutPreset preset) {
  anchors_ = preset_anchors(preset);
  Rect2 pr = get_parent_anchor_rect();
  Vector2 sz = size_;
  switch (preset) {
    case PRESET_FULL_RECT:
      offsets_ = {0, 0, 0, 0};
      break;
    case PRESET_CENTER:
      // A control of 100 by 40 in a parent of 400 by 300 gets offsets -50, -20, 50 and 20, so it
      // runs from (150, 130) to (250, 170).
      offsets_ = {-sz.x * 0.5, -sz.y * 0.5, sz.x * 0.5, sz.y * 0.5};
      break;
    case PRESET_TOP_RIGHT:
      offsets_ = {-sz.x, 0, 0, sz.y};
      break;
    case PRESET_BOTTOM_LEFT:
      offsets_ = {0, -sz.y, sz.x, 0};
      break;
    case PRESET_BOTTOM_RIGHT:
      offsets_ = {-sz.x, -sz.y, 0, 0};
      break;
    case PRESET_TOP_LEFT:
      offsets_ = {0, 0, sz.x, sz.y};
      break;
  }
  (void)pr;
  apply_anchors();
}

void Control::set_pivot_offset(Vector2 p) {
  pivot_offset_ = p;
  queue_redraw();
}
void Control::set_rotation(double radians) {
  rotation_ = radians;
  queue_redraw();
}
double Control::get_rotation_degrees() const {
  return rad_to_deg(rotation_);
}
void Control::set_rotation_degrees(double degrees) {
  set_rotation(deg_to_rad(degrees));
}
void Control::set_scale(Vector2 s) {
  scale_ = s;
  queue_redraw();
}

Transform2D Control::get_transform() const {
  // Rotation and scale turn about the pivot; the pivot itself stays put.
  Transform2D t = Transform2D::from_parts(rotation_, scale_, Vector2());
  // With position (10, 10), pivot (50, 20), no rotation and scale 2, the origin is (-40, -10). The
  // pivot then maps to (60, 30), which is position plus pivot, just as it would unscaled.
  t.origin = position_ + pivot_offset_ - t.basis_xform(pivot_offset_);
  return t;
}

// --- minimum size ------------------------------------------------------------------

void Control::set_custom_minimum_size(Vector2 s) {
  // Negative values count as zero, meaning no custom minimum on that axis.
  s = Vector2(std::max(0.0f, s.x), std::max(0.0f, s.y));
  if (s == custom_minimum_size_) return;
  custom_minimum_size_ = s;
  update_minimum_size();
}

// The custom size can only raise the minimum that the class computes from its content, never lower
// it.
Vector2 Control::get_combined_minimum_size() const {
  Vector2 m = get_minimum_size();
  return Vector2(std::max(m.x, custom_minimum_size_.x), std::max(m.y, custom_minimum_size_.y));
}

// To be called whenever something that feeds get_minimum_size changes. It adjusts this control
// first, then tells listeners, then the parent, so the parent lays out with the new size in place.
void Control::update_minimum_size() {
  Vector2 min = get_combined_minimum_size();
  if (!find_parent_control(this) && is_inside_tree()) {
    // Placed by its anchors: it follows its minimum size both ways, and the
    // offsets it was given stay its own.
    apply_anchors();
  } else if (min.x > size_.x || min.y > size_.y) {
    // Passing the present size looks idle, but set_size raises it to the new minimum. A control
    // with a parent control only grows here; making it smaller is left to the parent's layout.
    set_size(size_);
  }
  minimum_size_changed.emit();
  queue_redraw();
  // A Container answers this by sorting and calling its own update_minimum_size, so the change
  // climbs until a parent that does not pass it on, or the top.
  if (Control* p = find_parent_control(this)) p->child_layout_changed(this);
}

void Control::set_h_size_flags(int flags) {
  h_size_flags_ = flags;
  // The flags do not alter the minimum size; this call is made because it reaches the parent,
  // which then lays out again with the new flags.
  update_minimum_size();
}
void Control::set_v_size_flags(int flags) {
  v_size_flags_ = flags;
  update_minimum_size();
}
void Control::set_stretch_ratio(double r) {
  // A negative ratio would take room away from siblings and could cancel out the sum that
  // BoxContainer divides by.
  stretch_ratio_ = std::max(0.0, r);
  update_minimum_size();
}

// --- input and focus -----------------------------------------------------------------

void Control::set_default_cursor_shape(CursorShape c) {
  cursor_shape_ = c;
  if (GuiRouter* r = GuiRouter::of(get_tree())) r->refresh_cursor();
}

bool Control::has_point(Vector2 p) const {
  // The point is in the control's own coordinates, where its rectangle starts at zero.
  return Rect2(Vector2(), size_).has_point(p);
}

void Control::accept_event() {
  if (Viewport* v = get_viewport()) v->set_input_as_handled();
}

void Control::set_hovered(bool hovered) {
  // Repeated calls with the same value are ignored, so mouse_entered and mouse_exited strictly
  // alternate.
  if (hovered_ == hovered) return;
  hovered_ = hovered;
  queue_redraw();
  if (hovered)
    mouse_entered.emit();
  else
    mouse_exited.emit();
}

void Control::set_focus_mode(FocusMode mode) {
  focus_mode_ = mode;
  // A control that can no longer take focus must not go on holding it.
  if (mode == FOCUS_NONE) release_focus();
}

void Control::grab_focus() {
  if (focus_mode_ == FOCUS_NONE) return;
  // The router holds the one focus owner, and the control keeps no flag of its own, so has_focus
  // asks the router each time. Without a router the request is dropped.
  if (GuiRouter* r = GuiRouter::of(get_tree())) r->set_focus_owner(this);
}

void Control::release_focus() {
  GuiRouter* r = GuiRouter::of(get_tree());
  // Gives up only its own focus. This is also called when a control is hidden, and must not take
  // the focus from another control.
  if (r && r->get_focus_owner() == this) r->set_focus_owner(nullptr);
}

bool Control::has_focus() const {
  GuiRouter* r = GuiRouter::of(get_tree());
  return r && r->get_focus_owner() == this;
}

// Reports a focus change without making one; use grab_focus or release_focus to move the focus.
void Control::notify_focus(bool focused) {
  queue_redraw();
  if (focused)
    focus_entered.emit();
  else
    focus_exited.emit();
}

// --- theme -----------------------------------------------------------------------------

void Control::theme_changed() {
  update_minimum_size();
  queue_redraw();
}

void Control::propagate_theme_changed() {
  theme_changed();
  // The walk stops at nodes that are not controls, just as lookup_themes does going up, so it
  // reaches the controls whose lookups can see the changed theme.
  for (Node* c : get_children())
    if (auto* ctl = dynamic_cast<Control*>(c)) ctl->propagate_theme_changed();
}

void Control::set_theme(std::shared_ptr<Theme> theme) {
  theme_ = std::move(theme);
  // There is no check for the same theme, so setting it again makes the whole branch measure and
  // draw anew after the theme was edited in place.
  propagate_theme_changed();
}

void Control::set_theme_type_variation(const std::string& variation) {
  type_variation_ = variation;
  // A variation affects only this control's own lookups, so the children are not told.
  theme_changed();
}

namespace {
// Setting a value override to what it already is, or removing an override
// that is not there, changes nothing: no re-measure, no redraw. A font or
// style box is shared and may have been changed in place, so setting the
// same one again still counts as a change.
template <typename T>
bool set_override(std::map<std::string, T>& overrides, const std::string& name, T value) {
  // try_emplace leaves an existing entry alone, so it->second is still the old value in the
  // comparison below.
  auto [it, added] = overrides.try_emplace(name, value);
  if (added) return true;
  if (it->second == value) return false;
  it->second = value;
  return true;
}
}  // namespace

void Control::add_theme_color_override(const std::string& name, Color c) {
  if (set_override(color_overrides_, name, c)) theme_changed();
}
void Control::add_theme_constant_override(const std::string& name, int v) {
  if (set_override(constant_overrides_, name, v)) theme_changed();
}
void Control::add_theme_font_size_override(const std::string& name, double size) {
  if (set_override(font_size_overrides_, name, size)) theme_changed();
}
void Control::add_theme_font_override(const std::string& name, std::shared_ptr<Font> font) {
  // A null font stored here is skipped by get_theme_font, which goes on to the themes.
  font_overrides_[name] = std::move(font);
  theme_changed();
}
void Control::add_theme_stylebox_override(const std::string& name, std::shared_ptr<StyleBox> box) {
  // A null style box is a valid override: get_theme_stylebox returns it as it is, which hides the
  // theme's box.
  stylebox_overrides_[name] = std::move(box);
  theme_changed();
}
void Control::remove_theme_color_override(const std::string& name) {
  if (color_overrides_.erase(name)) theme_changed();
}
void Control::remove_theme_constant_override(const std::string& name) {
  if (constant_overrides_.erase(name)) theme_changed();
}
void Control::remove_theme_font_size_override(const std::string& name) {
  if (font_size_overrides_.erase(name)) theme_changed();
}
void Control::remove_theme_font_override(const std::string& name) {
  if (font_overrides_.erase(name)) theme_changed();
}
void Control::remove_theme_stylebox_override(const std::string& name) {
  if (stylebox_overrides_.erase(name)) theme_changed();
}
bool Control::has_theme_color_override(const std::string& name) const {
  return color_overrides_.count(name) > 0;
}

// Nearest theme first, the default theme last. The raw pointers are borrowed from the controls'
// shared_ptrs, so the list is meant for one lookup and not for keeping.
std::vector<const Theme*> Control::lookup_themes() const {
  std::vector<const Theme*> themes;
  for (const Node* n = this; n; n = n->get_parent()) {
    const auto* c = dynamic_cast<const Control*>(n);
    // A node that is not a control ends the chain, so themes above it do not apply.
    if (!c) break;
    if (c->theme_) themes.push_back(c->theme_.get());
  }
  themes.push_back(Theme::get_default().get());
  return themes;
}

// Lists the type names to try, most specific first. A Button with variation "Danger" based on
// "Button" gives Danger, Button, Control; the second Button from the class chain is dropped.
std::vector<std::string> Control::lookup_types(const std::string& type,
                                               const std::vector<const Theme*>& themes) const {
  // An explicit type is tried alone, without the variation or the class's own chain.
  if (!type.empty()) return {type};
  std::vector<std::string> types;
  std::string v = type_variation_;
  // A variation's bases, as far as some theme knows them (bounded: a cycle
  // across two themes must not loop).
  for (int depth = 0; !v.empty() && depth < 8; ++depth) {
    if (std::find(types.begin(), types.end(), v) != types.end()) break;
    types.push_back(v);
    std::string base;
    for (const Theme* t : themes) {
      // The nearest theme that names a base for this variation decides it.
      base = t->get_type_variation_base(v);
      if (!base.empty()) break;
    }
    v = base;
  }
  for (const std::string& t : get_theme_type_chain())
    if (std::find(types.begin(), types.end(), t) == types.end()) types.push_back(t);
  return types;
}

namespace {
// Themes are the outer loop, so a nearer theme wins even with a less specific type: its "Control"
// colour beats the default theme's "Button" colour.
template <typename T, typename Find>
std::optional<T> search(const std::vector<const Theme*>& themes,
                        const std::vector<std::string>& types, Find&& find) {
  for (const Theme* th : themes)
    for (const std::string& ty : types)
      if (auto v = find(*th, ty)) return v;
  return std::nullopt;
}
}  // namespace

// Overrides count only when no type is asked for, and this holds for the other theme getters too.
// A colour found nowhere comes out as opaque white.
Color Control::get_theme_color(const std::string& name, const std::string& type) const {
  if (type.empty())
    if (auto it = color_overrides_.find(name); it != color_overrides_.end()) return it->second;
  const std::vector<const Theme*> themes = lookup_themes();
  auto v =
      search<Color>(themes, lookup_types(type, themes),
                    [&](const Theme& t, const std::string& ty) { return t.find_color(name, ty); });
  return v.value_or(Color(1, 1, 1, 1));
}

int Control::get_theme_constant(const std::string& name, const std::string& type) const {
  if (type.empty())
    if (auto it = constant_overrides_.find(name); it != constant_overrides_.end())
      return it->second;
  const std::vector<const Theme*> themes = lookup_themes();
  auto v =
      search<int>(themes, lookup_types(type, themes),
                  [&](const Theme& t, const std::string& ty) { return t.find_constant(name, ty); });
  // A missing constant reads as 0, so an undefined separation or margin simply takes no room.
  return v.value_or(0);
}

double Control::get_theme_font_size(const std::string& name, const std::string& type) const {
  if (type.empty())
    if (auto it = font_size_overrides_.find(name); it != font_size_overrides_.end())
      return it->second;
  const std::vector<const Theme*> themes = lookup_themes();
  const std::vector<std::string> types = lookup_types(type, themes);
  auto v = search<double>(themes, types, [&](const Theme& t, const std::string& ty) {
    return t.find_font_size(name, ty);
  });
  // A special size name that no theme defines falls back to the general "font_size", searched
  // again from the nearest theme.
  if (!v && name != "font_size")
    v = search<double>(themes, types, [&](const Theme& t, const std::string& ty) {
      return t.find_font_size("font_size", ty);
    });
  double size = v.value_or(16.0);
  // A theme size that is zero, negative or not finite is treated like a missing one, so text
  // measurement gets a usable number.
  return size > 0 && std::isfinite(size) ? size : 16.0;
}

std::shared_ptr<Font> Control::get_theme_font(const std::string& name,
                                              const std::string& type) const {
  if (type.empty())
    if (auto it = font_overrides_.find(name); it != font_overrides_.end() && it->second)
      return it->second;
  const std::vector<const Theme*> themes = lookup_themes();
  const std::vector<std::string> types = lookup_types(type, themes);
  auto v = search<std::shared_ptr<Font>>(
      themes, types, [&](const Theme& t, const std::string& ty) { return t.find_font(name, ty); });
  // A null font counts as missing: the general "font" is tried next, then the default UI font.
  if ((!v || !*v) && name != "font")
    v = search<std::shared_ptr<Font>>(themes, types, [&](const Theme& t, const std::string& ty) {
      return t.find_font("font", ty);
    });
  if (v && *v) return *v;
  return default_ui_font();
}

std::shared_ptr<StyleBox> Control::get_theme_stylebox(const std::string& name,
                                                      const std::string& type) const {
  if (type.empty())
    if (auto it = stylebox_overrides_.find(name); it != stylebox_overrides_.end())
      return it->second;
  const std::vector<const Theme*> themes = lookup_themes();
  auto v = search<std::shared_ptr<StyleBox>>(
      themes, lookup_types(type, themes),
      [&](const Theme& t, const std::string& ty) { return t.find_stylebox(name, ty); });
  // Null means no box, either because none was found or because null was set on purpose, so
  // callers test the result before drawing or measuring.
  return v.value_or(nullptr);
}

// --- notifications -------------------------------------------------------------------

void Control::_notification(int what) {
  switch (what) {
    case NOTIFICATION_ENTER_TREE:
      if (SceneTree* tree = get_tree()) GuiRouter::ensure(tree);
      // Anchors to the viewport (or a parent sized since) take effect now.
      apply_anchors();
      break;
    case NOTIFICATION_WM_SIZE_CHANGED:
      // Only controls without a parent control follow the window directly; the others are reached
      // through their parent's NOTIFICATION_RESIZED.
      if (!find_parent_control(this)) apply_anchors();
      break;
    case NOTIFICATION_RESIZED:
      queue_redraw();
      // The children are placed again before `resized` goes out, so its handlers see them in their
      // new rectangles. A Container sorts after this, and its layout replaces the anchored
      // placement.
      for (Node* c : get_children())
        if (auto* ctl = dynamic_cast<Control*>(c)) ctl->apply_anchors();
      resized.emit();
      break;
    case NOTIFICATION_VISIBILITY_CHANGED:
      if (!is_visible_in_tree()) {
        release_focus();
        if (GuiRouter* r = GuiRouter::of(get_tree())) r->control_hidden(this);
      }
      // Runs for both showing and hiding, so a parent container opens or closes the gap.
      update_minimum_size();
      break;
    case NOTIFICATION_EXIT_TREE:
      if (GuiRouter* r = GuiRouter::of(get_tree())) r->control_exiting(this);
      break;
    case NOTIFICATION_PARENTED:
      // Covers a child being added to a parent; a Container hears of one leaving through
      // child_exiting_tree.
      if (Control* p = find_parent_control(this)) p->child_layout_changed(this);
      break;
    default:
      break;
  }
  CanvasItem::_notification(what);
}

}  // namespace vellicor::engine
