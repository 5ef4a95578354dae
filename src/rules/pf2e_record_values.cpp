/*
 * Reads loosely typed record values as numbers, flags, texts, containers and word lists, falling
 * back instead of failing. The overloads that take a dictionary and a key look the value up with
 * find and, when it is there, convert it by its stored type. Absent keys and unsuitable types thus
 * mostly end in the same default, text being the exception because it can render other types. The
 * functions share no state and leave their inputs unchanged.
 */
#include "rules/pf2e_record_values.h"

#include <algorithm>
#include <cmath>

namespace vellicor::rules {

using engine::Array;
using engine::Dictionary;
using engine::Variant;

const Variant* find(const Dictionary& d, std::string_view key) {
  // Past this size the dictionary's own index is quicker.
  constexpr int64_t SCAN_LIMIT = 16;
  if (d.size() > SCAN_LIMIT) return d.find(Variant(key));
  for (const auto& [k, v] : d) {
    const std::string* s = k.string_ptr();
    // Keys that are not text have no string pointer and are passed over. The result points at the
    // entry itself, so it must not be used after that entry is gone.
    if (s && *s == key) return &v;
  }
  return nullptr;
}

int64_t whole_number(const Variant& v, int64_t def) {
  if (v.is_int()) return clamp_number(v.as_int());
  if (v.is_float()) {
    double f = v.as_float();
    if (!std::isfinite(f)) return def;
    f = std::trunc(f);
    // The limits are tested on the double because casting one outside the int64_t range is
    // undefined, and NaN has to be gone by now since it would pass both tests. 5e12 gives
    // 1000000000 and -2.7 gives -2.
    if (f <= double(-RECORD_NUMBER_LIMIT)) return -RECORD_NUMBER_LIMIT;
    if (f >= double(RECORD_NUMBER_LIMIT)) return RECORD_NUMBER_LIMIT;
    return int64_t(f);
  }
  return def;
}

int64_t whole_number(const Dictionary& d, std::string_view key, int64_t def) {
  const Variant* v = find(d, key);
  return v ? whole_number(*v, def) : def;
}

bool is_whole_int(const Variant& v) {
  return v.is_int();
}

bool flag(const Variant& v, bool def) {
  if (v.is_bool()) return v.as_bool();
  if (v.is_int()) return v.as_int() != 0;
  if (v.is_float()) return v.as_float() != 0.0;
  return def;
}

bool flag(const Dictionary& d, std::string_view key, bool def) {
  const Variant* v = find(d, key);
  return v ? flag(*v, def) : def;
}

std::string text(const Variant& v) {
  if (const std::string* s = v.string_ptr()) return *s;
  if (v.is_nil()) return std::string();
  return v.stringify();
}

std::string text(const Dictionary& d, std::string_view key, std::string_view def) {
  const Variant* v = find(d, key);
  // `def` stands in only for an absent key; a stored nil gives "" instead.
  return v ? text(*v) : std::string(def);
}

Dictionary dict(const Dictionary& d, std::string_view key) {
  const Variant* v = find(d, key);
  if (v && v->dict_ptr()) return *v->dict_ptr();
  return Dictionary();
}

Array array(const Dictionary& d, std::string_view key) {
  const Variant* v = find(d, key);
  if (v && v->array_ptr()) return *v->array_ptr();
  return Array();
}

std::string lower_ascii(std::string_view s) {
  std::string out(s);
  // Bytes outside A to Z stay as they are, so multi-byte UTF-8 characters survive.
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

namespace {
bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
}  // namespace

// The result shares the caller's characters and is valid only as long as they are. For an
// all-blank text the second loop stops at `b`, which leaves an empty view.
std::string_view trim_view(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && is_blank(s[b])) ++b;
  while (e > b && is_blank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

std::vector<std::string> word_list(const std::vector<std::string>& words, bool trim) {
  std::vector<std::string> out;
  out.reserve(words.size());
  for (const std::string& w : words) {
    const std::string_view v = trim ? trim_view(w) : std::string_view(w);
    // Tested after trimming: with `trim`, {"Fire", " ", "fire", "Cold"} gives {"fire", "cold"};
    // without it the " " is kept as a word.
    if (v.empty()) continue;
    // Only a word with a capital needs a lowered copy before the search for repeats; others are
    // compared as views and copied once they are kept.
    if (has_upper_ascii(v)) {
      std::string word = lower_ascii(v);
      if (std::find(out.begin(), out.end(), word) == out.end()) out.push_back(std::move(word));
    } else if (std::find(out.begin(), out.end(), v) == out.end()) {
      out.emplace_back(v);
    }
  }
  return out;
}

std::vector<std::string> word_list(const Variant& words, bool trim) {
  const Array* list = words.array_ptr();
  if (!list) return {};
  std::vector<std::string> raw;
  raw.reserve(size_t(list->size()));
  // A nil item becomes "" here and is then dropped as empty by the other overload.
  for (const Variant& w : *list) raw.push_back(text(w));
  return word_list(raw, trim);
}

}  // namespace vellicor::rules
