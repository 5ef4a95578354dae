/*
 * Ties the chain to the cauldron sprite, with the sprite's frame position as the record of how far
 * the pull has gone. A pull reaches on_chain_pulled, which picks a frame; the position is then
 * read back and written to the chain. That write puts the chain under external drive, so after a
 * release it stays at the pull the sprite shows and only the sway springs back.
 */
#include "experiments/pull_chain_cauldron_demo.h"

#include <algorithm>
#include <cmath>

#include "experiments/demo_drawing.h"
#include "experiments/pull_chain.h"

namespace vellicor {

using engine::Color;
using engine::Vector2;

const Color PullChainCauldronDemo::BACKDROP_COLOR(0.84, 0.75, 0.58, 1.0);
const Color PullChainCauldronDemo::BACKDROP_EDGE_COLOR(0.29, 0.19, 0.1, 0.38);
const Color PullChainCauldronDemo::GRAIN_COLOR(0.3, 0.19, 0.09, 1.0);
const Color PullChainCauldronDemo::HIGHLIGHT_COLOR(1.0, 0.96, 0.84, 0.22);

PullChain* PullChainCauldronDemo::chain() const {
  return get_node_as<PullChain>("PullChain");
}

engine::AnimatedSprite2D* PullChainCauldronDemo::sprite() const {
  return get_node_as<engine::AnimatedSprite2D>("CauldronTipForward");
}

int PullChainCauldronDemo::frame_count() const {
  engine::AnimatedSprite2D* s = sprite();
  if (!s || !s->get_sprite_frames() || !s->get_sprite_frames()->has_animation(cauldron_animation))
    return 0;
  return s->get_sprite_frames()->get_frame_count(cauldron_animation);
}

void PullChainCauldronDemo::_ready() {
  set_process(true);
  if (PullChain* c = chain()) {
    c->set_viewport_size(viewport_size);
    if (!c->pulled.is_connected(this, &PullChainCauldronDemo::on_chain_pulled))
      c->pulled.connect(this, &PullChainCauldronDemo::on_chain_pulled);
    if (!c->pull_released.is_connected(this, &PullChainCauldronDemo::on_chain_pulled))
      c->pull_released.connect(this, &PullChainCauldronDemo::on_chain_pulled);
  }
  if (engine::AnimatedSprite2D* s = sprite();
      s && s->get_sprite_frames() && s->get_sprite_frames()->has_animation(cauldron_animation)) {
    s->set_animation(cauldron_animation);
    // Paused because the pull chooses the frame, not time.
    s->pause();
  }
  set_cauldron_animation_ratio(0.0);
  sync_chain_length_to_cauldron_animation();
  queue_redraw();
}

// Repeated each frame so that the chain also follows a sprite frame that was changed by something
// other than a pull.
void PullChainCauldronDemo::_process(double) {
  sync_chain_length_to_cauldron_animation();
}

void PullChainCauldronDemo::on_chain_pulled(float ratio) {
  set_cauldron_animation_ratio(ratio);
}

void PullChainCauldronDemo::set_cauldron_animation_ratio(double distance_ratio) {
  const int n = frame_count();
  if (n > 0) {
    double r = std::isfinite(distance_ratio) ? std::clamp(distance_ratio, 0.0, 1.0) : 0.0;
    // Splits the ratio into a whole frame and a fraction: with 16 frames, 0.5 gives 7.5, so frame
    // 7 and progress 0.5. A ratio of 1 gives frame 15 with progress 0, which reads back as 15 / 15
    // = 1.
    double position = r * std::max(n - 1, 0);
    int frame = std::clamp(int(std::floor(position)), 0, n - 1);
    double progress = std::clamp(position - frame, 0.0, 0.999);
    if (frame >= n - 1) progress = 0.0;
    sprite()->set_frame_and_progress(frame, progress);
  }
  sync_chain_length_to_cauldron_animation();
}

double PullChainCauldronDemo::get_cauldron_animation_ratio() const {
  const int n = frame_count();
  // Covers a missing sprite, for which frame_count gives 0, and keeps a single frame from dividing
  // by 0.
  if (n <= 1) return 0.0;
  engine::AnimatedSprite2D* s = sprite();
  return std::clamp((s->get_frame() + s->get_frame_progress()) / (n - 1), 0.0, 1.0);
}

void PullChainCauldronDemo::sync_chain_length_to_cauldron_animation() {
  // The signal stays off: with it on, the chain would call on_chain_pulled, which leads back here
  // without end.
  if (PullChain* c = chain()) c->set_pull_ratio(get_cauldron_animation_ratio(), false);
}

void PullChainCauldronDemo::_draw() {
  const double W = viewport_size.x, H = viewport_size.y;
  draw_rect(engine::Rect2(0, 0, W, H), BACKDROP_COLOR);
  draw_rect(engine::Rect2(28, 28, W - 56, H - 56), HIGHLIGHT_COLOR, false, 18.0);
  draw_rect(engine::Rect2(0, 0, W, H), BACKDROP_EDGE_COLOR, false, 18.0);
  for (int i = 0; i < grain_line_count; ++i) {
    double t = double(i) / std::max(grain_line_count - 1, 1);
    double y = engine::lerp(32.0, H - 32.0, t);
    double wobble = std::sin(i * 2.17) * 18.0;
    Vector2 from(36 + hash_unit(i) * 84, y + wobble);
    Vector2 to(W - 36 - hash_unit(i + 400) * 96, y - wobble * 0.45);
    draw_line(from, to, GRAIN_COLOR.with_alpha(0.08 + hash_unit(i + 800) * 0.11),
              1.0 + hash_unit(i + 1200) * 1.8);
  }
}

}  // namespace vellicor
