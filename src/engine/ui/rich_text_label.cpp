/*
 * Turns styled text into positioned lines and draws those that fit. Spans are cut into words,
 * blanks and newlines, and layout() places them against the width inside the "normal" style box.
 * The result is not stored: drawing, the content height and the visible line count call layout()
 * again, so they agree as long as text, size and theme stay the same. With fit_content the minimum
 * height comes from that layout and so depends on the current width, which is why a resize asks
 * for the minimum size again.
 */
#include "engine/ui/rich_text_label.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/render/font_finder.h"
#include "engine/render/style_box.h"

namespace vellicor::engine {

namespace {

// DejaVu Sans Bold beside the installed DejaVu Sans, loaded once (null when
// it is not there; the regular face is then emboldened).
std::shared_ptr<Font> dejavu_bold() {
  // The static also keeps a null result, so a missing or unreadable file is tried once and later
  // calls go straight to the emboldened face.
  static const std::shared_ptr<Font> bold = [] {
    std::string regular = find_default_font_file();
    if (regular.empty()) return std::shared_ptr<Font>();
    std::filesystem::path p = std::filesystem::path(regular).parent_path() / "DejaVuSans-Bold.ttf";
    std::error_code ec;
    if (!std::filesystem::exists(p, ec)) return std::shared_ptr<Font>();
    Font::LoadResult r = Font::load_file(p.string());
    if (!r.font) log_warn_once("rich text: cannot load " + p.string() + ": " + r.error);
    return r.font;
  }();
  return bold;
}

struct Segment {
  std::string text;
  RichTextStyle style;
};

// A word can hold several segments: "a[b]b[/b]c" is one WORD of three, so a style change inside a
// word gives no place to wrap.
struct Token {
  enum Kind { WORD, SPACE, NEWLINE } kind;
  std::vector<Segment> segments;
};

std::vector<Token> tokenize(const std::vector<RichTextSpan>& spans) {
  std::vector<Token> tokens;
  auto word = [&]() -> Token& {
    if (tokens.empty() || tokens.back().kind != Token::WORD) tokens.push_back({Token::WORD, {}});
    return tokens.back();
  };
  for (const RichTextSpan& span : spans) {
    // Going byte by byte works for UTF-8, because the bytes of a multi-byte character all lie
    // above ASCII and cannot match a newline, space or tab.
    for (char c : span.text) {
      if (c == '\n') {
        tokens.push_back({Token::NEWLINE, {}});
      } else if (c == ' ' || c == '\t') {
        // One token per blank, so three spaces between words keep their full width; a tab counts
        // as one space.
        tokens.push_back({Token::SPACE, {{" ", span.style}}});
      } else {
        Token& w = word();
        if (w.segments.empty() || !(w.segments.back().style == span.style))
          w.segments.push_back({"", span.style});
        w.segments.back().text += c;
      }
    }
  }
  return tokens;
}

}  // namespace

RichTextLabel::RichTextLabel() : RichTextLabel("RichTextLabel") {}
RichTextLabel::RichTextLabel(std::string name) : Control(std::move(name)) {}

void RichTextLabel::set_text(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  update_minimum_size();
}
void RichTextLabel::set_use_bbcode(bool on) {
  use_markup_ = on;
  update_minimum_size();
}
void RichTextLabel::set_fit_content(bool on) {
  fit_content_ = on;
  update_minimum_size();
}

std::string RichTextLabel::get_parsed_text() const {
  return use_markup_ ? rich_text_plain(text_) : text_;
}

Rect2 RichTextLabel::content_rect() const {
  Rect2 r(Vector2(), get_size());
  if (auto box = get_theme_stylebox("normal")) {
    r.position = Vector2(box->get_margin(SIDE_LEFT), box->get_margin(SIDE_TOP));
    // Margins larger than the label give a size of 0, not a negative one. layout() does not wrap
    // at width 0.
    r.size = Vector2(std::max(0.0f, r.size.x - box->get_minimum_size().x),
                     std::max(0.0f, r.size.y - box->get_minimum_size().y));
  }
  return r;
}

std::shared_ptr<Font> RichTextLabel::bold_font(const std::shared_ptr<Font>& normal) const {
  std::shared_ptr<Font> themed = get_theme_font("bold_font");
  // A themed bold that is the same object as the normal face or the theme's general "font" would
  // not look bold, so it counts as not set.
  if (themed && themed != normal && themed != get_theme_font("font")) return themed;
  if (!normal) return nullptr;
  if (normal == default_ui_font())
    if (std::shared_ptr<Font> b = dejavu_bold()) return b;
  return normal->get_emboldened();
}

std::vector<RichTextLine> RichTextLabel::layout() const {
  std::vector<RichTextLine> lines;
  std::shared_ptr<Font> normal = get_theme_font("normal_font");
  if (!normal) return lines;
  std::shared_ptr<Font> bold = bold_font(normal);
  const double normal_size = get_theme_font_size("normal_font_size");
  const Color default_color = get_theme_color("default_color");
  const double separation = get_theme_constant("line_separation");
  const double width = content_rect().size.x;

  std::vector<RichTextSpan> spans =
      use_markup_ ? parse_rich_text(text_) : std::vector<RichTextSpan>{{text_, {}}};
  std::vector<Token> tokens = tokenize(spans);

  struct Face {
    std::shared_ptr<Font> font;
    double size;
    Color color;
  };
  // A style's size of 0 and an unset color fall back to the theme values here, so runs carry final
  // values and _draw() needs no lookup.
  auto face_of = [&](const RichTextStyle& s) {
    Face f{s.bold && bold ? bold : normal, s.font_size > 0 ? s.font_size : normal_size,
           s.color.value_or(default_color)};
    return f;
  };

  RichTextLine line;
  double x = 0.0;
  // Adds text at x, extending the last run if font, size, color and bold match, so plain words on
  // a line end up in one run. It does not check the width; the caller must have broken the line
  // first.
  auto place = [&](const std::string& text, const RichTextStyle& style) {
    Face f = face_of(style);
    double w = f.font->get_string_width(text, f.size);
    if (!line.runs.empty()) {
      RichTextRun& last = line.runs.back();
      if (last.font == f.font && last.font_size == f.size && last.color == f.color &&
          last.bold == style.bold) {
        last.text += text;
        last.width += w;
        x += w;
        line.width = x;
        return;
      }
    }
    RichTextRun run;
    run.text = text;
    run.font = f.font;
    run.font_size = f.size;
    run.color = f.color;
    run.bold = style.bold;
    run.baseline = Vector2(x, 0);
    run.width = w;
    line.runs.push_back(run);
    x += w;
    line.width = x;
  };
  // Closes the current line and starts a new one at x = 0. A line with runs is as tall as its
  // tallest run, even if that is smaller than the normal font; a line without runs takes the
  // normal font's height, so blank lines stay visible.
  auto finish_line = [&]() {
    line.ascent = normal->get_ascent(normal_size);
    line.descent = normal->get_descent(normal_size);
    if (!line.runs.empty()) {
      line.ascent = line.descent = 0.0;
      for (const RichTextRun& r : line.runs) {
        line.ascent = std::max(line.ascent, r.font->get_ascent(r.font_size));
        line.descent = std::max(line.descent, r.font->get_descent(r.font_size));
      }
    }
    // After a line with top 0, ascent 12 and descent 4, a separation of 3 puts the next top at 19.
    line.top = lines.empty()
                   ? 0.0
                   : lines.back().top + lines.back().ascent + lines.back().descent + separation;
    // Baselines have to wait until here, since a later, larger run can still raise the ascent that
    // all runs of the line share.
    for (RichTextRun& r : line.runs) r.baseline.y = float(line.top + line.ascent);
    lines.push_back(std::move(line));
    line = RichTextLine();
    x = 0.0;
  };

  std::vector<Segment> pending_space;
  for (const Token& t : tokens) {
    if (t.kind == Token::NEWLINE) {
      finish_line();
      pending_space.clear();
      continue;
    }
    if (t.kind == Token::SPACE) {
      // Blanks at the start of a line are dropped. Others wait for the next word, because they
      // vanish if the line ends or wraps before it.
      if (!line.runs.empty()) pending_space.push_back(t.segments[0]);
      continue;
    }
    double word_w = 0.0;
    for (const Segment& s : t.segments) {
      Face f = face_of(s.style);
      word_w += f.font->get_string_width(s.text, f.size);
    }
    double space_w = 0.0;
    for (const Segment& s : pending_space) {
      Face f = face_of(s.style);
      space_w += f.font->get_string_width(s.text, f.size);
    }
    // With width 100, x 60 and a space of 5, a word of 35 still fits, while one of 40 reaches 105
    // and moves down without the space. The small tolerance keeps rounding from wrapping an exact
    // fit.
    if (!line.runs.empty() && width > 0 && x + space_w + word_w > width + 1e-4) {
      finish_line();
    } else {
      for (const Segment& s : pending_space) place(s.text, s.style);
    }
    pending_space.clear();
    if (width > 0 && x + word_w > width + 1e-4) {
      // The word alone is longer than a line: break it between characters.
      for (const Segment& s : t.segments) {
        Face f = face_of(s.style);
        for (char32_t c : utf8_to_utf32(s.text)) {
          std::string ch = utf32_to_utf8(std::u32string(1, c));
          double cw = f.font->get_string_width(ch, f.size);
          // The x > 0 test puts at least one character on a line, so a label narrower than a
          // character does not produce empty lines.
          if (x > 0 && x + cw > width + 1e-4) finish_line();
          place(ch, s.style);
        }
      }
    } else {
      for (const Segment& s : t.segments) place(s.text, s.style);
    }
  }
  // Runs for empty text too, so with a normal font there is at least one line, and text ending in
  // a newline gets a blank last line.
  finish_line();
  return lines;
}

double RichTextLabel::get_content_height() const {
  std::vector<RichTextLine> lines = layout();
  if (lines.empty()) return 0.0;
  return lines.back().top + lines.back().ascent + lines.back().descent;
}

int RichTextLabel::get_visible_line_count() const {
  const double h = content_rect().size.y;
  int n = 0;
  // Uses the same half-unit tolerance as _draw(), so both must change together.
  for (const RichTextLine& l : layout())
    if (l.top + l.ascent + l.descent <= h + 0.5) ++n;
  return n;
}

Vector2 RichTextLabel::get_minimum_size() const {
  Vector2 m;
  if (auto box = get_theme_stylebox("normal")) m = box->get_minimum_size();
  // Only the height follows the text. Its width is left out, so the label can be made narrow and
  // wrap.
  if (fit_content_) m.y += float(get_content_height());
  return m;
}

void RichTextLabel::_notification(int what) {
  Control::_notification(what);
  if (what == NOTIFICATION_RESIZED && fit_content_) update_minimum_size();
}

void RichTextLabel::_draw() {
  if (auto box = get_theme_stylebox("normal")) draw_style_box(box, Rect2(Vector2(), get_size()));
  const Rect2 area = content_rect();
  const int outline = std::max(0, get_theme_constant("outline_size"));
  const Color outline_color = get_theme_color("font_outline_color");
  for (const RichTextLine& l : layout()) {
    // Fixed size, no scrolling: a line that does not fit is not shown.
    if (l.top + l.ascent + l.descent > area.size.y + 0.5) break;
    for (const RichTextRun& r : l.runs) {
      draw_string(r.font, area.position + r.baseline, r.text, HorizontalAlignment::LEFT, -1.0,
                  r.font_size, r.color, outline, outline_color);
    }
  }
}

}  // namespace vellicor::engine
