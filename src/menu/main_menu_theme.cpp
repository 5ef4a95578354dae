/*
 * Supplies the start screen's two fonts and a theme in which plain labels take the round face and
 * the title variation takes the title face.
 */
#include "menu/main_menu_theme.h"

#include "engine/ui/theme.h"
#include "game_assets/game_fonts.h"
#include "menu/title_hanging_sign.h"

namespace vellicor {

std::shared_ptr<engine::Font> main_menu_title_font() {
  return engine::get_font_face(engine::FontFace::TITLE);
}

std::shared_ptr<engine::Font> main_menu_round_font() {
  return engine::get_font_face(engine::FontFace::ROCKNROLL);
}

const std::shared_ptr<engine::Theme>& main_menu_theme() {
  // The lambda runs on the first call only; later calls return the same theme.
  static const std::shared_ptr<engine::Theme> theme = [] {
    auto t = std::make_shared<engine::Theme>();
    t->set_type_variation(TitleHangingSign::TITLE_VARIATION, "Label");
    t->set_font("font", TitleHangingSign::TITLE_VARIATION, main_menu_title_font());
    t->set_font("font", "Label", main_menu_round_font());
    return t;
  }();
  return theme;
}

}  // namespace vellicor
