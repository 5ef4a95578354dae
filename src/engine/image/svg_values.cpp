/*
 * Parses raw attribute values of a drawing (numbers, lengths, transforms, colours, paints,
 * keywords, ids, path data) into figures to be judged and text to be written out again. The text
 * is put together from the pieces a reader recognised, and a value that breaks the grammar gives
 * nullopt. The numeric readers all go through scan_number, which moves a shared cursor past one
 * number at a time. read_path also follows the pen, so that its PathShape gathers bounds, lengths
 * and counts that are estimates from above rather than exact geometry.
 */
#include "engine/image/svg_values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/math.h"

namespace vellicor::engine::svg {

namespace {

constexpr size_t QUOTE_LIMIT = 40;

bool is_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
bool is_hex(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
char lower_char(char c) {
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}
// Folds ASCII letters only. The lengths must agree, so a mere prefix never matches.
bool same_letters(std::string_view a, std::string_view b, bool any_case) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (any_case ? lower_char(a[i]) != lower_char(b[i]) : a[i] != b[i]) return false;
  return true;
}

// Swallows any run of blanks and commas, an empty one included, so "10-5" reads as two numbers.
void skip_separators(std::string_view s, size_t& at) {
  while (at < s.size() && (is_space(s[at]) || s[at] == ',')) ++at;
}

std::string_view letters_at(std::string_view s, size_t& at) {
  const size_t start = at;
  while (at < s.size() && is_letter(s[at])) ++at;
  return s.substr(start, at - start);
}

}  // namespace

// --- Refusal text ----------------------------------------------------------

std::string printable(std::string_view text, size_t limit) {
  // The limit counts bytes of output, and a piece goes in whole or not at all, so an escape is
  // never cut in half. The closing dots come on top of the limit.
  std::string out;
  for (const char ch : text) {
    // Where char is signed, byte 0xc3 would otherwise reach %02x as a negative int and print as
    // ffffffc3.
    const unsigned char c = static_cast<unsigned char>(ch);
    char piece[8] = {ch, 0};
    if (c < 0x20 || c >= 0x7f || c == '"' || c == '\\')
      std::snprintf(piece, sizeof piece, "\\x%02x", c);
    if (out.size() + std::string_view(piece).size() > limit) return out + "...";
    out += piece;
  }
  return out;
}

std::string quoted(std::string_view value) {
  return "\"" + printable(value, QUOTE_LIMIT) + "\"";
}

std::string figure(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// --- Numbers, lengths, lists -----------------------------------------------

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
  return s;
}

// Reads one number at the cursor; on failure the cursor stays where it was. At least one digit is
// needed before or after the point, so "5." and ".5" pass and "." does not. A second point ends
// the number: "1.5.5" scans as 1.5, then .5.
std::optional<Number> scan_number(std::string_view s, size_t& at) {
  const size_t start = at;
  size_t i = at;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < s.size() && is_digit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && is_digit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    // The exponent is looked at with a second index and taken only if it has digits. In "2em" the
    // e is left alone, giving the number 2 and the unit em.
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    size_t exp_digits = 0;
    while (j < s.size() && is_digit(s[j])) ++j, ++exp_digits;
    if (exp_digits > 0) i = j;
  }
  Number n;
  // strtod needs a terminated string, which a view into the middle of a value is not.
  n.text = std::string(s.substr(start, i - start));
  // A number such as 1e999 comes back as infinity, not as a failure, so callers must test the
  // value where it matters.
  n.value = std::strtod(n.text.c_str(), nullptr);
  at = i;
  return n;
}

// The extent is what 100% stands for: "50%" with an extent of 200 gives 100. The text keeps the
// unit as written while the value is in pixels. Units are case sensitive and must touch the
// number, so "5 px" is refused.
std::optional<Length> read_length(std::string_view value, double extent) {
  const std::string_view v = trimmed(value);
  size_t at = 0;
  const std::optional<Number> n = scan_number(v, at);
  if (!n) return std::nullopt;
  const std::string_view unit = v.substr(at);
  struct Unit {
    const char* name;
    double factor;
  };
  // Factors to pixels at 96 to the inch: 12pt is 12 * 96 / 72 = 16. The empty name lets a bare
  // number through. em and ex are fixed sizes here, whatever font size is in force.
  static constexpr Unit UNITS[] = {{"", 1},    {"px", 1},         {"pt", 96.0 / 72},  {"pc", 16},
                                   {"in", 96}, {"cm", 96 / 2.54}, {"mm", 9.6 / 2.54}, {"em", 16},
                                   {"ex", 8}};
  for (const Unit& u : UNITS)
    if (unit == u.name) return Length{n->value * u.factor, n->text + u.name};
  if (unit == "%") return Length{n->value / 100 * extent, n->text + "%"};
  return std::nullopt;
}

