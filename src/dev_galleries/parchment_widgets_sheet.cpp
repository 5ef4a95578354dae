// scenes/dev/parchment_widgets: every parchment widget on one sheet: a
// button bar, the pause and combat buttons following a camera zoomed 2x,
// the pause menu and the character selector shown, and the node status box
// among avoidance squares. A line at the bottom reports each signal, so mouse
// and touch can be tried in a window. (The battle's action bar, built on the
// button bar, is the battle's own and shows in the battle's scenes.) Laid out at 1280 x 720 and
// scaled to the window; the buttons keep their pixel size at any window size.
#include <memory>
#include <string>
#include <vector>

#include "dev_galleries/gallery_scenes.h"
#include "engine/canvas/camera_2d.h"
#include "engine/canvas/canvas_layer.h"
#include "engine/canvas/node_2d.h"
#include "engine/core/text.h"
#include "engine/render/resource_loader.h"
#include "engine/scene/viewport.h"
#include "parchment_widgets/parchment_button_bar.h"
#include "parchment_widgets/parchment_camera_buttons.h"
#include "parchment_widgets/parchment_character_selector.h"
#include "parchment_widgets/parchment_ink_panel.h"
#include "parchment_widgets/parchment_node_status_box.h"
#include "parchment_widgets/parchment_pause_menu.h"

namespace vellicor {

namespace {

using namespace engine;

constexpr double DESIGN_W = 1280.0;
constexpr double DESIGN_H = 720.0;
const Color PAPER(0.9, 0.82, 0.66);
const Color PAPER_SHADE(0.55, 0.4, 0.22, 0.1);
const Color INK(0.16, 0.1, 0.07, 0.9);
const Color FAINT_INK(0.16, 0.1, 0.07, 0.35);

// The map's status text for a node: title, field note, layer and state.
const char* STATUS_MARKUP =
    "[b][font_size=28]Old Mill[/font_size][/b]\n"
    "[font_size=18][color=#6b2d1c]The wheel still turns at night.[/color][/font_size]\n"
    "[font_size=15][color=#2b1f18]LAYER 2  |  OPEN[/color][/font_size]";

// The parchment under everything, filling the window.
class PaperBackground : public Node2D {
 public:
  PaperBackground() : Node2D("Paper") {}
  void _ready() override {
    get_viewport()->size_changed.connect(this, [this] { queue_redraw(); });
  }
  void _draw() override {
    const Rect2 view = get_viewport_rect();
    draw_rect(view, PAPER);
    for (double y = 40; y < view.size.y; y += 80)
      draw_line(Vector2(0, y), Vector2(view.size.x, y), PAPER_SHADE, 1.0);
    for (double x = 40; x < view.size.x; x += 80)
      draw_line(Vector2(x, 0), Vector2(x, view.size.y), PAPER_SHADE, 1.0);
  }
};

// Lines of ink text at fixed places.
class InkCaptions : public Node2D {
 public:
  InkCaptions() : Node2D("Captions") {}
  void add(Vector2 at, std::string text, double size = 15.0) {
    lines_.push_back({at, std::move(text), size});
    queue_redraw();
  }
  void set_line(size_t index, std::string text) {
    if (index >= lines_.size()) return;
    lines_[index].text = std::move(text);
    queue_redraw();
  }
  void _draw() override {
    for (const Line& l : lines_)
      draw_string(nullptr, l.at, l.text, HorizontalAlignment::LEFT, -1.0, l.size, INK);
  }

