#include "engine/render/font_finder.h"

#include <map>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/render/resource_loader.h"

namespace vellicor::engine {

namespace {

const char* const DEJAVU_FILES[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
};
const char* const ROCKNROLL_FILES[] = {
    "/usr/share/fonts/truetype/rocknroll/RocknRollOne-Regular.ttf",
};
const char* const CORMORANT_FILE =
    "third_party_content/node_modules/@fontsource/cormorant-unicase/files/"
    "cormorant-unicase-latin-700-normal.woff";

std::string first_existing(const char* const* files, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (file_exists(files[i])) return files[i];
  return "";
}

const char* face_name(FontFace f) {
  switch (f) {
    case FontFace::UI_DEFAULT:
      return "DejaVu Sans";
    case FontFace::TITLE:
      return "Cormorant Unicase Bold";
    case FontFace::ROCKNROLL:
      return "RocknRoll One";
  }
  return "?";
}

}  // namespace

std::string find_font_file(FontFace face) {
  switch (face) {
    case FontFace::UI_DEFAULT:
      return first_existing(DEJAVU_FILES, std::size(DEJAVU_FILES));
    case FontFace::ROCKNROLL: {
      std::string in_tree = path_join(ResourceLoader::get_root(), ROCKNROLL_FONT_ASSET);
      if (file_exists(in_tree)) return in_tree;
      return first_existing(ROCKNROLL_FILES, std::size(ROCKNROLL_FILES));
    }
    case FontFace::TITLE: {
      std::string in_tree = path_join(ResourceLoader::get_root(), TITLE_FONT_ASSET);
      if (file_exists(in_tree)) return in_tree;
      std::string p = path_join(ResourceLoader::get_root(), CORMORANT_FILE);
      return file_exists(p) ? p : "";
    }
  }
  return "";
}

std::string font_file_for_asset(const std::string& asset_path) {
  if (asset_path == TITLE_FONT_ASSET) return find_font_file(FontFace::TITLE);
  if (asset_path == ROCKNROLL_FONT_ASSET) return find_font_file(FontFace::ROCKNROLL);
  return "";
}

std::shared_ptr<Font> default_fallback_font() {
  static std::shared_ptr<Font> font = [] {
    std::string path = find_font_file(FontFace::UI_DEFAULT);
    if (path.empty()) {
      log_warn_once("font DejaVu Sans is not installed (fonts-dejavu-core); text has no fallback");
      return std::shared_ptr<Font>();
    }
    Font::LoadResult r = Font::load_file(path);
    if (!r.font) log_warn_once(r.error);
    return r.font;
  }();
  return font;
}

std::shared_ptr<Font> get_font_face(FontFace face) {
  static std::map<FontFace, std::shared_ptr<Font>> cache;
  auto it = cache.find(face);
  if (it != cache.end()) return it->second;
  std::shared_ptr<Font> font;
  if (face == FontFace::UI_DEFAULT) {
    font = default_fallback_font();
  } else {
    std::string path = find_font_file(face);
    if (!path.empty()) {
      Font::LoadResult r = Font::load_file(path);
      if (r.font) {
        font = r.font;
      } else {
        log_warn_once(r.error);
      }
    }
    if (!font) {
      log_warn_once(std::string("font ") + face_name(face) + " is missing; using DejaVu Sans");
      font = default_fallback_font();
    }
  }
  cache[face] = font;
  return font;
}

std::shared_ptr<Font> default_ui_font() {
  return get_font_face(FontFace::UI_DEFAULT);
}

}  // namespace vellicor::engine
