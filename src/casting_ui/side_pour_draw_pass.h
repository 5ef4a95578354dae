// SidePourDrawPass: the side pour's picture, one pass back to front onto the
// canvas item it is handed (the screen's own), from the screen's steps and
// its layout alone, holding no reference to the screen: the
// workshop room, the sealed casting block with its single pour hole, the
// cauldron machine with its pipe, chain, stream and valve speed gauge, then
// the plaque of the step (the live strip while pouring, the prep plaque
// before the cauldron is filled, the result plaque after the pour). The
// mold's cavity is never shown; the pour is read from the sprue glow, the
// heat stains, the stream, the gauge and the plaques. It draws its shapes
// with a SidePourPen and keeps only the cauldron pictures it has loaded.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "casting_ui/side_pour_pen.h"
#include "engine/core/math.h"

namespace vellicor {

namespace engine {
class CanvasItem;
class Texture;
}  // namespace engine
class SidePourLayout;
class SidePourSteps;

class SidePourDrawPass {
 public:
  static constexpr const char* CAULDRON_CHAIN_TEXTURE_PATH =
      "assets/generated/ui/sennick_kit/components/cauldron_chain_pour_sennick.png";
  static constexpr const char* CAULDRON_EMPTY_TEXTURE_PATH =
      "assets/generated/ui/sennick_kit/components/cauldron_chain_pour_sennick_empty.png";

  explicit SidePourDrawPass(const SidePourSteps& steps);

  // Called from the canvas item's draw callback, on that item.
  void draw(engine::CanvasItem& canvas, const SidePourLayout& layout);
  // The gauge, the strip, and the plaque of the step with its button, as
  // draw() places them, in the canvas item's local pixels.
  std::vector<engine::Rect2> plaque_rects(const SidePourLayout& layout) const;
  static engine::Color valve_zone_color(const std::string& zone);

 private:
  struct CachedTexture {
    std::shared_ptr<engine::Texture> texture;
    bool failed = false;
  };
  std::shared_ptr<engine::Texture> cauldron_texture();
  std::shared_ptr<engine::Texture> cached_texture(CachedTexture& slot, const char* path);
  void draw_room(const SidePourLayout& l);
  void draw_block(const SidePourLayout& l);
  void draw_cauldron(const SidePourLayout& l);
  void draw_gauge(const SidePourLayout& l);
  void draw_strip(const SidePourLayout& l);
  void draw_prep(const SidePourLayout& l);
  void draw_result(const SidePourLayout& l);

  // The canvas and its pen, for one draw call only.
  engine::CanvasItem* canvas_ = nullptr;
  std::optional<SidePourPen> pen_;
  const SidePourSteps& steps_;
  CachedTexture chain_texture_;
  CachedTexture empty_texture_;
};

}  // namespace vellicor
