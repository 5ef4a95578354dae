/*
 * Parses markup in one pass with a stack of open tags. Plain characters collect in a pending
 * string, which is turned into a span with the stack's current style just before a tag changes
 * that stack. Brackets that are no valid tag join the pending text unchanged, so parsing has no
 * failure result.
 */
#include "engine/ui/rich_text_markup.h"

#include "engine/core/text.h"

namespace vellicor::engine {

namespace {

enum class TagKind { BOLD, FONT_SIZE, COLOR };

struct OpenTag {
  TagKind kind = TagKind::BOLD;
  double font_size = 0.0;
  Color color;
};

// Parses the inside of one bracket pair; false when it is no tag we know.
bool parse_tag(const std::string& body, bool& closing, OpenTag& tag) {
  closing = !body.empty() && body[0] == '/';
  std::string name = closing ? body.substr(1) : body;
  std::string value;
  size_t eq = name.find('=');
  if (eq != std::string::npos) {
    value = name.substr(eq + 1);
    name = name.substr(0, eq);
    // A closing tag takes no value, so "[/color=x]" stays as text.
    if (closing) return false;
  }
  if (name == "b") {
    tag.kind = TagKind::BOLD;
    return eq == std::string::npos;
  }
  if (name == "font_size") {
    tag.kind = TagKind::FONT_SIZE;
    if (closing) return true;
    std::optional<int64_t> n = parse_int(value);
    // The lower bound also keeps 0 out, which in RichTextStyle means the normal size.
    if (!n || *n < 1 || *n > 512) return false;
    tag.font_size = double(*n);
    return true;
  }
  if (name == "color") {
    tag.kind = TagKind::COLOR;
    if (closing) return true;
    if (!Color::is_hex(value)) return false;
    tag.color = Color::from_hex(value);
    return true;
  }
  return false;
}

// Later tags overwrite earlier ones, so the innermost wins: size 20 with size 30 inside gives 30,
// and 20 again once the inner tag is erased.
RichTextStyle style_of(const std::vector<OpenTag>& stack) {
  RichTextStyle s;
  for (const OpenTag& t : stack) {
    if (t.kind == TagKind::BOLD) s.bold = true;
    if (t.kind == TagKind::FONT_SIZE) s.font_size = t.font_size;
    if (t.kind == TagKind::COLOR) s.color = t.color;
  }
  return s;
}

void append(std::vector<RichTextSpan>& spans, const std::string& text, const RichTextStyle& style) {
  if (text.empty()) return;
  if (!spans.empty() && spans.back().style == style) {
    spans.back().text += text;
    return;
  }
  spans.push_back({text, style});
}

}  // namespace

std::vector<RichTextSpan> parse_rich_text(const std::string& markup) {
  std::vector<RichTextSpan> spans;
  std::vector<OpenTag> stack;
  std::string pending;
  size_t i = 0;
  while (i < markup.size()) {
    char c = markup[i];
    if (c != '[') {
      pending += c;
      ++i;
      continue;
    }
    size_t close = markup.find(']', i + 1);
    size_t next_open = markup.find('[', i + 1);
    // In "[a [b]x" the first '[' meets another '[' before any ']', so it alone becomes text and
    // "[b]" is still read as a tag.
    if (close == std::string::npos || (next_open != std::string::npos && next_open < close)) {
      pending += c;  // a lone bracket
      ++i;
      continue;
    }
    std::string body = markup.substr(i + 1, close - i - 1);
    bool closing = false;
    OpenTag tag;
    tag.kind = TagKind::BOLD;
    bool known = parse_tag(body, closing, tag);
    if (known && closing) {
      int found = -1;
      for (int k = int(stack.size()) - 1; k >= 0; --k)
        if (stack[k].kind == tag.kind) {
          found = k;
          break;
        }
      known = found >= 0;
      if (known) {
        // The pending text was written under the old style, so it must go out before the stack
        // changes.
        append(spans, pending, style_of(stack));
        pending.clear();
        // Removes just this entry, so tags may overlap: in "[b][font_size=20]x[/b]y" the y loses
        // bold but keeps size 20.
        stack.erase(stack.begin() + found);
      }
    } else if (known) {
      append(spans, pending, style_of(stack));
      pending.clear();
      stack.push_back(tag);
    }
    if (!known) pending += markup.substr(i, close - i + 1);
    i = close + 1;
  }
  append(spans, pending, style_of(stack));
  return spans;
}

std::string rich_text_plain(const std::string& markup) {
  std::string out;
  for (const RichTextSpan& s : parse_rich_text(markup)) out += s.text;
  return out;
}

}  // namespace vellicor::engine
