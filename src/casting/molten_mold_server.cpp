#include "casting/molten_mold_server.h"

#include "casting/molten_liquid_mold_server.h"

namespace vellicor {

MoldServerFactory default_mold_server_factory() {
  // Every pour runs on the cellular liquid simulation unless its owner asks
  // for the flow model alone (no_mold_server_factory).
  return []() -> std::unique_ptr<MoltenMoldServer> {
    return std::make_unique<MoltenLiquidMoldServer>();
  };
}

MoldServerFactory no_mold_server_factory() {
  return []() -> std::unique_ptr<MoltenMoldServer> { return nullptr; };
}

}  // namespace vellicor
