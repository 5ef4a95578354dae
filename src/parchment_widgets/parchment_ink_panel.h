// ParchmentInkPanel: the base of the parchment widget family, a panel drawn
// in ink on parchment that lives in world coordinates (a 2D node under the
// scene's camera, not a screen-space control) and hit-tests pointer input
// itself. It owns the panel's size, its drawing, the optional ink-and-paper
// shader material and the bounds that map layout and avoidance read.
//
// Units: the local origin is the panel's top-left corner, x right, y down;
// one local unit is one pixel at scale 1 with no camera zoom. Colours are
// (r, g, b, a) from 0 to 1. Rectangles are half-open (left and top edges in,
// right and bottom edges out), as Rect2::has_point is.
#pragma once

#include <memory>
#include <string>

#include "engine/canvas/node_2d.h"
#include "engine/canvas/screen_pieces.h"

namespace vellicor::engine {
class InputEvent;
class Shader;
class ShaderMaterial;
}  // namespace vellicor::engine

namespace vellicor {

// The ink-and-paper shader the scenes give their panels as mark_shader.
inline constexpr const char* PARCHMENT_UI_MARK_SHADER = "shaders/parchment_ui_mark";

// Moves each of r, g and b towards 1 by `amount`; alpha stays.
engine::Color lighten_ink(engine::Color color, double amount);

class ParchmentInkPanel : public engine::Node2D, public engine::ScreenPieces {
 public:
  static constexpr engine::Vector2 DEFAULT_PANEL_SIZE{172.0f, 88.0f};

  ParchmentInkPanel();
  explicit ParchmentInkPanel(std::string name);
  ~ParchmentInkPanel() override;
  std::string get_class_name() const override { return "ParchmentInkPanel"; }

  // --- settings ----------------------------------------------------------------
  // Applied to the panel and to every child that draws with its parent's
  // material; read at set-up only.
  const std::shared_ptr<engine::Shader>& get_mark_shader() const { return mark_shader_; }
  void set_mark_shader(std::shared_ptr<engine::Shader> shader) { mark_shader_ = std::move(shader); }
  engine::Vector2 get_panel_size() const { return panel_size_; }
  void set_panel_size(engine::Vector2 size);
  double get_avoidance_padding() const { return avoidance_padding_; }
  void set_avoidance_padding(double padding) { avoidance_padding_ = padding; }

  // --- bounds --------------------------------------------------------------------
  // At the position in the parent's coordinates, sized panel_size times the
  // absolute scale; rotation is ignored.
  engine::Rect2 get_map_bounds() const;
  // The map bounds grown by avoidance_padding on every side.
  engine::Rect2 get_avoidance_bounds() const;
  // While shown, the panel (what it says, and every button or plate it
  // hit-tests, lies on it) in viewport pixels.
  std::vector<engine::Rect2> get_screen_piece_rects() const override;

  void _ready() override;
  void _draw() override;

 protected:
  void draw_parchment_panel();
  void configure_material();
  // A panel whose size is zero, negative or not finite draws nothing.
  bool has_panel_area() const;

  // A viewport point in this panel's local units. False when the panel's
  // transform to the viewport cannot be inverted (a zero scale), so such a
  // panel is hit by nothing.
  bool screen_point_to_local(engine::Vector2 screen_point, engine::Vector2& local) const;
  // Stops the event being dispatched from reaching later receivers.
  void consume_input_event();

 private:
  std::shared_ptr<engine::Shader> mark_shader_;
  std::shared_ptr<engine::ShaderMaterial> mark_material_;
  engine::Vector2 panel_size_ = DEFAULT_PANEL_SIZE;
  double avoidance_padding_ = 0.0;
};

// The pointer events the family reads, by what they mean to a widget.
enum class ParchmentPointer { NONE, PRESS, RELEASE, MOTION };

// A left mouse button or any finger down is a PRESS, its release a RELEASE,
// mouse motion a MOTION; other buttons and every other event are NONE.
// `position` receives the event's viewport position for the three others.
ParchmentPointer classify_parchment_pointer(const engine::InputEvent& event,
                                            engine::Vector2& position);

}  // namespace vellicor
