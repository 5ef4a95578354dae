// ManualMapDesigner: a tool scene for laying out a parchment map by hand. It
// frames a canvas, shows a palette of every relief symbol as an inked stamp
// (by default in the canvas's top-left corner), stamps the selected symbol
// where the user clicks or taps, removes the nearest stamp on a right-click,
// fills the canvas with a generated rocky spiral, and saves and loads the
// layout file (manual_map_layout.h) in the per-user folder.
//
// Input (events no control consumed; only presses count): left button or
// touch on a palette cell selects it, elsewhere inside the canvas stamps;
// right button removes within 72 units; Ctrl or Command with S saves, G
// makes the spiral, L loads, Backspace clears (held keys do not repeat).
// Coordinates are the designer's own 2D units, x right, y down; the pointer
// is brought into them through the whole canvas transform (camera included).
//
// A save goes through a temporary file renamed over the old one, so a failed
// write leaves the previous layout whole and reports false. Without the
// symbol file the palette is empty, nothing can be placed, and a load keeps
// only the pockets.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/node_2d.h"
#include "engine/canvas/sprite_2d.h"
#include "map/manual_map_layout.h"
#include "map/rocky_spiral_generator.h"
#include "map/vantrel_relief_symbol_library.h"

namespace vellicor::engine {
class ImageTexture;
class Shader;
class ShaderMaterial;
}  // namespace vellicor::engine

namespace vellicor {

class ManualMapDesigner : public engine::Node2D {
 public:
  static constexpr const char* DEFAULT_MARK_SHADER = "shaders/parchment_ui_mark";
  static constexpr const char* DEFAULT_PARCHMENT_SHADER = "shaders/procedural_parchment";
  static constexpr const char* PLACED_SYMBOLS_NODE = "PlacedSymbols";
  static constexpr double REMOVE_RADIUS = 72.0;

  ManualMapDesigner();
  // `symbol_file` empty: the game's relief symbol file under the data root.
  explicit ManualMapDesigner(std::string name, std::string symbol_file = "");
  ~ManualMapDesigner() override;
  std::string get_class_name() const override { return "ManualMapDesigner"; }

  // Exported settings.
  engine::Rect2 canvas_bounds{-1200, -2300, 2400, 2700};
  // Empty: MANUAL_MAP_LAYOUT_FILE in the per-user folder (engine::user_data_path),
  // resolved when a save or load needs it.
  std::string layout_save_path;
  bool load_layout_on_ready = false;
  bool generate_spiral_on_ready = false;
  std::shared_ptr<engine::Shader> mark_shader;       // null: DEFAULT_MARK_SHADER
  std::shared_ptr<engine::Shader> parchment_shader;  // offered to the scene only
  engine::Vector2 palette_position{-1168, -2248};
  int64_t palette_columns = 7;
  double palette_icon_size = 44.0;
  double palette_gap = 8.0;
  engine::Vector2i placed_symbol_size{96, 96};
  double default_stamp_scale = 1.0;
  double palette_preview_scale = 0.82;
  engine::Color map_border_color{0.16, 0.1, 0.06, 0.42};
  engine::Color selected_border_color{0.25, 0.12, 0.06, 0.86};
  engine::Color palette_fill_color{0.84, 0.76, 0.59, 0.22};
  engine::Color icon_ink_color{0.16, 0.1, 0.06, 0.95};
  engine::Color icon_wash_color{0.43, 0.26, 0.12, 0.46};
  engine::Color icon_highlight_color{0.92, 0.82, 0.6, 0.58};
  // Rocky spiral generator.
  int64_t spiral_seed = 20260619;
  int64_t spiral_spine_steps = 190;
  double spiral_turns = 3.35;
  double spiral_start_radius = 170.0;
  double spiral_band_width = 112.0;
  int64_t spiral_pocket_count = 7;
  double spiral_min_pocket_radius = 190.0;
  double spiral_max_pocket_radius = 290.0;
  bool show_generation_pockets = true;

  std::vector<std::string> get_palette_source_ids();
  std::vector<std::string> get_available_shader_paths() const;
  std::string get_selected_source_id();
  bool select_source_symbol(const std::string& source_id);
  bool place_symbol(const std::string& source_id, engine::Vector2 world_position,
                    double stamp_scale, double stamp_rotation = 0.0);
  bool place_symbol(const std::string& source_id, engine::Vector2 world_position) {
    return place_symbol(source_id, world_position, default_stamp_scale);
  }
  bool remove_symbol_at(engine::Vector2 world_position, double radius = REMOVE_RADIUS);
  void clear_layout();
  std::vector<PlacedSymbol> get_placed_symbols() const { return symbols_; }
  std::vector<GenerationPocket> get_generation_pockets() const { return pockets_; }
  std::vector<engine::Sprite2D*> get_placed_symbol_nodes() const;
  engine::Dictionary layout_to_dictionary() const;
  void load_layout_from_dictionary(const engine::Dictionary& layout);
  // An empty path means layout_save_path. False when any step fails.
  bool save_layout(const std::string& path = "");
  // False, leaving the layout as it was, when the file is missing or
  // unreadable or its text is not a JSON object.
  bool load_layout(const std::string& path = "");
  // Record with `placed_count`, `pocket_count` and `seed`.
  engine::Dictionary generate_rocky_spiral(int64_t seed);
  engine::Dictionary generate_rocky_spiral() { return generate_rocky_spiral(spiral_seed); }

  // The palette's geometry: cell i's square, the whole grid, and the cell
  // under a point (-1 for none).
  engine::Rect2 get_palette_cell_rect(int64_t index) const;
  engine::Rect2 get_palette_rect();
  int64_t palette_index_at(engine::Vector2 point);
  // The stamp texture of a symbol at a size (at least 4 × 4), cached by
  // "id:w,h" for the designer's life.
  std::shared_ptr<engine::ImageTexture> texture_for_source_id(const std::string& source_id,
                                                              engine::Vector2i size);
  std::vector<std::string> get_texture_cache_keys() const;
  const std::shared_ptr<engine::ShaderMaterial>& get_stamp_material() const { return material_; }
  // The mask's ink, wash and highlight as a stamp in the icon colours.
  engine::Image mask_to_parchment_stamp(const engine::Image& mask) const;
  std::string resolved_layout_path(const std::string& path) const;

  void _ready() override;
  void _unhandled_input(const engine::InputEvent& event) override;
  void _draw() override;

 private:
  bool has_palette_symbol(const std::string& source_id);
  void ensure_stamp_material();
  engine::Node2D* placed_root();
  void add_symbol_node(const PlacedSymbol& symbol);
  void rebuild_symbol_nodes();
  void press_at(engine::Vector2 screen_position);
  void consume();

  VantrelReliefSymbolLibrary library_;
  std::vector<std::string> palette_;
  std::string selected_;
  std::vector<PlacedSymbol> symbols_;
  std::vector<GenerationPocket> pockets_;
  std::map<std::string, std::shared_ptr<engine::ImageTexture>> texture_cache_;
  std::shared_ptr<engine::ShaderMaterial> material_;
  engine::NodeRef<engine::Node2D> placed_root_;
};

}  // namespace vellicor
