/*
 * Resolves face names to font files in two steps, face to asset path and asset path to file, and
 * keeps the loaded fonts for later calls. One mutex guards the three maps behind both steps. It is
 * not recursive, so functions here release it before they call another that takes it, and file
 * checks and font loading run unlocked. A face that cannot be loaded ends at a shared fallback
 * font held outside the registry.
 */
#include "engine/render/font_finder.h"

#include <map>
#include <mutex>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/render/font.h"

namespace vellicor::engine {

namespace {

// Tried in order; the first path that exists is used.
const char* const DEJAVU_FILES[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
};

struct FaceEntry {
  std::string asset_path;
  std::string display_name;
};

// `assets` maps an asset path to its candidates, `faces` a face name to its entry, and `loaded` a
// face name to the font last resolved for it, which may be the fallback or null.
struct Registry {
  std::mutex mutex;
  std::map<std::string, std::vector<std::string>> assets;
  std::map<std::string, FaceEntry> faces;
  std::map<std::string, std::shared_ptr<Font>> loaded;
};
Registry& registry() {
  static Registry r;
  return r;
}

std::string under_root(const std::string& path) {
  return !path.empty() && path[0] == '/' ? path : data_path(path);
}

}  // namespace

void register_font_asset(const std::string& asset_path,
                         const std::vector<std::string>& candidates) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.assets[asset_path] = candidates;
  // Faces reading this asset may hold a font from the old candidates, so they are dropped and
  // resolved again on next use. If "title" reads "fonts/body.ttf", registering that path again
  // forgets "title".
  for (const auto& [name, entry] : r.faces)
    if (entry.asset_path == asset_path) r.loaded.erase(name);
}

void register_font_face(const std::string& face, const std::string& asset_path,
                        const std::string& display_name) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  // The asset path is not checked here, so a face may be registered before its asset.
  r.faces[face] = FaceEntry{asset_path, display_name};
  r.loaded.erase(face);
}

bool is_font_face_registered(const std::string& face) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  return r.faces.count(face) > 0;
}

void clear_font_registry() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.assets.clear();
  r.faces.clear();
  r.loaded.clear();
}

std::string font_file_for_asset(const std::string& asset_path) {
  if (asset_path.empty()) return "";
  const std::string in_root = under_root(asset_path);
  if (file_exists(in_root)) return in_root;
  std::vector<std::string> candidates;
  {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.assets.find(asset_path);
    if (it == r.assets.end()) return "";
    // Copied so that the file checks below run without the lock.
    candidates = it->second;
  }
  for (const std::string& c : candidates) {
    const std::string file = under_root(c);
    if (file_exists(file)) return file;
  }
  return "";
}

std::string find_face_file(const std::string& face) {
  std::string asset;
  {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.faces.find(face);
    if (it == r.faces.end()) return "";
    asset = it->second.asset_path;
  }
  return font_file_for_asset(asset);
}

std::string find_default_font_file() {
  for (const char* f : DEJAVU_FILES)
    if (file_exists(f)) return f;
  return "";
}

std::shared_ptr<Font> default_fallback_font() {
  // Runs once per process: a null result is kept too, and clear_font_registry() does not reset it.
  static std::shared_ptr<Font> font = [] {
    std::string path = find_default_font_file();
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

std::shared_ptr<Font> get_named_font_face(const std::string& face) {
  Registry& r = registry();
  std::string display_name = face;
  {
    std::lock_guard lock(r.mutex);
    // A stored null is also a hit, so a failed lookup is not repeated.
    if (auto it = r.loaded.find(face); it != r.loaded.end()) return it->second;
    if (auto it = r.faces.find(face); it != r.faces.end()) display_name = it->second.display_name;
  }
  std::shared_ptr<Font> font;
  const std::string path = find_face_file(face);
  if (!path.empty()) {
    Font::LoadResult loaded = Font::load_file(path);
    if (loaded.font) {
      font = loaded.font;
    } else {
      log_warn_once(loaded.error);
    }
  }
  if (!font) {
    log_warn_once("font " + display_name + " is missing; using DejaVu Sans");
    font = default_fallback_font();
  }
  std::lock_guard lock(r.mutex);
  // The fallback is stored under the face's name as well; a font file installed later is noticed
  // only after the entry is dropped by a new registration or a clear.
  r.loaded[face] = font;
  return font;
}

std::shared_ptr<Font> default_ui_font() {
  return default_fallback_font();
}

}  // namespace vellicor::engine
