// The dungeon view's draw callback: module backdrops with cracks, every cell
// by its code (stone tile art or flat colours), wooden doors and the
// furniture markers, each layer over the one before, in world pixels. The
// route overlay, the key and boss markers, the room labels, the padlocks and
// the player marker are drawn over it at a screen size by DungeonViewMarks.
#include <cmath>
#include <numbers>

#include "dungeon/dungeon_view_rules.h"
#include "dungeon/post_apoc_dungeon_theme.h"
#include "dungeon_ui/dungeon_view_palette.h"
#include "dungeon_ui/post_apoc_dungeon_view.h"
#include "engine/render/texture.h"

namespace vellicor {

using engine::Color;
using engine::Rect2;
using engine::Vector2;
using engine::Vector2i;
namespace rules = dungeon_view;

namespace {

// Takes 0xRRGGBB and makes it opaque; a value with an alpha byte belongs in rgba below, since here
// its top byte would be dropped and the others read as the wrong channels.
constexpr Color rgb(uint32_t hex) {
  return Color(((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0,
               1.0);
}
// Takes 0xRRGGBBAA with the alpha in the lowest byte: 0x1115124a ends in 0x4a, which is 74 / 255
// or about 0.29.
constexpr Color rgba(uint32_t hex) {
  return Color(((hex >> 24) & 0xff) / 255.0, ((hex >> 16) & 0xff) / 255.0,
               ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0);
}
Color with_alpha(Color c, double a) {
  c.a = float(a);
  return c;
}

constexpr Color COLOR_VOID = rgb(0x111513);
constexpr Color COLOR_MODULE = rgb(0x252a27);
constexpr Color COLOR_MODULE_ALT = rgb(0x292d29);
constexpr Color COLOR_WALL = rgb(0x252725);
constexpr Color COLOR_WALL_EDGE = rgb(0x56584f);
constexpr Color COLOR_CORRIDOR = rgb(0x464a46);
using dungeon_view::COLOR_LOCKED;
constexpr Color COLOR_WATER = rgb(0x315f68);
constexpr Color COLOR_RUBBLE = rgb(0x695746);
constexpr Color COLOR_RADIATION = rgb(0x87942d);
constexpr Color COLOR_COVER = rgb(0x66533c);
constexpr Color COLOR_MACHINERY = rgb(0x5a4534);
constexpr Color COLOR_ENTRANCE = rgb(0x6bc08d);

// World pixels the wall art reaches past its cell on each side, so a 32 pixel cell is painted with
// a picture 88 pixels square.
constexpr double WALL_OVERLAY_DRAW_GROW = 28;
constexpr double TAU = 2 * std::numbers::pi;

// Records may name cells anywhere in int32: their pixels are taken in doubles.
Rect2 cell_rect(Vector2i cell) {
  return Rect2(double(cell.x) * rules::CELL_SIZE, double(cell.y) * rules::CELL_SIZE,
               rules::CELL_SIZE, rules::CELL_SIZE);
}
// The 16 is half of a 32 pixel cell and has to change along with CELL_SIZE. Cell (2, 3) has its
// centre at (80, 112).
Vector2 cell_center(Vector2i cell) {
  return Vector2(double(cell.x) * rules::CELL_SIZE + 16, double(cell.y) * rules::CELL_SIZE + 16);
}
// Takes n off every side, so both width and height shrink by 2n: a 32 pixel cell inset by 6 leaves
// 20.
Rect2 inset(Rect2 r, double n) {
  return r.grow(-n);
}

}  // namespace

// Falls back to the corridor colour when the index lies past the room list or the cell's id
// matches no room. The stored pointer belongs to the current layout because regenerate rebuilds
// the index with it.
Color PostApocDungeonView::room_color_at(size_t cell_index) const {
  if (cell_index >= layout_->cell_room_ids.size()) return COLOR_CORRIDOR;
  auto it = room_index_.find(layout_->cell_room_ids[cell_index]);
  if (it == room_index_.end()) return COLOR_CORRIDOR;
  return PostApocDungeonTheme::room_color(it->second->type);
}

void PostApocDungeonView::_draw() {
  if (!layout_) return;
  const DungeonLayout& d = *layout_;
  draw_rect(Rect2(Vector2(), d.pixel_size.to_vector2()), COLOR_VOID);
  for (const DungeonModule& module : d.modules) draw_module(module);
  const Vector2i grid = d.grid_size_cells;
  // Rows run from the top down and cells from left to right, and this order decides which
  // neighbours a wall's overhanging art covers.
  for (int y = 0; y < grid.y; ++y) {
    for (int x = 0; x < grid.x; ++x) {
      const size_t index = size_t(y) * size_t(grid.x) + size_t(x);
      // Cells are stored row by row. If the list is shorter than the grid, the rest stays undrawn
      // instead of being read past the end.
      if (index >= d.cell_types.size()) break;
      const int32_t code = d.cell_types[index];
      // Void cells are skipped so that the module's backdrop and cracks show through.
      if (code != CELL_VOID) draw_cell(Vector2i(x, y), code, index);
    }
  }
  // Doors come after all cells, as the overhang of a wall drawn later would otherwise cover them;
  // markers then lie on top of both.
  draw_doors();
  draw_markers();
}

void PostApocDungeonView::draw_module(const DungeonModule& module) {
  const Rect2 rect(module.pixel_rect.position.to_vector2(), module.pixel_rect.size.to_vector2());
  draw_rect(rect,
            (int64_t(module.coord.x) + module.coord.y) % 2 == 0 ? COLOR_MODULE : COLOR_MODULE_ALT);
  // The cracks come from a hash of seed and module, so a redraw or a repeated seed gives the same
  // ones.
  const int64_t h = rules::cell_hash(layout_->seed, module.coord);
  for (int i = 0; i < 3; ++i) {
    // Each crack takes its own bits of the hash. Six bits give 0 to 63, so the start lies 24 to
    // 162.6 pixels right of and 28 to 154 below the module's corner; a value of 10 for x gives 24
    // + 22 = 46.
    const Vector2 start = rect.position + Vector2(24 + ((h >> (3 * i)) & 63) * 2.2,
                                                  28 + ((h >> (5 * i + 2)) & 63) * 2.0);
    // Five and six bits give a run of 18 to 49 to the right and between 20 up and 43 down.
    const Vector2 reach(18 + ((h >> (4 * i + 1)) & 31), -20 + ((h >> (6 * i + 3)) & 63));
    draw_line(start, start + reach, rgba(0x1115124a), 2);
    // A thinner, fainter line carries on for another 35 percent of the run, so the crack tapers
    // out.
    draw_line(start + reach, start + reach * 1.35, rgba(0x11151236), 1);
  }
  if (show_module_grid) draw_rect(rect, rgba(0x5d645d66), false, 2);
}

void PostApocDungeonView::draw_cell(Vector2i cell, int32_t code, size_t index) {
  const Rect2 rect = cell_rect(cell);
  switch (code) {
    case CELL_WALL:
      draw_wall_cell(cell);
      return;
    case CELL_CORRIDOR:
    case CELL_DOOR:
    case CELL_LOCKED_DOOR:
      // A door's cell gets plain corridor floor here; the door itself is added by draw_doors.
      draw_floor_cell(cell, COLOR_CORRIDOR);
      return;
    default:
      break;
  }
  // The remaining codes stand on their room's floor, with the object painted over it. A code
  // without a case below shows the floor alone.
  draw_floor_cell(cell, room_color_at(index));
  switch (code) {
    case CELL_WATER:
      draw_rect(inset(rect, 2), with_alpha(COLOR_WATER, 0.78));
      draw_line(rect.position + Vector2(4, 10), rect.position + Vector2(28, 8), rgba(0x74b5bd88),
                2);
      break;
    case CELL_RUBBLE: {
      const int64_t h = rules::cell_hash(layout_->seed, cell);
      for (int i = 0; i < 3; ++i) {
        // Two bits give a radius of 3 to 6 and four bits a centre 8 to 23 pixels in, so a stone
        // spans 2 to 29 at most and stays inside its 32 pixel cell.
        const double radius = 3 + ((h >> (3 * i + 1)) & 3);
        const Vector2 at =
            rect.position + Vector2(8 + ((h >> (4 * i)) & 15), 8 + ((h >> (5 * i + 2)) & 15));
        draw_circle(at, radius, COLOR_RUBBLE);
        draw_arc(at, radius, 0, TAU, 8, rgb(0xa98969), 1);
      }
      break;
    }
    case CELL_RADIATION:
      draw_circle(rect.get_center(), 9, with_alpha(COLOR_RADIATION, 0.62));
      draw_circle(rect.get_center(), 3, rgb(0xdce35c));
      break;
    case CELL_COVER:
      draw_rect(inset(rect, 6), COLOR_COVER);
      draw_rect(inset(rect, 6), rgb(0x9a7650), false, 2);
      break;
    case CELL_MACHINERY:
      draw_rect(inset(rect, 5), COLOR_MACHINERY);
      draw_circle(rect.get_center(), 5, rgb(0xda7c32));
      break;
    default:
      break;
  }
}

void PostApocDungeonView::draw_floor_cell(Vector2i cell, Color base) {
  const Rect2 rect = cell_rect(cell);
  // One hash per cell decides both the shade and the scratch, so a cell looks the same at every
  // redraw.
  const int64_t h = rules::cell_hash(layout_->seed, cell);
  const Vector2 scratch_from = rect.position + Vector2(5, 24);
  const Vector2 scratch_to = rect.position + Vector2(17, 14);
  if (use_stone_tile_art && tile_art_.has_floors()) {
    const int count = int(tile_art_.floor_regions.size());
    const Rect2 texture =
        tile_art_.floor_regions[size_t(rules::floor_texture_index(layout_->seed, cell, count))];
    // The region is first worked out within the texture's own size and then moved to where that
    // texture lies in the atlas; without the move it would read from the atlas's corner.
    Rect2 region = rules::floor_source_region(cell, texture.size);
    region.position += texture.position;
    draw_texture_rect_region(tile_art_.atlas, rect, region,
                             rules::floor_tile_tint(base, h, floor_room_tint_strength));
    // The scratch is fainter on the stone art than on flat colour, with an alpha of 0x35 (about
    // 0.21) against 0x58 (about 0.35) below.
    if (rules::has_scratch(h)) draw_line(scratch_from, scratch_to, rgba(0x16191635), 1);
    return;
  }
  draw_rect(rect, rules::flat_floor_color(base, h));
  draw_rect(inset(rect, 1), rgba(0xffffff08), false, 1);
  if (rules::has_scratch(h)) draw_line(scratch_from, scratch_to, rgba(0x16191658), 1);
}

void PostApocDungeonView::draw_wall_cell(Vector2i cell) {
  const Rect2 rect = cell_rect(cell);
  // The mask chooses the picture; a mask that has none falls through to the flat wall below, even
  // with tile art turned on.
  const std::optional<Rect2>& art = tile_art_.wall_region(rules::wall_mask(*layout_, cell));
  if (use_stone_tile_art && art) {
    // The floor goes down first, so wherever the wall art is transparent within the cell there is
    // floor and not the backdrop.
    draw_floor_cell(cell, COLOR_CORRIDOR);
    // The overhang lies over the cells drawn before and under those after.
    draw_texture_rect_region(tile_art_.atlas, rect.grow(WALL_OVERLAY_DRAW_GROW), *art);
    return;
  }
  draw_rect(rect, COLOR_WALL);
  draw_line(rect.position, rect.position + Vector2(rect.size.x, 0), COLOR_WALL_EDGE, 2);
}

// Each connection's wooden doors: threshold, planks, iron straps, hinges and
// knob, with a lock disc while the bulkhead is still sealed.
void PostApocDungeonView::draw_doors() {
  for (const DungeonConnection& connection : layout_->connections) {
    for (rules::ConnectionEnd end : {rules::ConnectionEnd::FROM, rules::ConnectionEnd::TO}) {
      // An end without a door gives nothing and is skipped. The locked state depends on has_key_,
      // which is why move_player asks for a redraw when the key is taken.
      const std::optional<rules::DoorDrawing> door =
          rules::connection_door(*layout_, connection, end, has_key_);
      if (!door) continue;
      const Rect2 r = door->rect;
      const bool locked = door->locked;
      // The layers are nested: the threshold lies 0.5 inside the door's rectangle, the leaf 2 and
      // the wood 4, so a 64 by 16 door has 56 by 8 of wood.
      const Rect2 threshold = inset(r, 0.5);
      const Rect2 leaf = inset(r, 2);
      const Rect2 wood = inset(leaf, 2);
      draw_rect(Rect2(threshold.position + Vector2(1, 1.5), threshold.size), rgba(0x03040486));
      draw_rect(threshold, rgb(0x32352e));
      draw_rect(inset(threshold, 1), rgb(0x4f4d3d));
      draw_rect(leaf, rgb(0x111512));
      draw_rect(wood, locked ? rgb(0x563421) : rgb(0x674329));

      // Planks run along the longer side and are counted across the shorter one, about one per 10
      // pixels and never fewer than two: 8 across rounds to 1 and becomes 2, while 26 across gives
      // 3.
      const bool tall = wood.size.y > wood.size.x;
      const double across = tall ? wood.size.x : wood.size.y;
      const int count = std::max(2, int(engine::round_half_away(across / 10.0)));
      const int64_t h = rules::cell_hash(layout_->seed, door->hash_cell);
      const Color seam = rgba(0x2b1b1458), grain = rgba(0x3f291d75);
      const double left = wood.position.x, top = wood.position.y;
      const double right = left + wood.size.x, bottom = top + wood.size.y;
      for (int i = 0; i < count; ++i) {
        // Plank i is lightened or not by bit 2i of the hash. Its colour is the same on locked
        // doors, which differ in the wood beneath, the iron and the disc.
        const Color plank = rgb(0x74492d).lightened(0.035 * double((h >> (2 * i)) & 1));
        if (tall) {
          const double w = wood.size.x / count;
          const double x = left + i * w;
          // Adding half a pixel and then insetting by half leaves the plank from x + 0.5 to x + w,
          // so a thin strip of the darker wood shows where the seam runs.
          draw_rect(inset(Rect2(x, top, w + 0.5, wood.size.y), 0.5), plank);
          // The first plank has no seam, since its outer side is the edge of the leaf.
          if (i > 0) draw_line(Vector2(x, top + 2), Vector2(x, bottom - 2), seam, 1);
          draw_line(Vector2(x + 0.45 * w, top + 5), Vector2(x + 0.55 * w, bottom - 5), grain, 1);
        } else {
          const double t = wood.size.y / count;
          const double y = top + i * t;
          draw_rect(inset(Rect2(left, y, wood.size.x, t + 0.5), 0.5), plank);
          if (i > 0) draw_line(Vector2(left + 2, y), Vector2(right - 2, y), seam, 1);
          draw_line(Vector2(left + 5, y + 0.45 * t), Vector2(right - 5, y + 0.55 * t), grain, 1);
        }
      }

      const Color iron = locked ? rgb(0x3a3327) : rgb(0x252b27);
      const Color highlight = locked ? rgb(0x766945) : rgb(0x465047);
      const Color shadow = rgb(0x111512);
      // Two straps cross the planks at 28 and 72 percent of the door's length. Each is built from
      // a wide shadow, the iron and a thin highlight, one pixel apart, and needs that order to
      // look raised.
      for (double f : {0.28, 0.72}) {
        if (tall) {
          const double y = top + f * wood.size.y;
          draw_line(Vector2(left + 3, y + 1), Vector2(right - 3, y + 1), shadow, 3);
          draw_line(Vector2(left + 3, y), Vector2(right - 3, y), iron, 2);
          draw_line(Vector2(left + 4, y - 1), Vector2(right - 4, y - 1), highlight, 0.7);
        } else {
          const double x = left + f * wood.size.x;
          draw_line(Vector2(x + 1, top + 3), Vector2(x + 1, bottom - 3), shadow, 3);
          draw_line(Vector2(x, top + 3), Vector2(x, bottom - 3), iron, 2);
          draw_line(Vector2(x - 1, top + 4), Vector2(x - 1, bottom - 4), highlight, 0.7);
        }
      }

      const Color hardware = rgb(0x1a201d);
      // Three hinges sit 4.5 pixels in from one long side, the one the door's direction points
      // away from: a tall door facing right has them on the left. On 56 pixels of length they
      // stand at 14, 28 and 42.
      for (double f : {0.25, 0.5, 0.75}) {
        Vector2 at;
        if (tall)
          at = Vector2(door->direction.x > 0 ? left + 4.5 : right - 4.5, top + f * wood.size.y);
        else
          at = Vector2(left + f * wood.size.x, door->direction.y > 0 ? top + 4.5 : bottom - 4.5);
        draw_circle(at, 2.1, hardware);
      }
      const Vector2 c = wood.get_center();
      draw_circle(c, 2.7, rgb(0x171a18));
      draw_circle(c, 1.25, rgb(0x4b5548));
      // Painted last, because the disc of radius 3.7 has to cover the knob of radius 2.7 beneath
      // it.
      if (locked) {
        draw_circle(c, 3.7, with_alpha(COLOR_LOCKED, 0.82));
        draw_line(c - Vector2(3.8, 0), c + Vector2(3.8, 0), rgb(0xd3a657), 1.4);
      }
    }
  }
}

void PostApocDungeonView::draw_markers() {
  // The kind is compared as text, and one not listed here draws nothing. Markers come straight
  // from the layout, so walking over a cache or a rest point does not remove it.
  for (const DungeonMarker& marker : layout_->markers) {
    const Vector2 q = cell_center(marker.cell);
    if (marker.kind == "player_spawn") {
      draw_arc(q, 13, 0, TAU, 20, with_alpha(COLOR_ENTRANCE, 0.65), 2);
    } else if (marker.kind == "loot_cache") {
      draw_rect(Rect2(q - Vector2(6, 5), Vector2(12, 10)), rgb(0xc7a458));
    } else if (marker.kind == "enemy_spawn") {
      draw_circle(q, 4, rgba(0xa85c49aa));
    } else if (marker.kind == "rest_point") {
      draw_circle(q, 6, rgba(0x75a579aa));
    } else if (marker.kind == "generator") {
      draw_arc(q, 7, 0, TAU, 12, rgb(0xd88135), 3);
    }
  }
}

}  // namespace vellicor
