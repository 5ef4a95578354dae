// The molten liquid cell: a liquid cell that always carries the droplet
// sprite of its cell scene before the simulation uses it, so the mold
// server's sprite refresh has something to show the cell's fill on.
#pragma once

#include <memory>

#include "liquid/liquid_cell.h"

namespace vellicor {

inline constexpr const char* MOLTEN_LIQUID_CELL_SCENE = "scenes/crafting/molten_liquid_cell";
// The sprite child of the cell scene and its generated droplet texture.
inline constexpr const char* MOLTEN_LIQUID_CELL_SPRITE_NAME = "Droplet";
inline constexpr int MOLTEN_DROPLET_TEXTURE_SIZE = 16;

// The cell scene's sprite child as the simulation sees it.
std::unique_ptr<liquid::LiquidSprite> make_molten_cell_sprite();

class MoltenLiquidCell : public liquid::LiquidCell {
 public:
  void configure(int64_t column, int64_t row, double amount, liquid::LiquidServer* server) override;
  void enter_tree() override;

 private:
  void ensure_sprite();
};

}  // namespace vellicor
