// ParallaxLayerBackdrop: a backdrop of picture layers (2D nodes at
// "Layers/<name>") that shift against a camera offset, each by its own
// motion scale, so nearer layers move farther. Each layer's position when
// it is first found is its base; it moves to base - offset * scale. The
// subclasses only give the layer table.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/canvas/node_2d.h"

namespace vellicor {

class ParallaxLayerBackdrop : public engine::Node2D {
 public:
  struct LayerSpec {
    const char* name;
    engine::Vector2 motion_scale;
  };
  static constexpr const char* LAYERS_PATH = "Layers";

  ParallaxLayerBackdrop(std::string name, std::vector<LayerSpec> layers);

  // Only reported.
  engine::Vector2 base_size{1672, 941};

  std::vector<std::string> get_layer_names() const;
  engine::Vector2 get_base_size() const { return base_size; }
  engine::Vector2 get_camera_offset() const { return camera_offset_; }
  // Applied at once.
  void set_camera_offset(engine::Vector2 value);
  // (0, 0) for a name outside the table.
  engine::Vector2 get_layer_motion_scale(const std::string& layer_name) const;
  // Ignored for a name outside the table; else stored and applied at once.
  void set_layer_motion_scale(const std::string& layer_name, engine::Vector2 motion_scale);
  // The base position recorded for a layer ((0, 0) before it was found).
  engine::Vector2 get_layer_base_position(const std::string& layer_name) const;

  void _enter_tree() override;

 private:
  void find_layers();
  void apply_camera_offset();

  std::vector<std::string> names_;
  std::map<std::string, engine::Vector2> motion_scales_;
  std::map<std::string, engine::NodeRef<engine::Node2D>> layers_;
  std::map<std::string, engine::Vector2> base_positions_;
  engine::Vector2 camera_offset_;
};

}  // namespace vellicor
