// Control: the base of every UI node. A rectangle (position and size in the
// parent's units, kept exactly as set) placed by anchors and offsets
// against its parent control, or against the viewport when its parent is no
// control (applied when it enters the tree and when the viewport resizes).
// It draws under a pivot, rotation and scale, takes pointer and key input
// through `_gui_input` (see GuiRouter for who gets which event), can hold
// the keyboard focus, and looks itself up in a Theme.
//
// mouse_filter: STOP takes pointer events over the control and ends them
// there; PASS takes them and hands the ones it does not accept on to its
// parent controls; IGNORE takes none (the control is skipped when finding
// what lies under the pointer, its children are not).
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/canvas/canvas_item.h"
#include "engine/render/style_box.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/theme.h"

namespace vellicor::engine {

class InputEvent;
class StyleBox;

class Control : public CanvasItem {
 public:
  enum MouseFilter { MOUSE_FILTER_STOP = 0, MOUSE_FILTER_PASS = 1, MOUSE_FILTER_IGNORE = 2 };
  // CLICK: a press on the control takes the focus; ALL: so does grab_focus
  // from code (the game has no Tab or arrow navigation, so the two only
  // differ in that NONE refuses both).
  enum FocusMode { FOCUS_NONE = 0, FOCUS_CLICK = 1, FOCUS_ALL = 2 };
  // The tree's pointer shapes (scene_tree.h), also named Control::CURSOR_*.
  using CursorShape = engine::CursorShape;
  using enum engine::CursorShape;
  // Bits: how a container places the control along each axis.
  enum SizeFlags {
    SIZE_SHRINK_BEGIN = 0,
    SIZE_FILL = 1,
    SIZE_EXPAND = 2,
    SIZE_EXPAND_FILL = 3,
    SIZE_SHRINK_CENTER = 4,
    SIZE_SHRINK_END = 8,
  };
  enum LayoutPreset {
    PRESET_TOP_LEFT,
    PRESET_TOP_RIGHT,
    PRESET_BOTTOM_LEFT,
    PRESET_BOTTOM_RIGHT,
    PRESET_CENTER,
    PRESET_FULL_RECT,
  };
  enum class VerticalAlignment { TOP, CENTER, BOTTOM };

  Control();
  explicit Control(std::string name);
  ~Control() override;
  std::string get_class_name() const override { return "Control"; }

  // --- rectangle ---------------------------------------------------------------
  Vector2 get_position() const { return position_; }
  void set_position(Vector2 p);
  Vector2 get_size() const { return size_; }
  // Kept as set, but never below the combined minimum size (nor zero);
  // emits `resized` when it changed. The size grows by itself when the
  // minimum size grows past it; a control placed against the viewport (its
  // parent no control) also shrinks back toward its anchored rectangle when
  // the minimum size falls again.
  void set_size(Vector2 s);
  Rect2 get_rect() const { return Rect2(position_, size_); }
  void set_rect(Rect2 r);
  // The rectangle in the canvas (ignoring rotation and scale).
  Vector2 get_global_position() const;
  void set_global_position(Vector2 p);
  Rect2 get_global_rect() const { return Rect2(get_global_position(), size_); }

  // Anchors are fractions of the parent rectangle (0 left/top, 1 right/bottom).
  double get_anchor(Side side) const { return anchors_[side]; }
  // Keeps the rectangle where it is (the offsets follow).
  void set_anchor(Side side, double anchor);
  double get_offset(Side side) const { return offsets_[side]; }
  void set_offset(Side side, double offset);
  // Anchors of a preset; FULL_RECT with `zero_margins` fills the parent exactly.
  void set_anchors_preset(LayoutPreset preset);
  void set_anchors_and_offsets_preset(LayoutPreset preset);
  // The rectangle the anchors refer to: the parent control's, else the viewport's.
  Rect2 get_parent_anchor_rect() const;

  Vector2 get_pivot_offset() const { return pivot_offset_; }
  void set_pivot_offset(Vector2 p);
  double get_rotation() const { return rotation_; }
  void set_rotation(double radians);
  double get_rotation_degrees() const;
  void set_rotation_degrees(double degrees);
  Vector2 get_scale() const { return scale_; }
  void set_scale(Vector2 s);
  Transform2D get_transform() const override;

  // --- minimum size --------------------------------------------------------------
  Vector2 get_custom_minimum_size() const { return custom_minimum_size_; }
  void set_custom_minimum_size(Vector2 s);
  // What the content needs (text, style box margins, children of containers).
  virtual Vector2 get_minimum_size() const { return Vector2(); }
  // The larger of the two, per axis.
  Vector2 get_combined_minimum_size() const;
  // Tells the parent container the minimum size may have changed.
  void update_minimum_size();
  int get_h_size_flags() const { return h_size_flags_; }
  void set_h_size_flags(int flags);
  int get_v_size_flags() const { return v_size_flags_; }
  void set_v_size_flags(int flags);
  double get_stretch_ratio() const { return stretch_ratio_; }
  void set_stretch_ratio(double r);
  bool is_clipping_contents() const { return clip_contents_; }
  // Pointer input outside the rectangle does not reach the children.
  void set_clip_contents(bool clip) { clip_contents_ = clip; }

