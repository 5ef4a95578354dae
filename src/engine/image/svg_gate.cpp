/*
 * Reads an SVG document against fixed lists of elements, attributes and value grammars, and writes
 * a new document from what it has read. svg_gate tests size and encoding first, then Gate::run
 * drives libxml2, whose callbacks keep a stack of open elements with their inherited transform and
 * style. Shapes that will be painted are recorded as work on the way, and svg_work_refusal weighs
 * that work once the pixel size is known. The first refusal is the one reported, and it stops the
 * parse.
 */
#include "engine/image/svg_gate.h"

#include <dlfcn.h>
#include <libxml/parser.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <set>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/text.h"
#include "engine/image/image.h"
#include "engine/image/svg_values.h"
#include "engine/image/svg_work.h"

namespace vellicor::engine {

using namespace svg;

namespace {

constexpr const char* SVG_NAMESPACE = "http://www.w3.org/2000/svg";
constexpr const char* XML_LIBRARY = "libxml2.so.2";

// --- The XML parser ----------------------------------------------------------

// Opened at the first SVG, like the SVG library it sits under, so a run that
// draws none never maps it.
struct Xml {
  std::string error;  // empty once every call was found
  decltype(&xmlInitParser) init = nullptr;
  decltype(&xmlCreatePushParserCtxt) create = nullptr;
  decltype(&xmlCtxtUseOptions) use_options = nullptr;
  decltype(&xmlParseChunk) parse = nullptr;
  decltype(&xmlStopParser) stop = nullptr;
  decltype(&xmlFreeParserCtxt) free = nullptr;
};

// The static is initialised once, at the first call, even when several threads arrive together.
// Callers must test error before using a pointer, as svg_gate does, because a failed lookup leaves
// it null.
const Xml& xml() {
  static const Xml lib = [] {
    Xml l;
    // The handle is not closed, so the function pointers stay valid for the rest of the run.
    void* handle = dlopen(XML_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = dlerror();
      l.error = std::string("cannot load ") + XML_LIBRARY + (why ? std::string(": ") + why : "");
      return l;
    }
    auto find = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, name));
      if (!fn && l.error.empty()) l.error = std::string(XML_LIBRARY) + " lacks " + name;
    };
    find(l.init, "xmlInitParser");
    find(l.create, "xmlCreatePushParserCtxt");
    find(l.use_options, "xmlCtxtUseOptions");
    find(l.parse, "xmlParseChunk");
    find(l.stop, "xmlStopParser");
    find(l.free, "xmlFreeParserCtxt");
    // Runs inside the static's initialiser, so the parser is set up once and before any context
    // exists. It is skipped after a failed lookup, since init itself may be the null one.
    if (l.error.empty()) l.init();
    return l;
  }();
  return lib;
}

// --- Bytes before markup -----------------------------------------------------

// The offset of the first byte that is not well-formed UTF-8 (or is NUL,
// which no XML holds and which UTF-16 and UTF-32 are full of), or npos.
size_t first_bad_byte(std::string_view s) {
  // Walks one whole character per turn. The offset returned is that of the character's lead byte,
  // even when a later byte of it is the wrong one.
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == 0) return i;
    if (c < 0x80) {
      ++i;
      continue;
    }
    // Leads from 0x80 to 0xC1 give 0: they are continuation bytes, or could only begin an overlong
    // two-byte form.
    const size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    if (n == 0 || c > 0xF4 || i + n > s.size()) return i;
    // Keeps the lead's payload bits, then each continuation byte adds six. E2 82 AC starts as
    // 0x02, becomes 0x82 and ends as 0x20AC.
    uint32_t code = c & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
      const unsigned char t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return i;
      code = code << 6 | (t & 0x3F);
    }
    const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    // A character must use its shortest form: E0 80 80 decodes to 0, below the 0x800 that three
    // bytes start at. Surrogates and codes past 0x10FFFF are not characters in UTF-8 either.
    if (code < least[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return i;
    i += n;
  }
  return std::string_view::npos;
}

// The encoding the XML declaration names, if it names one. The parser is
// told to read UTF-8 whatever the declaration says; a document that says
// otherwise is refused rather than read as something it did not mean.
std::optional<std::string> declared_encoding(std::string_view doc) {
  if (doc.substr(0, 3) == "\xEF\xBB\xBF") doc.remove_prefix(3);
  // The space after the name matters: "<?xml-stylesheet" begins with the same five bytes but is no
  // declaration.
  if (doc.substr(0, 5) != "<?xml" || doc.size() < 6 || !is_space(doc[5])) return std::nullopt;
  const size_t end = doc.find("?>");
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view d = doc.substr(5, end - 5);
  size_t at = 0;
  // Each turn reads one name="value" pair, so version="1.0" encoding="UTF-8" takes two. Anything
  // out of shape ends the search with nullopt, which says nothing about the declaration being well
  // formed; the parser still reads it.
  for (;;) {
    while (at < d.size() && is_space(d[at])) ++at;
    const size_t name_at = at;
    while (at < d.size() && ((d[at] >= 'a' && d[at] <= 'z') || (d[at] >= 'A' && d[at] <= 'Z')))
      ++at;
    const std::string_view name = d.substr(name_at, at - name_at);
    while (at < d.size() && is_space(d[at])) ++at;
    if (name.empty() || at >= d.size() || d[at] != '=') return std::nullopt;
    ++at;
    while (at < d.size() && is_space(d[at])) ++at;
    if (at >= d.size() || (d[at] != '"' && d[at] != '\'')) return std::nullopt;
    // The value ends at the same kind of quote that opened it, so the other kind may stand inside.
    const size_t close = d.find(d[at], at + 1);
    if (close == std::string_view::npos) return std::nullopt;
    if (name == "encoding") return std::string(d.substr(at + 1, close - at - 1));
    at = close + 1;
  }
}

