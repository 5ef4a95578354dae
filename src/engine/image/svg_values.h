// The value grammars of the SVG gate (private to engine/image): each reader
// takes one attribute value as the XML parser decoded it and gives back what
// it understood, with the text the gate writes for it in its own document.
// That text is made only of the tokens the reader recognised (numbers as
// they were written, units, keywords and names from fixed lists, hex
// digits), so nothing the grammar did not take can pass through it, however
// it was spelled.
//
// Lengths are in user units, converted at 96 per inch; a percentage is of
// `extent`, the drawing's larger side.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellicor::engine::svg {

// --- Refusal text ----------------------------------------------------------

// A value from the document as it may stand in a one-line plain-text
// warning: in double quotes, control bytes, bytes past ASCII, the quote and
// the backslash as \xNN, cut to a few dozen characters ("..." after a cut).
std::string quoted(std::string_view value);
// The same escaping without quotes, for names and the XML parser's reasons.
std::string printable(std::string_view text, size_t limit);
// A figure for a refusal ("%g").
std::string figure(double v);

// --- Numbers, lengths, lists -----------------------------------------------

struct Number {
  double value = 0;
  std::string text;  // as written: sign, digits, point, exponent
};

bool is_space(char c);
std::string_view trimmed(std::string_view s);
// One SVG number at `at` (never "inf", "nan" or hex, which strtod alone
// would take); `at` moves past it.
std::optional<Number> scan_number(std::string_view s, size_t& at);

struct Length {
  double user = 0;   // in user units
  std::string text;  // the number and its unit
};
std::optional<Length> read_length(std::string_view value, double extent);
// A number, or a percentage of 1 ("50%" is 0.5).
std::optional<Length> read_fraction(std::string_view value);
// Numbers set apart by blanks or commas; `text` joins them with `separator`.
struct NumberList {
  std::vector<double> values;
  std::string text;
};
std::optional<NumberList> read_number_list(std::string_view value, char separator);

// --- Transforms --------------------------------------------------------------

// x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  // This transform applied after `inner`.
  Affine times(const Affine& inner) const;
  double x(double px, double py) const { return a * px + c * py + e; }
  double y(double px, double py) const { return b * px + d * py + f; }
  // The largest factor it stretches a length by.
  double scale() const;
};
struct Transform {
  Affine matrix;
  double largest_offset = 0;  // the largest translation or centre it names
  std::string text;
};
// A transform list; nullopt when it does not parse or a value is not finite.
std::optional<Transform> read_transform(std::string_view value);

// --- Paint and colour ------------------------------------------------------

// A colour: #hex, rgb()/rgba()/hsl()/hsla() of numbers, or a keyword of
// letters (named colours, currentColor, transparent).
std::optional<std::string> read_color(std::string_view value);
struct Paint {
  enum Kind { NONE, COLOR, REFERENCE, INHERIT } kind = NONE;
  std::string id;    // REFERENCE: the gradient it names
  std::string text;  // url(#id), then the fallback if any
};
// nullopt when it is none of these; a url( whose target is not a "#id" of
// this document comes back as REFERENCE with an empty id.
std::optional<Paint> read_paint(std::string_view value);

// One of `words` (space-separated), matched without regard to ASCII case
// when `any_case`; gives the list's own spelling.
std::optional<std::string> read_keyword(std::string_view value, const char* words, bool any_case);
// An id: ASCII letters, digits, '_', '-', '.', not starting with a digit,
// '-' or '.'.
bool is_id(std::string_view value);

// --- Path data ---------------------------------------------------------------

// What a path asks the rasteriser to do, in user units: the bounds of every
// point it reaches (control points and the ellipses of arcs included), its
// straight and curved pieces, and the length of its control polygon, which
// is at least the length it draws.
struct PathShape {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty = true;
  double lines = 0;
  double curves = 0;
  double curve_root = 0;  // the sum of sqrt(control length) over its curves
  double subpaths = 0;
  double length = 0;
  // The bounds of each piece's points (x0 y0 x1 y1 a piece): pieces whose
  // bounds overlap may cross, which the rasteriser pays for.
  std::vector<float> pieces;
  void reach(double x, double y);
  void line(double length_of_it);
  void curve(double length_of_it);
  void piece(double px0, double py0, double px1, double py1);
};
struct PathData {
  PathShape shape;
  std::string text;
};
// nullopt when the data does not parse or a coordinate is past `limit`.
std::optional<PathData> read_path(std::string_view d, double limit);

}  // namespace vellicor::engine::svg
