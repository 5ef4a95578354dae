/*
 * Keeps a hand-made layout as records, symbols_ and pockets_, and mirrors each symbol record as a
 * sprite under one child node. Placing adds a record and its sprite together, while removing,
 * clearing and loading change the records and then rebuild all the sprites. Clicks, shortcuts and
 * the generator go through the same public methods. The palette, selection, textures and material
 * are made on first need, so these methods can also run before _ready. Pockets have no nodes;
 * _draw paints them along with the frame and the palette.
 */
#include "map_ui/manual_map_designer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/input/input_event.h"
#include "engine/input/pointer_event.h"
#include "engine/render/resource_loader.h"
#include "engine/render/shader_material.h"
#include "engine/render/texture.h"
#include "engine/scene/viewport.h"

namespace vellicor {

using engine::Color;
using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;
using engine::Vector2i;

namespace {

// Blends alpha along with the colour. t is not clamped here, so callers pass 0..1.
Color lerp_color(Color a, Color b, double t) {
  return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
               a.a + (b.a - a.a) * t);
}

}  // namespace

ManualMapDesigner::ManualMapDesigner() : ManualMapDesigner("ManualMapDesigner") {}

// Passing an empty string to the library would not be the same as its default constructor, so the
// two cases are kept apart.
ManualMapDesigner::ManualMapDesigner(std::string name, std::string symbol_file)
    : Node2D(std::move(name)),
      library_(symbol_file.empty() ? VantrelReliefSymbolLibrary()
                                   : VantrelReliefSymbolLibrary(std::move(symbol_file))) {
  set_process(false);
  set_physics_process(false);
}

ManualMapDesigner::~ManualMapDesigner() = default;

// --- palette and selection -----------------------------------------------

std::vector<std::string> ManualMapDesigner::get_palette_source_ids() {
  // An empty result is not remembered as final: the library is asked again on the next call.
  if (palette_.empty()) palette_ = library_.get_source_symbol_ids();
  return palette_;
}

// Fills the palette before searching it. The binary search relies on the library giving its ids in
// ascending order.
bool ManualMapDesigner::has_palette_symbol(const std::string& source_id) {
  get_palette_source_ids();
  return std::binary_search(palette_.begin(), palette_.end(), source_id);
}

std::vector<std::string> ManualMapDesigner::get_available_shader_paths() const {
  // A shader without a path, like a null one, is listed under the default path. The result holds
  // the mark shader first, then the parchment.
  auto path_of = [](const std::shared_ptr<engine::Shader>& shader, const char* fallback) {
    return shader && !shader->get_path().empty() ? shader->get_path() : std::string(fallback);
  };
  return {path_of(mark_shader, DEFAULT_MARK_SHADER),
          path_of(parchment_shader, DEFAULT_PARCHMENT_SHADER)};
}

// With nothing selected yet, the first palette entry becomes the selection and is stored. The
// result is empty only when the palette is empty too, which press_at checks for.
std::string ManualMapDesigner::get_selected_source_id() {
  if (selected_.empty()) {
    get_palette_source_ids();
    if (!palette_.empty()) selected_ = palette_.front();
  }
  return selected_;
}

// An unknown id leaves the current selection as it was.
bool ManualMapDesigner::select_source_symbol(const std::string& source_id) {
  if (!has_palette_symbol(source_id)) return false;
  selected_ = source_id;
  queue_redraw();
  return true;
}

Rect2 ManualMapDesigner::get_palette_cell_rect(int64_t index) const {
  // At least one column, so the division and remainder below are valid. Cells fill row by row:
  // with 7 columns and a step of 52, index 9 is column 2, row 1, at offset (104, 52).
  const int64_t columns = std::max<int64_t>(palette_columns, 1);
  const double s = palette_icon_size;
  const double step = s + palette_gap;
  return Rect2(
      palette_position + Vector2(double(index % columns) * step, double(index / columns) * step),
      Vector2(s, s));
}

Rect2 ManualMapDesigner::get_palette_rect() {
  const int64_t columns = std::max<int64_t>(palette_columns, 1);
  const int64_t count = int64_t(get_palette_source_ids().size());
  // Rounds up so a part-filled row counts: 20 symbols in 7 columns take 3 rows. With the default
  // sizes the grid is then 356 by 148, as gaps lie only between cells.
  const int64_t rows = (count + columns - 1) / columns;
  const double s = palette_icon_size;
  const double g = palette_gap;
  return Rect2(palette_position, Vector2(double(columns) * s + double(columns - 1) * g,
                                         double(rows) * s + double(rows - 1) * g));
}