// --- Elements and attributes -----------------------------------------------

enum class Kind { SVG, GROUP, DEFS, SHAPE, GRADIENT, STOP, TEXT_ONLY };

// A row ties an element's name to the kind that steers Gate::start and to the attributes allowed
// on it alone.
struct ElementRule {
  const char* name;
  Kind kind;
  const char* own;  // attributes of its own beyond the shared ones, space-separated
};

// Names are matched exactly, case included, and an element without a row is refused. A new
// attribute here also needs a branch in Gate::attribute, or a place in the length, number or
// keyword lists, or each document using it is refused as having no grammar.
constexpr ElementRule ELEMENTS[] = {
    {"svg", Kind::SVG, "version baseProfile width height viewBox preserveAspectRatio x y"},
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

// Fill and stroke, shared by everything that draws or holds drawings (the
// root takes no transform: the library's reading of one there has changed
// between versions).
constexpr const char* PAINT_ATTRIBUTES =
    "transform fill fill-opacity fill-rule stroke stroke-width stroke-opacity stroke-linejoin "
    "stroke-linecap stroke-miterlimit stroke-dasharray stroke-dashoffset opacity color "
    "visibility display";
// Being listed here picks the length grammar for a name on whichever element allows it.
// Gate::attribute tests this list before the number list.
constexpr const char* LENGTH_ATTRIBUTES =
    "x y width height rx ry cx cy r x1 y1 x2 y2 fx fy fr stroke-width stroke-dashoffset";
constexpr const char* NUMBER_ATTRIBUTES =
    "opacity fill-opacity stroke-opacity stop-opacity stroke-miterlimit offset";
// Keyword attributes with their words; the presentation attributes are CSS,
// whose keywords are read without regard to case.
struct KeywordRule {
  // `words` is the space-separated list handed to read_keyword, and any_case is passed on with it.
  const char* attribute;
  const char* words;
  bool any_case;
};
constexpr KeywordRule KEYWORDS[] = {
    {"fill-rule", "nonzero evenodd inherit", true},
    {"stroke-linejoin", "miter miter-clip round bevel arcs inherit", true},
    {"stroke-linecap", "butt round square inherit", true},
    {"visibility", "visible hidden collapse inherit", true},
    {"display",
     "inline block list-item run-in compact marker table inline-table table-row-group "
     "table-header-group table-footer-group table-row table-column-group table-column table-cell "
     "table-caption none inherit",
     true},
    {"gradientUnits", "userSpaceOnUse objectBoundingBox", false},
    {"spreadMethod", "pad reflect repeat", false},
};
// Gate::attribute reads the three letters at offsets 1 and 5 of these words, so their spelling is
// part of the logic.
constexpr const char* ALIGNMENTS =
    "none xMinYMin xMidYMin xMaxYMin xMinYMid xMidYMid xMaxYMid xMinYMax xMidYMax xMaxYMax";

// An exact, case-sensitive lookup in a space-separated list. The second test turns down a name
// with spaces around it, whatever read_keyword makes of them.
bool listed(const char* list, std::string_view name) {
  return read_keyword(name, list, false).has_value() && trimmed(name) == name;
}

// What a level passes down to what it holds.
struct Style {
  // The defaults are SVG's initial values: filled, not stroked, width 1, butt caps, and miter
  // joins with a limit of 4.
  bool fill = true;
  std::string fill_gradient;
  bool stroke = false;
  std::string stroke_gradient;
  double stroke_width = 1;
  Cap cap = Cap::BUTT;
  Join join = Join::MITER;
  double miter_limit = 4;
  double dash_period = 0;  // 0: solid
};

// One open element. Gate::start copies the transform, style, layer count and drawn flag from the
// parent before reading the element's own attributes, so a change made here reaches its
// descendants but not its siblings.
struct Level {
  const ElementRule* rule = nullptr;
  std::string name;
  Affine ctm;
  Style style;
  // Translucent layers around this element, its own included.
  int layers = 0;
  bool drawn = true;  // what it holds is painted (not inside defs or a gradient)
  // False for title and desc, which leave no trace in the output.
  bool written = true;
  int stops = 0;
};

// The geometry attributes of one shape, in user units.
struct Geometry {
  // A radius of -1 means not given; for a rect, Gate::shape then takes the other radius.
  double x = 0, y = 0, width = 0, height = 0, rx = -1, ry = -1, cx = 0, cy = 0, r = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::vector<double> points;
  PathShape path;
};

// A gradient named by a fill or stroke, kept until the parse ends because the gradient may stand
// later in the document. The text and place serve the refusal message.
struct Reference {
  std::string id;
  std::string text;
  std::string where;
};

// Reads a single document. The parser hands the instance back to the static callbacks as their
// untyped first argument, and run moves the output and the work out at the end, so each document
// needs a Gate of its own.
class Gate {
 public:
  explicit Gate(const Xml& lib) : lib_(lib) {}
  SvgGateResult run(std::string_view doc);

  static void on_start(void* self, const xmlChar* name, const xmlChar* prefix, const xmlChar* uri,
                       int, const xmlChar**, int count, int, const xmlChar** attributes);
  static void on_end(void* self, const xmlChar*, const xmlChar*, const xmlChar*);
  static void on_doctype(void* self, const xmlChar*, const xmlChar*, const xmlChar*) {
    static_cast<Gate*>(self)->refuse("a document type declaration");
  }
  // The parser resolves the five predefined entities by itself, so a call here is for some other
  // name.
  static xmlEntityPtr on_entity(void* self, const xmlChar* name) {
    static_cast<Gate*>(self)->refuse("the entity reference &" +
                                     printable(reinterpret_cast<const char*>(name), 24) + ";");
    return nullptr;
  }
  // The XML declaration at the top is not a processing instruction to the parser and does not come
  // here.
  static void on_instruction(void* self, const xmlChar*, const xmlChar*) {
    static_cast<Gate*>(self)->refuse("a processing instruction");
  }
  static void on_cdata(void* self, const xmlChar*, int) {
    static_cast<Gate*>(self)->refuse("a CDATA section");
  }
  // The error's type differs between versions of the parser's headers.
  template <typename Error>
  static void on_error(void* self, Error* error) {
    Gate* gate = static_cast<Gate*>(self);
    // Only the first error is kept, as later ones often follow from it. It is used in the refusal
    // when no rule of the gate has already given a reason.
    if (gate->parse_error_.empty() && error && error->message) {
      std::string_view m(error->message);
      while (!m.empty() && is_space(m.back())) m.remove_suffix(1);
      gate->parse_error_ = format("%s on line %d", printable(m, 80), int64_t(error->line));
    }
  }

 private:
  void refuse(std::string why);
  bool refused() const { return !refusal_.empty(); }
  void start(std::string_view name, const std::vector<std::pair<std::string, std::string>>& attrs);
  void attribute(const ElementRule& rule, const std::string& name, std::string_view value,
                 Level& level, Geometry& geometry);
  void root_attributes(const std::vector<std::pair<std::string, std::string>>& attrs);
  void shape(const std::string& name, const Level& level, Geometry& geometry);
  void check_coordinate(double v, const std::string& what);
  void write(const std::string& name, const std::string& text);

  const Xml& lib_;
  // Set only while the parser lives; refuse uses it to tell whether there is a parse to stop.
  xmlParserCtxtPtr context_ = nullptr;
  std::string refusal_;
  std::string parse_error_;
  std::vector<Level> stack_;
  bool root_closed_ = false;
  int elements_ = 0;
  // Summed over the whole document, so many shapes with modest dash counts reach the cap together.
  double dashes_ = 0;
  // The length that percentages are measured against, settled by root_attributes before any other
  // length is read.
  double extent_ = SVG_MAX_COORDINATE;
  std::set<std::string> ids_;
  std::vector<Reference> references_;
  std::string out_;
  bool tag_open_ = false;  // "<name attrs" written, its '>' or "/>" not yet
  SvgGateResult result_;
  DrawingWork work_;
};

// Stopping the parser does not leave the running callback, so callers must return by themselves.
// Run also calls this after the parse, when context_ is null and just the reason is recorded.
void Gate::refuse(std::string why) {
  if (refusal_.empty()) refusal_ = std::move(why);
  if (context_) lib_.stop(context_);
}

// Returns nothing, so a caller carries on with the value; start tests refused() before the next
// attribute and before the shape is measured. The finite test is needed because NaN would pass the
// comparison.
void Gate::check_coordinate(double v, const std::string& what) {
  if (!std::isfinite(v) || std::abs(v) > SVG_MAX_COORDINATE)
    refuse(format("the value %s in %s (at most %s)", figure(v), what, figure(SVG_MAX_COORDINATE)));
}

void Gate::write(const std::string& name, const std::string& text) {
  // Names come from the allow-list and values from the grammars' own
  // tokens, none of which holds a quote, '<' or '&'.
  out_ += ' ' + name + "=\"" + text + '"';
}

// Turns the parser's raw arrays into strings for start. Namespace declarations arrive in a
// separate argument that is ignored here, so none of the document's own are copied to the output.
void Gate::on_start(void* self, const xmlChar* name, const xmlChar* prefix, const xmlChar* uri, int,
                    const xmlChar**, int count, int, const xmlChar** attributes) {
  Gate* gate = static_cast<Gate*>(self);
  // A callback that still arrives after a refusal must change nothing.
  if (gate->refused()) return;
  auto text = [](const xmlChar* s) {
    return std::string(s ? reinterpret_cast<const char*>(s) : "");
  };
  const std::string local = text(name);
  // An element with no namespace at all passes as well; the output's root gets the SVG namespace
  // from start.
  if (uri && text(uri) != SVG_NAMESPACE)
    return gate->refuse("the element <" + printable(text(prefix) + ":" + local, 40) +
                        "> of another namespace");
  std::vector<std::pair<std::string, std::string>> attrs;
  for (int i = 0; i < count; ++i) {
    // Each attribute takes five pointers: local name, prefix, namespace, and the start and end of
    // the value. The value has no terminating zero, so its length must come from the two ends.
    const xmlChar** a = attributes + 5 * i;
    // An attribute in a namespace, such as xlink:href or xml:space, is refused even if its local
    // name is on a list.
    if (a[2])
      return gate->refuse("the attribute " + printable(text(a[1]) + ":" + text(a[0]), 40) +
                          " on <" + printable(local, 40) + ">");
    const char* begin = reinterpret_cast<const char*>(a[3]);
    attrs.emplace_back(text(a[0]), std::string(begin, reinterpret_cast<const char*>(a[4]) - begin));
  }
  gate->start(local, attrs);
}

void Gate::on_end(void* self, const xmlChar*, const xmlChar*, const xmlChar*) {
  Gate* gate = static_cast<Gate*>(self);
  if (gate->refused() || gate->stack_.empty()) return;
  const Level& level = gate->stack_.back();
  if (level.written) {
    // A tag still open means nothing was written inside the element. For <g><title>a</title></g>
    // the title leaves no output, so the group comes out as <g/>.
    gate->out_ += gate->tag_open_ ? "/>" : "</" + level.name + ">";
    gate->tag_open_ = false;
  }
  gate->stack_.pop_back();
  if (gate->stack_.empty()) gate->root_closed_ = true;
}

// Checks the element's place and the document's limits, writes the start of its tag, reads its
// attributes and pushes its level last. A refusal on the way therefore leaves the stack without
// it.
void Gate::start(std::string_view name_view,
                 const std::vector<std::pair<std::string, std::string>>& attrs) {
  const std::string name(name_view);
  const std::string shown = "<" + printable(name, 40) + ">";
  if (stack_.empty() && name != "svg") return refuse("a document whose root is not <svg>");
  const ElementRule* rule = nullptr;
  for (const ElementRule& r : ELEMENTS)
    if (name == r.name) rule = &r;
  if (!rule) return refuse("the element " + shown);
  if (rule->kind == Kind::SVG && !stack_.empty()) return refuse("a nested <svg>");
  if (!stack_.empty() && stack_.back().rule->kind == Kind::TEXT_ONLY)
    return refuse("the element " + shown + " inside <" + stack_.back().name + ">");
  if (rule->kind == Kind::STOP) {
    if (stack_.empty() || stack_.back().rule->kind != Kind::GRADIENT)
      return refuse("a <stop> outside a gradient");
    // Counted on the parent's level, so each gradient has its own count.
    if (++stack_.back().stops > SVG_MAX_GRADIENT_STOPS)
      return refuse(format("a gradient of more than %d stops", int64_t(SVG_MAX_GRADIENT_STOPS)));
  }
  if (++elements_ > SVG_MAX_ELEMENTS)
    return refuse(format("more than %d elements", int64_t(SVG_MAX_ELEMENTS)));
  // The stack does not hold this element yet: with a limit of 3, a third level sees a size of 2
  // and passes, and a fourth sees 3 and is refused.
  if (int(stack_.size()) >= SVG_MAX_DEPTH)
    return refuse(format("elements nested deeper than %d", int64_t(SVG_MAX_DEPTH)));
  Level level;
  level.rule = rule;
  level.name = name;
  if (!stack_.empty()) {
    const Level& parent = stack_.back();
    level.ctm = parent.ctm;
    level.style = parent.style;
    level.layers = parent.layers;
    // Once false it stays false all the way down, so a shape in a group inside defs is not painted
    // either.
    level.drawn = parent.drawn && rule->kind != Kind::DEFS && rule->kind != Kind::GRADIENT;
  }
  level.written = rule->kind != Kind::TEXT_ONLY;
  if (level.written) {
    // The tag left open belongs to an enclosing element, which now turns out to have content. Its
    // '>' waits until here so that an empty element can end in "/>".
    if (tag_open_) out_ += '>';
    out_ += "<" + name;
    if (rule->kind == Kind::SVG) out_ += std::string(" xmlns=\"") + SVG_NAMESPACE + '"';
    tag_open_ = true;
  }
  // Must come before the loop, because a percentage there needs extent_ whatever order the
  // attributes are in.
  if (rule->kind == Kind::SVG) root_attributes(attrs);
  const bool paints =
      rule->kind == Kind::SVG || rule->kind == Kind::GROUP || rule->kind == Kind::SHAPE;
  Geometry geometry;
  for (const auto& [attribute, value] : attrs) {
    if (refused()) return;
    const bool allowed = attribute == "id" || listed(rule->own, attribute) ||
                         (paints && listed(PAINT_ATTRIBUTES, attribute) &&
                          !(rule->kind == Kind::SVG && attribute == "transform"));
    if (!allowed) return refuse("the attribute " + printable(attribute, 40) + " on " + shown);
    // The loop variable hides the method of the same name, hence this->. An id on a title or desc
    // is allowed but neither read nor registered.
    if (level.written) this->attribute(*rule, attribute, value, level, geometry);
  }
  if (refused()) return;
  // Waits for all the attributes, since a shape's geometry and stroke may be given in any order.
  if (rule->kind == Kind::SHAPE) shape(name, level, geometry);
  stack_.push_back(std::move(level));
}

// Reads the root's size and view box first, so percentages anywhere in the
// drawing know what they are of.
void Gate::root_attributes(const std::vector<std::pair<std::string, std::string>>& attrs) {
  std::optional<Length> width, height;
  for (const auto& [attribute, value] : attrs) {
    if (attribute == "viewBox") {
      const std::optional<NumberList> box = read_number_list(value, ' ');
      // A malformed box is passed over without a word here; start's loop reads the same attribute
      // again and refuses it.
      if (box && box->values.size() == 4) {
        work_.view_box = true;
        work_.box_x = box->values[0], work_.box_y = box->values[1];
        work_.box_width = box->values[2], work_.box_height = box->values[3];
      }
    } else if (attribute == "width") {
      width = read_length(value, 0);
    } else if (attribute == "height") {
      height = read_length(value, 0);
    }
  }
  // A percentage is no size in pixels, so it counts as not stated.
  const auto absolute = [](const std::optional<Length>& l) {
    return l && l->text.back() != '%' && l->user > 0 && std::isfinite(l->user);
  };
  // Both sides must be absolute, or the view box decides alone: width 48 and height 100% with a
  // view box of 24 by 12 give 24 x 12.
  if (absolute(width) && absolute(height)) {
    result_.sized = true;
    result_.own_width = width->user, result_.own_height = height->user;
  } else if (work_.view_box && work_.box_width > 0 && work_.box_height > 0) {
    result_.sized = true;
    result_.own_width = work_.box_width, result_.own_height = work_.box_height;
  }
  // One figure serves both axes: with a view box of 200 by 100 it is 200, for heights too. The
  // floor of 1 covers a box with no area, and with neither a box nor a size the coordinate limit
  // stays in force.
  if (work_.view_box)
    extent_ = std::max({std::abs(work_.box_width), std::abs(work_.box_height), 1.0});
  else if (result_.sized)
    extent_ = std::max(result_.own_width, result_.own_height);
}

// Picks the grammar by name, the first match deciding. Each grammar either refuses the value or
// writes the text its reader gave back, not the source text, and updates the level or the geometry
// on the way. Where a value is "inherit", the parent's setting already copied into the level is
// left as it is.
void Gate::attribute(const ElementRule& rule, const std::string& name, std::string_view value,
                     Level& level, Geometry& geometry) {
  const std::string where = name + " on <" + rule.name + ">";
  Style& style = level.style;
  if (name == "version" || name == "baseProfile") return;  // they draw nothing: not written
  if (name == "id") {
    const std::string id(trimmed(value));
    if (!is_id(id)) return refuse("the id " + quoted(value) + " on <" + rule.name + ">");
    // A repeated id would leave open which element a reference means.
    if (!ids_.insert(id).second) return refuse("the id " + quoted(id) + " twice");
    // The map holds true for a radial gradient and false for a linear one; run looks references up
    // in it.
    if (rule.kind == Kind::GRADIENT)
      work_.gradients[id] = std::string_view(rule.name) == "radialGradient";
    return write(name, id);
  }
  if (listed(LENGTH_ATTRIBUTES, name)) {
    const std::optional<Length> v = read_length(value, extent_);
    if (!v) return refuse("the length " + quoted(value) + " in " + where);
    check_coordinate(v->user, where);
    const double u = v->user;
    // The same names on the root or a gradient are checked and written but are no shape's
    // geometry. Lengths such as stroke-width find no field and leave the pointer null.
    if (rule.kind == Kind::SHAPE) {
      double* field = name == "x"        ? &geometry.x
                      : name == "y"      ? &geometry.y
                      : name == "width"  ? &geometry.width
                      : name == "height" ? &geometry.height
                      : name == "rx"     ? &geometry.rx
                      : name == "ry"     ? &geometry.ry
                      : name == "cx"     ? &geometry.cx
                      : name == "cy"     ? &geometry.cy
                      : name == "r"      ? &geometry.r
                      : name == "x1"     ? &geometry.x1
                      : name == "y1"     ? &geometry.y1
                      : name == "x2"     ? &geometry.x2
                      : name == "y2"     ? &geometry.y2
                                         : nullptr;
      if (field) *field = u;
    }
    // Only the size counts for the work: -3 is kept as 3, while the text goes out as read.
    if (name == "stroke-width") style.stroke_width = std::abs(u);
    return write(name, v->text);
  }
  if (listed(NUMBER_ATTRIBUTES, name)) {
    const std::optional<Length> v = read_fraction(value);
    if (!v) return refuse("the number " + quoted(value) + " in " + where);
    check_coordinate(v->user, where);
    if (name == "stroke-miterlimit") style.miter_limit = v->user;
    if (name == "opacity" && v->user < 1 && level.drawn) {
      // Drawn through a layer the size of the picture.
      work_.layers += 1;
      // level.layers still holds the enclosing layers at this point. A path at opacity 0.5 in a
      // group at 0.5 gives two layers, one of them nested, and a depth of 2.
      if (level.layers > 0) work_.nested_layers += 1;
      level.layers += 1;
      work_.layer_depth = std::max(work_.layer_depth, level.layers);
    }
    return write(name, v->text);
  }
  if (name == "viewBox" || name == "points") {
    const std::optional<NumberList> v = read_number_list(value, ' ');
    if (!v || (name == "viewBox" && v->values.size() != 4))
      return refuse("the list " + quoted(value) + " in " + where);
    for (double x : v->values) check_coordinate(x, where);
    if (name == "points") geometry.points = v->values;
    return write(name, v->text);
  }
  if (name == "d") {
    std::optional<PathData> path = read_path(value, SVG_MAX_COORDINATE);
    if (!path) return refuse("the path data " + quoted(value) + " in " + where);
    geometry.path = path->shape;
    return write(name, path->text);
  }
  if (name == "transform" || name == "gradientTransform") {
    const std::optional<Transform> t = read_transform(value);
    if (!t) return refuse("the transform " + quoted(value) + " in " + where);
    check_coordinate(t->largest_offset, "a transform");
    // The level started from the parent's matrix, so this now maps the element's units through
    // each enclosing transform.
    if (name == "transform") level.ctm = level.ctm.times(t->matrix);
    // An element is judged by the accumulated scale, so a scale of 10 inside another of 10 counts
    // as 100. A gradient's transform is judged alone.
    const double scale = name == "transform" ? level.ctm.scale() : t->matrix.scale();
    // Written as a negated test so that NaN is refused too.
    if (!(scale <= SVG_MAX_TRANSFORM_SCALE))
      return refuse(format("a transform scale of %s in %s (at most %s)", figure(scale), where,
                           figure(SVG_MAX_TRANSFORM_SCALE)));
    return write(name, t->text);
  }
  if (name == "stroke-dasharray") {
    if (read_keyword(value, "none", true)) {
      // Clears a pattern taken over from the parent.
      style.dash_period = 0;
      return write(name, "none");
    }
    if (read_keyword(value, "inherit", true)) return write(name, "inherit");
    const std::optional<NumberList> v = read_number_list(value, ',');
    if (!v || v->values.empty() || int(v->values.size()) > SVG_MAX_DASH_VALUES)
      return refuse("the dash pattern " + quoted(value) + " in " + where);
    double period = 0;
    for (double x : v->values) {
      check_coordinate(x, where);
      if (x < 0) return refuse("a negative dash in " + where);
      period += x;
    }
    // An odd list is run through twice before it repeats: 5, 3, 2 becomes 5, 3, 2, 5, 3, 2, a
    // period of 20 rather than 10.
    style.dash_period = v->values.size() % 2 == 1 ? 2 * period : period;
    return write(name, v->text);
  }
  if (name == "fill" || name == "stroke") {
    const std::optional<Paint> p = read_paint(value);
    // A reference that names no id in this document gets a message of its own, ahead of the
    // general one for an unreadable paint.
    if (p && p->kind == Paint::REFERENCE && p->id.empty())
      return refuse("the reference " + quoted(value) + " in " + where +
                    " (only a #id of a gradient here)");
    if (!p) return refuse("the paint " + quoted(value) + " in " + where);
    bool& paints = name == "fill" ? style.fill : style.stroke;
    std::string& gradient = name == "fill" ? style.fill_gradient : style.stroke_gradient;
    // Any paint but "inherit" replaces the flag and the gradient id together, so the two stay in
    // step.
    if (p->kind != Paint::INHERIT) {
      paints = p->kind != Paint::NONE;
      gradient = p->id;
    }
    if (p->kind == Paint::REFERENCE) references_.push_back(Reference{p->id, p->text, where});
    return write(name, p->text);
  }
  if (name == "color" || name == "stop-color") {
    const std::optional<std::string> c = read_color(value);
    if (!c) return refuse("the colour " + quoted(value) + " in " + where);
    return write(name, *c);
  }
  if (name == "preserveAspectRatio") {
    std::string_view v = trimmed(value);
    std::string text;
    if (v.substr(0, 6) == "defer ") text = "defer ", v = trimmed(v.substr(6));
    const size_t space = v.find(' ');
    // With no space found, substr(0, npos) is the whole value. The missing mode then counts as an
    // empty word, which leaves slice false.
    const std::optional<std::string> align = read_keyword(v.substr(0, space), ALIGNMENTS, false);
    const std::optional<std::string> mode =
        space == std::string_view::npos ? std::optional<std::string>("")
                                        : read_keyword(v.substr(space + 1), "meet slice", false);
    if (!align || !mode) return refuse("the alignment " + quoted(value) + " in " + where);
    // How the view box maps the drawing onto its own size.
    work_.stretch = *align == "none";
    work_.slice = *mode == "slice";
    // "none" must not get this far: it has four letters, and substr at offset 5 would throw.
    if (!work_.stretch) {
      const auto at = [&](size_t from) {
        const std::string_view w = std::string_view(*align).substr(from, 3);
        return w == "Min" ? 0.0 : w == "Mid" ? 0.5 : 1.0;
      };
      // For xMidYMax the letters at 1 are Mid and at 5 Max, giving 0.5 across and 1 down.
      work_.align_x = at(1);
      work_.align_y = at(5);
    }
    return write(name, text + *align + (mode->empty() ? "" : " " + *mode));
  }
  for (const KeywordRule& k : KEYWORDS) {
    if (name != k.attribute) continue;
    const std::optional<std::string> word = read_keyword(value, k.words, k.any_case);
    if (!word) return refuse("the keyword " + quoted(value) + " in " + where);
    if (name == "stroke-linecap" && *word != "inherit")
      style.cap = *word == "round" ? Cap::ROUND : *word == "square" ? Cap::SQUARE : Cap::BUTT;
    // The work knows three joins, so arcs counts as round and miter-clip as miter.
    if (name == "stroke-linejoin" && *word != "inherit")
      style.join = *word == "round" || *word == "arcs" ? Join::ROUND
                   : *word == "bevel"                  ? Join::BEVEL
                                                       : Join::MITER;
    return write(name, *word);
  }
  // Every allowed attribute has its grammar above; one that reaches here is
  // a fault of the lists, refused rather than passed on unread.
  refuse("the attribute " + name + " on <" + rule.name + "> (no grammar)");
}

// What one shape asks of the rasteriser, and the dashes it lays down.
void Gate::shape(const std::string& name, const Level& level, Geometry& g) {
  // For a path this already holds what read_path measured; the other shapes start from an empty
  // one and are measured below.
  PathShape s = g.path;
  if (name == "rect" || name == "circle" || name == "ellipse") {
    double x = g.x, y = g.y, w = std::abs(g.width), h = std::abs(g.height);
    double rx = g.rx, ry = g.ry;
    if (name != "rect") {
      if (name == "circle") rx = ry = std::abs(g.r);
      rx = std::abs(rx), ry = std::abs(ry);
      // The box around the centre: cx 10 with radius 4 gives x 6 and width 8.
      x = g.cx - rx, y = g.cy - ry, w = 2 * rx, h = 2 * ry;
    } else {
      // If neither radius is given both stay at -1, and the clamp below makes them 0. The clamp
      // also halves to fit: a radius of 8 on a width of 10 becomes 5.
      if (rx < 0) rx = ry;
      if (ry < 0) ry = rx;
      rx = std::min(std::max(rx, 0.0), w / 2), ry = std::min(std::max(ry, 0.0), h / 2);
    }
    s.reach(x, y);
    s.reach(x + w, y + h);
    // A quarter circle's length at the larger radius, exact for a circle and never short for an
    // ellipse.
    const double corner = PI / 2 * std::max(rx, ry);
    for (int side = 0; side < 4; ++side) {
      // Sides (top, right, bottom, left) and the quarters of an ellipse.
      const double along = side == 0 || side == 3 ? 0 : 1, across = side == 1 || side == 2;
      if (name == "rect") {
        // Counts the full side without taking the rounded corners off, so a rounded rect's length
        // comes out high. The piece below spans just the straight part.
        s.line(side % 2 ? h : w);
        if (side % 2)
          s.piece(x + along * w, y + ry, x + along * w, y + h - ry);
        else
          s.piece(x + rx, y + across * h, x + w - rx, y + across * h);
      }
      if (corner > 0) {
        s.curve(corner);
        // The corners run top left, top right, bottom right, bottom left. The piece covers the
        // whole ellipse the corner is cut from, not its quarter; for a circle all four are the
        // same box.
        const double cx = side == 0 || side == 3 ? x : x + w - 2 * rx;
        const double cy = side < 2 ? y : y + h - 2 * ry;
        s.piece(cx, cy, cx + 2 * rx, cy + 2 * ry);
      }
    }
    s.subpaths = 1;
  } else if (name == "line") {
    s.reach(g.x1, g.y1);
    s.reach(g.x2, g.y2);
    s.line(std::hypot(g.x2 - g.x1, g.y2 - g.y1));
    s.piece(g.x1, g.y1, g.x2, g.y2);
    s.subpaths = 1;
  } else if (name == "polyline" || name == "polygon") {
    const std::vector<double>& p = g.points;
    // Steps by pairs, so a lone last number is left out. The first point has no edge leading to
    // it.
    for (size_t i = 0; i + 1 < p.size(); i += 2) {
      s.reach(p[i], p[i + 1]);
      if (i >= 2) {
        s.line(std::hypot(p[i] - p[i - 2], p[i + 1] - p[i - 1]));
        s.piece(p[i - 2], p[i - 1], p[i], p[i + 1]);
      }
    }
    // The edge from the last point back to the first, which a polyline does not have.
    if (name == "polygon" && p.size() >= 4) {
      s.line(std::hypot(p[0] - p[p.size() - 2], p[1] - p.back()));
      s.piece(p[0], p[1], p[p.size() - 2], p.back());
    }
    s.subpaths = 1;
  }
  const Style& style = level.style;
  double dashes = 0;
  if (style.stroke && style.dash_period > 0) {
    // Length over period, both in user units: 100 units with a period of 20 count as 5. The sum is
    // taken before the test for drawn, so shapes inside defs use up the cap too.
    dashes = s.length / style.dash_period;
    dashes_ += dashes;
    if (!(dashes_ <= SVG_MAX_DASHES))
      return refuse(format("dashed strokes of about %s dashes (at most %s)", figure(dashes_),
                           figure(SVG_MAX_DASHES)));
  }
  if (!level.drawn) return;
  // Only recorded here; its cost depends on the pixel size, which is not known until
  // svg_work_refusal.
  ShapeWork w;
  w.element = name;
  w.ctm = level.ctm;
  w.geometry = s;
  w.fill = style.fill;
  w.fill_gradient = style.fill_gradient;
  w.stroke = style.stroke;
  w.stroke_gradient = style.stroke_gradient;
  w.stroke_width = style.stroke_width;
  w.cap = style.cap;
  w.join = style.join;
  w.miter_limit = style.miter_limit;
  w.dashes = dashes;
  w.dash_period = style.dash_period;
  work_.shapes.push_back(std::move(w));
}

SvgGateResult Gate::run(std::string_view doc) {
  xmlSAXHandler sax;
  // A zeroed handler means the parser drops what it would report there: character data and
  // comments have none, so neither reaches the output.
  std::memset(&sax, 0, sizeof sax);
  // Without this mark the parser would not use the namespace-aware element callbacks or the
  // structured error callback.
  sax.initialized = XML_SAX2_MAGIC;
  sax.startElementNs = on_start;
  sax.endElementNs = on_end;
  sax.internalSubset = on_doctype;
  sax.getEntity = on_entity;
  sax.processingInstruction = on_instruction;
  sax.cdataBlock = on_cdata;
  sax.serror = on_error;
  context_ = lib_.create(&sax, this, nullptr, 0, nullptr);
  if (!context_) {
    result_.refusal = "no memory for the XML parser";
    return result_;
  }
  // No entity of the document's own can exist (the document type that could
  // declare one stops the parse), so substituting hands over the references
  // to characters and the five predefined entities decoded.
  lib_.use_options(context_, XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_IGNORE_ENC |
                                 XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  // The whole document goes in as one final chunk. The cast to int relies on svg_gate having
  // checked the size against SVG_MAX_BYTES.
  const int status = lib_.parse(context_, doc.data(), int(doc.size()), 1);
  lib_.free(context_);
  // Cleared so that a refusal below does not try to stop a freed parser.
  context_ = nullptr;
  // A parse stopped by refuse may report failure as well, so the gate's own reason goes first. The
  // root test catches input that ends without a complete document.
  if (!refused() && (status != 0 || !root_closed_))
    refusal_ = "malformed markup" + (parse_error_.empty() ? "" : " (" + parse_error_ + ")");
  for (const Reference& r : references_) {
    if (refused()) break;
    if (!work_.gradients.count(r.id))
      refuse("the reference " + quoted(r.text) + " in " + r.where + " (no gradient of that id)");
  }
  if (refused()) {
    // A fresh result, because result_ may already hold the size read from the root.
    SvgGateResult refused_result;
    refused_result.refusal = refusal_;
    return refused_result;
  }
  work_.elements = elements_;
  result_.document = std::move(out_);
  // Shared and constant, so copies of the result point at the same work instead of duplicating it.
  result_.work = std::make_shared<const DrawingWork>(std::move(work_));
  return result_;
}

}  // namespace

SvgGateResult svg_gate(std::string_view document) {
  SvgGateResult r;
  // The cheap tests come first, so a document turned down by one of them does not make the XML
  // library load.
  if (document.size() > SVG_MAX_BYTES) {
    r.refusal = format("a document of %d bytes (at most %d)", int64_t(document.size()),
                       int64_t(SVG_MAX_BYTES));
    return r;
  }
  if (const size_t bad = first_bad_byte(document); bad != std::string_view::npos) {
    // printable writes such a byte as \xNN, and substr(2) leaves the two digits: 0xFF for a stray
    // FF.
    r.refusal = format("a document that is not UTF-8 (byte %d is 0x%s)", int64_t(bad),
                       printable(document.substr(bad, 1), 8).substr(2));
    return r;
  }
  // Letter case does not matter, and a document that declares no encoding passes.
  if (const std::optional<std::string> encoding = declared_encoding(document);
      encoding && lower(*encoding) != "utf-8") {
    r.refusal = "the declared encoding " + quoted(*encoding) + " (only UTF-8)";
    return r;
  }
  const Xml& lib = xml();
  if (!lib.error.empty()) {
    r.refusal = "no XML parser (" + printable(lib.error, 160) + ")";
    return r;
  }
  return Gate(lib).run(document);
}

// Weighs the recorded work for one target size; empty means accepted. The own size comes from the
// caller, so it can be the one the drawing library read or the gate's own reading.
std::string svg_work_refusal(const SvgGateResult& gated, int width, int height, double own_width,
                             double own_height) {
  if (!gated.accepted()) return gated.refusal;
  if (!gated.work) return "";
  return work_refusal(*gated.work, width, height, own_width, own_height);
}

// Gives the verdict from the gate's own reading alone, without opening the drawing library. An
// empty string means nothing was found to refuse.
std::string svg_refusal(std::string_view document, int width, int height) {
  const SvgGateResult gated = svg_gate(document);
  if (!gated.accepted()) return gated.refusal;
  // A document that states no size is taken to be as large as the target, so it is weighed
  // unscaled.
  double own_width = width, own_height = height;
  if (gated.sized) own_width = gated.own_width, own_height = gated.own_height;
  if (width == 0 && height == 0) {
    if (!gated.sized) return "";  // nothing to size it by: the rasteriser says so
    // Rounded up so that a part pixel gets a whole one: 10.2 becomes 11.
    const double w = std::ceil(own_width), h = std::ceil(own_height);
    // The sides are compared as doubles before the casts, because converting a value too large for
    // int64_t is undefined. The negation also turns away NaN.
    if (!(w <= MAX_IMAGE_SIDE && h <= MAX_IMAGE_SIDE && image_size_allowed(int64_t(w), int64_t(h))))
      return format("its own size of %s x %s pixels (past the picture caps)", figure(w), figure(h));
    width = int(w), height = int(h);
  }
  return svg_work_refusal(gated, width, height, own_width, own_height);
}

}  // namespace vellicor::engine
