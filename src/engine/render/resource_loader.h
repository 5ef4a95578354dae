// ResourceLoader: loads content by asset path ("assets/...", "shaders/...")
// relative to the one data root (engine/core/paths.h), caches it by that
// path, and remembers the path on the resource. A missing or broken file warns
// once and gives null; callers then draw without it.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace vellicor::engine {

class Texture;
class Font;
class Shader;

class ResourceLoader {
 public:
  // The data root asset paths are relative to (data_root()). Setting it sets
  // the data root for every reader; the cache forgets what it read under the
  // old root.
  static std::string get_root();
  static void set_root(const std::string& dir);
  // The file an asset path names (registered font assets map to installed
  // faces, engine/render/font_finder.h).
  static std::string resolve(const std::string& path);
  static bool exists(const std::string& path);

  // PNG, WebP, JPEG or SVG (at the document's own size). Without
  // `warn_on_failure` a missing or unreadable file gives null quietly, for a
  // caller that reports the failure in words of its own.
  static std::shared_ptr<Texture> load_texture(const std::string& path,
                                               bool warn_on_failure = true);
  // Starts reading and decoding every picture of `paths` not yet loaded (or
  // on its way), each on a thread of its own, and returns at once; a later
  // load of one of them waits for that picture alone and then behaves as
  // load_texture() (its warnings included). For pictures wanted soon, while
  // the caller does something else (opens the window).
  static void prefetch_textures(const std::vector<std::string>& paths);
  // prefetch_textures(), then waits for all of them, so later loads are
  // lookups. For a screen's large pictures, before it needs the first.
  static void preload_textures(const std::vector<std::string>& paths);
  // Why loading `path` gave null (the quiet load's reason, for its caller's
  // own words); "" when it loaded or was never asked for.
  static std::string get_texture_failure(const std::string& path);
  // The texture already loaded for a path, without looking on disk (null
  // when none was loaded, or loading failed).
  static std::shared_ptr<Texture> get_cached_texture(const std::string& path);
  // TTF, OTF or WOFF.
  static std::shared_ptr<Font> load_font(const std::string& path);
  // A fragment shader; "shaders/name" finds "shaders/name.glsl" too.
  static std::shared_ptr<Shader> load_shader(const std::string& path);
  // Forgets cached resources (tests; content that changed on disk), after
  // waiting for decodes under way.
  static void clear_cache();
};

}  // namespace vellicor::engine
