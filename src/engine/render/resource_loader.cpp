#include "engine/render/resource_loader.h"

#include <map>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/text.h"
#include "engine/image/svg.h"
#include "engine/render/font.h"
#include "engine/render/font_finder.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace vellicor::engine {

namespace {

struct Caches {
  // The data root the cached entries were read under; a new root forgets them.
  std::string root;
  std::map<std::string, std::shared_ptr<Texture>> textures;
  std::map<std::string, std::string> texture_failures;
  std::map<std::string, std::shared_ptr<Font>> fonts;
  std::map<std::string, std::shared_ptr<Shader>> shaders;
};
Caches& caches() {
  static Caches c;
  const std::string root = data_root();
  if (c.root != root) {
    c.textures.clear();
    c.texture_failures.clear();
    c.fonts.clear();
    c.shaders.clear();
    c.root = root;
  }
  return c;
}

}  // namespace

std::string ResourceLoader::get_root() {
  return data_root();
}
void ResourceLoader::set_root(const std::string& dir) {
  set_data_root_override(dir);
}

std::string ResourceLoader::resolve(const std::string& path) {
  if (path.empty()) return "";
  std::string file = path[0] == '/' ? path : path_join(get_root(), path);
  if (file_exists(file)) return file;
  std::string font = font_file_for_asset(path);
  if (!font.empty()) return font;
  if (begins_with(path, "shaders/") && !ends_with(path, ".glsl") && file_exists(file + ".glsl"))
    return file + ".glsl";
  return file;
}

bool ResourceLoader::exists(const std::string& path) {
  std::string f = resolve(path);
  return !f.empty() && file_exists(f);
}

std::shared_ptr<Texture> ResourceLoader::load_texture(const std::string& path,
                                                      bool warn_on_failure) {
  const std::string& key = path;
  auto& cache = caches().textures;
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::string file = resolve(key);
  std::shared_ptr<Texture> tex;
  if (!file_exists(file)) {
    caches().texture_failures[key] = "no such file in the data root";
    if (warn_on_failure) log_warn_once("texture not found: " + path);
  } else {
    ImageResult r =
        ends_with(lower(file), ".svg") ? rasterize_svg_file(file, 0, 0) : load_image_file(file);
    if (r.ok) {
      tex = ImageTexture::create_from_image(r.image);
      tex->set_path(key);
    } else {
      caches().texture_failures[key] = r.error;
      if (warn_on_failure) log_warn_once("texture " + path + " cannot be read: " + r.error);
    }
  }
  // Failures are cached too, so a missing file is looked for and warned about once.
  cache[key] = tex;
  return tex;
}

std::string ResourceLoader::get_texture_failure(const std::string& path) {
  const auto& failures = caches().texture_failures;
  auto it = failures.find(path);
  return it == failures.end() ? std::string() : it->second;
}

std::shared_ptr<Texture> ResourceLoader::get_cached_texture(const std::string& path) {
  const auto& cache = caches().textures;
  auto it = cache.find(path);
  return it == cache.end() ? nullptr : it->second;
}

std::shared_ptr<Font> ResourceLoader::load_font(const std::string& path) {
  const std::string& key = path;
  auto& cache = caches().fonts;
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::string file = resolve(key);
  std::shared_ptr<Font> font;
  if (!file_exists(file)) {
    log_warn_once("font not found: " + path);
  } else {
    Font::LoadResult r = Font::load_file(file);
    if (r.font) {
      font = r.font;
      font->set_path(key);
    } else {
      log_warn_once("font " + path + " cannot be read: " + r.error);
    }
  }
  cache[key] = font;
  return font;
}

std::shared_ptr<Shader> ResourceLoader::load_shader(const std::string& path) {
  const std::string& key = path;
  auto& cache = caches().shaders;
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::string file = resolve(key);
  std::shared_ptr<Shader> shader;
  TextFile f = file_exists(file) ? read_text_file(file) : TextFile{};
  if (!f.ok) {
    log_warn_once("shader not found: " + path);
  } else {
    shader = Shader::from_code(f.text, key);
  }
  cache[key] = shader;
  return shader;
}

void ResourceLoader::clear_cache() {
  caches().textures.clear();
  caches().texture_failures.clear();
  caches().fonts.clear();
  caches().shaders.clear();
}

}  // namespace vellicor::engine
