#include "engine/render/resource_loader.h"

#include <algorithm>
#include <map>
#include <thread>
#include <vector>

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

ImageResult read_picture(const std::string& file) {
  return ends_with(lower(file), ".svg") ? rasterize_svg_file(file, 0, 0) : load_image_file(file);
}

// The file can be read again, so the texture lets its pixels go once the
// driver has them.
std::shared_ptr<Texture> loaded_texture(const std::string& key, const std::string& file,
                                        Image&& image) {
  auto tex = ImageTexture::create_from_image(std::move(image));
  tex->set_path(key);
  tex->set_reloader([file] {
    ImageResult again = read_picture(file);
    return again.ok ? std::move(again.image) : Image();
  });
  return tex;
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

namespace {

// Files are decoded off the main thread, so what a decode gives is kept
// apart from the cache until the main thread stores it.
struct Decoded {
  std::string key;
  std::string file;
  bool found = false;
  ImageResult result;
};

Decoded decode_texture(const std::string& key, const std::string& file) {
  Decoded d{key, file, file_exists(file), {}};
  if (d.found) d.result = read_picture(file);
  return d;
}

std::shared_ptr<Texture> store_texture(Decoded&& d, bool warn_on_failure) {
  std::shared_ptr<Texture> tex;
  if (!d.found) {
    caches().texture_failures[d.key] = "no such file in the data root";
    if (warn_on_failure) log_warn_once("texture not found: " + d.key);
  } else if (d.result.ok) {
    tex = loaded_texture(d.key, d.file, std::move(d.result.image));
  } else {
    caches().texture_failures[d.key] = d.result.error;
    if (warn_on_failure) log_warn_once("texture " + d.key + " cannot be read: " + d.result.error);
  }
  // Failures are cached too, so a missing file is looked for and warned about once.
  caches().textures[d.key] = tex;
  return tex;
}

}  // namespace

std::shared_ptr<Texture> ResourceLoader::load_texture(const std::string& path,
                                                      bool warn_on_failure) {
  auto& cache = caches().textures;
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  return store_texture(decode_texture(path, resolve(path)), warn_on_failure);
}

void ResourceLoader::preload_textures(const std::vector<std::string>& paths) {
  std::vector<std::pair<std::string, std::string>> wanted;  // key, file
  for (const std::string& path : paths) {
    const bool queued =
        std::any_of(wanted.begin(), wanted.end(), [&](const auto& w) { return w.first == path; });
    if (!queued && !caches().textures.count(path)) wanted.emplace_back(path, resolve(path));
  }
  if (wanted.empty()) return;
  // One decode a thread: a start screen's handful of large pictures
  // decode side by side instead of one after another.
  std::vector<Decoded> decoded(wanted.size());
  std::vector<std::thread> workers;
  workers.reserve(wanted.size() - 1);
  for (size_t i = 1; i < wanted.size(); ++i)
    workers.emplace_back(
        [&decoded, &wanted, i] { decoded[i] = decode_texture(wanted[i].first, wanted[i].second); });
  decoded[0] = decode_texture(wanted[0].first, wanted[0].second);
  for (std::thread& w : workers) w.join();
  for (Decoded& d : decoded) store_texture(std::move(d), true);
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
