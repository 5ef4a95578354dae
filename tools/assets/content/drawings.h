// The drawing of every generated picture, one function per kind of picture.
// Each takes its table row (size, seed, path) and returns the finished Image.
#pragma once

#include "content_table.h"

namespace vellicor::content {

// Dungeon stone: floor slabs (one module of 8 × 8 cells) and wall pieces,
// whose mask (N 1, E 2, S 4, W 8) says which sides join another wall.
engine::Image draw_floor_tile(const ContentEntry& e, int variant);
engine::Image draw_wall_autotile(const ContentEntry& e, int mask);

}  // namespace vellicor::content

namespace vellicor::content {

// kind 0 idle (8), 1 attack combo (11), 2 death (10); index within the kind.
engine::Image draw_hero_frame(const ContentEntry& e, int kind, int index);
// 192 × 192 cells: row 0 idle (6), row 1 attack (4), row 2 death (6).
engine::Image draw_blob_sheet(const ContentEntry& e);
// action 0 attack, 1 walk; direction 0 north, 1 east, 2 south, 3 west.
engine::Image draw_beep_frame(const ContentEntry& e, int action, int direction, int index,
                              int count);
engine::Image draw_beep_headshot(const ContentEntry& e);
// pose 0 the tavern strip (256 px frames side by side), 1 mold and hammer,
// 2 sword presentation (mirrored).
engine::Image draw_blacksmith(const ContentEntry& e, int pose);
// 0 calm, 1 smile, 2 grin, 3 frown, 4 shock.
engine::Image draw_forge_reaction(const ContentEntry& e, int expression);
// 0 the passer-by, 1 the walking customer.
engine::Image draw_customer(const ContentEntry& e, int who);

}  // namespace vellicor::content
