// A render tool's own flags, read the way the program's are: "--name value"
// or "--name=value" for a flag with a value, a switch alone. Anything else
// is refused with one message, for the tool to print with its usage.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace vellicor {

struct ToolFlags {
  std::map<std::string, std::string> values;  // the last value of each flag given
  std::set<std::string> switches;             // the switches given
  std::string error;                          // "" when every argument was taken

  bool has(const std::string& flag) const { return values.count(flag) != 0; }
  std::string value(const std::string& flag) const {
    auto it = values.find(flag);
    return it == values.end() ? "" : it->second;
  }
};

ToolFlags parse_tool_flags(const std::vector<std::string>& args,
                           const std::vector<std::string>& value_flags,
                           const std::vector<std::string>& switch_flags = {});

// A --size value, "WxH" (or "WXH"), both sides whole numbers from `least`
// to `most`; nothing when it is not one.
std::optional<engine::Vector2i> parse_tool_size(const std::string& text, int least, int most);

}  // namespace vellicor
