// The molten liquid cell: a liquid cell that carries its droplet fill mark
// from the start, before the simulation first reads it, so the mold server
// always has a mark to set the cell's fill on.
#pragma once

#include <memory>

#include "liquid/liquid_cell.h"

namespace vellicor {

inline constexpr const char* MOLTEN_LIQUID_CELL_SCENE = "scenes/crafting/molten_liquid_cell";
// The droplet fill mark's name and side (the cell scene's sprite child and
// its picture carry the same).
inline constexpr const char* MOLTEN_LIQUID_CELL_SPRITE_NAME = "Droplet";
inline constexpr int MOLTEN_DROPLET_TEXTURE_SIZE = 16;

// A fresh droplet fill mark, as the simulation keeps it.
std::unique_ptr<liquid::LiquidSprite> make_molten_cell_sprite();

class MoltenLiquidCell : public liquid::LiquidCell {
 public:
  void configure(int64_t column, int64_t row, double amount, liquid::LiquidServer* server) override;
  void enter_tree() override;

 private:
  void ensure_sprite();
};

}  // namespace vellicor
