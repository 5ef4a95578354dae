#include "engine/render/resource_loader.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <map>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/image/svg.h"
#include "engine/render/font.h"
#include "engine/render/font_finder.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace vellicor::engine {

namespace {

std::string parent_dir(const std::string& p) {
  size_t s = p.find_last_of('/');
  if (s == std::string::npos || s == 0) return "";
  return p.substr(0, s);
}

std::string find_root_from(std::string dir) {
  while (!dir.empty()) {
    if (dir_exists(path_join(dir, "shaders"))) return dir;
    dir = parent_dir(dir);
  }
  return "";
}

std::string default_root() {
  if (const char* env = std::getenv("VELLICOR_ROOT"); env && *env) return env;
  char buf[PATH_MAX];
  std::string cwd = getcwd(buf, sizeof buf) ? std::string(buf) : std::string(".");
  std::string r = find_root_from(cwd);
  if (!r.empty()) return r;
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) {
    buf[n] = 0;
    r = find_root_from(parent_dir(buf));
    if (!r.empty()) return r;
  }
  return cwd;
}

std::string& root_storage() {
  static std::string root = default_root();
  return root;
}

struct Caches {
  std::map<std::string, std::shared_ptr<Texture>> textures;
  std::map<std::string, std::shared_ptr<Font>> fonts;
  std::map<std::string, std::shared_ptr<Shader>> shaders;
};
Caches& caches() {
  static Caches c;
  return c;
}

}  // namespace

const std::string& ResourceLoader::get_root() {
  return root_storage();
}
void ResourceLoader::set_root(const std::string& dir) {
  root_storage() = dir;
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

std::shared_ptr<Texture> ResourceLoader::load_texture(const std::string& path) {
  const std::string& key = path;
  auto& cache = caches().textures;
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::string file = resolve(key);
  std::shared_ptr<Texture> tex;
  if (!file_exists(file)) {
    log_warn_once("texture not found: " + path);
  } else {
    ImageResult r =
        ends_with(lower(file), ".svg") ? rasterize_svg_file(file, 0, 0) : load_image_file(file);
    if (r.ok) {
      tex = ImageTexture::create_from_image(r.image);
      tex->set_path(key);
    } else {
      log_warn_once("texture " + path + " cannot be read: " + r.error);
    }
  }
  // Failures are cached too, so a missing file is looked for and warned about once.
  cache[key] = tex;
  return tex;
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
  caches().fonts.clear();
  caches().shaders.clear();
}

}  // namespace vellicor::engine
