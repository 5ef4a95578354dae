// The small bracket markup of rich-text labels:
//   [b]...[/b]                 bold
//   [font_size=N]...[/font_size]  N pixels (a whole number from 1 to 512)
//   [color=#rrggbb]...[/color]    also #rrggbbaa, with or without '#'
// Tags nest; a closing tag closes the latest open tag of its kind. Anything
// else in brackets (unknown tags, bad values, a closing tag with nothing
// open, a lone '[') is not markup and stays in the text as written; tags left
// open run to the end.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace vellicor::engine {

struct RichTextStyle {
  bool bold = false;
  double font_size = 0.0;  // 0: the label's normal size
  std::optional<Color> color;
  bool operator==(const RichTextStyle& o) const = default;
};

struct RichTextSpan {
  std::string text;
  RichTextStyle style;
};

// Adjacent pieces of equal style are merged; no span is empty.
std::vector<RichTextSpan> parse_rich_text(const std::string& markup);
// The text without its markup.
std::string rich_text_plain(const std::string& markup);

}  // namespace vellicor::engine
