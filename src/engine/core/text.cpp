/*
 * Formats numbers and Variants as text and offers small string helpers that work on bytes, not on
 * Unicode characters. vformat reads one conversion at a time into a Spec, turns the matching
 * argument into a body, and lets sign_prefix and pad add the sign and the fill. Reals pass through
 * format_fixed, which does its own rounding before printf sees the value. The helpers keep no
 * state between calls and return new strings, so a result does not depend on the life of the input
 * view.
 */
#include "engine/core/text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vellicor::engine {

// Rounds by hand because printf works from the exact binary value and breaks exact ties to even
// under the usual rounding mode. With 0.125 and 2 decimals, scaled is 12.5, std::round gives 13
// and the text is "0.13", where printf alone would give "0.12".
std::string format_fixed(double v, int decimals) {
  if (!std::isfinite(v)) return format_real(v);
  decimals = std::clamp(decimals, 0, 17);
  double scale = std::pow(10.0, decimals);
  double scaled = v * scale;
  // Halves go away from zero; values too large to scale print as they are.
  double rounded = std::fabs(scaled) < 9e15 ? std::round(scaled) / scale : v;
  // Large enough for the longest double: a sign, 309 digits, a point and the 17 decimals allowed
  // above.
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, rounded);
  std::string s = buf;
  // Drops the sign of a result that rounded to zero: -0.04 with 1 decimal prints as "-0.0" and
  // leaves as "0.0".
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

namespace {
// One parsed conversion. A width or precision of -1 means that none was written, which differs
// from 0: "%.0f" prints no decimals, "%f" prints six.
struct Spec {
  bool zero = false, left = false, plus = false, space = false;
  int width = -1, precision = -1;
};

// Width is a minimum, so a longer body is never cut. Left alignment wins over zero fill, and zeros
// go between sign and digits: "-5" at width 4 becomes "-005".
std::string pad(std::string body, const Spec& sp, bool numeric) {
  if (sp.width < 0 || int(body.size()) >= sp.width) return body;
  size_t fill = size_t(sp.width) - body.size();
  if (sp.left) return body + std::string(fill, ' ');
  if (sp.zero && numeric) {
    size_t sign = (!body.empty() && (body[0] == '-' || body[0] == '+' || body[0] == ' ')) ? 1 : 0;
    return body.substr(0, sign) + std::string(fill, '0') + body.substr(sign);
  }
  return std::string(fill, ' ') + body;
}

std::string sign_prefix(bool negative, const Spec& sp) {
  if (negative) return "-";
  if (sp.plus) return "+";
  if (sp.space) return " ";
  return "";
}
}  // namespace

