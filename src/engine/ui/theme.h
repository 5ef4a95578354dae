// Theme: the look of controls by type. A theme holds, per control type
// ("Label", "Button", ...) and per named type variation (a variation such as
// "TitleLabel" names the base type it refines), fonts, font sizes, colours,
// integer constants and style boxes. A control looks an item up in this
// order: its own override, then each theme from itself up through its
// control parents, then the engine's default theme; within one theme its
// type variation first (and that variation's bases), then its class chain.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/variant.h"

namespace vellicor::engine {

class Font;
class StyleBox;

class Theme : public Object {
 public:
  std::string get_class_name() const override { return "Theme"; }

  void set_color(const std::string& name, const std::string& type, Color c);
  void set_constant(const std::string& name, const std::string& type, int v);
  void set_font_size(const std::string& name, const std::string& type, double size);
  void set_font(const std::string& name, const std::string& type, std::shared_ptr<Font> font);
  void set_stylebox(const std::string& name, const std::string& type,
                    std::shared_ptr<StyleBox> box);
  // `variation` refines `base_type`: items it lacks are looked up on the base.
  void set_type_variation(const std::string& variation, const std::string& base_type);
  // "" when `variation` is no variation of this theme.
  std::string get_type_variation_base(const std::string& variation) const;

  std::optional<Color> find_color(const std::string& name, const std::string& type) const;
  std::optional<int> find_constant(const std::string& name, const std::string& type) const;
  std::optional<double> find_font_size(const std::string& name, const std::string& type) const;
  // A stored null (an explicit "no font") is found as null.
  std::optional<std::shared_ptr<Font>> find_font(const std::string& name,
                                                 const std::string& type) const;
  std::optional<std::shared_ptr<StyleBox>> find_stylebox(const std::string& name,
                                                         const std::string& type) const;

  // The engine's look, shared by every control without a theme of its own.
  // Its fonts are the UI default face (null where even that is missing).
  static const std::shared_ptr<Theme>& get_default();

 private:
  using Key = std::pair<std::string, std::string>;  // (type, name)
  std::map<Key, Color> colors_;
  std::map<Key, int> constants_;
  std::map<Key, double> font_sizes_;
  std::map<Key, std::shared_ptr<Font>> fonts_;
  std::map<Key, std::shared_ptr<StyleBox>> styleboxes_;
  std::map<std::string, std::string> variations_;
};

}  // namespace vellicor::engine
