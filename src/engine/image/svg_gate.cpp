#include "engine/image/svg_gate.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/core/text.h"

namespace vellicor::engine {

namespace {

constexpr double PI = 3.14159265358979323846;

// --- Numbers and lists -----------------------------------------------------

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// One SVG number at `at` (sign, digits, fraction, exponent; never "inf",
// "nan" or hex, which strtod alone would take).
std::optional<double> scan_number(std::string_view s, size_t& at) {
  const size_t start = at;
  size_t i = at;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    size_t exp_digits = 0;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j, ++exp_digits;
    if (exp_digits > 0) i = j;
  }
  const std::string text(s.substr(start, i - start));
  at = i;
  return std::strtod(text.c_str(), nullptr);
}

void skip_separators(std::string_view s, size_t& at) {
  while (at < s.size() && (is_space(s[at]) || s[at] == ',')) ++at;
}

// Every number of a list separated by spaces or commas; nullopt when
// something else stands between them.
std::optional<std::vector<double>> number_list(std::string_view s) {
  std::vector<double> out;
  size_t at = 0;
  skip_separators(s, at);
  while (at < s.size()) {
    const std::optional<double> v = scan_number(s, at);
    if (!v) return std::nullopt;
    out.push_back(*v);
    skip_separators(s, at);
  }
  return out;
}

std::string figure(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
  return s;
}

// --- What is refused, and why ----------------------------------------------

struct Refusal {
  std::string why;
  bool refused() const { return !why.empty(); }
  void set(std::string text) {
    if (why.empty()) why = std::move(text);
  }
};

// A value in user units, or a refusal. Units are converted at CSS's 96 per
// inch; a percentage is of `extent`, the document's larger side.
std::optional<double> user_length(std::string_view value, double extent) {
  std::string_view v = trimmed(value);
  size_t at = 0;
  const std::optional<double> n = scan_number(v, at);
  if (!n) return std::nullopt;
  const std::string_view unit = v.substr(at);
  struct Unit {
    const char* name;
    double factor;
  };
  static constexpr Unit UNITS[] = {{"", 1},    {"px", 1},         {"pt", 96.0 / 72},  {"pc", 16},
                                   {"in", 96}, {"cm", 96 / 2.54}, {"mm", 9.6 / 2.54}, {"em", 16},
                                   {"ex", 8}};
  for (const Unit& u : UNITS)
    if (unit == u.name) return *n * u.factor;
  if (unit == "%") return *n / 100 * extent;
  return std::nullopt;
}

class Gate {
 public:
  explicit Gate(std::string_view doc) : doc_(doc) {}
  std::string run();

 private:
  struct Level {
    std::string name;
    double scale = 1;        // the nested transforms' largest factor
    double dash_period = 0;  // 0: solid strokes
    int stops = 0;
  };

  // Markup.
  bool parse_element();
  bool skip_misc();
  std::optional<std::string> attribute_value(char quote);
  std::optional<std::string> decode(std::string_view raw);
  bool check_text(size_t end);
  // Content.
  void open_element(const std::string& name,
                    const std::vector<std::pair<std::string, std::string>>& attributes);
  void check_attribute(const std::string& element, const std::string& name,
                       const std::string& value, Level& level);
  std::optional<double> transform_scale(std::string_view value);
  std::optional<double> path_length(std::string_view d);
  void check_coordinate(double v, const std::string& what);
  void count_dashes(double length, const Level& level);

