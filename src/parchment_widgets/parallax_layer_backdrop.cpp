/*
 * Keeps a table of layer names and motion scales and moves the matching child nodes whenever the
 * camera offset or a scale changes. Entering the tree looks the nodes up and records their base
 * positions; positions are then worked out from base and offset, not from the last position, so
 * repeated moves do not drift.
 */
#include "parchment_widgets/parallax_layer_backdrop.h"

namespace vellicor {

using engine::Vector2;

ParallaxLayerBackdrop::ParallaxLayerBackdrop(std::string name, std::vector<LayerSpec> layers)
    : Node2D(std::move(name)) {
  for (const LayerSpec& l : layers) {
    names_.emplace_back(l.name);
    motion_scales_[l.name] = l.motion_scale;
  }
}

std::vector<std::string> ParallaxLayerBackdrop::get_layer_names() const {
  return names_;
}

void ParallaxLayerBackdrop::set_camera_offset(Vector2 value) {
  camera_offset_ = value;
  apply_camera_offset();
}

Vector2 ParallaxLayerBackdrop::get_layer_motion_scale(const std::string& layer_name) const {
  auto it = motion_scales_.find(layer_name);
  return it == motion_scales_.end() ? Vector2() : it->second;
}

void ParallaxLayerBackdrop::set_layer_motion_scale(const std::string& layer_name,
                                                   Vector2 motion_scale) {
  auto it = motion_scales_.find(layer_name);
  // Unknown names must not get in, since the table and names_ hold the same set.
  if (it == motion_scales_.end()) return;
  it->second = motion_scale;
  apply_camera_offset();
}

Vector2 ParallaxLayerBackdrop::get_layer_base_position(const std::string& layer_name) const {
  auto it = base_positions_.find(layer_name);
  return it == base_positions_.end() ? Vector2() : it->second;
}

void ParallaxLayerBackdrop::_enter_tree() {
  find_layers();
  apply_camera_offset();
}

void ParallaxLayerBackdrop::find_layers() {
  for (const std::string& name : names_) {
    auto* layer = get_node_as<engine::Node2D>(std::string(LAYERS_PATH) + "/" + name);
    // A missing layer is skipped and the others still move.
    if (!layer) continue;
    layers_[name].reset(layer);
    // The first sighting fixes the base for the backdrop's whole life.
    base_positions_.try_emplace(name, layer->get_position());
  }
}

void ParallaxLayerBackdrop::apply_camera_offset() {
  bool any = false;
  for (const auto& [name, ref] : layers_) any = any || ref.is_valid();
  // Looks again only when no known layer is alive; one surviving layer is enough to prevent it.
  if (!any && is_inside_tree()) find_layers();
  for (const std::string& name : names_) {
    auto it = layers_.find(name);
    if (it == layers_.end() || !it->second) continue;
    Vector2 scale = motion_scales_[name];
    Vector2 base = base_positions_[name];
    // With a base x of 100, an offset of 50 and a scale of 0.2, the layer goes to 90.
    it->second->set_position(
        Vector2(base.x - camera_offset_.x * scale.x, base.y - camera_offset_.y * scale.y));
  }
}

}  // namespace vellicor
