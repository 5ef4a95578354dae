// SceneRegistry: scene paths ("scenes/combat/combat_ui_state") mapped to
// builders. Each instantiate() builds a fresh, unowned tree of nodes that the
// caller adds where it likes. A scene may also name the pictures its first
// frame shows, so whoever opens it can start decoding them early.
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

  // A later add under the same path replaces the builder and its pictures.
  // `first_frame_pictures`: resource paths of pictures large enough that
  // decoding them while the window and GL start pays.
  void add(const std::string& path, Builder builder,
           std::vector<std::string> first_frame_pictures = {});
  bool has(const std::string& path) const;
  // What add() was given; empty for an unknown path.
  std::vector<std::string> first_frame_pictures(const std::string& path) const;
  // A fresh tree, or null for an unknown path (or a builder that made nothing).
  std::unique_ptr<Node> instantiate(const std::string& path) const;
  std::vector<std::string> paths() const;

 private:
  struct Entry {
    Builder builder;
    std::vector<std::string> first_frame_pictures;
  };
  std::map<std::string, Entry> entries_;
};

}  // namespace vellicor::engine
