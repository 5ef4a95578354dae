#include "rules/pf2e_statistic.h"

#include "rules/pf2e_record_values.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

// One pass of the stacking rule. Types are compared case-insensitively in
// place and held as views of the callers' texts, so summing allocates nothing
// for the few types a list holds. The three named types have slots of their
// own, told apart by length first; other types are searched. The total does
// not depend on the order of the slots.
// `word` is lower-case; types are nearly always given lower-cased already,
// so the exact comparison usually settles it.
inline bool is_type(std::string_view type, std::string_view word) {
  return type == word || rules::equals_ignore_case(type, word);
}

class Stacker {
 public:
  // `type` must outlive the stacker.
  void add(int64_t amount, std::string_view type) {
    amount = rules::clamp_number(amount);
    Slot* slot;
    switch (type.size()) {
      case 4:
        slot = is_type(type, PF2eModifier::TYPE_ITEM) ? &item_ : find(type);
        break;
      case 6:
        slot = is_type(type, PF2eModifier::TYPE_STATUS) ? &status_ : find(type);
        break;
      case 7:
        if (is_type(type, PF2eModifier::TYPE_UNTYPED)) {
          untyped_ += amount;
          return;
        }
        slot = find(type);
        break;
      case 12:
        slot = is_type(type, PF2eModifier::TYPE_CIRCUMSTANCE) ? &circumstance_ : find(type);
        break;
      default:
        slot = find(type);
    }
    slot->take(amount);
  }

  int64_t total() const {
    int64_t sum = untyped_ + item_.sum() + status_.sum() + circumstance_.sum();
    for (size_t i = 0; i < count_; ++i) sum += slot(i).sum();
    return sum;
  }

 private:
  // The highest bonus (0 when none) and the lowest penalty (0 when none).
  struct Slot {
    std::string_view type;
    int64_t bonus = 0;
    int64_t penalty = 0;
    void take(int64_t amount) {
      if (amount >= 0) {
        if (amount > bonus) bonus = amount;
      } else if (amount < penalty) {
        penalty = amount;
      }
    }
    int64_t sum() const { return bonus + penalty; }
  };
  static constexpr size_t INLINE_SLOTS = 4;

  const Slot& slot(size_t i) const {
    return i < INLINE_SLOTS ? inline_[i] : extra_[i - INLINE_SLOTS];
  }
  Slot& slot(size_t i) { return i < INLINE_SLOTS ? inline_[i] : extra_[i - INLINE_SLOTS]; }

  Slot* find(std::string_view type) {
    for (size_t i = 0; i < count_; ++i)
      if (rules::equals_ignore_case(slot(i).type, type)) return &slot(i);
    if (count_ >= INLINE_SLOTS) extra_.emplace_back();
    Slot& s = slot(count_++);
    s.type = type;
    return &s;
  }

  int64_t untyped_ = 0;
  Slot item_, status_, circumstance_;
  size_t count_ = 0;
  Slot inline_[INLINE_SLOTS];
  std::vector<Slot> extra_;
};

}  // namespace

PF2eStatistic::PF2eStatistic(std::string_view stat_name, int64_t stat_base,
                             std::string_view stat_attribute_key, int64_t stat_proficiency_rank,
                             int64_t stat_level, std::vector<PF2eModifier> stat_modifiers)
    : name(stat_name),
      base(rules::clamp_number(stat_base)),
      attribute_key(rules::lower_ascii(stat_attribute_key)),
      proficiency_rank(stat_proficiency_rank),
      level(rules::clamp_number(stat_level)),
      modifiers(std::move(stat_modifiers)) {}

int64_t PF2eStatistic::total(const PF2eAttributes* attributes) const {
  int64_t attribute = 0;
  if (!attribute_key.empty() && attributes) attribute = attributes->get_modifier(attribute_key);
  return rules::clamp_number(base) + attribute + PF2eProficiency::bonus(proficiency_rank, level) +
         stacked_modifier_total(modifiers);
}

int64_t PF2eStatistic::stacked_modifier_total(const std::vector<PF2eModifier>& modifiers) {
  Stacker s;
  for (const PF2eModifier& m : modifiers) s.add(m.amount, m.type);
  return s.total();
}

int64_t PF2eStatistic::stacked_modifier_total(const Array& modifiers) {
  Stacker s;
  // Types that are not texts are turned to text here; reserved up front so
  // the stacker's views of them stay valid.
  std::vector<std::string> made_types;
  for (const Variant& v : modifiers) {
    if (v.is_object()) {
      if (auto m = v.as<PF2eModifier>()) {
        // The object lives in the list, so a view of its type stays valid.
        s.add(m->amount, m->type);
      }
    } else if (const Dictionary* d = v.dict_ptr()) {
      // Both keys in one walk over the record.
      const Variant* amount_value = nullptr;
      const Variant* type = nullptr;
      for (const auto& [key, value] : *d) {
        const std::string* name = key.string_ptr();
        if (!name) continue;
        const std::string_view k(*name);
        if (!amount_value && k == "amount")
          amount_value = &value;
        else if (!type && k == "type")
          type = &value;
      }
      const int64_t amount = amount_value ? rules::whole_number(*amount_value, 0) : 0;
      if (!type) {
        s.add(amount, PF2eModifier::TYPE_UNTYPED);
      } else if (const std::string* t = type->string_ptr()) {
        s.add(amount, *t);
      } else {
        if (made_types.capacity() == 0) made_types.reserve(size_t(modifiers.size()));
        made_types.push_back(rules::text(*type));
        s.add(amount, made_types.back());
      }
    }
  }
  return s.total();
}

}  // namespace vellicor