// The result is not held to 0..1: "150%" gives 1.5.
std::optional<Length> read_fraction(std::string_view value) {
  const std::string_view v = trimmed(value);
  size_t at = 0;
  const std::optional<Number> n = scan_number(v, at);
  if (!n) return std::nullopt;
  const std::string_view rest = v.substr(at);
  if (rest.empty()) return Length{n->value, n->text};
  if (rest == "%") return Length{n->value / 100, n->text + "%"};
  return std::nullopt;
}

// A blank value gives an empty list, not nullopt, so the caller must check the count.
std::optional<NumberList> read_number_list(std::string_view value, char separator) {
  NumberList out;
  size_t at = 0;
  skip_separators(value, at);
  while (at < value.size()) {
    const std::optional<Number> n = scan_number(value, at);
    if (!n) return std::nullopt;
    // Written even where the input had no separator: "10-5" becomes "10 -5" with a blank.
    if (!out.values.empty()) out.text += separator;
    out.values.push_back(n->value);
    out.text += n->text;
    skip_separators(value, at);
  }
  return out;
}

// --- Transforms --------------------------------------------------------------

Affine Affine::times(const Affine& i) const {
  // The argument is applied to a point first, this matrix second. Scale by 2 times a shift of 3
  // therefore gives an offset of 6.
  return Affine{a * i.a + c * i.b, b * i.a + d * i.b,     a * i.c + c * i.d,
                b * i.c + d * i.d, a * i.e + c * i.f + e, b * i.e + d * i.f + f};
}

double Affine::scale() const {
  // The largest singular value of [a c; b d].
  const double sum = a * a + b * b + c * c + d * d;
  // The squared singular values have the sum above and the product det * det, so they are the
  // roots of a quadratic. For scale(3 2): sum 13, det 6, root of 169 - 144 is 5, (13 + 5) / 2 is
  // 9, result 3. The inner max matters for plain rotations, where rounding can push the difference
  // just below zero and the root would be NaN.
  const double det = a * d - b * c;
  return std::sqrt(std::max(0.0, (sum + std::sqrt(std::max(0.0, sum * sum - 4 * det * det))) / 2));
}