std::string vformat(std::string_view fmt, const std::vector<Variant>& args) {
  std::string out;
  size_t next_arg = 0;
  for (size_t i = 0; i < fmt.size(); ++i) {
    char c = fmt[i];
    if (c != '%') {
      out += c;
      continue;
    }
    // "%%" is handled before any parsing, so it takes no argument.
    if (i + 1 < fmt.size() && fmt[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    Spec sp;
    size_t j = i + 1;
    for (; j < fmt.size(); ++j) {
      char f = fmt[j];
      if (f == '0')
        sp.zero = true;
      else if (f == '-')
        sp.left = true;
      else if (f == '+')
        sp.plus = true;
      else if (f == ' ')
        sp.space = true;
      else
        break;
    }
    // The flag loop has already taken leading zeros, so "%02d" arrives here with zero set and
    // reads width 2, while "%10d" reads 10.
    if (j < fmt.size() && std::isdigit(static_cast<unsigned char>(fmt[j]))) {
      sp.width = 0;
      while (j < fmt.size() && std::isdigit(static_cast<unsigned char>(fmt[j])))
        sp.width = sp.width * 10 + (fmt[j++] - '0');
    }
    if (j < fmt.size() && fmt[j] == '.') {
      ++j;
      sp.precision = 0;
      while (j < fmt.size() && std::isdigit(static_cast<unsigned char>(fmt[j])))
        sp.precision = sp.precision * 10 + (fmt[j++] - '0');
    }
    // The format ended inside a conversion, so the rest is copied as it stands: "50%" keeps its
    // percent sign.
    if (j >= fmt.size()) {
      out.append(fmt.substr(i));
      break;
    }
    char conv = fmt[j];
    // Past the end of `args` this is a Nil Variant, not an error. next_arg moves on only in the
    // cases below that use a value.
    const Variant arg = next_arg < args.size() ? args[next_arg] : Variant();
    switch (conv) {
      case 'd':
      case 'i': {
        ++next_arg;
        int64_t v = arg.is_float() ? int64_t(std::trunc(arg.as_float())) : arg.as_int();
        // The magnitude is taken in unsigned arithmetic because the lowest int64_t has no positive
        // counterpart, and negating it as signed would overflow.
        uint64_t mag = v < 0 ? 0ull - uint64_t(v) : uint64_t(v);
        std::string digits = std::to_string(mag);
        if (sp.precision > int(digits.size()))
          digits = std::string(size_t(sp.precision - int(digits.size())), '0') + digits;
        out += pad(sign_prefix(v < 0, sp) + digits, sp, true);
        break;
      }
      case 'x':
      case 'X': {
        ++next_arg;
        char buf[32];
        std::snprintf(buf, sizeof buf, conv == 'x' ? "%llx" : "%llX",
                      static_cast<unsigned long long>(arg.as_int()));
        out += pad(buf, sp, true);
        break;
      }
      case 'f':
      case 'F': {
        ++next_arg;
        double v = arg.as_float();
        std::string body = format_fixed(v, sp.precision < 0 ? 6 : sp.precision);
        // The sign is taken off and put back through sign_prefix so that '+' and ' ' work. For
        // "%05.1f" and -2.25 the body is "-2.3", then "2.3", and padding gives "-02.3".
        bool negative = !body.empty() && body[0] == '-';
        if (negative) body.erase(0, 1);
        out += pad(sign_prefix(negative, sp) + body, sp, true);
        break;
      }
      case 's': {
        ++next_arg;
        std::string s = arg.stringify();
        // For text the precision is a maximum length in bytes, so it can cut a multi-byte
        // character.
        if (sp.precision >= 0 && int(s.size()) > sp.precision) s.resize(size_t(sp.precision));
        out += pad(s, sp, false);
        break;
      }
      case 'c': {
        ++next_arg;
        std::string s =
            arg.is_string() ? arg.as_string().substr(0, 1) : std::string(1, char(arg.as_int()));
        out += pad(s, sp, false);
        break;
      }
      // An unknown conversion is copied unchanged and uses up no argument.
      default:
        out.append(fmt.substr(i, j - i + 1));
        break;
    }
    // Leaves i on the conversion letter; the loop's ++i then steps past it.
    i = j;
  }
  return out;
}

std::string strip(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

std::string lower(std::string_view s) {
  std::string out(s);
  // The cast matters here as in the other ctype calls: a negative char is outside the range those
  // functions accept.
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string capitalize_words(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  bool word_start = true;
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '_' || std::isspace(u)) {
      word_start = true;
      continue;
    }
    // The space is written only when the next word begins, so blanks at either end leave nothing
    // behind.
    if (word_start && !out.empty()) out.push_back(' ');
    out.push_back(char(word_start ? std::toupper(u) : std::tolower(u)));
    word_start = false;
  }
  return out;
}

std::string to_snake_case(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 4);
  bool pending_break = false;  // a separator was seen since the last kept character
  char previous = 0;
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isspace(u) || c == '-' || c == '_') {
      pending_break = true;
      continue;
    }
    // Looks at the original character before this one, since `out` is already lower-case.
    // "Level2Boss" gives "level2_boss", but "HTTPServer" gives "httpserver" because a capital
    // after a capital starts no word.
    const bool camel_break =
        std::isupper(u) && (std::islower(static_cast<unsigned char>(previous)) ||
                            std::isdigit(static_cast<unsigned char>(previous)));
    if (!out.empty() && (pending_break || camel_break)) out += '_';
    out += char(std::tolower(u));
    pending_break = false;
    previous = c;
  }
  return out;
}

