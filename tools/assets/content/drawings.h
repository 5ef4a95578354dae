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

namespace vellicor::content {

// 0 strike, 1 demoralize, 2 trip.
engine::Image draw_action_icon(const ContentEntry& e, int which);
engine::Image draw_crown_cap(const ContentEntry& e);
engine::Image draw_recruit_paper(const ContentEntry& e);
engine::Image draw_close_button(const ContentEntry& e, bool hover);
engine::Image draw_page_button(const ContentEntry& e, bool right, bool hover);
engine::Image draw_hire_stamp(const ContentEntry& e, bool hover);

}  // namespace vellicor::content

namespace vellicor::content {

// 0 Sky, 1 FarCanyon, 2 MidCanyon, 3 NearRocks, 4 ForegroundSand, 5 DustVignette.
engine::Image draw_canyon_layer(const ContentEntry& e, int layer);
// 0 FarHall, 1 UpperArchitecture, 2 FloorPlane, 3 ForegroundLip.
engine::Image draw_guild_hall_layer(const ContentEntry& e, int layer);
// 0 FarCavern, 1 RearArchitecture, 2 PlayFloor, 3 RitualShrine, 4 ForegroundFrame.
engine::Image draw_ritual_layer(const ContentEntry& e, int layer);
// 0 the hub's room, 1 the crafting screens' workshop backdrop.
engine::Image draw_tavern_room(const ContentEntry& e, int variant);
engine::Image draw_workshop_floor(const ContentEntry& e);

}  // namespace vellicor::content

namespace vellicor::content {

engine::Image draw_anvil_top(const ContentEntry& e, bool makeshift);
// Its visible part is exactly the row's `visible_size`.
engine::Image draw_furnace(const ContentEntry& e);
engine::Image draw_cauldron_machine(const ContentEntry& e, bool filled);
engine::Image draw_cauldron_tip_frame(const ContentEntry& e, int index, int count);

}  // namespace vellicor::content
