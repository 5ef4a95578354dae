// SceneRegistry: scene paths ("scenes/combat/combat_ui_state") mapped to
// builders. Each instantiate() builds a fresh, unowned tree of nodes that the
// caller adds where it likes.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/node.h"

namespace vellicor::engine {

class SceneRegistry {
 public:
  using Builder = std::function<std::unique_ptr<Node>()>;

  // A later add under the same path replaces the builder.
  void add(const std::string& path, Builder builder);
  bool has(const std::string& path) const;
  // A fresh tree, or null for an unknown path (or a builder that made nothing).
  std::unique_ptr<Node> instantiate(const std::string& path) const;
  std::vector<std::string> paths() const;

 private:
  std::map<std::string, Builder> builders_;
};

}  // namespace vellicor::engine