  // --- input -------------------------------------------------------------------
  MouseFilter get_mouse_filter() const { return mouse_filter_; }
  void set_mouse_filter(MouseFilter f) { mouse_filter_ = f; }
  CursorShape get_default_cursor_shape() const { return cursor_shape_; }
  void set_default_cursor_shape(CursorShape c);
  // A point in local units inside the control (half-open rectangle).
  virtual bool has_point(Vector2 local_point) const;
  // Pointer events arrive with positions in the control's local units.
  virtual void _gui_input(const InputEvent& event) { (void)event; }
  // Marks the event being dispatched as handled.
  void accept_event();
  bool is_hovered() const { return hovered_; }

  // --- focus -------------------------------------------------------------------
  FocusMode get_focus_mode() const { return focus_mode_; }
  // NONE releases the focus if held.
  void set_focus_mode(FocusMode mode);
  // Takes the keyboard focus (refused with FOCUS_NONE or outside a tree).
  void grab_focus();
  void release_focus();
  bool has_focus() const;

  const std::string& get_tooltip_text() const { return tooltip_text_; }
  void set_tooltip_text(const std::string& text) { tooltip_text_ = text; }
  virtual std::string get_tooltip(Vector2 local_point) const {
    (void)local_point;
    return tooltip_text_;
  }

  // --- theme -------------------------------------------------------------------
  const std::shared_ptr<Theme>& get_theme() const { return theme_; }
  void set_theme(std::shared_ptr<Theme> theme);
  const std::string& get_theme_type_variation() const { return type_variation_; }
  void set_theme_type_variation(const std::string& variation);

  void add_theme_color_override(const std::string& name, Color c);
  void add_theme_constant_override(const std::string& name, int v);
  void add_theme_font_size_override(const std::string& name, double size);
  void add_theme_font_override(const std::string& name, std::shared_ptr<Font> font);
  void add_theme_stylebox_override(const std::string& name, std::shared_ptr<StyleBox> box);
  void remove_theme_color_override(const std::string& name);
  void remove_theme_constant_override(const std::string& name);
  void remove_theme_font_size_override(const std::string& name);
  void remove_theme_font_override(const std::string& name);
  void remove_theme_stylebox_override(const std::string& name);
  bool has_theme_color_override(const std::string& name) const;

  // `type` "" looks up this control's own types. Missing items read as
  // white, 0, 16, the default UI font and null.
  Color get_theme_color(const std::string& name, const std::string& type = "") const;
  int get_theme_constant(const std::string& name, const std::string& type = "") const;
  double get_theme_font_size(const std::string& name = "font_size",
                             const std::string& type = "") const;
  std::shared_ptr<Font> get_theme_font(const std::string& name = "font",
                                       const std::string& type = "") const;
  std::shared_ptr<StyleBox> get_theme_stylebox(const std::string& name,
                                               const std::string& type = "") const;

  // The types this control is looked up as, most specific first.
  virtual std::vector<std::string> get_theme_type_chain() const { return {"Control"}; }

  // --- signals -----------------------------------------------------------------
  Signal<> resized;
  Signal<> mouse_entered;
  Signal<> mouse_exited;
  Signal<> focus_entered;
  Signal<> focus_exited;
  Signal<> minimum_size_changed;
  Signal<const InputEvent&> gui_input;

  void _notification(int what) override;

 protected:
  // The router tells a control about its pointer and focus.
  friend class GuiRouter;
  void set_hovered(bool hovered);
  void notify_focus(bool focused);
  // The router let go of this control's pointer capture without sending it
  // the release (another node took the release, or the window lost focus):
  // a control that tracks a press forgets it here.
  virtual void pointer_capture_lost() {}
  // Any theme item or override changed: redraw and re-measure.
  virtual void theme_changed();
  // A child control's minimum size, size flags or visibility changed, or a
  // child control came or went (containers lay themselves out again).
  virtual void child_layout_changed(Control* child) { (void)child; }

 private:
  void apply_anchors();
  void update_offsets_from_rect();
  void propagate_theme_changed();
  // The themes to try: this control's and its control parents', then the default.
  std::vector<const Theme*> lookup_themes() const;
  // The theme type names to try, most specific first (variation bases as
  // `themes` know them).
  std::vector<std::string> lookup_types(const std::string& type,
                                        const std::vector<const Theme*>& themes) const;

  Vector2 position_;
  Vector2 size_;
  std::array<double, 4> anchors_{0, 0, 0, 0};
  std::array<double, 4> offsets_{0, 0, 0, 0};
  Vector2 pivot_offset_;
  double rotation_ = 0.0;
  Vector2 scale_{1, 1};
  Vector2 custom_minimum_size_;
  int h_size_flags_ = SIZE_FILL;
  int v_size_flags_ = SIZE_FILL;
  double stretch_ratio_ = 1.0;
  bool clip_contents_ = false;
  MouseFilter mouse_filter_ = MOUSE_FILTER_STOP;
  FocusMode focus_mode_ = FOCUS_NONE;
  CursorShape cursor_shape_ = CURSOR_ARROW;
  std::string tooltip_text_;
  bool hovered_ = false;

  std::shared_ptr<Theme> theme_;
  std::string type_variation_;
  std::map<std::string, Color> color_overrides_;
  std::map<std::string, int> constant_overrides_;
  std::map<std::string, double> font_size_overrides_;
  std::map<std::string, std::shared_ptr<Font>> font_overrides_;
  std::map<std::string, std::shared_ptr<StyleBox>> stylebox_overrides_;
};

// The nearest Control at or above `node` (null when none).
Control* find_parent_control(const Node* node);

}  // namespace vellicor::engine