// Tests the squares themselves, so a point in a gap between cells gives -1 and press_at treats it
// as a press on the canvas.
int64_t ManualMapDesigner::palette_index_at(Vector2 point) {
  const int64_t count = int64_t(get_palette_source_ids().size());
  for (int64_t i = 0; i < count; ++i) {
    if (get_palette_cell_rect(i).has_point(point)) return i;
  }
  return -1;
}

// --- stamps ------------------------------------------------------------------

engine::Image ManualMapDesigner::mask_to_parchment_stamp(const engine::Image& mask) const {
  engine::Image stamp = engine::Image::create(mask.get_width(), mask.get_height());
  for (int y = 0; y < mask.get_height(); ++y) {
    for (int x = 0; x < mask.get_width(); ++x) {
      const Color m = mask.get_pixel(x, y);
      // The strongest of the three channels decides whether a pixel is drawn and how opaque it is.
      const double strength = std::clamp(double(std::max({m.r, m.g, m.b})), 0.0, 1.0);
      if (strength <= 0.015) continue;  // stays transparent
      // Red carries the ink, green the wash and blue the highlight. The highlight is blended last,
      // so where both are full it covers the wash.
      Color c(icon_ink_color.r * m.r, icon_ink_color.g * m.r, icon_ink_color.b * m.r,
              icon_ink_color.a * m.r);
      c = lerp_color(c, icon_wash_color, std::clamp(double(m.g), 0.0, 1.0));
      c = lerp_color(c, icon_highlight_color, std::clamp(double(m.b), 0.0, 1.0));
      // Opacity comes from the mask's strength alone, replacing the alpha blended above. A
      // strength of 0.2 gives 0.37, and from about 0.54 upward the pixel is fully opaque.
      c.a = float(std::clamp(1.85 * strength, 0.0, 1.0));
      stamp.set_pixel(x, y, c);
    }
  }
  return stamp;
}

std::shared_ptr<engine::ImageTexture> ManualMapDesigner::texture_for_source_id(
    const std::string& source_id, Vector2i size) {
  // Clamped before the key is built, so requests for 2 × 2 and 4 × 4 share one entry.
  size = Vector2i(std::max(size.x, 4), std::max(size.y, 4));
  const std::string key = source_id + ":" + std::to_string(size.x) + "," + std::to_string(size.y);
  // The key holds no colours: a texture already cached keeps the icon colours it was made with, so
  // set those before the first use.
  if (auto it = texture_cache_.find(key); it != texture_cache_.end()) return it->second;
  auto texture = engine::ImageTexture::create_from_image(
      mask_to_parchment_stamp(library_.rasterize_source_symbol_mask(source_id, size)));
  texture_cache_.emplace(key, texture);
  return texture;
}

std::vector<std::string> ManualMapDesigner::get_texture_cache_keys() const {
  std::vector<std::string> keys;
  for (const auto& entry : texture_cache_) keys.push_back(entry.first);
  return keys;
}

// Keeps one material for the stamps and makes a new one only when the shader differs. Sprites
// already placed hold the old material until rebuild_symbol_nodes makes them again.
void ManualMapDesigner::ensure_stamp_material() {
  std::shared_ptr<engine::Shader> shader =
      mark_shader ? mark_shader : engine::ResourceLoader::load_shader(DEFAULT_MARK_SHADER);
  if (material_ && material_->get_shader() == shader) return;
  material_ = std::make_shared<engine::ShaderMaterial>(shader);
  material_->set_shader_parameter("seed", 20260619.0);
  material_->set_shader_parameter("grain_strength", 0.12);
  material_->set_shader_parameter("edge_wear", 0.12);
}

// Adopts a child of that name if the scene already has one as a Node2D, and otherwise creates it.
// Callers get the node through here, so they need not care which case applied.
engine::Node2D* ManualMapDesigner::placed_root() {
  if (!placed_root_) {
    auto* found = dynamic_cast<engine::Node2D*>(get_node_or_null(PLACED_SYMBOLS_NODE));
    placed_root_.reset(found ? found : create_child<engine::Node2D>(PLACED_SYMBOLS_NODE));
  }
  return placed_root_.get();
}