 private:
  struct Line {
    Vector2 at;
    std::string text;
    double size;
  };
  std::vector<Line> lines_;
};

// Map nodes as the act map would list them for the status box to avoid:
// each node's hit square, the hovered one marked.
class AvoidanceField : public Node2D {
 public:
  static constexpr double NODE_RADIUS = 28.0;
  AvoidanceField() : Node2D("AvoidanceField") {}
  std::vector<Vector2> nodes;
  std::vector<Rect2> squares() const {
    std::vector<Rect2> out;
    for (Vector2 n : nodes)
      out.emplace_back(n.x - NODE_RADIUS, n.y - NODE_RADIUS, 2 * NODE_RADIUS, 2 * NODE_RADIUS);
    return out;
  }
  void _draw() override {
    for (const Rect2& r : squares()) draw_rect(r, FAINT_INK, false, 2.0, true);
    for (size_t i = 0; i < nodes.size(); ++i)
      draw_circle(nodes[i], i == 0 ? 9 : 6, i == 0 ? Color(0.52, 0.18, 0.11, 0.85) : INK, true,
                  -1.0, true);
  }
};

class ParchmentWidgetsScene : public Node2D {
 public:
  ParchmentWidgetsScene() : Node2D("ParchmentWidgets") {
    mark_shader_ = ResourceLoader::load_shader(PARCHMENT_UI_MARK_SHADER);

    auto* paper_layer = create_child<CanvasLayer>("PaperLayer");
    paper_layer->set_layer(-2);
    paper_layer->create_child<PaperBackground>();

    gallery_ = create_child<CanvasLayer>("Gallery");
    gallery_->set_layer(-1);
    captions_ = gallery_->create_child<InkCaptions>();
    captions_->add(Vector2(170, 44), "Parchment widgets", 26);
    captions_->add(Vector2(170, 74), "<- pause and combat buttons follow a camera zoomed 2x");
    captions_->add(Vector2(40, 700), "press, tap or hover a widget", 16);

    auto* bar = gallery_->add_child(marked(std::make_unique<ParchmentButtonBar>("ButtonBar")));
    bar->set_position(Vector2(40, 130));
    captions_->add(Vector2(40, 122), "button bar");
    bar->button_pressed.connect(this, [this](int i) { report(format("button_pressed(%d)", i)); });
    bar->button_hovered.connect(this, [this](int i) { report(format("button_hovered(%d)", i)); });

    pause_menu_ = gallery_->add_child(marked(std::make_unique<ParchmentPauseMenu>("PauseMenu")));
    captions_->add(Vector2(240, 102), "pause menu");
    pause_menu_->continue_requested.connect(this, [this] { report("continue_requested"); });

    selector_ = gallery_->add_child(
        marked(std::make_unique<ParchmentCharacterSelector>("CharacterSelector")));
    selector_->set_scale(Vector2(0.6, 0.6));
    captions_->add(Vector2(40, 332), "character selector (at 0.6)");
    selector_->candidate_selected.connect(
        this, [this](int i) { report(format("candidate_selected(%d)", i)); });

    field_ = gallery_->create_child<AvoidanceField>();
    field_->nodes = {Vector2(1000, 560), Vector2(1100, 430), Vector2(1180, 620), Vector2(860, 650),
                     Vector2(1200, 300)};
    status_box_ =
        gallery_->add_child(marked(std::make_unique<ParchmentNodeStatusBox>("NodeStatusBox")));
    captions_->add(Vector2(900, 700), "node status box among avoidance squares");

    world_ = create_child<Node2D>("World");
    camera_ = world_->create_child<Camera2D>("Camera");
    camera_->set_position(Vector2(500, 300));
    camera_->set_zoom(Vector2(2, 2));
    auto* pause = world_->add_child(marked(std::make_unique<ParchmentPauseButton>("PauseButton")));
    pause->set_camera_path("../Camera");
    pause->pause_requested.connect(this, [this] { report("pause_requested"); });
    auto* combat =
        world_->add_child(marked(std::make_unique<ParchmentCombatButton>("CombatButton")));
    combat->set_camera_path("../Camera");
    combat->combat_requested.connect(
        this, [this](const std::string& path) { report("combat_requested(\"" + path + "\")"); });
  }

  void _ready() override {
    // The widgets hide themselves at set-up; show them once they are ready.
    pause_menu_->show_at(Vector2(240, 110));
    selector_->show_at(Vector2(40, 340));
    status_box_->set_avoidance_rects(field_->squares());
    status_box_->show_node_status(0, Variant("site"), field_->nodes.front(), STATUS_MARKUP);
    fit();
    get_viewport()->size_changed.connect(this, [this] { fit(); });
  }

 private:
  template <typename T>
  std::unique_ptr<T> marked(std::unique_ptr<T> panel) {
    panel->set_mark_shader(mark_shader_);
    return panel;
  }

  void fit() {
    const Vector2 size = get_viewport()->get_size().to_vector2();
    const double s = std::min(size.x / DESIGN_W, size.y / DESIGN_H);
    if (!(s > 0)) return;
    gallery_->set_scale(Vector2(s, s));
    gallery_->set_offset(Vector2((size.x - DESIGN_W * s) / 2, (size.y - DESIGN_H * s) / 2));
  }

  void report(const std::string& what) { captions_->set_line(2, "last signal: " + what); }

  std::shared_ptr<Shader> mark_shader_;
  CanvasLayer* gallery_ = nullptr;
  InkCaptions* captions_ = nullptr;
  ParchmentPauseMenu* pause_menu_ = nullptr;
  ParchmentCharacterSelector* selector_ = nullptr;
  ParchmentNodeStatusBox* status_box_ = nullptr;
  AvoidanceField* field_ = nullptr;
  Node2D* world_ = nullptr;
  Camera2D* camera_ = nullptr;
};

}  // namespace

void add_parchment_widgets_sheet(engine::SceneRegistry& registry) {
  registry.add("scenes/dev/parchment_widgets",
               [] { return std::make_unique<ParchmentWidgetsScene>(); });
}

}  // namespace vellicor
