// The dungeon view's scene: the view at the root, its camera, the marks
// drawn at a screen size (room labels, locks, the player) on a canvas layer,
// and the head-up display on a canvas layer of its own (a top panel holding
// the seed box and the five buttons, which wrap onto more rows in a narrow
// window, and the stats and status lines, which wrap likewise).
#include "dungeon_ui/dungeon_ui_scenes.h"

#include <memory>

#include "dungeon_ui/dungeon_view_marks.h"
#include "dungeon_ui/post_apoc_dungeon_view.h"
#include "engine/canvas/camera_2d.h"
#include "engine/canvas/canvas_layer.h"
#include "engine/render/style_box.h"
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "engine/ui/spin_box.h"

namespace vellicor {

namespace {

// Frames the entrance at zoom 1 once the view's own fit has run, so a
// screenshot shows the tiles, doors, labels and the player at full size.
class EntranceFramer : public engine::Node {
 public:
  EntranceFramer() : Node("EntranceFramer") {}
  void _process(double) override {
    if (++frames_ != 2) return;
    auto* view = get_node_as<PostApocDungeonView>("..");
    auto* camera = get_node_as<engine::Camera2D>("../DungeonCamera");
    if (!view || !camera) return;
    const engine::Vector2i cell = view->get_player_cell();
    camera->set_position(engine::Vector2(cell.x + 6, cell.y - 3) * PostApocDungeonView::CELL_SIZE);
    camera->set_zoom(engine::Vector2(1, 1));
  }

 private:
  int frames_ = 0;
};

std::unique_ptr<engine::Node> build_dungeon_view() {
  using namespace engine;
  auto view = std::make_unique<PostApocDungeonView>("PostApocDungeonView");
  view->create_child<Camera2D>("DungeonCamera");
  view->create_child<CanvasLayer>("MarksLayer")->create_child<DungeonViewMarks>("Marks");

  auto* hud = view->create_child<CanvasLayer>("HUD");
  auto* panel = hud->create_child<PanelContainer>("TopPanel");
  auto style = std::make_shared<StyleBoxFlat>();
  style->bg_color = Color(0.07, 0.08, 0.075, 0.86);
  style->border_color = Color(0.36, 0.39, 0.36, 0.9);
  style->set_border_width_all(1);
  style->set_corner_radius_all(4);
  panel->add_theme_stylebox_override("panel", style);

  auto* margin = panel->create_child<MarginContainer>("Margin");
  for (const char* side : {"margin_left", "margin_right"})
    margin->add_theme_constant_override(side, 12);
  for (const char* side : {"margin_top", "margin_bottom"})
    margin->add_theme_constant_override(side, 8);
  auto* vbox = margin->create_child<VBoxContainer>("VBox");
  auto* controls = vbox->create_child<HFlowContainer>("Controls");
  auto* seed = controls->create_child<SpinBox>("SeedSpinBox");
  seed->set_prefix("Seed");
  seed->set_custom_minimum_size(Vector2(176, 0));
  const std::pair<const char*, const char*> buttons[] = {{"RegenerateButton", "Regenerate"},
                                                         {"NewSeedButton", "New Seed"},
                                                         {"FitButton", "Fit"},
                                                         {"LabelsButton", "Labels: ON"},
                                                         {"RouteButton", "Route: ON"}};
  for (const auto& [name, caption] : buttons) {
    auto* b = controls->create_child<Button>(name);
    b->set_text(caption);
    b->set_custom_minimum_size(Vector2(96, 0));
  }
  const Color text_colors[] = {Color(0.9, 0.87, 0.78), Color(0.72, 0.75, 0.7)};
  int i = 0;
  for (const char* name : {"StatsLabel", "StatusLabel"}) {
    auto* label = vbox->create_child<Label>(name);
    label->set_autowrap_mode(Label::AUTOWRAP_WORD_SMART);
    label->add_theme_color_override("font_color", text_colors[i++]);
  }
  // Anchored last: the children's minimum size grows the panel while it is
  // built, and that growth must not end up in its offsets.
  panel->set_anchor(SIDE_RIGHT, 1.0);
  panel->set_offset(SIDE_LEFT, 12);
  panel->set_offset(SIDE_TOP, 12);
  panel->set_offset(SIDE_RIGHT, -12);
  panel->set_offset(SIDE_BOTTOM, 12);
  return view;
}

}  // namespace

void register_dungeon_ui_scenes(engine::SceneRegistry& registry) {
  registry.add("scenes/dungeon/post_apoc_dungeon_view", [] { return build_dungeon_view(); });
  registry.add("scenes/dev/dungeon_view_entrance", [] {
    auto view = build_dungeon_view();
    view->create_child<EntranceFramer>();
    return view;
  });
}

}  // namespace vellicor
