/*
 * Draws the plaque that announces the winner of a battle, centred in the stage. The winner's name
 * is the only state that decides whether it shows: while it is empty, the texts are empty and
 * nothing is drawn. Opening builds the banner, fills in its outcome and then hands it to the
 * parent, and a later resize needs only a new placement.
 */
#include "combat_ui/combat_outcome_banner.h"

#include <algorithm>

#include "engine/render/font.h"
#include "engine/render/font_finder.h"
#include "engine/render/resource_loader.h"
#include "engine/render/shader_material.h"
#include "game_assets/game_fonts.h"

namespace vellicor {

using engine::Color;
using engine::Rect2;
using engine::Vector2;

namespace {

const Color FILL{0.42, 0.29, 0.16, 1.0};
const Color INNER{0.13, 0.08, 0.04, 0.97};
const Color OUTLINE{0.13, 0.075, 0.035, 0.9};
const Color GLINT{0.98, 0.84, 0.48, 0.3};
const Color TITLE{0.99, 0.88, 0.62, 1.0};
const Color BODY{0.98, 0.9, 0.72, 0.92};

}  // namespace

// Leaves 12 pixels on each side when the stage is small: 400 by 300 gives a plaque of 376 by 132.
// An 800 by 600 stage at the origin gives 460 by 132 at (170, 234). The floor of 1 keeps the size
// positive on a stage smaller than the margins.
Rect2 CombatOutcomeBanner::plaque_rect(Rect2 stage) {
  const double width = std::max(std::min(460.0, stage.size.x - 24.0), 1.0);
  const double height = std::max(std::min(132.0, stage.size.y - 24.0), 1.0);
  const Vector2 c = stage.get_center();
  return Rect2(c.x - width / 2.0, c.y - height / 2.0, width, height);
}

// The parent takes ownership through add_child; the returned pointer is only borrowed and lasts as
// long as the node does.
CombatOutcomeBanner* CombatOutcomeBanner::open(engine::Node& parent, const std::string& winner,
                                               Rect2 stage,
                                               std::shared_ptr<engine::ShaderMaterial> material) {
  auto banner = std::make_unique<CombatOutcomeBanner>();
  banner->set_z_index(200);
  banner->set_material(std::move(material));
  std::shared_ptr<engine::Font> font = engine::ResourceLoader::load_font(ROCKNROLL_FONT_ASSET);
  // The font face lookup serves as fallback when the asset does not load.
  if (!font) font = get_font_face(FontFace::ROCKNROLL);
  banner->show_outcome(winner, stage, std::move(font));
  return parent.add_child(std::move(banner));
}

// An empty winner leaves the banner hidden, since is_shown tests just that.
void CombatOutcomeBanner::show_outcome(const std::string& winner, Rect2 stage,
                                       std::shared_ptr<engine::Font> font) {
  winner_ = winner;
  font_ = std::move(font);
  place(stage);
}

void CombatOutcomeBanner::place(Rect2 stage) {
  rect_ = plaque_rect(stage);
  queue_redraw();
}

std::string CombatOutcomeBanner::title() const {
  if (!is_shown()) return "";
  // Any winner other than "friendly" reads as a defeat, not only "enemy"; body makes the same
  // choice, so the two lines agree.
  return winner_ == "friendly" ? VICTORY_TITLE : DEFEAT_TITLE;
}

std::string CombatOutcomeBanner::body() const {
  if (!is_shown()) return "";
  return winner_ == "friendly" ? VICTORY_BODY : DEFEAT_BODY;
}

engine::Dictionary CombatOutcomeBanner::snapshot() const {
  // Needs both an outcome and a visible node, so a hidden banner reports false while still giving
  // its texts.
  return engine::Dictionary{{"visible", is_shown() && is_visible()},
                            {"winner", winner_},
                            {"title", title()},
                            {"body", body()},
                            {"rect", rect_}};
}

// Painted back to front: the inner panel covers the fill except for a 6 pixel frame, and the two
// outlines go on top.
void CombatOutcomeBanner::_draw() {
  if (!is_shown()) return;
  draw_rect(rect_, FILL);
  draw_rect(rect_.grow(-6.0), INNER);
  draw_rect(rect_, OUTLINE, false, 3.0);
  draw_rect(rect_.grow(-10.0), GLINT, false, 1.5);
  std::shared_ptr<engine::Font> font = font_ ? font_ : engine::default_ui_font();
  const double left = rect_.position.x + 16.0;
  const double width = rect_.size.x - 32.0;
  // Text is cut to the width inside the 16 pixel margins before it is centred, so it does not run
  // over the frame. Without any font it is passed on uncut.
  auto line = [&](double baseline, const std::string& text, double size, Color color) {
    const std::string shown = font ? font->cut_line_to_width(text, width, size) : text;
    draw_string(font, Vector2(left, rect_.position.y + baseline), shown,
                engine::HorizontalAlignment::CENTER, width, size, color);
  };
  // Baselines are measured from the middle of the plaque: at a height of 132 the title sits at 70
  // and the body at 104.
  const double mid = rect_.size.y / 2.0;
  line(mid + 4.0, title(), 44.0, TITLE);
  line(mid + 38.0, body(), 18.0, BODY);
}

}  // namespace vellicor
