// Our shaders: each compiles on the offscreen context and declares the
// parameters its callers set (a compiler drops unused uniforms, so the
// source is read as well as the program).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/render/gl_context.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"

namespace vellicor::engine {
namespace {

// One shader under test: the stem of its file in shaders/, without the .glsl ending, and the names
// callers set on it, written without any trailing underscore.
struct ShaderCase {
  const char* name;
  std::vector<const char*> uniforms;
};

const ShaderCase CASES[] = {
    {"procedural_parchment",
     {"base_color", "fiber_color", "stain_color", "seed", "terrain_enabled", "terrain_seed",
      "terrain_origin", "terrain_scale", "terrain_ink_color", "terrain_wash_color",
      "terrain_water_color", "terrain_strength", "terrain_use_mask_texture", "terrain_mask_texture",
      "terrain_hex_radius"}},
    {"parchment_ui_mark",
     {"seed", "grain_strength", "edge_wear", "ink_tint_strength", "paper_tint_strength",
      "saturation_strength", "brightness_limit", "alpha_wear_strength"}},
    {"molten_flow_visual",
     {"active", "flow_strength", "heat", "flow_time", "mask_width_scale", "start_fade_begin",
      "start_fade_end"}},
    {"hero_sword_glow", {"glow_color", "intensity"}},
    {"game_screen_effects",
     {"vignette_color", "vignette_strength", "vignette_inner", "vignette_outer", "grain_strength",
      "grain_speed", "grain_scale", "seed_offset"}},
    {"combat_impact_frame", {"impact", "flash_alpha", "impact_center", "flash_color", "seed"}},
    {"combat_parchment_health_bar",
     {"hp_ratio", "current_hp", "max_hp", "bar_size", "back_color", "fill_color", "low_fill_color",
      "border_color", "paper_wear", "fill_ink_color", "fill_ink_strength",
      "fill_saturation_strength", "fill_brightness_limit", "seed"}},
};

// The names of every `uniform TYPE NAME` declaration in the source.
std::vector<std::string> declared_uniforms(const std::string& code) {
  // Reads the source as words split at whitespace, so a declaration may run over several lines,
  // but a word such as `uniform` must stand by itself to be seen.
  std::vector<std::string> names;
  std::istringstream words(code);
  std::string w, type, name;
  while (words >> w) {
    // When the source ends right after `uniform`, the inner read fails and leaves the stream
    // failed, so the `continue` also ends the loop and no half-read name is stored.
    if (w != "uniform" || !(words >> type >> name)) continue;
    // Punctuation can cling to the name: `seed;` and `seed=0.5;` both give `seed`, and
    // `points[4];` gives `points`. With none of these characters, `end` is npos and the whole word
    // is kept.
    size_t end = name.find_first_of(" =;[");
    names.push_back(name.substr(0, end));
  }
  return names;
}

std::string read_shader(const std::string& name) {
  // A file that cannot be opened gives an empty string and no error, which is why the caller
  // checks for emptiness before it looks at anything else.
  std::ifstream in(std::string(VELLICOR_SOURCE_DIR) + "/shaders/" + name + ".glsl");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ShaderSources, EachDeclaresTheParametersItsCallersSet) {
  for (const ShaderCase& c : CASES) {
    std::string code = read_shader(c.name);
    // An unreadable file ends the whole test here; the checks below only record a failure and go
    // on, so one run lists every lacking uniform.
    ASSERT_FALSE(code.empty()) << c.name;
    EXPECT_NE(code.find("void fragment()"), std::string::npos) << c.name;
    std::vector<std::string> names = declared_uniforms(code);
    for (const char* u : c.uniforms) {
      // A reserved word is declared with a trailing underscore.
      bool found = std::find(names.begin(), names.end(), u) != names.end() ||
                   std::find(names.begin(), names.end(), std::string(u) + "_") != names.end();
      EXPECT_TRUE(found) << c.name << " lacks uniform " << u;
    }
  }
  // These names are used by the shader without a `uniform` declaration of its own, so they are
  // looked for in the text and not in the parsed list.
  EXPECT_NE(read_shader("combat_impact_frame").find("SCREEN_TEXTURE"), std::string::npos);
  EXPECT_NE(read_shader("game_screen_effects").find("TIME"), std::string::npos);
  EXPECT_NE(read_shader("procedural_parchment").find("WORLD_POSITION"), std::string::npos);
  EXPECT_NE(read_shader("parchment_ui_mark").find("TEXTURE"), std::string::npos);
}

TEST(ShaderSources, EachCompilesOnTheOffscreenContext) {
  std::string error;
  // The context must exist before the renderer is asked for, and the short circuit keeps that
  // order. A machine without offscreen GL skips the test and does not fail it.
  if (!GlContext::ensure(&error) || !Renderer::get()) GTEST_SKIP() << "no offscreen GL: " << error;
  for (const ShaderCase& c : CASES) {
    auto shader = Shader::from_code(read_shader(c.name), std::string("shaders/") + c.name);
    EXPECT_NE(shader->program(), 0u) << c.name << ": " << shader->error();
  }
}

}  // namespace
}  // namespace vellicor::engine
