#include "app/tasks/all_tasks.h"

namespace vellicor {

void register_all_tasks(engine::TaskRegistry& registry) {
  (void)registry;
}

}  // namespace vellicor
