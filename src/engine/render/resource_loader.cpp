#include "engine/render/resource_loader.h"

#include <SDL.h>

#include <future>
#include <map>
#include <system_error>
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

// Files are decoded off the main thread, so what a decode gives is kept
// apart from the cache until the main thread stores it.
struct Decoded {
  std::string key;
  std::string file;
  bool found = false;
  ImageResult result;
};

struct Caches {
  // The data root the cached entries were read under; a new root forgets them.
  std::string root;
  std::map<std::string, std::shared_ptr<Texture>> textures;
  std::map<std::string, std::string> texture_failures;
  // Decodes under way (prefetch_textures), by path; only the main thread
  // touches the maps, the decode threads only their own result.
  std::map<std::string, std::future<Decoded>> pending_textures;
  std::map<std::string, std::shared_ptr<Font>> fonts;
  std::map<std::string, std::shared_ptr<Shader>> shaders;

  void clear() {
    pending_textures.clear();  // each future's destructor waits for its decode
    textures.clear();
    texture_failures.clear();
    fonts.clear();
    shaders.clear();
  }
};
Caches& caches() {
  static Caches c;
  const std::string root = data_root();
  if (c.root != root) {
    c.clear();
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
  Caches& c = caches();
  if (auto it = c.textures.find(path); it != c.textures.end()) return it->second;
  if (auto it = c.pending_textures.find(path); it != c.pending_textures.end()) {
    Decoded d = it->second.get();
    c.pending_textures.erase(it);
    return store_texture(std::move(d), warn_on_failure);
  }
  return store_texture(decode_texture(path, resolve(path)), warn_on_failure);
}

void ResourceLoader::prefetch_textures(const std::vector<std::string>& paths) {
  Caches& c = caches();
  for (const std::string& path : paths) {
    if (c.textures.count(path) || c.pending_textures.count(path)) continue;
    // One decode a thread: a screen's handful of large pictures decode side
    // by side instead of one after another.
    try {
      c.pending_textures[path] = std::async(std::launch::async, [path, file = resolve(path)] {
        Decoded d = decode_texture(path, file);
        // SDL keeps what a decoder left on this thread (its error text) until
        // the thread's own cleanup, which only SDL's threads run by themselves.
        SDL_TLSCleanup();
        return d;
      });
    } catch (const std::system_error&) {
      // No thread to be had: the load decodes it when asked.
    }
  }
}

void ResourceLoader::preload_textures(const std::vector<std::string>& paths) {
  prefetch_textures(paths);
  for (const std::string& path : paths) load_texture(path);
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
  caches().clear();
}

}  // namespace vellicor::engine
