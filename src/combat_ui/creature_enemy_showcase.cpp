/*
 * Works out the stage, top strip and ground line from the viewport size and the settings, and
 * paints them. No rectangle is stored: the getters compute afresh, so a new setting counts at the
 * next query, while the picture follows at the next redraw. Only the first display and a viewport
 * resize queue one here.
 */
#include "combat_ui/creature_enemy_showcase.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/viewport.h"

namespace vellicor {

using engine::Color;
using engine::finite_or;
using engine::Rect2;
using engine::Vector2;

namespace {

const Color MARGIN_FILL{0.13, 0.1, 0.08, 1.0};
const Color CONTENT_OUTLINE{0.1, 0.06, 0.03, 0.42};
const Color STRIP_FILL{0.24, 0.14, 0.08, 0.92};
const Color FRAME_OUTLINE{0.13, 0.08, 0.05, 0.96};
const Color INNER_OUTLINE{0.91, 0.72, 0.41, 0.08};
const Color STAGE_FILL{0.67, 0.48, 0.25, 0.18};
const Color STAGE_OUTLINE{0.14, 0.08, 0.04, 0.92};
const Color GROUND_LINE{0.2, 0.12, 0.06, 0.24};

}  // namespace

CreatureEnemyShowcase::CreatureEnemyShowcase() : CreatureEnemyShowcase("CreatureEnemyShowcase") {}

CreatureEnemyShowcase::CreatureEnemyShowcase(std::string name) : engine::Node2D(std::move(name)) {
  set_process(false);
  set_physics_process(false);
}

Rect2 CreatureEnemyShowcase::get_stage_rect() const {
  const Vector2 view = get_viewport_rect().size;
  const double margin = finite_or(outer_margin, 48.0);
  const double top = margin + finite_or(top_strip_height, 52.0) + finite_or(stage_top_gap, 24.0);
  // In a 1280 by 720 viewport with default settings the top is 48 + 52 + 24 = 124 and the bottom
  // 720 - 48 - 96 + 24 = 600, so the stage is 1184 by 476 at (48, 124).
  const double bottom =
      view.y - margin - finite_or(hud_height, 96.0) + finite_or(stage_bottom_overlap, 24.0);
  // The floor of 1 keeps the size positive in a tiny viewport: a width of 90 less two margins of
  // 48 would be -6.
  return Rect2(margin, top, std::max(view.x - 2.0 * margin, 1.0), std::max(bottom - top, 1.0));
}

Rect2 CreatureEnemyShowcase::get_top_strip_rect() const {
  const Vector2 view = get_viewport_rect().size;
  const double margin = finite_or(outer_margin, 48.0);
  return Rect2(margin, margin, std::max(view.x - 2.0 * margin, 1.0),
               finite_or(top_strip_height, 52.0));
}

Vector2 CreatureEnemyShowcase::get_ground_line_start() const {
  const Rect2 stage = get_stage_rect();
  // For the 1280 by 720 example the line runs from (90, 516) to (1190, 516).
  return Vector2(stage.position.x + 42.0, stage.end().y - 84.0);
}

Vector2 CreatureEnemyShowcase::get_ground_line_end() const {
  const Rect2 stage = get_stage_rect();
  return Vector2(stage.end().x - 42.0, stage.end().y - 84.0);
}

void CreatureEnemyShowcase::_ready() {
  // The rectangles depend on the viewport's size, so a resize has to repaint them.
  if (engine::Viewport* vp = get_owning_viewport())
    vp->size_changed.connect(this, [this] { queue_redraw(); });
  queue_redraw();
}

void CreatureEnemyShowcase::_draw() {
  const Vector2 view = get_viewport_rect().size;
  const Rect2 screen(Vector2(0, 0), view);
  const Rect2 content = screen.grow(-22.0);
  // The four bands between the screen and the content rectangle.
  draw_rect(Rect2(0, 0, view.x, content.position.y), MARGIN_FILL, true);
  draw_rect(Rect2(0, content.end().y, view.x, view.y - content.end().y), MARGIN_FILL, true);
  // The side bands cover only the content's height, since the top and bottom bands already fill
  // the corners.
  draw_rect(Rect2(0, content.position.y, content.position.x, content.size.y), MARGIN_FILL, true);
  draw_rect(Rect2(content.end().x, content.position.y, view.x - content.end().x, content.size.y),
            MARGIN_FILL, true);
  draw_rect(content, CONTENT_OUTLINE, false, 3.0);

  const Rect2 strip = get_top_strip_rect();
  // Fills come before outlines because later calls paint over earlier ones.
  draw_rect(strip, STRIP_FILL, true);
  draw_rect(strip, FRAME_OUTLINE, false, 3.0);
  draw_rect(strip.grow(-8.0), INNER_OUTLINE, false, 2.0);

  const Rect2 stage = get_stage_rect();
  draw_rect(stage, STAGE_FILL, true);
  draw_rect(stage, STAGE_OUTLINE, false, 3.0);
  draw_rect(stage.grow(-8.0), INNER_OUTLINE, false, 2.0);

  draw_line(get_ground_line_start(), get_ground_line_end(), GROUND_LINE, 3.0);
}

}  // namespace vellicor
