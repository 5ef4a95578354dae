/*
 * Keeps scene builders and their picture lists in a map by path; lookups of an unknown path give
 * an empty result instead of an error.
 */
#include "engine/scene/scene_registry.h"

namespace vellicor::engine {

void SceneRegistry::add(const std::string& path, Builder builder,
                        std::vector<std::string> first_frame_pictures) {
  entries_[path] = Entry{std::move(builder), std::move(first_frame_pictures)};
}

bool SceneRegistry::has(const std::string& path) const {
  return entries_.count(path) > 0;
}

std::vector<std::string> SceneRegistry::first_frame_pictures(const std::string& path) const {
  auto it = entries_.find(path);
  return it == entries_.end() ? std::vector<std::string>{} : it->second.first_frame_pictures;
}

std::unique_ptr<Node> SceneRegistry::instantiate(const std::string& path) const {
  auto it = entries_.find(path);
  // Tested first because calling an empty std::function throws std::bad_function_call.
  if (it == entries_.end() || !it->second.builder) return nullptr;
  return it->second.builder();
}

std::vector<std::string> SceneRegistry::paths() const {
  std::vector<std::string> out;
  // std::map iterates by key, so the paths come out sorted, not in the order they were added.
  for (const auto& [path, entry] : entries_) out.push_back(path);
  return out;
}

}  // namespace vellicor::engine
