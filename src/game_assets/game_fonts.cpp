/*
 * Turns a FontFace into a key of the engine's font registry and looks up its file or loaded face
 * there. The default face goes straight to the engine's own font, while a lookup of the others
 * registers both game faces first.
 */
#include "game_assets/game_fonts.h"

#include "engine/render/font_finder.h"

namespace vellicor {

namespace {

const char* face_key(FontFace face) {
  switch (face) {
    case FontFace::UI_DEFAULT:
      return "";
    case FontFace::TITLE:
      return "title";
    case FontFace::ROCKNROLL:
      return "rocknroll";
  }
  // Reached only by a value outside the enum, as each enumerator returns above.
  return "";
}

}  // namespace

void register_game_fonts() {
  // Skips the work only when both keys are known; with just one present, both are registered
  // again.
  if (engine::is_font_face_registered(face_key(FontFace::TITLE)) &&
      engine::is_font_face_registered(face_key(FontFace::ROCKNROLL)))
    return;
  engine::register_font_asset(ROCKNROLL_FONT_ASSET,
                              {"/usr/share/fonts/truetype/rocknroll/RocknRollOne-Regular.ttf"});
  engine::register_font_asset(
      TITLE_FONT_ASSET, {"third_party_content/node_modules/@fontsource/cormorant-unicase/files/"
                         "cormorant-unicase-latin-700-normal.woff"});
  engine::register_font_face(face_key(FontFace::TITLE), TITLE_FONT_ASSET, "Cormorant Unicase Bold");
  engine::register_font_face(face_key(FontFace::ROCKNROLL), ROCKNROLL_FONT_ASSET, "RocknRoll One");
}

std::string find_font_file(FontFace face) {
  if (face == FontFace::UI_DEFAULT) return engine::find_default_font_file();
  register_game_fonts();
  return engine::find_face_file(face_key(face));
}

std::shared_ptr<engine::Font> get_font_face(FontFace face) {
  if (face == FontFace::UI_DEFAULT) return engine::default_ui_font();
  register_game_fonts();
  return engine::get_named_font_face(face_key(face));
}

}  // namespace vellicor
