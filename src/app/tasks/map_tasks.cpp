// Map render tools: "terrain_mask" writes the default terrain mask as two
// PNGs, its ink, wash and highlight made opaque, and its water as grey.
//
//   vellicor render terrain_mask --out FILE.png [--no-symbols]
#include <memory>
#include <string>

#include "app/tasks/all_tasks.h"
#include "app/tasks/tool_flags.h"
#include "engine/core/files.h"
#include "engine/image/image.h"
#include "map/parchment_terrain_heightmap.h"
#include "map/vantrel_relief_symbol_library.h"

namespace vellicor {

namespace {

constexpr const char* TERRAIN_MASK_ARGS = "--out FILE.png [--no-symbols]";

// FILE.png → FILE_water.png; a name without ".png" gets the suffix appended.
std::string water_path(const std::string& out) {
  const std::string ext = ".png";
  if (out.size() > ext.size() && out.compare(out.size() - ext.size(), ext.size(), ext) == 0) {
    return out.substr(0, out.size() - ext.size()) + "_water" + ext;
  }
  return out + "_water" + ext;
}

void run_terrain_mask(engine::TaskContext& ctx) {
  const ToolFlags flags = parse_tool_flags(ctx.args(), {"--out"}, {"--no-symbols"});
  const std::string out = flags.value("--out");
  const bool symbols = flags.switches.count("--no-symbols") == 0;
  const std::string bad = !flags.error.empty() ? flags.error
                          : out.empty()        ? std::string("--out is required")
                                               : std::string();
  if (!bad.empty()) {
    ctx.err() << "terrain_mask: " << bad << " (usage: vellicor render terrain_mask "
              << TERRAIN_MASK_ARGS << ")\n";
    ctx.finish(2);
    return;
  }
  // The water picture goes beside FILE.png, so FILE.png must be a file: next
  // to /dev/full it would be a stray file in /dev.
  if (engine::is_device_or_fifo(out)) {
    ctx.err() << "terrain_mask: --out must name a file, not a device or FIFO: " << out
              << " (the water picture is written beside it)\n";
    ctx.finish(2);
    return;
  }

  // A symbol file that is missing or cannot be read leaves the icons to be
  // drawn by hand (the library warns once); the last line says which it was.
  auto library = std::make_shared<VantrelReliefSymbolLibrary>();
  const bool stamped = symbols && !library->get_source_symbol_ids().empty();
  const ParchmentTerrainHeightmap terrain =
      stamped ? ParchmentTerrainHeightmap(library)
              : ParchmentTerrainHeightmap(std::make_shared<MissingReliefSymbols>());
  const Heightmap field = terrain.generate_heightmap(DEFAULT_HEIGHTMAP_SIZE, DEFAULT_TERRAIN_SEED);
  const engine::Image mask =
      terrain.generate_mask_image(field, DEFAULT_HEIGHTMAP_SIZE, DEFAULT_TERRAIN_MASK_SIZE,
                                  DEFAULT_TERRAIN_CONTOUR_COUNT, DEFAULT_TERRAIN_SEED, 1.0);

  engine::Image ink = mask;
  engine::Image water = mask;
  auto& ink_bytes = ink.data();
  auto& water_bytes = water.data();
  for (size_t i = 0; i < ink_bytes.size(); i += 4) {
    ink_bytes[i + 3] = 255;
    const uint8_t a = water_bytes[i + 3];
    water_bytes[i] = water_bytes[i + 1] = water_bytes[i + 2] = a;
    water_bytes[i + 3] = 255;
  }
  const std::string water_out = water_path(out);
  for (const auto& [image, path] : {std::pair{&ink, out}, std::pair{&water, water_out}}) {
    const engine::FileResult saved = image->save_png(path);
    if (!saved.ok) {
      ctx.err() << "terrain_mask: " << saved.error << "\n";
      ctx.finish(1);
      return;
    }
  }
  ctx.out() << "terrain_mask: wrote " << out << " and " << water_out << " (" << mask.get_width()
            << "x" << mask.get_height() << (stamped ? ", relief symbols" : ", painted icons only")
            << ")\n";
  ctx.finish(0);
}

}  // namespace

void register_map_tasks(engine::TaskRegistry& registry) {
  registry.add(engine::TaskRegistry::Kind::RENDER, "terrain_mask", run_terrain_mask,
               "write the default terrain mask to PNG: --out FILE.png [--no-symbols]",
               TERRAIN_MASK_ARGS);
}

}  // namespace vellicor
