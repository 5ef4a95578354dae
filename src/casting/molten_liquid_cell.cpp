/*
 * Gives a cell its droplet sprite before the base class configures it or takes it into the tree,
 * whichever comes first.
 */
#include "casting/molten_liquid_cell.h"

namespace vellicor {

std::unique_ptr<liquid::LiquidSprite> make_molten_cell_sprite() {
  auto sprite = std::make_unique<liquid::LiquidSprite>();
  sprite->name = MOLTEN_LIQUID_CELL_SPRITE_NAME;
  sprite->texture_size = engine::Vector2(MOLTEN_DROPLET_TEXTURE_SIZE, MOLTEN_DROPLET_TEXTURE_SIZE);
  return sprite;
}

// A sprite already present is kept, so calling this from both places never replaces one.
void MoltenLiquidCell::ensure_sprite() {
  if (!sprite) sprite = make_molten_cell_sprite();
}

void MoltenLiquidCell::configure(int64_t column, int64_t row, double amount,
                                 liquid::LiquidServer* server) {
  // The scale correction depends on the sprite, so it must be there first.
  ensure_sprite();
  liquid::LiquidCell::configure(column, row, amount, server);
}

void MoltenLiquidCell::enter_tree() {
  ensure_sprite();
  liquid::LiquidCell::enter_tree();
}

}  // namespace vellicor