  std::string_view doc_;
  size_t at_ = 0;
  Refusal refusal_;
  std::vector<Level> stack_;
  int elements_ = 0;
  double extent_ = SVG_MAX_COORDINATE;
  double dashes_ = 0;
};

bool name_char(char c, bool first) {
  const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
  return first ? letter : letter || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

std::string scan_name(std::string_view s, size_t& at) {
  const size_t start = at;
  if (at < s.size() && name_char(s[at], true))
    while (at < s.size() && name_char(s[at], at == start)) ++at;
  return std::string(s.substr(start, at - start));
}

// Character and the five predefined entity references; any other is refused
// (with no document type there is nothing to define one, and a reference can
// hide a word like "url(" from a plain search).
std::optional<std::string> Gate::decode(std::string_view raw) {
  std::string out;
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '&') {
      out += raw[i];
      continue;
    }
    const size_t end = raw.find(';', i);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view ref = raw.substr(i + 1, end - i - 1);
    static constexpr std::pair<const char*, char> NAMED[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    bool known = false;
    for (const auto& [name, c] : NAMED)
      if (ref == name) out += c, known = true;
    if (!known && ref.size() >= 2 && ref[0] == '#') {
      const bool hex = ref[1] == 'x';
      const std::string digits(ref.substr(hex ? 2 : 1));
      char* stop = nullptr;
      const long code = digits.empty() ? -1 : std::strtol(digits.c_str(), &stop, hex ? 16 : 10);
      if (code <= 0 || code > 0x10FFFF || *stop != '\0') return std::nullopt;
      // Only what matters to the checks is kept as itself.
      out += code < 128 ? char(code) : '?';
      known = true;
    }
    if (!known) {
      refusal_.set("the entity reference &" + std::string(ref.substr(0, 24)) + ";");
      return std::nullopt;
    }
    i = end;
  }
  return out;
}

bool Gate::check_text(size_t end) {
  const std::optional<std::string> text = decode(doc_.substr(at_, end - at_));
  at_ = end;
  if (!text && !refusal_.refused()) refusal_.set(format("malformed text at byte %d", int64_t(end)));
  return text.has_value();
}

std::optional<std::string> Gate::attribute_value(char quote) {
  const size_t end = doc_.find(quote, at_);
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view raw = doc_.substr(at_, end - at_);
  at_ = end + 1;
  if (raw.find('<') != std::string_view::npos) return std::nullopt;
  return decode(raw);
}

// Comments, the XML declaration and white space between elements.
bool Gate::skip_misc() {
  while (at_ < doc_.size()) {
    if (is_space(doc_[at_])) {
      ++at_;
    } else if (doc_.substr(at_, 4) == "<!--") {
      const size_t end = doc_.find("-->", at_ + 4);
      if (end == std::string_view::npos) return false;
      at_ = end + 3;
    } else if (doc_.substr(at_, 5) == "<?xml" && at_ + 5 < doc_.size() && is_space(doc_[at_ + 5])) {
      const size_t end = doc_.find("?>", at_);
      if (end == std::string_view::npos) return false;
      at_ = end + 2;
    } else if (doc_.substr(at_, 2) == "<?") {
      refusal_.set("a processing instruction");
      return false;
    } else if (doc_.substr(at_, 2) == "<!") {
      refusal_.set(doc_.substr(at_, 9) == "<!DOCTYPE" ? "a document type declaration"
                                                      : "a markup declaration");
      return false;
    } else {
      return true;
    }
  }
  return true;
}

// One element with all it holds, from its '<'.
bool Gate::parse_element() {
  ++at_;
  const std::string name = scan_name(doc_, at_);
  if (name.empty()) return false;
  std::vector<std::pair<std::string, std::string>> attributes;
  for (;;) {
    const size_t before = at_;
    while (at_ < doc_.size() && is_space(doc_[at_])) ++at_;
    if (at_ >= doc_.size()) return false;
    if (doc_[at_] == '>' || doc_.substr(at_, 2) == "/>") break;
    if (at_ == before) return false;  // attributes are set apart by space
    std::string attribute = scan_name(doc_, at_);
    if (attribute.empty()) return false;
    while (at_ < doc_.size() && is_space(doc_[at_])) ++at_;
    if (at_ >= doc_.size() || doc_[at_] != '=') return false;
    ++at_;
    while (at_ < doc_.size() && is_space(doc_[at_])) ++at_;
    if (at_ >= doc_.size() || (doc_[at_] != '"' && doc_[at_] != '\'')) return false;
    const char quote = doc_[at_++];
    std::optional<std::string> value = attribute_value(quote);
    if (!value) return false;
    for (const auto& [seen, unused] : attributes)
      if (seen == attribute) return false;
    attributes.emplace_back(std::move(attribute), std::move(*value));
  }
  open_element(name, attributes);
  if (refusal_.refused()) return false;
  if (doc_[at_] == '/') {
    at_ += 2;
    stack_.pop_back();
    return true;
  }
  ++at_;
  for (;;) {
    const size_t lt = doc_.find('<', at_);
    if (lt == std::string_view::npos) return false;
    if (!check_text(lt)) return false;
    if (doc_.substr(at_, 2) == "</") {
      at_ += 2;
      if (scan_name(doc_, at_) != name) return false;
      while (at_ < doc_.size() && is_space(doc_[at_])) ++at_;
      if (at_ >= doc_.size() || doc_[at_] != '>') return false;
      ++at_;
      stack_.pop_back();
      return true;
    }
    if (doc_.substr(at_, 4) == "<!--" || doc_.substr(at_, 2) == "<?" ||
        doc_.substr(at_, 2) == "<!") {
      if (!skip_misc()) return false;
      continue;
    }
    if (!parse_element()) return false;
  }
}

std::string Gate::run() {
  if (doc_.size() > SVG_MAX_BYTES)
    return format("a document of %d bytes (at most %d)", int64_t(doc_.size()),
                  int64_t(SVG_MAX_BYTES));
  if (doc_.substr(0, 3) == "\xEF\xBB\xBF") at_ = 3;
  bool ok = skip_misc();
  if (ok && (at_ >= doc_.size() || doc_[at_] != '<')) ok = false;
  if (ok) {
    size_t name_at = at_ + 1;
    if (scan_name(doc_, name_at) != "svg") refusal_.set("a document whose root is not <svg>");
    ok = !refusal_.refused() && parse_element();
  }
  if (ok) ok = skip_misc() && at_ == doc_.size();
  if (refusal_.refused()) return refusal_.why;
  if (!ok) return format("malformed markup near byte %d", int64_t(std::min(at_, doc_.size())));
  return "";
}

// --- Elements and attributes -----------------------------------------------

enum class Kind { SVG, GROUP, DEFS, SHAPE, GRADIENT, STOP, TEXT_ONLY };

struct ElementRule {
  const char* name;
  Kind kind;
  const char* own;  // attributes of its own beyond the shared ones, space-separated
};

constexpr ElementRule ELEMENTS[] = {
    {"svg", Kind::SVG, "xmlns version baseProfile width height viewBox preserveAspectRatio x y"},
    {"g", Kind::GROUP, ""},
    {"defs", Kind::DEFS, ""},
    {"path", Kind::SHAPE, "d"},
    {"rect", Kind::SHAPE, "x y width height rx ry"},
    {"circle", Kind::SHAPE, "cx cy r"},
    {"ellipse", Kind::SHAPE, "cx cy rx ry"},
    {"line", Kind::SHAPE, "x1 y1 x2 y2"},
    {"polyline", Kind::SHAPE, "points"},
    {"polygon", Kind::SHAPE, "points"},
    {"linearGradient", Kind::GRADIENT, "x1 y1 x2 y2 gradientUnits gradientTransform spreadMethod"},
    {"radialGradient", Kind::GRADIENT,
     "cx cy r fx fy fr gradientUnits gradientTransform spreadMethod"},
    {"stop", Kind::STOP, "offset stop-color stop-opacity"},
    {"title", Kind::TEXT_ONLY, ""},
    {"desc", Kind::TEXT_ONLY, ""},
};

// Fill and stroke, shared by everything that draws or holds drawings.
constexpr const char* PAINT_ATTRIBUTES =
    "transform fill fill-opacity fill-rule stroke stroke-width stroke-opacity stroke-linejoin "
    "stroke-linecap stroke-miterlimit stroke-dasharray stroke-dashoffset opacity color "
    "visibility display";

bool listed(const char* list, const std::string& name) {
  std::string_view l(list);
  size_t at = 0;
  while (at < l.size()) {
    size_t end = l.find(' ', at);
    if (end == std::string_view::npos) end = l.size();
    if (l.substr(at, end - at) == name) return true;
    at = end + 1;
  }
  return false;
}

constexpr const char* LENGTH_ATTRIBUTES =
    "x y width height rx ry cx cy r x1 y1 x2 y2 fx fy fr stroke-width stroke-dashoffset";
constexpr const char* NUMBER_ATTRIBUTES =
    "opacity fill-opacity stroke-opacity stop-opacity stroke-miterlimit offset";

void Gate::check_coordinate(double v, const std::string& what) {
  if (!std::isfinite(v) || std::abs(v) > SVG_MAX_COORDINATE)
    refusal_.set(
        format("the value %s in %s (at most %s)", figure(v), what, figure(SVG_MAX_COORDINATE)));
}

void Gate::count_dashes(double length, const Level& level) {
  if (level.dash_period <= 0) return;
  dashes_ += length / level.dash_period;
  if (!(dashes_ <= SVG_MAX_DASHES))
    refusal_.set(format("dashed strokes of about %s dashes (at most %s)", figure(dashes_),
                        figure(SVG_MAX_DASHES)));
}

void Gate::open_element(const std::string& name,
                        const std::vector<std::pair<std::string, std::string>>& attributes) {
  const ElementRule* rule = nullptr;
  for (const ElementRule& r : ELEMENTS)
    if (name == r.name) rule = &r;
  if (!rule) {
    refusal_.set("the element <" + name + ">");
    return;
  }
  if (rule->kind == Kind::SVG && !stack_.empty()) {
    refusal_.set("a nested <svg>");
    return;
  }
  if (rule->kind == Kind::STOP) {
    if (stack_.empty() ||
        (stack_.back().name != "linearGradient" && stack_.back().name != "radialGradient")) {
      refusal_.set("a <stop> outside a gradient");
      return;
    }
    if (++stack_.back().stops > SVG_MAX_GRADIENT_STOPS) {
      refusal_.set(format("a gradient of more than %d stops", int64_t(SVG_MAX_GRADIENT_STOPS)));
      return;
    }
  }
  if (++elements_ > SVG_MAX_ELEMENTS) {
    refusal_.set(format("more than %d elements", int64_t(SVG_MAX_ELEMENTS)));
    return;
  }
  if (int(stack_.size()) >= SVG_MAX_DEPTH) {
    refusal_.set(format("elements nested deeper than %d", int64_t(SVG_MAX_DEPTH)));
    return;
  }
  Level level;
  level.name = name;
  if (!stack_.empty()) {
    level.scale = stack_.back().scale;
    level.dash_period = stack_.back().dash_period;
  }
  const bool paints =
      rule->kind == Kind::SVG || rule->kind == Kind::GROUP || rule->kind == Kind::SHAPE;
  for (const auto& [attribute, value] : attributes) {
    const bool namespace_declaration = attribute == "xmlns" || attribute.rfind("xmlns:", 0) == 0;
    const bool allowed = attribute == "id" || listed(rule->own, attribute) ||
                         (paints && listed(PAINT_ATTRIBUTES, attribute)) ||
                         (rule->kind == Kind::SVG && namespace_declaration);
    if (!allowed) {
      refusal_.set("the attribute " + attribute + " on <" + name + ">");
      return;
    }
    if (!namespace_declaration) check_attribute(name, attribute, value, level);
    if (refusal_.refused()) return;
  }
  if (rule->kind == Kind::SVG) {
    // The document's larger side, for percentages.
    for (const auto& [attribute, value] : attributes)
      if (attribute == "viewBox")
        if (const auto box = number_list(value); box && box->size() == 4)
          extent_ = std::max({std::abs((*box)[2]), std::abs((*box)[3]), 1.0});
  }
  if (rule->kind == Kind::SHAPE) {
    auto value_of = [&](const char* key) {
      for (const auto& [attribute, value] : attributes)
        if (attribute == key) return user_length(value, extent_).value_or(0);
      return 0.0;
    };
    auto length_of = [&](const char* key) { return std::abs(value_of(key)); };
    double length = 0;
    if (name == "rect") {
      length = 2 * (length_of("width") + length_of("height"));
    } else if (name == "circle") {
      length = 2 * PI * length_of("r");
    } else if (name == "ellipse") {
      length = 2 * PI * std::max(length_of("rx"), length_of("ry"));
    } else if (name == "line") {
      length = std::hypot(value_of("x2") - value_of("x1"), value_of("y2") - value_of("y1"));
    } else {
      for (const auto& [attribute, value] : attributes) {
        if (attribute == "d") length = path_length(value).value_or(0);
        if (attribute == "points")
          if (const auto p = number_list(value))
            for (size_t i = 2; i + 1 < p->size(); i += 2)
              length += std::hypot((*p)[i] - (*p)[i - 2], (*p)[i + 1] - (*p)[i - 1]);
      }
      if (name == "polygon") length *= 2;  // the closing side is at most the rest
    }
    count_dashes(length, level);
  }
  stack_.push_back(std::move(level));
}

void Gate::check_attribute(const std::string& element, const std::string& name,
                           const std::string& value, Level& level) {
  const std::string where = name + " on <" + element + ">";
  const size_t url = value.find("url(");
  if (url != std::string::npos) {
    // Only paint may name something, and only a gradient of this document.
    const bool paint = name == "fill" || name == "stroke";
    const std::string_view v = trimmed(value);
    size_t close = v.find(')');
    const bool local = v.rfind("url(", 0) == 0 && close != std::string_view::npos &&
                       trimmed(v.substr(4, close - 4)).substr(0, 1) == "#" &&
                       v.find("url(", 4) == std::string_view::npos;
    if (!paint || !local) {
      refusal_.set("the reference " + std::string(v.substr(0, 48)) + " in " + where);
      return;
    }
    return;
  }
  if (listed(LENGTH_ATTRIBUTES, name)) {
    const std::optional<double> v = user_length(value, extent_);
    if (!v) {
      refusal_.set("the length \"" + value.substr(0, 32) + "\" in " + where);
      return;
    }
    check_coordinate(*v, where);
  } else if (listed(NUMBER_ATTRIBUTES, name)) {
    std::string_view v = trimmed(value);
    size_t at = 0;
    const std::optional<double> n = scan_number(v, at);
    const std::string_view rest = v.substr(at);
    if (!n || !(rest.empty() || rest == "%")) {
      refusal_.set("the number \"" + value.substr(0, 32) + "\" in " + where);
      return;
    }
    check_coordinate(*n, where);
  } else if (name == "viewBox" || name == "points") {
    const std::optional<std::vector<double>> v = number_list(value);
    if (!v || (name == "viewBox" && v->size() != 4)) {
      refusal_.set("the list \"" + value.substr(0, 32) + "\" in " + where);
      return;
    }
    for (double x : *v) check_coordinate(x, where);
  } else if (name == "d") {
    if (!path_length(value) && !refusal_.refused())
      refusal_.set("the path data \"" + value.substr(0, 32) + "\" in " + where);
  } else if (name == "transform" || name == "gradientTransform") {
    const std::optional<double> s = transform_scale(value);
    if (!s) {
      if (!refusal_.refused())
        refusal_.set("the transform \"" + value.substr(0, 32) + "\" in " + where);
      return;
    }
    if (name == "transform") level.scale *= *s;
    const double scale = name == "transform" ? level.scale : *s;
    if (!(scale <= SVG_MAX_TRANSFORM_SCALE))
      refusal_.set(format("a transform scale of %s in %s (at most %s)", figure(scale), where,
                          figure(SVG_MAX_TRANSFORM_SCALE)));
  } else if (name == "stroke-dasharray") {
    if (trimmed(value) == "none") {
      level.dash_period = 0;
      return;
    }
    const std::optional<std::vector<double>> v = number_list(value);
    if (!v || v->empty() || int(v->size()) > SVG_MAX_DASH_VALUES) {
      refusal_.set("the dash pattern \"" + value.substr(0, 32) + "\" in " + where);
      return;
    }
    double period = 0;
    for (double x : *v) {
      check_coordinate(x, where);
      if (x < 0) refusal_.set("a negative dash in " + where);
      period += x;
    }
    if (v->size() % 2 == 1) period *= 2;
    level.dash_period = period;
  }
}

// The largest factor by which a transform list can scale a drawing, or
// nullopt when it does not parse.
std::optional<double> Gate::transform_scale(std::string_view value) {
  // The 2 x 2 linear part; translations do not scale.
  double a = 1, b = 0, c = 0, d = 1;
  size_t at = 0;
  skip_separators(value, at);
  while (at < value.size()) {
    const std::string name = scan_name(value, at);
    while (at < value.size() && is_space(value[at])) ++at;
    if (at >= value.size() || value[at] != '(') return std::nullopt;
    const size_t close = value.find(')', at);
    if (close == std::string_view::npos) return std::nullopt;
    const std::optional<std::vector<double>> args =
        number_list(value.substr(at + 1, close - at - 1));
    at = close + 1;
    if (!args) return std::nullopt;
    const std::vector<double>& v = *args;
    for (double x : v)
      if (!std::isfinite(x)) return std::nullopt;
    // Offsets are coordinates; the linear part is judged by its scale below.
    const bool matrix = name == "matrix";
    for (size_t k = matrix                ? 4
                    : name == "translate" ? 0
                    : name == "rotate"    ? 1
                                          : v.size();
         k < v.size(); ++k)
      if (std::abs(v[k]) > SVG_MAX_COORDINATE) {
        check_coordinate(v[k], "a transform");
        return std::nullopt;
      }
    double m[4];
    const size_t n = v.size();
    if (name == "matrix" && n == 6) {
      m[0] = v[0], m[1] = v[1], m[2] = v[2], m[3] = v[3];
    } else if (name == "translate" && (n == 1 || n == 2)) {
      m[0] = 1, m[1] = 0, m[2] = 0, m[3] = 1;
    } else if (name == "scale" && (n == 1 || n == 2)) {
      m[0] = v[0], m[1] = 0, m[2] = 0, m[3] = n == 2 ? v[1] : v[0];
    } else if (name == "rotate" && (n == 1 || n == 3)) {
      const double r = v[0] * PI / 180;
      m[0] = std::cos(r), m[1] = std::sin(r), m[2] = -std::sin(r), m[3] = std::cos(r);
    } else if ((name == "skewX" || name == "skewY") && n == 1) {
      const double t = std::tan(v[0] * PI / 180);
      m[0] = 1, m[1] = name == "skewY" ? t : 0, m[2] = name == "skewX" ? t : 0, m[3] = 1;
    } else {
      return std::nullopt;
    }
    const double na = a * m[0] + c * m[1], nb = b * m[0] + d * m[1];
    const double nc = a * m[2] + c * m[3], nd = b * m[2] + d * m[3];
    a = na, b = nb, c = nc, d = nd;
    skip_separators(value, at);
  }
  // The largest singular value of [a c; b d].
  const double sum = a * a + b * b + c * c + d * d;
  const double det = a * d - b * c;
  const double s =
      std::sqrt(std::max(0.0, (sum + std::sqrt(std::max(0.0, sum * sum - 4 * det * det))) / 2));
  return std::isfinite(s) ? std::optional<double>(s) : std::nullopt;
}

// The length of the path's control polygon, which is at least the length of
// the path it draws (arcs are counted as whole ellipses); nullopt when the
// data does not parse or a coordinate is out of bounds.
std::optional<double> Gate::path_length(std::string_view d) {
  double x = 0, y = 0, start_x = 0, start_y = 0, length = 0;
  double control_x = 0, control_y = 0;  // the last curve's last control point
  char command = 0, previous = 0;
  size_t at = 0;
  auto number = [&]() -> std::optional<double> {
    skip_separators(d, at);
    std::optional<double> v = scan_number(d, at);
    if (v && (!std::isfinite(*v) || std::abs(*v) > SVG_MAX_COORDINATE)) {
      check_coordinate(*v, "path data");
      return std::nullopt;
    }
    return v;
  };
  auto flag = [&]() -> bool {
    skip_separators(d, at);
    if (at < d.size() && (d[at] == '0' || d[at] == '1')) return ++at, true;
    return false;
  };
  auto go = [&](double nx, double ny) {
    length += std::hypot(nx - x, ny - y);
    x = nx, y = ny;
    return std::abs(x) <= SVG_MAX_COORDINATE && std::abs(y) <= SVG_MAX_COORDINATE;
  };
  skip_separators(d, at);
  while (at < d.size()) {
    const char ch = d[at];
    if (std::isalpha(static_cast<unsigned char>(ch))) {
      if (std::string_view("MmLlHhVvCcSsQqTtAaZz").find(ch) == std::string_view::npos)
        return std::nullopt;
      command = ch;
      ++at;
      if (command == 'Z' || command == 'z') {
        go(start_x, start_y);
        skip_separators(d, at);
        continue;
      }
    } else if (command == 0 || command == 'Z' || command == 'z') {
      return std::nullopt;
    }
    const bool rel = std::islower(static_cast<unsigned char>(command));
    const double ox = rel ? x : 0, oy = rel ? y : 0;
    const char upper = char(std::toupper(static_cast<unsigned char>(command)));
    int pairs = 0;  // coordinate pairs before the end point
    const char last = previous;
    previous = upper;
    switch (upper) {
      case 'H':
      case 'V': {
        const auto v = number();
        if (!v) return std::nullopt;
        if (!(upper == 'H' ? go(ox + *v, y) : go(x, oy + *v))) return std::nullopt;
        break;
      }
      case 'A': {
        const auto rx = number(), ry = number(), rotation = number();
        if (!rx || !ry || !rotation || !flag() || !flag()) return std::nullopt;
        const auto ex = number(), ey = number();
        if (!ex || !ey) return std::nullopt;
        const double chord = std::hypot(ox + *ex - x, oy + *ey - y);
        if (!go(ox + *ex, oy + *ey)) return std::nullopt;
        length += 2 * PI * std::max({std::abs(*rx), std::abs(*ry), chord});
        break;
      }
      default: {
        // S and T begin with the reflection of the last control point.
        const bool smooth = upper == 'S' || upper == 'T';
        const bool follows = (upper == 'S' && (last == 'C' || last == 'S')) ||
                             (upper == 'T' && (last == 'Q' || last == 'T'));
        if (smooth && follows && !go(2 * x - control_x, 2 * y - control_y)) return std::nullopt;
        pairs = upper == 'C' ? 2 : (upper == 'S' || upper == 'Q') ? 1 : 0;
        for (int i = 0; i <= pairs; ++i) {
          const auto px = number(), py = number();
          if (!px || !py) return std::nullopt;
          if (i == pairs && upper != 'M' && upper != 'L') control_x = x, control_y = y;
          if (!go(ox + *px, oy + *py)) return std::nullopt;
        }
        if (upper == 'M') {
          start_x = x, start_y = y;
          command = rel ? 'l' : 'L';  // further pairs are lines
        }
        break;
      }
    }
    skip_separators(d, at);
  }
  return length;
}

}  // namespace

std::string svg_refusal(std::string_view document) {
  return Gate(document).run();
}

}  // namespace vellicor::engine
