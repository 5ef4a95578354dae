// JSON text in and out of Variants. Integers stay integers, reals read back
// exactly, objects keep their key order. Vectors, rects and colours have no
// JSON form and are written as their text.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/variant.h"

namespace vellicor::engine {

struct JsonWriteOptions {
  std::string indent;          // "" writes one line; "\t" or "  " pretty-prints
  bool sort_keys = false;      // keys in byte order instead of insertion order
  bool final_newline = false;  // end the text with '\n'
};

std::string to_json(const Variant& value, const JsonWriteOptions& options = {});

struct JsonParseResult {
  bool ok = false;
  Variant value;
  std::string error;  // one line: what and where ("line 3, column 7: ...")
  int error_line = 0;
};

JsonParseResult parse_json(std::string_view text);

}  // namespace vellicor::engine