void ManualMapDesigner::add_symbol_node(const PlacedSymbol& symbol) {
  // Must come before set_material below, or the first stamp would get a null material.
  ensure_stamp_material();
  auto sprite = std::make_unique<engine::Sprite2D>(symbol.source_id);
  // The texture is made at placed_symbol_size and the sprite scales it, so stamps of different
  // scales share one texture: 96 units at scale 1.5 cover 144.
  sprite->set_texture(texture_for_source_id(symbol.source_id, placed_symbol_size));
  sprite->set_position(symbol.position);
  sprite->set_scale(Vector2(symbol.scale, symbol.scale));
  sprite->set_rotation(symbol.rotation);
  sprite->set_material(material_);
  placed_root()->add_child(std::move(sprite));
}

// Makes the sprites match symbols_ again, in the same order. Call it after changing the records in
// any way other than appending through place_symbol.
void ManualMapDesigner::rebuild_symbol_nodes() {
  engine::Node2D* root = placed_root();
  for (engine::Node* child : root->get_children()) root->free_child(child);
  for (const PlacedSymbol& symbol : symbols_) add_symbol_node(symbol);
  queue_redraw();
}

std::vector<engine::Sprite2D*> ManualMapDesigner::get_placed_symbol_nodes() const {
  std::vector<engine::Sprite2D*> nodes;
  // Reads the reference directly instead of calling placed_root(), since a const query must not
  // create the node; before the node exists the list is empty.
  if (engine::Node2D* root = placed_root_.get()) {
    for (engine::Node* child : root->get_children()) {
      if (auto* sprite = dynamic_cast<engine::Sprite2D*>(child)) nodes.push_back(sprite);
    }
  }
  return nodes;
}

// Refuses an id outside the palette and changes nothing. The canvas bounds are not checked here:
// press_at does that for clicks, and other callers may place a stamp anywhere.
bool ManualMapDesigner::place_symbol(const std::string& source_id, Vector2 world_position,
                                     double stamp_scale, double stamp_rotation) {
  if (!has_palette_symbol(source_id)) return false;
  PlacedSymbol symbol{source_id, world_position, stamp_scale, stamp_rotation};
  symbols_.push_back(symbol);
  add_symbol_node(symbol);
  return true;
}

// Finds the nearest stamp whose position is within the radius, the edge included. With stamps at
// distances 10, 5 and 5, the third is removed. The distance is to the stamp's position, whatever
// its scale.
bool ManualMapDesigner::remove_symbol_at(Vector2 world_position, double radius) {
  int64_t best = -1;
  double best_distance = 0.0;
  for (size_t i = 0; i < symbols_.size(); ++i) {
    const double d = symbols_[i].position.distance_to(world_position);
    // `<=` among equals: the one placed last wins.
    if (d <= radius && (best < 0 || d <= best_distance)) {
      best = int64_t(i);
      best_distance = d;
    }
  }
  if (best < 0) return false;
  symbols_.erase(symbols_.begin() + best);
  // Sprites carry no link back to their record, so the whole set is made anew rather than finding
  // the one to drop.
  rebuild_symbol_nodes();
  return true;
}

// Drops the pockets along with the symbols. The selection and the cached textures stay, so
// stamping can go on at once.
void ManualMapDesigner::clear_layout() {
  symbols_.clear();
  pockets_.clear();
  rebuild_symbol_nodes();
}

// --- layout records and file --------------------------------------------------

Dictionary ManualMapDesigner::layout_to_dictionary() const {
  engine::Array pockets;
  for (const GenerationPocket& p : pockets_) pockets.push_back(p.to_dictionary());
  engine::Array symbols;
  for (const PlacedSymbol& s : symbols_) symbols.push_back(s.to_dictionary());
  // The bounds are written for the record; load_layout_from_dictionary takes back only pockets and
  // symbols and leaves canvas_bounds alone.
  return Dictionary{
      {"version", 1}, {"canvas_bounds", canvas_bounds}, {"pockets", pockets}, {"symbols", symbols}};
}

void ManualMapDesigner::load_layout_from_dictionary(const Dictionary& layout) {
  // The lambda searches palette_ directly, so it must be filled first; otherwise every symbol
  // would be judged unknown.
  get_palette_source_ids();
  ManualMapLayout records = read_layout_records(layout, [this](const std::string& id) {
    return std::binary_search(palette_.begin(), palette_.end(), id);
  });
  // Both lists are replaced, not merged, and only then are the sprites rebuilt from them.
  pockets_ = std::move(records.pockets);
  symbols_ = std::move(records.symbols);
  rebuild_symbol_nodes();
}

