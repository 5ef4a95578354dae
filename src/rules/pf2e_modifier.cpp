/*
 * Builds typed modifiers and reads them back from objects or loose records. Construction and
 * reading both bring the type to lower case, so types can be compared as plain text. The list
 * reader calls the single reader for each entry and keeps those it accepts.
 */
#include "rules/pf2e_modifier.h"

#include "rules/pf2e_record_values.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {
int64_t magnitude(int64_t v) {
  // Clamping comes before the sign change because the lowest int64 has no positive counterpart to
  // negate to.
  v = rules::clamp_number(v);
  return v < 0 ? -v : v;
}
}  // namespace

PF2eModifier::PF2eModifier(int64_t modifier_amount, std::string_view modifier_type,
                           std::string_view modifier_source)
    : amount(rules::clamp_number(modifier_amount)),
      type(rules::lower_ascii(modifier_type)),
      source(modifier_source) {}

PF2eModifier PF2eModifier::bonus(int64_t amount, std::string_view type, std::string_view source) {
  return PF2eModifier(magnitude(amount), type, source);
}

PF2eModifier PF2eModifier::penalty(int64_t amount, std::string_view type, std::string_view source) {
  return PF2eModifier(-magnitude(amount), type, source);
}

Dictionary PF2eModifier::to_dictionary() const {
  Dictionary d;
  d.set("amount", amount);
  d.set("type", type);
  d.set("source", source);
  return d;
}

bool PF2eModifier::from_variant(const Variant& value, PF2eModifier& out) {
  if (value.is_object()) {
    auto m = value.as<PF2eModifier>();
    if (!m) return false;
    // The fields are public and may have been edited, so the constructor is run again to clamp the
    // amount and lower the type.
    out = PF2eModifier(m->amount, m->type, m->source);
    return true;
  }
  const Dictionary* d = value.dict_ptr();
  // Both refusals return before `out` is written, so it keeps its old value.
  if (!d) return false;
  // The three keys in one walk, written into `out` in place: modifier lists
  // are read on every attack.
  const Variant* amount = nullptr;
  const Variant* type = nullptr;
  const Variant* source = nullptr;
  for (const auto& [key, v] : *d) {
    const std::string* name = key.string_ptr();
    if (!name) continue;
    const std::string_view k(*name);
    if (!amount && k == "amount")
      amount = &v;
    else if (!type && k == "type")
      type = &v;
    else if (!source && k == "source")
      source = &v;
  }
  // Each of the three fields is assigned even when its key is missing, since `out` may still hold
  // an earlier modifier.
  out.amount = amount ? rules::whole_number(*amount, 0) : 0;
  if (!type) {
    out.type = TYPE_UNTYPED;
  } else if (const std::string* t = type->string_ptr()) {
    out.type = *t;
    for (char& c : out.type)
      if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  } else {
    out.type = rules::lower_ascii(rules::text(*type));
  }
  if (!source)
    out.source.clear();
  else if (const std::string* s = source->string_ptr())
    out.source = *s;
  else
    out.source = rules::text(*source);
  return true;
}

std::vector<PF2eModifier> PF2eModifier::list_from_variant(const Variant& list) {
  std::vector<PF2eModifier> out;
  const Array* a = list.array_ptr();
  if (!a) return out;
  out.reserve(size_t(a->size()));
  for (const Variant& v : *a) {
    // The entry is read straight into its place in the list, and removed again if it turns out not
    // to be a modifier.
    out.emplace_back();
    if (!from_variant(v, out.back())) out.pop_back();
  }
  return out;
}

}  // namespace vellicor
