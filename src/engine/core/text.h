// Text helpers: a printf-style formatter over Variants, string utilities and
// a stable string hash.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"

namespace vellicor::engine {

// printf-style formatting with %d %i %s %f %x %c %% and flags '0', '-', '+',
// ' ', width and precision ("%02d", "%.1f", "%2.0f", "%0.2f", "%5s").
// %.Nf rounds halves away from zero. %d takes a float by truncation; %s
// writes any value in its text form. Missing arguments write nothing.
std::string vformat(std::string_view fmt, const std::vector<Variant>& args);
template <typename... Args>
std::string format(std::string_view fmt, const Args&... args) {
  return vformat(fmt, std::vector<Variant>{Variant(args)...});
}
// A real with N decimals, halves away from zero ("%.Nf").
std::string format_fixed(double v, int decimals);

std::string strip(std::string_view s);
std::string lower(std::string_view s);
std::string upper(std::string_view s);
// Words for a label: underscores read as spaces, each word's first letter
// upper-cased and the rest lower-cased, runs of blanks as one space, none at
// the ends ("demoralize" -> "Demoralize", "power_attack" -> "Power Attack").
// ASCII letters only change.
std::string capitalize_words(std::string_view s);
// Lower-case words joined by single underscores ("Critical Success",
// "critical-success" and "CriticalSuccess" all give "critical_success").
// Blanks, hyphens and underscores separate words, and so does a capital
// after a lower-case letter or a digit; other characters are kept.
std::string to_snake_case(std::string_view s);
// Pieces between separators; empty pieces are dropped.
std::vector<std::string> split(std::string_view s, std::string_view sep);
std::string join(const std::vector<std::string>& parts, std::string_view sep);
bool begins_with(std::string_view s, std::string_view prefix);
bool ends_with(std::string_view s, std::string_view suffix);
bool contains(std::string_view s, std::string_view needle);
std::string replace_all(std::string_view s, std::string_view from, std::string_view to);
// A whole signed decimal integer (optional sign, digits, surrounding blanks
// allowed); anything else, or overflow, is none.
std::optional<int64_t> parse_int(std::string_view s);
std::optional<double> parse_float(std::string_view s);
// JSON-style quoted string with escapes.
std::string quote_string(std::string_view s);

// The first `max_lines` lines of `text`, then one line "(N more lines)" when
// it had more; a trailing newline ends a line and does not start one.
std::string clip_lines(std::string_view text, size_t max_lines);

// Stable across runs and machines: djb2 over the bytes, 32-bit.
uint32_t string_hash(std::string_view s);

}  // namespace vellicor::engine
