// ResourceLoader: loads content by asset path ("assets/...", "shaders/...")
// relative to the content root, caches it by that path, and remembers the path on the resource. A
// missing or broken file warns once and gives null; callers then draw without it.
#pragma once

#include <memory>
#include <string>

namespace vellicor::engine {

class Texture;
class Font;
class Shader;

class ResourceLoader {
 public:
  // The folder asset paths are relative to. By default the first folder from
  // the working directory upwards (then from the program's folder upwards)
  // that holds a shaders/ folder, or the working directory.
  static const std::string& get_root();
  static void set_root(const std::string& dir);
  // The file an asset path names (fonts the game names map to installed faces).
  static std::string resolve(const std::string& path);
  static bool exists(const std::string& path);

  // PNG, WebP, JPEG or SVG (at the document's own size).
  static std::shared_ptr<Texture> load_texture(const std::string& path);
  // TTF, OTF or WOFF.
  static std::shared_ptr<Font> load_font(const std::string& path);
  // A fragment shader; "shaders/name" finds "shaders/name.glsl" too.
  static std::shared_ptr<Shader> load_shader(const std::string& path);
  // Forgets cached resources (tests; content that changed on disk).
  static void clear_cache();
};

}  // namespace vellicor::engine