// Multiplies the listed functions into one matrix and respells each with blanks between its
// arguments. largest_offset keeps the greatest absolute offset found in any of them: 40 for
// matrix(1 0 0 1 30 -40). Function names are case sensitive, and a wrong argument count refuses
// the whole value.
std::optional<Transform> read_transform(std::string_view value) {
  Transform out;
  size_t at = 0;
  skip_separators(value, at);
  while (at < value.size()) {
    const std::string_view name = letters_at(value, at);
    while (at < value.size() && is_space(value[at])) ++at;
    if (at >= value.size() || value[at] != '(') return std::nullopt;
    const size_t close = value.find(')', at);
    if (close == std::string_view::npos) return std::nullopt;
    const std::optional<NumberList> args =
        read_number_list(value.substr(at + 1, close - at - 1), ' ');
    at = close + 1;
    if (!args) return std::nullopt;
    const std::vector<double>& v = args->values;
    for (double x : v)
      if (!std::isfinite(x)) return std::nullopt;
    const size_t n = v.size();
    Affine m;
    const char* spelled = nullptr;
    if (name == "matrix" && n == 6) {
      m = Affine{v[0], v[1], v[2], v[3], v[4], v[5]};
      spelled = "matrix";
    } else if (name == "translate" && (n == 1 || n == 2)) {
      m.e = v[0];
      m.f = n == 2 ? v[1] : 0;
      spelled = "translate";
    } else if (name == "scale" && (n == 1 || n == 2)) {
      m.a = v[0];
      m.d = n == 2 ? v[1] : v[0];
      spelled = "scale";
    } else if (name == "rotate" && (n == 1 || n == 3)) {
      const double r = v[0] * PI / 180;
      const Affine turn{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
      if (n == 3) {
        // Moves the centre to the origin, turns, and moves it back, so the centre itself stays
        // put: rotate(90 10 0) leaves (10, 0) alone and takes (0, 0) to (10, -10).
        m = Affine{1, 0, 0, 1, v[1], v[2]}.times(turn).times(Affine{1, 0, 0, 1, -v[1], -v[2]});
      } else {
        m = turn;
      }
      spelled = "rotate";
    } else if ((name == "skewX" || name == "skewY") && n == 1) {
      const double t = std::tan(v[0] * PI / 180);
      if (name == "skewX") m.c = t, spelled = "skewX";
      if (name == "skewY") m.b = t, spelled = "skewY";
    } else {
      return std::nullopt;
    }
    // Offsets are coordinates; the linear part is judged by its scale.
    for (size_t k = name == "matrix"      ? 4
                    : name == "rotate"    ? 1
                    : name == "translate" ? 0
                                          : n;
         k < n; ++k)
      out.largest_offset = std::max(out.largest_offset, std::abs(v[k]));
    // The function written first ends up outermost, so the order of this product must not be
    // swapped.
    out.matrix = out.matrix.times(m);
    if (!out.text.empty()) out.text += ' ';
    out.text += std::string(spelled) + "(" + args->text + ")";
    skip_separators(value, at);
  }
  // Finite arguments can still overflow once multiplied: scale(1e200) squares beyond a double
  // inside scale(), comes out infinite and is refused here.
  const double s = out.matrix.scale();
  if (!std::isfinite(s) || !std::isfinite(out.matrix.e) || !std::isfinite(out.matrix.f))
    return std::nullopt;
  return out;
}

// --- Paint and colour ------------------------------------------------------

std::optional<std::string> read_color(std::string_view value) {
  const std::string_view v = trimmed(value);
  if (v.empty()) return std::nullopt;
  if (v[0] == '#') {
    const std::string_view digits = v.substr(1);
    const size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    for (char c : digits)
      if (!is_hex(c)) return std::nullopt;
    return std::string(v);
  }
  size_t at = 0;
  const std::string_view name = letters_at(v, at);
  if (name.empty() || name.size() > 32) return std::nullopt;
  // Any word of up to 32 ASCII letters passes with its spelling kept; no list of colour names is
  // consulted.
  if (at == v.size()) return std::string(name);  // a named colour
  std::string function;
  for (const char* f : {"rgb", "rgba", "hsl", "hsla"})
    if (same_letters(name, f, true)) function = f;
  if (function.empty() || v[at] != '(' || v.back() != ')') return std::nullopt;
  // The test above found both brackets, so the size minus at minus 2 cannot wrap below zero. For
  // "rgb(1,2,3)" at is 3 and this takes 5 characters.
  const std::string_view args = v.substr(at + 1, v.size() - at - 2);
  std::string text = function + "(";
  int numbers = 0;
  size_t i = 0;
  while (i < args.size()) {
    // Separators between numbers: blanks, one comma or one slash.
    bool comma = false, slash = false;
    while (i < args.size() && (is_space(args[i]) || args[i] == ',' || args[i] == '/')) {
      comma |= args[i] == ',';
      slash |= args[i] == '/';
      ++i;
    }
    if (i >= args.size()) break;
    // A whole run of separators is written as one, a slash winning over a comma. A run at the end
    // is dropped by the break above.
    if (numbers > 0) text += slash ? " / " : comma ? "," : " ";
    if (numbers == 0 && (comma || slash)) return std::nullopt;
    const std::optional<Number> n = scan_number(args, i);
    if (!n || !std::isfinite(n->value)) return std::nullopt;
    text += n->text;
    for (const char* unit : {"%", "deg"}) {
      const std::string_view u(unit);
      // The index may equal the size here, for which substr gives an empty view. Any other unit is
      // left in place and fails the next scan_number.
      if (args.substr(i, u.size()) == u) {
        text += unit;
        i += u.size();
        break;
      }
    }
    ++numbers;
  }
  if (numbers < 3 || numbers > 4) return std::nullopt;
  return text + ")";
}

// A url() that does not name a plain "#id" comes back as REFERENCE with empty id and text, not as
// nullopt, so the caller can tell it from a malformed paint. A bad fallback colour does give
// nullopt.
std::optional<Paint> read_paint(std::string_view value) {
  const std::string_view v = trimmed(value);
  Paint p;
  if (v.size() >= 4 && same_letters(v.substr(0, 4), "url(", true)) {
    p.kind = Paint::REFERENCE;
    const size_t close = v.find(')');
    if (close == std::string_view::npos) return p;
    std::string_view target = trimmed(v.substr(4, close - 4));
    // The size test keeps a lone quote from serving as both its opening and closing mark.
    if (target.size() >= 2 && (target[0] == '"' || target[0] == '\'') && target.back() == target[0])
      target = target.substr(1, target.size() - 2);
    if (target.size() < 2 || target[0] != '#' || !is_id(target.substr(1))) return p;
    const std::string_view rest = trimmed(v.substr(close + 1));
    std::string fallback;
    if (same_letters(rest, "none", true)) {
      fallback = "none";
    } else if (!rest.empty()) {
      const std::optional<std::string> c = read_color(rest);
      if (!c) return std::nullopt;
      fallback = *c;
    }
    p.id = std::string(target.substr(1));
    // Quotes and inner blanks are gone by now: url( '#g' ) red becomes url(#g) red.
    p.text = "url(#" + p.id + ")" + (fallback.empty() ? "" : " " + fallback);
    return p;
  }
  // This and "inherit" must be tested before read_color, which would take either word for a named
  // colour.
  if (same_letters(v, "none", true)) {
    p.text = "none";
    return p;
  }
  if (same_letters(v, "inherit", true)) {
    p.kind = Paint::INHERIT;
    p.text = "inherit";
    return p;
  }
  const std::optional<std::string> c = read_color(v);
  if (!c) return std::nullopt;
  p.kind = Paint::COLOR;
  p.text = *c;
  return p;
}

// Returns the spelling from the list, so a match in any case is normalised. The words must be
// parted by single blanks: a double one would make an empty word that a blank value matches.
std::optional<std::string> read_keyword(std::string_view value, const char* words, bool any_case) {
  const std::string_view v = trimmed(value);
  std::string_view list(words);
  size_t at = 0;
  while (at < list.size()) {
    size_t end = list.find(' ', at);
    if (end == std::string_view::npos) end = list.size();
    const std::string_view word = list.substr(at, end - at);
    if (same_letters(v, word, any_case)) return std::string(word);
    at = end + 1;
  }
  return std::nullopt;
}

// The permitted characters include no blank, quote or bracket, so an id can be written inside
// url(#...) without escaping.
bool is_id(std::string_view value) {
  if (value.empty() || value.size() > 64) return false;
  if (!is_letter(value[0]) && value[0] != '_') return false;
  for (char c : value)
    if (!is_letter(c) && !is_digit(c) && c != '_' && c != '-' && c != '.') return false;
  return true;
}

// --- Path data ---------------------------------------------------------------

void PathShape::reach(double x, double y) {
  // The first point replaces the box; otherwise the origin would always count as reached.
  if (empty) {
    x0 = x1 = x;
    y0 = y1 = y;
    empty = false;
    return;
  }
  x0 = std::min(x0, x), x1 = std::max(x1, x);
  y0 = std::min(y0, y), y1 = std::max(y1, y);
}

void PathShape::piece(double px0, double py0, double px1, double py1) {
  // Each piece is four consecutive floats, low corner then high corner, whichever way the piece
  // runs.
  pieces.insert(pieces.end(), {float(std::min(px0, px1)), float(std::min(py0, py1)),
                               float(std::max(px0, px1)), float(std::max(py0, py1))});
}

void PathShape::line(double length_of_it) {
  lines += 1;
  length += length_of_it;
}

void PathShape::curve(double length_of_it) {
  curves += 1;
  // The root is taken curve by curve: lengths 4 and 9 add 2 + 3, not the root of 13.
  curve_root += std::sqrt(length_of_it);
  length += length_of_it;
}

// Reads commands one at a time and writes the letter out for each, even where it was implied: "M0
// 0 10 0 20 0" becomes "M0 0 L10 0 L20 0". The limit holds for each number and for each pen
// position. Blank data gives empty text and an untouched shape.
std::optional<PathData> read_path(std::string_view d, double limit) {
  PathData out;
  PathShape& shape = out.shape;
  double x = 0, y = 0, start_x = 0, start_y = 0;
  double control_x = 0, control_y = 0;  // the last curve's last control point
  char command = 0, previous = 0;
  size_t at = 0;
  std::string args;
  auto number = [&]() -> std::optional<double> {
    skip_separators(d, at);
    const std::optional<Number> v = scan_number(d, at);
    if (!v || !std::isfinite(v->value) || std::abs(v->value) > limit) return std::nullopt;
    args += (args.empty() ? "" : " ") + v->text;
    return v->value;
  };
  // Takes exactly one character, since flags may be packed against what follows: in "A5 5 0 0110
  // 0" the flags are 0 and 1 and the end point is 10 0. scan_number would take 0110 as one number.
  auto flag = [&]() -> bool {
    skip_separators(d, at);
    if (at >= d.size() || (d[at] != '0' && d[at] != '1')) return false;
    args += std::string(" ") + d[at++];
    return true;
  };
  // Every point a piece reaches, and the polygon through its controls.
  double polygon = 0;
  double bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;  // the piece's bounds
  auto extend = [&](double px, double py) {
    bx0 = std::min(bx0, px), by0 = std::min(by0, py);
    bx1 = std::max(bx1, px), by1 = std::max(by1, py);
  };
  // Moves the pen, adding the distance before the old position is lost. It tests the position as
  // well as the numbers, because relative steps that are each within the limit can add up to a
  // point beyond it.
  auto go = [&](double nx, double ny) {
    polygon += std::hypot(nx - x, ny - y);
    x = nx, y = ny;
    shape.reach(x, y);
    extend(x, y);
    return std::abs(x) <= limit && std::abs(y) <= limit;
  };
  auto write = [&](char letter) {
    if (!out.text.empty()) out.text += ' ';
    out.text += letter;
    out.text += args;
    args.clear();
  };
  skip_separators(d, at);
  while (at < d.size()) {
    const char ch = d[at];
    if (is_letter(ch)) {
      if (std::string_view("MmLlHhVvCcSsQqTtAaZz").find(ch) == std::string_view::npos)
        return std::nullopt;
      command = ch;
      ++at;
      if (command == 'Z' || command == 'z') {
        polygon = 0;
        bx0 = bx1 = x, by0 = by1 = y;
        // The result needs no test: the start is the origin or a point that a moveto already had
        // accepted.
        go(start_x, start_y);
        shape.line(polygon);
        shape.piece(bx0, by0, bx1, by1);
        // A close counts as a moveto does, so "M0 0 H10 Z" makes two.
        shape.subpaths += 1;
        write(command);
        previous = 'Z';
        skip_separators(d, at);
        continue;
      }
    } else if (command == 0 || command == 'Z' || command == 'z') {
      // A number needs a letter to belong to: none has come yet, or the last was Z, which takes no
      // arguments.
      return std::nullopt;
    }
    const bool rel = command >= 'a' && command <= 'z';
    // Fixed before the pen moves, because all pairs of a relative curve are measured from where
    // the curve starts, not from the pair before.
    const double ox = rel ? x : 0, oy = rel ? y : 0;
    const char upper = rel ? char(command - 'a' + 'A') : command;
    const char last = previous;
    previous = upper;
    polygon = 0;
    bx0 = bx1 = x, by0 = by1 = y;
    switch (upper) {
      case 'H':
      case 'V': {
        const auto v = number();
        if (!v || !(upper == 'H' ? go(ox + *v, y) : go(x, oy + *v))) return std::nullopt;
        shape.line(polygon);
        shape.piece(bx0, by0, bx1, by1);
        break;
      }
      case 'A': {
        const double from_x = x, from_y = y;
        const auto rx = number(), ry = number(), rotation = number();
        if (!rx || !ry || !rotation || !flag() || !flag()) return std::nullopt;
        const auto ex = number(), ey = number();
        if (!ex || !ey || !go(ox + *ex, oy + *ey)) return std::nullopt;
        // Radii too small for the chord are scaled up until it fits, so a
        // flat ellipse between two near points can be vast.
        const double r = *rotation * PI / 180;
        // Half the chord, next turned into the ellipse's own axes.
        const double hx = (from_x - x) / 2, hy = (from_y - y) / 2;
        const double px = std::cos(r) * hx + std::sin(r) * hy;
        const double py = -std::sin(r) * hx + std::cos(r) * hy;
        double ax = std::abs(*rx), ay = std::abs(*ry);
        // A zero radius makes the arc a straight line, and go has already put the chord's length
        // into polygon.
        if (ax == 0 || ay == 0) {
          shape.line(polygon);
          shape.piece(bx0, by0, bx1, by1);
          break;
        }
        // Above 1 the ellipse cannot span the chord. Radii 1000 and 1 across a vertical chord of
        // 10 give 25 / 1 = 25, so both grow by 5, to 5000 and 5.
        const double fit = (px * px) / (ax * ax) + (py * py) / (ay * ay);
        if (fit > 1) ax *= std::sqrt(fit), ay *= std::sqrt(fit);
        const double radius = std::max(ax, ay);
        // The centre lies within one radius of either end and the arc within one radius of the
        // centre, so two radii around the ends cover it whatever the flags say. These corners are
        // not tested against the limit.
        for (const double cx : {from_x, x})
          for (const double cy : {from_y, y}) {
            shape.reach(cx - 2 * radius, cy - 2 * radius);
            shape.reach(cx + 2 * radius, cy + 2 * radius);
            extend(cx - 2 * radius, cy - 2 * radius);
            extend(cx + 2 * radius, cy + 2 * radius);
          }
        // The full circle of the larger radius, which no arc of the ellipse exceeds in length.
        shape.curve(2 * PI * radius);
        shape.piece(bx0, by0, bx1, by1);
        break;
      }
      default: {
        // S and T begin with the reflection of the last control point.
        const bool smooth = upper == 'S' || upper == 'T';
        const bool follows = (upper == 'S' && (last == 'C' || last == 'S')) ||
                             (upper == 'T' && (last == 'Q' || last == 'T'));
        // With the pen at (10, 0) and the last control at (8, 3), the reflection is (12, -3). The
        // pen is moved there, so T finds its control point in x and y below. Without a matching
        // curve before it, the pen stays and serves as the control point itself.
        if (smooth && follows && !go(2 * x - control_x, 2 * y - control_y)) return std::nullopt;
        // Coordinate pairs before the end point; the loop reads one more for the end point.
        const int pairs = upper == 'C' ? 2 : (upper == 'S' || upper == 'Q') ? 1 : 0;
        for (int i = 0; i <= pairs; ++i) {
          const auto px = number(), py = number();
          if (!px || !py) return std::nullopt;
          // Before the last move the pen still stands on the final control point, so this must
          // come ahead of go.
          if (i == pairs && upper != 'M' && upper != 'L') control_x = x, control_y = y;
          if (!go(ox + *px, oy + *py)) return std::nullopt;
        }
        if (upper == 'M') {
          start_x = x, start_y = y;
          shape.subpaths += 1;
          // Has to run before the letter changes, or the moveto would be written as a line. The
          // continue then skips the second write at the end of the loop.
          write(command);
          command = rel ? 'l' : 'L';  // further pairs are lines
          skip_separators(d, at);
          continue;
        }
        // A Bézier curve is no longer than the polygon through its control points and stays within
        // their bounds, so neither needs the curve itself. "M0 0 C0 10 10 10 10 0" counts as 10 +
        // 10 + 10 = 30.
        if (upper == 'L')
          shape.line(polygon);
        else
          shape.curve(polygon);
        shape.piece(bx0, by0, bx1, by1);
        break;
      }
    }
    write(command);
    skip_separators(d, at);
  }
  return out;
}

}  // namespace vellicor::engine::svg
