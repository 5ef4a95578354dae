/*
 * Converts Variants to JSON text and back by recursion, one case per type. Writing appends to a
 * single string passed down the levels. Parsing first scans the raw text for excessive nesting,
 * then lets nlohmann build a tree, then copies that tree into Variants; a parse failure comes back
 * as a message with a line number instead of an exception.
 */
#include "engine/core/json.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/text.h"

namespace vellicor::engine {

namespace {
using ojson = nlohmann::ordered_json;

// `depth` is the level of the value being written; its children are indented one deeper and its
// closing bracket lines up with it. With a tab indent, [1, 2] becomes "[", a tabbed "1,", a tabbed
// "2" and "]" on four lines; with an empty indent it stays "[1, 2]".
void write(const Variant& v, const JsonWriteOptions& o, int depth, std::string& out) {
  auto newline = [&](int d) {
    if (o.indent.empty()) return;
    out += '\n';
    for (int i = 0; i < d; ++i) out += o.indent;
  };
  switch (v.type()) {
    case Variant::Type::NIL:
      out += "null";
      break;
    case Variant::Type::BOOL:
      out += v.as_bool() ? "true" : "false";
      break;
    case Variant::Type::INT:
      out += std::to_string(v.as_int());
      break;
    case Variant::Type::FLOAT: {
      double d = v.as_float();
      // JSON has no NaN or infinity, so they become null and read back as NIL, not as a number.
      out += std::isfinite(d) ? format_real(d) : "null";
      break;
    }
    case Variant::Type::STRING:
      out += quote_string(*v.string_ptr());
      break;
    case Variant::Type::ARRAY: {
      const Array& a = *v.array_ptr();
      if (a.is_empty()) {
        out += "[]";
        break;
      }
      out += '[';
      for (int64_t i = 0; i < a.size(); ++i) {
        if (i) out += o.indent.empty() ? ", " : ",";
        newline(depth + 1);
        write(a[i], o, depth + 1, out);
      }
      newline(depth);
      out += ']';
      break;
    }
    case Variant::Type::DICTIONARY: {
      const Dictionary& d = *v.dict_ptr();
      if (d.is_empty()) {
        out += "{}";
        break;
      }
      std::vector<const Dictionary::Entry*> entries;
      for (const auto& e : d) entries.push_back(&e);
      // Sorts pointers, leaving the dictionary's own order alone. Being stable, it keeps insertion
      // order between keys whose text is equal.
      if (o.sort_keys)
        std::stable_sort(entries.begin(), entries.end(), [](auto* a, auto* b) {
          return a->first.stringify() < b->first.stringify();
        });
      out += '{';
      bool first = true;
      for (const auto* e : entries) {
        if (!first) out += o.indent.empty() ? ", " : ",";
        first = false;
        newline(depth + 1);
        // Object keys must be strings in JSON, so a key of another type is written as its text and
        // reads back as a string.
        out += quote_string(e->first.stringify());
        out += ": ";
        write(e->second, o, depth + 1, out);
      }
      newline(depth);
      out += '}';
      break;
    }
    default:
      out += quote_string(v.stringify());
      break;
  }
}

Variant from_json(const ojson& j) {
  switch (j.type()) {
    case ojson::value_t::null:
      return {};
    case ojson::value_t::boolean:
      return j.get<bool>();
    case ojson::value_t::number_integer:
      return j.get<int64_t>();
    // The parser stores non-negative integers as unsigned, so an ordinary 5 arrives here too. A
    // value above INT64_MAX, such as 9223372036854775808, becomes a double and may lose its low
    // digits.
    case ojson::value_t::number_unsigned: {
      uint64_t u = j.get<uint64_t>();
      if (u > uint64_t(INT64_MAX)) return double(u);
      return int64_t(u);
    }
    case ojson::value_t::number_float:
      return j.get<double>();
    case ojson::value_t::string:
      return j.get<std::string>();
    case ojson::value_t::array: {
      Array a;
      a.reserve(int64_t(j.size()));
      for (const auto& x : j) a.push_back(from_json(x));
      return a;
    }
    case ojson::value_t::object: {
      Dictionary d;
      for (auto it = j.begin(); it != j.end(); ++it) d.set(it.key(), from_json(it.value()));
      return d;
    }
    default:
      return {};
  }
}

// Values nest by recursion here and in Variant, so a hostile file of a
// million '[' would run the stack out: deeper text is refused before parsing.
constexpr int MAX_DEPTH = 512;

// The byte offset where the nesting first goes deeper than MAX_DEPTH, or npos.
size_t too_deep_at(std::string_view text) {
  // Brackets inside strings do not count, and the character after a backslash is skipped so that
  // an escaped quote does not end the string. 512 open levels pass; the opener of the 513th is
  // reported.
  int depth = 0;
  bool in_string = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > MAX_DEPTH) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string_view::npos;
}
}  // namespace

std::string to_json(const Variant& value, const JsonWriteOptions& options) {
  std::string out;
  write(value, options, 0, out);
  if (options.final_newline) out += '\n';
  return out;
}

JsonParseResult parse_json(std::string_view text) {
  JsonParseResult r;
  // Must come before the parse and from_json, since the recursion it guards against happens after
  // it.
  if (size_t at = too_deep_at(text); at != std::string_view::npos) {
    r.error_line = 1 + int(std::count(text.begin(), text.begin() + long(at), '\n'));
    r.error = "line " + std::to_string(r.error_line) + ": nested deeper than " +
              std::to_string(MAX_DEPTH) + " levels";
    return r;
  }
  try {
    ojson j = ojson::parse(text.begin(), text.end());
    r.value = from_json(j);
    r.ok = true;
  } catch (const nlohmann::json::parse_error& e) {
    // Find the line of the byte offset nlohmann reports.
    size_t at = std::min(e.byte == 0 ? 0 : e.byte - 1, text.size());
    r.error_line = 1 + int(std::count(text.begin(), text.begin() + long(at), '\n'));
    std::string what = e.what();
    // Keeps what follows the first ": ", dropping the library's own prefix, as the line number is
    // already given.
    size_t colon = what.find(": ");
    r.error = "line " + std::to_string(r.error_line) + ": " +
              (colon == std::string::npos ? what : what.substr(colon + 2));
  } catch (const std::exception& e) {
    r.error = e.what();
  }
  return r;
}

}  // namespace vellicor::engine
