// Where the game's font faces live on this machine. The two named faces come
// from packages (RocknRoll One from Debian, Cormorant Unicase Bold from npm
// under third_party_content/); DejaVu Sans is the UI default and the
// fallback for any face that is missing (with one warning) and for glyphs a
// face lacks.
#pragma once

#include <memory>
#include <string>

namespace vellicor::engine {

class Font;

enum class FontFace { UI_DEFAULT, TITLE, ROCKNROLL };

// The asset paths the game names its faces by.
inline constexpr const char* TITLE_FONT_ASSET = "assets/fonts/cormorant_unicase_bold.ttf";
inline constexpr const char* ROCKNROLL_FONT_ASSET = "assets/fonts/rocknroll_one_regular.ttf";

// The installed file of a face, or "" when it is not there.
std::string find_font_file(FontFace face);
// The installed file an asset path stands for ("" when it names no known face).
std::string font_file_for_asset(const std::string& asset_path);
// The face, loaded once; a missing face gives DejaVu Sans (warned once), and
// null only when even DejaVu Sans is missing.
std::shared_ptr<Font> get_font_face(FontFace face);
std::shared_ptr<Font> default_ui_font();
// DejaVu Sans, or null when it is not installed (warned once).
std::shared_ptr<Font> default_fallback_font();

}  // namespace vellicor::engine