std::vector<std::string> split(std::string_view s, std::string_view sep) {
  std::vector<std::string> out;
  if (sep.empty()) {
    if (!s.empty()) out.emplace_back(s);
    return out;
  }
  size_t start = 0;
  while (start <= s.size()) {
    size_t at = s.find(sep, start);
    // The last piece runs to the end, and start then lands past s.size(), which ends the loop. For
    // "a,,b" the pieces tried are "a", an empty one that is dropped, and "b".
    if (at == std::string_view::npos) at = s.size();
    if (at > start) out.emplace_back(s.substr(start, at - start));
    start = at + sep.size();
  }
  return out;
}

std::string join(const std::vector<std::string>& parts, std::string_view sep) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += sep;
    out += parts[i];
  }
  return out;
}

bool begins_with(std::string_view s, std::string_view prefix) {
  return s.starts_with(prefix);
}
bool ends_with(std::string_view s, std::string_view suffix) {
  return s.ends_with(suffix);
}
bool contains(std::string_view s, std::string_view needle) {
  return s.find(needle) != std::string_view::npos;
}

std::string replace_all(std::string_view s, std::string_view from, std::string_view to) {
  // An empty `from` would match at the same place forever.
  if (from.empty()) return std::string(s);
  std::string out;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(from, start);
    if (at == std::string_view::npos) break;
    out.append(s.substr(start, at - start));
    out.append(to);
    // The search goes on after the match in the source, so inserted text is not searched again and
    // `to` may contain `from`.
    start = at + from.size();
  }
  out.append(s.substr(start));
  return out;
}

std::optional<int64_t> parse_int(std::string_view s) {
  std::string t = strip(s);
  if (t.empty()) return std::nullopt;
  const char* b = t.data();
  // std::from_chars accepts '-' but not '+', so a plus is skipped by hand.
  if (*b == '+') {
    ++b;
    if (b == t.data() + t.size() || *b == '-') return std::nullopt;  // "+", "+-5"
  }
  int64_t v = 0;
  auto res = std::from_chars(b, t.data() + t.size(), v);
  if (res.ec != std::errc() || res.ptr != t.data() + t.size() || b == t.data() + t.size())
    return std::nullopt;
  return v;
}

std::optional<double> parse_float(std::string_view s) {
  std::string t = strip(s);
  if (t.empty()) return std::nullopt;
  char* end = nullptr;
  double v = std::strtod(t.c_str(), &end);
  // The whole text must be used up, so "1.5x" is none. strtod also takes forms such as "1e3",
  // "inf" and "nan", so a result need not be finite.
  if (end != t.c_str() + t.size()) return std::nullopt;
  return v;
}

std::string quote_string(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        // Only the remaining control bytes are escaped. Bytes from 0x80 up pass through, which
        // leaves UTF-8 text as it is.
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

std::string clip_lines(std::string_view text, size_t max_lines) {
  size_t end = 0;
  size_t kept = 0;
  while (kept < max_lines && end < text.size()) {
    const size_t newline = text.find('\n', end);
    end = newline == std::string_view::npos ? text.size() : newline + 1;
    ++kept;
  }
  // From here on `end` is either 0 or just after a newline, so the closing line starts on a line
  // of its own.
  if (end >= text.size()) return std::string(text);
  size_t rest = 0;
  for (size_t i = end; i < text.size(); ++i) rest += text[i] == '\n' ? 1 : 0;
  // Counts a last line that has no newline. "a\nb\nc" cut to 1 line has one newline left plus this
  // one, so it reports 2 more lines.
  if (text.back() != '\n') ++rest;
  std::string out(text.substr(0, end));
  out += format("(%d more line%s)\n", int64_t(rest), rest == 1 ? "" : "s");
  return out;
}

uint32_t string_hash(std::string_view s) {
  uint32_t h = 5381;
  // Each step is h * 33 + c, wrapping at 32 bits; "a" gives 5381 * 33 + 97 = 177670. Reading bytes
  // as unsigned keeps the result the same where char is signed.
  for (unsigned char c : s) h = (h << 5) + h + c;
  return h;
}

}  // namespace vellicor::engine
