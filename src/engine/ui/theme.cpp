/*
 * Keeps five kinds of look items in maps keyed by control type and item name, and builds the
 * engine's default look on the first request. The setters overwrite whatever the key held, and the
 * finders all go through one template that reports a missing key as nullopt. No finder follows a
 * variation to its base or a class to its parent: a caller does that walk, one step at a time,
 * with get_type_variation_base.
 */
#include "engine/ui/theme.h"

#include "engine/render/font.h"
#include "engine/render/font_finder.h"
#include "engine/render/style_box.h"

namespace vellicor::engine {

namespace {

// Takes the type before the name, matching the map key, while the public finders take the name
// first. Both are strings, so a swapped pair still compiles and simply finds nothing.
template <typename T>
std::optional<T> lookup(const std::map<std::pair<std::string, std::string>, T>& m,
                        const std::string& type, const std::string& name) {
  auto it = m.find({type, name});
  if (it == m.end()) return std::nullopt;
  // Presence of the key decides, not the value, so a null pointer stored on purpose comes back as
  // a filled optional holding null.
  return it->second;
}

// Margins are given per axis and mirrored: flat(c, 8, 4) yields {8, 4, 8, 4}. Each call makes a
// new box, so the result can be adjusted without touching others.
std::shared_ptr<StyleBoxFlat> flat(Color bg, double margin_x, double margin_y, double radius = 3) {
  auto b = std::make_shared<StyleBoxFlat>();
  b->bg_color = bg;
  b->set_corner_radius_all(radius);
  b->content_margin = {float(margin_x), float(margin_y), float(margin_x), float(margin_y)};
  return b;
}

std::shared_ptr<Theme> make_default_theme() {
  auto t = std::make_shared<Theme>();
  std::shared_ptr<Font> font = default_ui_font();
  const Color text(0.875f, 0.875f, 0.875f, 1.0f);
  const Color bright(0.95f, 0.95f, 0.95f, 1.0f);
  const Color disabled_text(0.875f, 0.875f, 0.875f, 0.5f);
  const Color outline(0, 0, 0, 1);

  // Stored under the base type, so the lookup up the class chain ends here for types such as
  // Button that set no font of their own.
  t->set_font("font", "Control", font);
  t->set_font_size("font_size", "Control", 16);

  t->set_color("font_color", "Label", Color(1, 1, 1, 1));
  t->set_color("font_outline_color", "Label", outline);
  t->set_constant("outline_size", "Label", 0);
  t->set_constant("line_spacing", "Label", 0);
  // An empty box rather than no entry: the lookup finds it and stops instead of going on to other
  // types.
  t->set_stylebox("normal", "Label", std::make_shared<StyleBoxEmpty>());

  t->set_color("default_color", "RichTextLabel", Color(1, 1, 1, 1));
  t->set_color("font_outline_color", "RichTextLabel", outline);
  t->set_constant("outline_size", "RichTextLabel", 0);
  t->set_constant("line_separation", "RichTextLabel", 0);
  t->set_font_size("normal_font_size", "RichTextLabel", 16);
  t->set_stylebox("normal", "RichTextLabel", std::make_shared<StyleBoxEmpty>());

  t->set_stylebox("normal", "Button", flat(Color(0.2f, 0.21f, 0.25f, 0.9f), 8, 4));
  t->set_stylebox("hover", "Button", flat(Color(0.26f, 0.27f, 0.32f, 0.9f), 8, 4));
  t->set_stylebox("pressed", "Button", flat(Color(0.12f, 0.13f, 0.16f, 0.9f), 8, 4));
  t->set_stylebox("disabled", "Button", flat(Color(0.2f, 0.21f, 0.25f, 0.45f), 8, 4));
  // One box object is shared by Button, LineEdit and SpinBox, so a later change to it shows in all
  // three. Without its centre only the border of width 2 is drawn, which leaves the control's own
  // box visible.
  auto focus = flat(Color(0, 0, 0, 0), 8, 4);
  focus->draw_center = false;
  focus->set_border_width_all(2);
  focus->border_color = Color(0.9f, 0.9f, 1.0f, 0.75f);
  t->set_stylebox("focus", "Button", focus);
  t->set_color("font_color", "Button", text);
  t->set_color("font_hover_color", "Button", bright);
  t->set_color("font_pressed_color", "Button", Color(1, 1, 1, 1));
  t->set_color("font_focus_color", "Button", bright);
  t->set_color("font_disabled_color", "Button", disabled_text);
  t->set_color("font_outline_color", "Button", outline);
  t->set_constant("outline_size", "Button", 0);

  t->set_stylebox("normal", "LineEdit", flat(Color(0.16f, 0.17f, 0.21f, 0.95f), 6, 4, 2));
  t->set_stylebox("focus", "LineEdit", focus);
  t->set_color("font_color", "LineEdit", text);
  t->set_color("caret_color", "LineEdit", bright);
  t->set_color("font_uneditable_color", "LineEdit", disabled_text);
  t->set_color("selection_color", "LineEdit", Color(0.35f, 0.5f, 0.85f, 0.45f));

  t->set_stylebox("normal", "SpinBox", flat(Color(0.16f, 0.17f, 0.21f, 0.95f), 6, 4, 2));
  t->set_stylebox("focus", "SpinBox", focus);
  t->set_color("font_color", "SpinBox", text);
  t->set_color("arrow_color", "SpinBox", bright);
  t->set_constant("arrow_width", "SpinBox", 16);

  t->set_stylebox("panel", "PanelContainer", flat(Color(0.14f, 0.15f, 0.18f, 0.95f), 4, 4));
  t->set_constant("separation", "BoxContainer", 4);
  t->set_constant("h_separation", "FlowContainer", 4);
  t->set_constant("v_separation", "FlowContainer", 4);

  auto tip = flat(Color(0.1f, 0.1f, 0.12f, 0.96f), 6, 4, 2);
  tip->set_border_width_all(1);
  tip->border_color = Color(0.6f, 0.6f, 0.66f, 0.9f);
  t->set_stylebox("panel", "TooltipPanel", tip);
  // TooltipPanel::set_content asks for these items by this type name.
  t->set_font("font", "TooltipLabel", font);
  t->set_font_size("font_size", "TooltipLabel", 14);
  t->set_color("font_color", "TooltipLabel", bright);
  for (const char* side : {"margin_left", "margin_top", "margin_right", "margin_bottom"})
    t->set_constant(side, "MarginContainer", 0);
  return t;
}

}  // namespace

void Theme::set_color(const std::string& name, const std::string& type, Color c) {
  colors_[{type, name}] = c;
}
void Theme::set_constant(const std::string& name, const std::string& type, int v) {
  constants_[{type, name}] = v;
}
void Theme::set_font_size(const std::string& name, const std::string& type, double size) {
  font_sizes_[{type, name}] = size;
}
void Theme::set_font(const std::string& name, const std::string& type, std::shared_ptr<Font> font) {
  fonts_[{type, name}] = std::move(font);
}
// Shares the box with the caller instead of copying it, so later edits to the box are seen through
// the theme.
void Theme::set_stylebox(const std::string& name, const std::string& type,
                         std::shared_ptr<StyleBox> box) {
  styleboxes_[{type, name}] = std::move(box);
}
void Theme::set_type_variation(const std::string& variation, const std::string& base_type) {
  // A variation that is its own base would make lookups loop.
  if (variation.empty() || variation == base_type) return;
  // Naming the same variation again replaces its base.
  variations_[variation] = base_type;
}
// Climbs a single step. A caller repeats it with the result until it gets an empty string.
std::string Theme::get_type_variation_base(const std::string& variation) const {
  auto it = variations_.find(variation);
  return it == variations_.end() ? std::string() : it->second;
}

std::optional<Color> Theme::find_color(const std::string& name, const std::string& type) const {
  return lookup(colors_, type, name);
}
std::optional<int> Theme::find_constant(const std::string& name, const std::string& type) const {
  return lookup(constants_, type, name);
}
std::optional<double> Theme::find_font_size(const std::string& name,
                                            const std::string& type) const {
  return lookup(font_sizes_, type, name);
}
std::optional<std::shared_ptr<Font>> Theme::find_font(const std::string& name,
                                                      const std::string& type) const {
  return lookup(fonts_, type, name);
}
std::optional<std::shared_ptr<StyleBox>> Theme::find_stylebox(const std::string& name,
                                                              const std::string& type) const {
  return lookup(styleboxes_, type, name);
}

// Built on the first call and kept for the program's life, with the font default_ui_font gave at
// that moment. Only the pointer is const: a setter called through it changes the look for every
// user of the default.
const std::shared_ptr<Theme>& Theme::get_default() {
  static const std::shared_ptr<Theme> theme = make_default_theme();
  return theme;
}

}  // namespace vellicor::engine
