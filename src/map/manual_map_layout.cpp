/*
 * Turns loose layout data into pocket and symbol records, and writes such records out as JSON
 * text. Reading is lenient: entries that are not Dictionaries are skipped and bad numbers are
 * replaced by defaults. Points are written as [x, y], one of the forms
 * layout_position_from_variant accepts, so the text can be parsed and read again.
 */
#include "map/manual_map_layout.h"

#include <cmath>
#include <limits>

#include "engine/core/json.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;
using engine::Vector2;

namespace {

constexpr double FLOAT_MAX = std::numeric_limits<float>::max();

// A number that a float32 can hold, else `def`.
double float_number(const Variant& value, double def) {
  if (!value.is_number()) return def;
  const double v = value.as_float();
  // NaN, infinity and values such as 1e39, finite as a double but past the float32 limit of about
  // 3.4e38, give the default.
  return std::isfinite(v) && std::fabs(v) <= FLOAT_MAX ? v : def;
}

Array point_array(Vector2 p) {
  return Array{double(p.x), double(p.y)};
}

}  // namespace

// Keeps the position as it is, while layout_file_text writes it as an [x, y] array.
Dictionary PlacedSymbol::to_dictionary() const {
  return Dictionary{
      {"source_id", source_id}, {"position", position}, {"scale", scale}, {"rotation", rotation}};
}

Dictionary GenerationPocket::to_dictionary() const {
  return Dictionary{{"center", center}, {"radius", radius}, {"kind", kind}};
}

// Takes a vector, an array or a Dictionary with x and y. Coordinates are checked one by one, so
// [5, "a"] gives (5, 0). Array items after the second are ignored, and a shorter array gives the
// zero vector. A vector is returned without a range check.
Vector2 layout_position_from_variant(const Variant& value) {
  if (value.type() == Variant::Type::VECTOR2) return value.as_vector2();
  if (const Array* a = value.array_ptr(); a && a->size() >= 2) {
    return Vector2(float_number((*a)[0], 0.0), float_number((*a)[1], 0.0));
  }
  if (const Dictionary* d = value.dict_ptr()) {
    return Vector2(float_number(d->get("x"), 0.0), float_number(d->get("y"), 0.0));
  }
  return Vector2();
}

ManualMapLayout read_layout_records(const Dictionary& layout,
                                    const std::function<bool(const std::string&)>& has_symbol) {
  ManualMapLayout records;
  // The list pointer is taken from this local, so it must stay in scope for the loop.
  const Variant pockets = layout.get("pockets");
  if (const Array* list = pockets.array_ptr()) {
    for (const Variant& entry : *list) {
      const Dictionary* d = entry.dict_ptr();
      if (!d) continue;
      GenerationPocket pocket;
      pocket.center = layout_position_from_variant(d->get("center"));
      // Only the number's form is checked; a negative radius passes through.
      pocket.radius = float_number(d->get("radius"), 0.0);
      pocket.kind = d->get_string("kind", RESERVED_CONTENT_POCKET);
      records.pockets.push_back(std::move(pocket));
    }
  }
  const Variant symbols = layout.get("symbols");
  if (const Array* list = symbols.array_ptr()) {
    for (const Variant& entry : *list) {
      const Dictionary* d = entry.dict_ptr();
      if (!d) continue;
      PlacedSymbol symbol;
      symbol.source_id = d->get_string("source_id", "");
      // Dropped symbols leave no gap, so an index in the result may differ from the one in the
      // input. has_symbol must hold a function, as calling an empty std::function throws.
      if (!has_symbol(symbol.source_id)) continue;
      symbol.position = layout_position_from_variant(d->get("position"));
      // Falls back to 1, not 0, so a symbol with an unusable scale keeps its plain size.
      symbol.scale = float_number(d->get("scale"), 1.0);
      symbol.rotation = float_number(d->get("rotation"), 0.0);
      records.symbols.push_back(std::move(symbol));
    }
  }
  return records;
}

std::string layout_file_text(engine::Rect2 canvas_bounds, const ManualMapLayout& layout) {
  Array pockets;
  for (const GenerationPocket& p : layout.pockets) {
    pockets.push_back(
        Dictionary{{"center", point_array(p.center)}, {"radius", p.radius}, {"kind", p.kind}});
  }
  Array symbols;
  for (const PlacedSymbol& s : layout.symbols) {
    symbols.push_back(Dictionary{{"source_id", s.source_id},
                                 {"position", point_array(s.position)},
                                 {"scale", s.scale},
                                 {"rotation", s.rotation}});
  }
  // read_layout_records looks at neither version nor canvas_bounds; a caller that needs them must
  // take them from the parsed file itself.
  const Dictionary file{
      {"version", 1},
      {"canvas_bounds", Dictionary{{"x", double(canvas_bounds.position.x)},
                                   {"y", double(canvas_bounds.position.y)},
                                   {"width", double(canvas_bounds.size.x)},
                                   {"height", double(canvas_bounds.size.y)}}},
      {"pockets", pockets},
      {"symbols", symbols},
  };
  // One tab per level, keys sorted, no final newline.
  const engine::JsonWriteOptions options{std::string(1, '\t'), true, false};
  return engine::to_json(file, options);
}

}  // namespace vellicor
