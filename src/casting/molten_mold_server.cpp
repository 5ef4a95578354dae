#include "casting/molten_mold_server.h"

#include "casting/molten_liquid_mold_server.h"

namespace vellicor {

MoldServerFactory default_mold_server_factory() {
  // The liquid simulation is linked into the game, so every pour state runs on it.
  return []() -> std::unique_ptr<MoltenMoldServer> {
    return std::make_unique<MoltenLiquidMoldServer>();
  };
}

MoldServerFactory no_mold_server_factory() {
  return []() -> std::unique_ptr<MoltenMoldServer> { return nullptr; };
}

}  // namespace vellicor
