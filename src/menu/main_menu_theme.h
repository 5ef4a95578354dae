// The start screen's look: the theme that gives the title label its
// `WendralTitleLabel` variation (Cormorant Unicase Bold) and the rounded
// face of the subtitle and PLAY (RocknRoll One). A missing face falls back
// to DejaVu Sans with one warning.
#pragma once

#include <memory>

namespace vellicor::engine {
class Font;
class Theme;
}  // namespace vellicor::engine

namespace vellicor {

// Made once and shared.
const std::shared_ptr<engine::Theme>& main_menu_theme();
std::shared_ptr<engine::Font> main_menu_title_font();
std::shared_ptr<engine::Font> main_menu_round_font();

}  // namespace vellicor
