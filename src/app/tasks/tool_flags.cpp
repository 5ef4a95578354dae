/*
 * Turns a tool's argument list into named values and switches, and size text into a pair of
 * integers. Parsing stops at the first bad argument and reports it in the result's error, so
 * callers check that before reading values.
 */
#include "app/tasks/tool_flags.h"

#include <algorithm>

#include "engine/core/text.h"

namespace vellicor {

namespace {

bool listed(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

ToolFlags parse_tool_flags(const std::vector<std::string>& args,
                           const std::vector<std::string>& value_flags,
                           const std::vector<std::string>& switch_flags) {
  ToolFlags r;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Only an argument starting with "--" is split at its first "=": "--size=640x480" gives the
    // name "--size" and the value "640x480".
    const size_t eq = a.rfind("--", 0) == 0 ? a.find('=') : std::string::npos;
    const std::string name = eq == std::string::npos ? a : a.substr(0, eq);
    if (listed(value_flags, name)) {
      if (eq != std::string::npos) {
        r.values[name] = a.substr(eq + 1);
      } else if (i + 1 < args.size()) {
        // The next argument is taken whatever it looks like, so "--out --size" stores "--size" as
        // the value of --out.
        r.values[name] = args[++i];
      } else {
        r.error = name + " needs a value";
        return r;
      }
      if (r.values[name].empty()) {
        r.error = name + " needs a value";
        return r;
      }
    } else if (listed(switch_flags, name)) {
      if (eq != std::string::npos) {
        r.error = name + " takes no value";
        return r;
      }
      r.switches.insert(name);
    } else {
      r.error = "unknown argument " + a;
      return r;
    }
  }
  return r;
}

std::optional<engine::Vector2i> parse_tool_size(const std::string& text, int least, int most) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return std::nullopt;
  const auto w = engine::parse_int(text.substr(0, x));
  const auto h = engine::parse_int(text.substr(x + 1));
  // Both limits are inclusive and are checked before the casts to int.
  if (!w || !h || *w < least || *h < least || *w > most || *h > most) return std::nullopt;
  return engine::Vector2i(int(*w), int(*h));
}

}  // namespace vellicor
