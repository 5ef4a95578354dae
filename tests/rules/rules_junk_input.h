// Test support for the rules' bad-input tables: each key of a record that
// exercises an entry point is set in turn to each junk value, and the answer
// must equal the answer without that key (a value of the wrong kind reads
// as the key's absence). A junk value that is in fact a value for its key
// (a text under a key read as text, say) is skipped, by a predicate each
// table gives. Objects in the answers are compared by their records.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/variant.h"
#include "rules/pf2e_damage_instance.h"
#include "rules/pf2e_modifier.h"

namespace vellicor::rules_junk {

// Wrong kinds for any key: a text, a list holding nil and a list, a record,
// nil, and an object of an unrelated class where a state object belongs.
inline const std::vector<engine::Variant>& values() {
  static const std::vector<engine::Variant> junk = {
      engine::Variant("seven"), engine::Variant(engine::Array{engine::Variant(), engine::Array()}),
      engine::Variant(engine::Dictionary{{"zz", 1}}), engine::Variant(),
      engine::Variant(std::make_shared<PF2eModifier>(3))};
  return junk;
}

inline engine::Dictionary with(engine::Dictionary d, const std::string& key,
                               const engine::Variant& value) {
  d.set(key, value);
  return d;
}

inline engine::Dictionary without(engine::Dictionary d, const std::string& key) {
  d.erase(key);
  return d;
}

// Objects compared by their records, so the answers of two calls compare.
inline engine::Variant canonical(const engine::Variant& v) {
  if (auto packet = v.as<PF2eDamageInstance>()) return packet->to_dictionary();
  if (auto modifier = v.as<PF2eModifier>()) return modifier->to_dictionary();
  if (const engine::Array* a = v.array_ptr()) {
    engine::Array out;
    for (const engine::Variant& e : *a) out.push_back(canonical(e));
    return out;
  }
  if (const engine::Dictionary* d = v.dict_ptr()) {
    engine::Dictionary out;
    for (const auto& [k, e] : *d) out.set(k, canonical(e));
    return out;
  }
  return v;
}

// Whether `value` is a real value for `key`, so it is no junk there.
using ValueFor = std::function<bool(const std::string& key, const engine::Variant& value)>;

// Any text under one of `keys` (and, with `ids`, under a key ending "_id").
inline ValueFor text_under(std::set<std::string> keys, bool ids = false) {
  return [keys = std::move(keys), ids](const std::string& key, const engine::Variant& value) {
    if (!value.string_ptr()) return false;
    if (ids && key.size() > 3 && key.compare(key.size() - 3, 3, "_id") == 0) return true;
    return keys.count(key) > 0;
  };
}

struct EntryPoint {
  const char* name;
  std::function<engine::Dictionary(const engine::Dictionary&)> call;
  engine::Dictionary base;  // a record that exercises every key
};

// Each junk value under each key of the base answers as the key's absence.
// With `every_key_matters`, each key must also change the base's answer, so
// a junk value that slipped through would show.
inline void expect_reads_as_absent(const EntryPoint& e, const ValueFor& is_value,
                                   bool every_key_matters = false) {
  SCOPED_TRACE(e.name);
  for (const auto& [k, v] : e.base) {
    const std::string key = k.stringify();
    const engine::Variant expected = canonical(e.call(without(e.base, key)));
    if (every_key_matters) {
      EXPECT_NE(canonical(e.call(e.base)), expected) << key << " changes nothing in the base";
    }
    for (const engine::Variant& junk : values()) {
      if (is_value(key, junk)) continue;
      EXPECT_EQ(canonical(e.call(with(e.base, key, junk))), expected)
          << key << " = " << junk.stringify();
    }
  }
}

}  // namespace vellicor::rules_junk