// The argument wins over layout_save_path, which wins over the per-user file. Saving and loading
// both resolve here, so the same argument leads both to the same file.
std::string ManualMapDesigner::resolved_layout_path(const std::string& path) const {
  if (!path.empty()) return path;
  if (!layout_save_path.empty()) return layout_save_path;
  return engine::user_data_path(MANUAL_MAP_LAYOUT_FILE);
}

bool ManualMapDesigner::save_layout(const std::string& path) {
  const std::string file = resolved_layout_path(path);
  const std::string folder = std::filesystem::path(file).parent_path().string();
  // A bare file name has no parent folder, so there is nothing to make.
  if (!folder.empty()) {
    if (const engine::FileResult made = engine::make_dirs(folder); !made.ok) {
      engine::log_warn("map designer: cannot make " + folder + ": " + made.error);
      return false;
    }
  }
  const engine::FileResult written =
      engine::write_text_file_atomic(file, layout_file_text(canvas_bounds, {pockets_, symbols_}));
  if (!written.ok) {
    engine::log_warn("map designer: cannot save " + file + ": " + written.error);
    return false;
  }
  return true;
}

// Each check returns before load_layout_from_dictionary is reached, which is what keeps the
// current layout when a step fails. Unlike a save, a failed load logs nothing here.
bool ManualMapDesigner::load_layout(const std::string& path) {
  const std::string file = resolved_layout_path(path);
  if (!engine::file_exists(file)) return false;
  const engine::TextFile text = engine::read_text_file(file);
  if (!text.ok) return false;
  const engine::JsonParseResult parsed = engine::parse_json(text.text);
  if (!parsed.ok || !parsed.value.is_dictionary()) return false;
  load_layout_from_dictionary(parsed.value.as_dict());
  return true;
}

// --- rocky spiral ----------------------------------------------------------------

Dictionary ManualMapDesigner::generate_rocky_spiral(int64_t seed) {
  // Clears first, because place_symbol appends; without this a second run would add its stamps to
  // the first. Any hand-placed work goes too.
  clear_layout();
  RockySpiralSettings settings;
  settings.spine_steps = spiral_spine_steps;
  settings.turns = spiral_turns;
  settings.start_radius = spiral_start_radius;
  settings.band_width = spiral_band_width;
  settings.pocket_count = spiral_pocket_count;
  settings.min_pocket_radius = spiral_min_pocket_radius;
  settings.max_pocket_radius = spiral_max_pocket_radius;
  // The canvas bounds are an input beside the seed, so changing them can change the spiral for the
  // same seed.
  const ManualMapLayout layout = RockySpiralGenerator::generate(settings, canvas_bounds, seed);
  pockets_ = layout.pockets;
  for (const PlacedSymbol& s : layout.symbols)
    place_symbol(s.source_id, s.position, s.scale, s.rotation);
  queue_redraw();
  // Counts what was really placed: symbols refused by place_symbol, because the palette lacks
  // them, are not included.
  return Dictionary{{"placed_count", int64_t(symbols_.size())},
                    {"pocket_count", int64_t(pockets_.size())},
                    {"seed", seed}};
}

// --- lifecycle, input, drawing ------------------------------------------------

void ManualMapDesigner::_ready() {
  get_palette_source_ids();
  ensure_stamp_material();
  placed_root();
  get_selected_source_id();
  // A failed load on ready leaves the canvas empty: no fall-back to the spiral.
  if (load_layout_on_ready) {
    // Loading takes precedence: with both flags set, the spiral is not generated.
    load_layout();
  } else if (generate_spiral_on_ready) {
    generate_rocky_spiral(spiral_seed);
  }
  queue_redraw();
}

void ManualMapDesigner::consume() {
  // Outside a tree there may be no viewport, so the methods that consume input can still run.
  if (engine::Viewport* viewport = get_viewport()) viewport->set_input_as_handled();
}

void ManualMapDesigner::press_at(Vector2 screen_position) {
  const Vector2 point = make_screen_point_local(screen_position);
  // The palette is tested before the canvas because by default it lies inside it; otherwise
  // picking a symbol would also stamp one under the cell.
  if (const int64_t cell = palette_index_at(point); cell >= 0) {
    select_source_symbol(palette_[size_t(cell)]);
    consume();
    return;
  }
  // A press outside both is left unconsumed, so other nodes can still act on it.
  if (!canvas_bounds.has_point(point)) return;
  const std::string selected = get_selected_source_id();
  if (selected.empty()) return;
  place_symbol(selected, point, default_stamp_scale, 0.0);
  consume();
}

