#include "crafting/molten_mold_server.h"

namespace vellicor {

MoldServerFactory default_mold_server_factory() {
  // No liquid simulation is linked yet, so every pour runs on its own model.
  return no_mold_server_factory();
}

MoldServerFactory no_mold_server_factory() {
  return []() -> std::unique_ptr<MoltenMoldServer> { return nullptr; };
}

}  // namespace vellicor
