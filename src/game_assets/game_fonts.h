// The game's own font faces and the asset paths it names them by. The engine
// knows only DejaVu Sans; this fills its font registry with the two faces the
// screens use, from packages: RocknRoll One from Debian, Cormorant Unicase
// Bold from npm under third_party_content/. A face that is missing falls back
// to DejaVu Sans with one warning.
#pragma once

#include <memory>
#include <string>

namespace vellicor::engine {
class Font;
}

namespace vellicor {

enum class FontFace { UI_DEFAULT, TITLE, ROCKNROLL };

// The asset paths the game names its faces by.
inline constexpr const char* TITLE_FONT_ASSET = "assets/fonts/cormorant_unicase_bold.ttf";
inline constexpr const char* ROCKNROLL_FONT_ASSET = "assets/fonts/rocknroll_one_regular.ttf";

// Registers the faces and their asset paths with the engine. Called once at
// start-up; calling it again changes nothing. The functions below call it too,
// so code that names a face never sees it unregistered.
void register_game_fonts();

// The installed file of a face, or "" when it is not there.
std::string find_font_file(FontFace face);
// The face, loaded once; a missing face gives DejaVu Sans (warned once), and
// null only when even DejaVu Sans is missing.
std::shared_ptr<engine::Font> get_font_face(FontFace face);

}  // namespace vellicor

// The names screens written against the engine's old font header use, kept
// reachable by the same spelling; they are the game's, not the engine's.
namespace vellicor::engine {
using vellicor::find_font_file;
using vellicor::FontFace;
using vellicor::get_font_face;
using vellicor::ROCKNROLL_FONT_ASSET;
using vellicor::TITLE_FONT_ASSET;
}  // namespace vellicor::engine