void ManualMapDesigner::_unhandled_input(const engine::InputEvent& event) {
  using engine::InputEvent;
  if (const std::optional<engine::PointerEvent> p = engine::read_pointer(event)) {
    // A tap presses as the left button does; the right button removes.
    if (p->is_primary_press()) {
      press_at(p->position);
    } else if (p->phase == engine::PointerEvent::Phase::PRESS &&
               p->button == engine::MouseButton::RIGHT) {
      // Consumed only when a stamp was removed; a right-click on empty canvas passes on.
      if (remove_symbol_at(make_screen_point_local(p->position), REMOVE_RADIUS)) consume();
    }
    // Pointer events end here whether used or not, so the switch below sees only the others.
    return;
  }
  switch (event.kind()) {
    case InputEvent::Kind::KEY: {
      const auto& key = static_cast<const engine::InputEventKey&>(event);
      // Needs a fresh press with the modifier held. Skipping echoes stops a held key from saving
      // or generating over and over.
      if (!key.pressed || key.echo || !key.is_command_or_control_pressed()) return;
      switch (key.keycode) {
        case engine::Key::S:
          save_layout();
          break;
        case engine::Key::G:
          generate_rocky_spiral(spiral_seed);
          break;
        case engine::Key::L:
          load_layout();
          break;
        case engine::Key::BACKSPACE:
          clear_layout();
          break;
        default:
          // Returns before consume(), so other Ctrl or Command shortcuts stay available elsewhere.
          return;
      }
      // The four shortcuts count as handled even when a save or load returns false.
      consume();
      return;
    }
    default:
      return;
  }
}

void ManualMapDesigner::_draw() {
  draw_rect(canvas_bounds, map_border_color, false, 3.0);
  if (show_generation_pockets) {
    const Color fill(0.82, 0.72, 0.52, 0.055);
    const Color line(0.18, 0.11, 0.06, 0.22);
    const Color inner(0.18, 0.11, 0.06, 0.08);
    const double full = 2.0 * std::numbers::pi;
    // Pockets are painted before the palette, so the palette stays readable over them. Each gets a
    // faint fill, an outline and an inner ring at 0.72 of the radius: 208.8 for a radius of 290.
    for (const GenerationPocket& p : pockets_) {
      draw_circle(p.center, p.radius, fill);
      draw_arc(p.center, p.radius, 0.0, full, 96, line, 2.0, true);
      draw_arc(p.center, 0.72 * p.radius, 0.0, full, 96, inner, 1.0, true);
    }
  }
  const std::vector<std::string> palette = get_palette_source_ids();
  if (palette.empty()) return;
  // A margin of 10 on each side, so the default 356 wide grid gets a panel 376 wide.
  // palette_index_at ignores this margin.
  const Rect2 panel = get_palette_rect().grow(10.0);
  draw_rect(panel, palette_fill_color, true);
  draw_rect(panel, map_border_color, false, 2.0);
  const std::string selected = get_selected_source_id();
  const double s = palette_icon_size;
  // Textures need whole pixels, so the icon size is rounded once here; the cells keep the exact
  // size.
  const int icon = int(std::lround(s));
  const double preview = s * palette_preview_scale;
  Color faint = map_border_color;
  // Unselected cells use the border colour at a lower alpha, so the selected one stands out.
  faint.a = 0.18f;
  for (size_t i = 0; i < palette.size(); ++i) {
    const Rect2 cell = get_palette_cell_rect(int64_t(i));
    draw_rect(cell, Color(0.88, 0.8, 0.62, 0.08), true);
    draw_rect(cell, palette[i] == selected ? selected_border_color : faint, false, 2.0);
    // Centres the smaller preview in its cell: 44 × 0.82 = 36.08, which leaves 3.96 free on each
    // side for the border.
    const Rect2 square(cell.get_center() - Vector2(preview, preview) * 0.5,
                       Vector2(preview, preview));
    // The first draw makes a texture for each symbol at this size; later draws take them from the
    // cache.
    draw_texture_rect(texture_for_source_id(palette[i], Vector2i(icon, icon)), square);
  }
}

}  // namespace vellicor
