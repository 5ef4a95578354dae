/*
 * Works out what a set of damage packets does to a target: doubling and immunity, then weaknesses,
 * then the best use of the resistances, then the total. The public overloads turn records into
 * packets and DamageDefenses and end in resolve_packets, which compares labels in normal form. The
 * steps hand their amounts on through ResolvedDamagePacket::final, so their order changes the
 * result: a weakness raises what a resistance may then take off. Packet labels are normalised
 * during the call, but defense labels must already be normal, as DamageDefenses::from_dictionary
 * leaves them.
 */
#include "rules/pf2e_damage_resolver.h"

#include <algorithm>
#include <cstring>
#include <forward_list>

#include "rules/pf2e_record_values.h"
#include "rules/pf2e_resistance_assignment.h"
#include "rules/pf2e_small_list.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

// Exceptions: a list of labels, or one label given without a list.
std::vector<std::string> exception_labels(const Variant& v) {
  std::vector<std::string> out;
  if (const Array* a = v.array_ptr()) {
    for (const Variant& e : *a) out.push_back(PF2eDamageResolver::normal_label_of(e));
  } else if (!v.is_nil()) {
    out.push_back(PF2eDamageResolver::normal_label_of(v));
  }
  // An empty label may remain in the list; it excludes nothing, because a packet's working labels
  // hold no empty ones.
  return out;
}

// A bare 5 and a record with `value` 5 mean the same, but only the record form can carry
// exceptions. Entries of other kinds and values of 0 or less are dropped. The map's order is kept,
// and weaknesses and resistances are later worked through in that order.
std::vector<DamageDefenseEntry> defense_entries(const Dictionary& record, std::string_view key) {
  std::vector<DamageDefenseEntry> out;
  const Variant* map = rules::find(record, key);
  if (!map || !map->dict_ptr()) return out;
  out.reserve(size_t(map->dict_ptr()->size()));
  for (const auto& [label, entry] : *map->dict_ptr()) {
    DamageDefenseEntry e;
    if (entry.is_number()) {
      e.value = rules::whole_number(entry, 0);
    } else if (const Dictionary* d = entry.dict_ptr()) {
      e.value = rules::whole_number(*d, "value", 0);
      const Variant* ex = rules::find(*d, "except");
      // The longer key is read only when `except` is absent; the two lists are not merged.
      if (!ex) ex = rules::find(*d, "exceptions");
      if (ex) e.exceptions = exception_labels(*ex);
    } else {
      continue;
    }
    if (e.value <= 0) continue;
    e.label = PF2eDamageResolver::normal_label_of(label);
    out.push_back(std::move(e));
  }
  return out;
}

// Label normal form is most often what a label already is; such a label is
// used as it stands and only the others are made anew.
struct LabelChars {
  bool changed[256] = {};  // lower-cased or made "_"
  bool blank[256] = {};    // trimmed at either end
  constexpr LabelChars() {
    for (int c = 'A'; c <= 'Z'; ++c) changed[c] = true;
    changed[int('-')] = changed[int(' ')] = true;
    for (char c : {' ', '\t', '\n', '\r', '\f', '\v'}) blank[static_cast<unsigned char>(c)] = true;
  }
};
constexpr LabelChars LABEL_CHARS;

// Must agree with normal_label: a character which that function alters has to be marked in
// LABEL_CHARS, or an unconverted label would pass as normal and match nothing.
bool is_normal_label(std::string_view s) {
  // Also keeps front() and back() below from being called on an empty text, which is undefined.
  if (s.empty()) return true;
  if (LABEL_CHARS.blank[static_cast<unsigned char>(s.front())] ||
      LABEL_CHARS.blank[static_cast<unsigned char>(s.back())])
    return false;
  bool changed = false;
  for (char c : s) changed |= LABEL_CHARS.changed[static_cast<unsigned char>(c)];
  return !changed;
}

// Labels differ mostly in length or first letter; those are looked at first.
inline bool same_label(std::string_view a, std::string_view b) {
  // The empty test comes before a[0] because a view of no characters has no first one to read.
  return a.size() == b.size() &&
         (a.empty() || (a[0] == b[0] && std::memcmp(a.data(), b.data(), a.size()) == 0));
}

// Views of labels in normal form, valid while the store and the packets live.
class LabelStore {
 public:
  std::string_view normal(std::string_view raw) {
    if (is_normal_label(raw)) return raw;
    made_.push_front(PF2eDamageResolver::normal_label(raw));
    return made_.front();
  }

 private:
  // A vector would move its strings as it grew, and views of short strings, whose characters may
  // sit inside the string object, would dangle.
  std::forward_list<std::string> made_;  // stable addresses, nothing allocated when unused
};

template <typename List>
bool has_label(const List& list, std::string_view label) {
  for (const auto& l : list)
    if (same_label(l, label)) return true;
  return false;
}

// A packet as the resolver works on it: its type and its labels (type, then
// categories) in normal form, no empties or repeats. The labels are views of
// the packet's own texts or of the store, listed in Packets::labels_.
struct Working {
  std::string_view type;
  // A half-open range of indexes into labels_; both ends are equal when the packet has no labels.
  uint32_t labels_begin = 0;
  uint32_t labels_end = 0;
};

class Packets {
 public:
  Packets(const std::vector<const PF2eDamageInstance*>& packets, LabelStore& store) {
    size_t label_count = 0;
    // An upper bound of one type plus the categories per packet; skipped empties and repeats just
    // leave room over.
    for (const PF2eDamageInstance* p : packets) label_count += p->categories.size() + 1;
    labels_.reserve(label_count);
    work_.reserve(packets.size());
    for (const PF2eDamageInstance* p : packets) {
      Working w;
      w.type = store.normal(p->damage_type);
      w.labels_begin = uint32_t(labels_.size());
      // An empty type is not listed as a label, but w.type keeps it, so packets without a type
      // still form one group for resistances.
      if (!w.type.empty()) labels_.push_back(w.type);
      for (const std::string& raw : p->categories) {
        const std::string_view l = store.normal(raw);
        // Looks only at this packet's own labels, so two packets may both list "physical".
        // Comparing after normalisation also drops spellings that become equal, such as "cold
        // iron" beside "cold-iron".
        if (!l.empty() && !has_label(labels(w.labels_begin, labels_.size()), l))
          labels_.push_back(l);
      }
      w.labels_end = uint32_t(labels_.size());
      work_.push_back(w);
    }
  }

  size_t size() const { return work_.size(); }
  const Working& operator[](size_t i) const { return work_[i]; }

  struct Range {
    const std::string_view* b;
    const std::string_view* e;
    const std::string_view* begin() const { return b; }
    const std::string_view* end() const { return e; }
  };
  Range labels(size_t i) const { return labels(work_[i].labels_begin, work_[i].labels_end); }

 private:
  Range labels(size_t b, size_t e) const { return {labels_.data() + b, labels_.data() + e}; }

  rules::SmallList<std::string_view, 24> labels_;
  rules::SmallList<Working, 8> work_;
};

// `r` must be packet i's result with its immunity already settled. The label "all" fits even a
// packet without labels, but exceptions still count, and a single excepted label is enough: "all"
// except "force" fits a fire packet and refuses one that is both physical and force.
bool entry_matches(const DamageDefenseEntry& e, const Packets& work, size_t i,
                   const ResolvedDamagePacket& r) {
  if (r.immunity_applied) return false;
  const Packets::Range labels = work.labels(i);
  if (e.label != "all" && !has_label(labels, e.label)) return false;
  if (!e.exceptions.empty())
    for (std::string_view l : labels)
      if (has_label(e.exceptions, l)) return false;
  return true;
}

// Per kept resistance entry its candidate groups, flat: group g holds the
// packets [group_ends[g - 1], group_ends[g]) of `packets`, and entry k the
// groups [entry_ends[k - 1], entry_ends[k]).
struct Candidates {
  // For example, a first entry with groups {0, 2} and {1} and a second with group {1} are stored
  // as packets 0 2 1 1, group_ends 2 3 4 and entry_ends 2 3.
  rules::SmallList<int, 24> packets;
  rules::SmallList<uint32_t, 16> group_ends;
  rules::SmallList<int64_t, 16> reductions;
  rules::SmallList<uint32_t, 8> entry_ends;

  uint32_t group_begin(size_t g) const { return g == 0 ? 0 : group_ends[g - 1]; }
  uint32_t entry_begin(size_t k) const { return k == 0 ? 0 : entry_ends[k - 1]; }

  // The same groups in the nested form assign_resistances takes. Entries and groups keep their
  // order, so a chosen index means the same group whichever search found it.
  std::vector<std::vector<ResistanceCandidate>> lists() const {
    std::vector<std::vector<ResistanceCandidate>> out(entry_ends.size());
    for (size_t k = 0; k < entry_ends.size(); ++k) {
      for (uint32_t g = entry_begin(k); g < entry_ends[k]; ++g) {
        ResistanceCandidate c;
        c.packets.assign(packets.begin() + group_begin(g), packets.begin() + group_ends[g]);
        c.reduction = reductions[g];
        out[k].push_back(std::move(c));
      }
    }
    return out;
  }
};

// The packets must outlive the call, since the working labels may be views of their texts; the
// result holds its own copies.
DamageResolution resolve_packets(const std::vector<const PF2eDamageInstance*>& packets,
                                 const DamageDefenses& defenses, bool critical) {
  DamageResolution result;
  result.critical = critical;
  result.critical_immunity = defenses.critical_immunity;
  const bool doubled = critical && !defenses.critical_immunity;
  const bool immune_to_all = has_label(defenses.immunities, "all");

  LabelStore store;
  const Packets work(packets, store);
  const size_t n = work.size();
  std::vector<ResolvedDamagePacket>& out = result.packets;
  out.resize(n);
  // 1. Doubling and immunity.
  for (size_t i = 0; i < n; ++i) {
    const PF2eDamageInstance* p = packets[i];
    ResolvedDamagePacket& r = out[i];
    // The amount is a public field that may have been written directly, so it is clamped and
    // floored again before doubling.
    r.original = std::max<int64_t>(0, rules::clamp_number(p->amount));
    r.adjusted = doubled ? r.original * 2 : r.original;
    r.damage_type = p->damage_type;
    r.categories = p->categories;
    r.persistent = p->persistent;
    r.flat_check_dc = p->flat_check_dc;
    r.immunity_applied = immune_to_all;
    // The assignment inside the condition is meant: it stores whether this label is immune, and
    // the first hit ends the loop with the flag set.
    if (!r.immunity_applied && !defenses.immunities.empty())
      for (std::string_view l : work.labels(i))
        if ((r.immunity_applied = has_label(defenses.immunities, l))) break;
    // An immune packet still reports its doubled amount in `adjusted`; its `final` of 0 and the
    // flag are what keep it out of the later steps.
    r.final = r.immunity_applied ? 0 : r.adjusted;
  }

  // 2. Weaknesses: each entry once, on the first packet it fits.
  for (const DamageDefenseEntry& e : defenses.weaknesses) {
    // from_dictionary drops such values, but a DamageDefenses filled in directly can still hold
    // them.
    if (e.value <= 0) continue;
    for (size_t i = 0; i < n; ++i) {
      if (!entry_matches(e, work, i, out[i])) continue;
      // Added after doubling, so the weakness itself is not doubled: a critical 6 becomes 12, and
      // weakness 5 makes it 17. A second packet that fits the same entry gets nothing from it.
      out[i].weakness_applied += e.value;
      out[i].final += e.value;
      break;
    }
  }

  // 3. Resistance candidates from the amounts after weaknesses: per entry,
  // its matching packets grouped by damage type, groups in the order of
  // their first packet.
  Candidates cand;
  if (!defenses.resistances.empty() && n > 0) {
    // Each packet's type as the first packet of that type.
    rules::SmallList<uint32_t, 8> type_of(n, 0);
    for (size_t i = 0; i < n; ++i) {
      // The search needs no bound, as it ends at j == i at the latest. Types fire, cold, fire give
      // 0, 1, 0.
      size_t j = 0;
      while (work[j].type != work[i].type) ++j;
      type_of[i] = uint32_t(j);
    }
    rules::SmallList<int, 8> group_of_type(n, -1);  // per type, its group within the entry
    rules::SmallList<uint32_t, 8> matching;
    rules::SmallList<uint32_t, 8> types;  // of the entry's groups, in order
    rules::SmallList<int64_t, 8> sums;
    matching.reserve(n);
    for (const DamageDefenseEntry& e : defenses.resistances) {
      if (e.value <= 0) continue;
      matching.clear();
      types.clear();
      sums.clear();
      for (size_t i = 0; i < n; ++i) {
        if (!entry_matches(e, work, i, out[i])) continue;
        matching.push_back(uint32_t(i));
        int& g = group_of_type[type_of[i]];
        // -1 marks a type this entry has not met yet; its first matching packet opens the group
        // and so fixes the group's place in the order.
        if (g < 0) {
          g = int(types.size());
          types.push_back(type_of[i]);
          sums.push_back(0);
        }
        sums[size_t(g)] += out[i].final;
      }
      const uint32_t groups_before = uint32_t(cand.reductions.size());
      for (size_t g = 0; g < types.size(); ++g) {
        // Puts back -1 for just the types this entry used, leaving the table ready for the next
        // entry. It has to come before the `continue` below, or a skipped group would leave a
        // stale index behind.
        group_of_type[types[g]] = -1;
        // A group cannot lose more than it holds: fire packets of 3 and 4 give 7 against
        // resistance 10, but 5 against resistance 5.
        const int64_t reduction = std::min(sums[g], e.value);
        if (reduction <= 0) continue;
        for (uint32_t i : matching)
          if (type_of[i] == types[g]) cand.packets.push_back(int(i));
        cand.group_ends.push_back(uint32_t(cand.packets.size()));
        cand.reductions.push_back(reduction);
      }
      // An entry with no usable group gets no slot, so from here on k counts kept entries and not
      // places in defenses.resistances.
      if (cand.reductions.size() == groups_before) continue;
      cand.entry_ends.push_back(uint32_t(cand.reductions.size()));
    }
  }

  // 4 and 5. The best assignment, applied in entry order.
  const size_t entries = cand.entry_ends.size();
  if (entries > 0) {
    // One slot per kept entry, holding the index of its chosen group within that entry; a negative
    // value means the entry is not used.
    rules::SmallList<int, 8> chosen(entries, -1);
    bool found = false;
    // The small search sees each packet as one bit of a 64-bit mask, so it is tried only up to 64
    // packets. It can also decline by returning false, and the general search then takes over.
    if (n <= 64) {
      // A group of packets 0 and 2 gets the mask 5, that is 1 + 4.
      rules::SmallList<uint64_t, 16> masks(cand.reductions.size(), 0);
      for (size_t g = 0; g < masks.size(); ++g)
        for (uint32_t x = cand.group_begin(g); x < cand.group_ends[g]; ++x)
          masks[g] |= uint64_t(1) << cand.packets[x];
      int64_t total = 0;
      found = assign_small_resistances(masks.data(), cand.reductions.data(), cand.entry_ends.data(),
                                       entries, chosen.data(), total);
    }
    if (!found) {
      const std::vector<int> all = assign_resistances(cand.lists(), int(n)).chosen;
      std::copy(all.begin(), all.end(), chosen.begin());
    }
    for (size_t k = 0; k < entries; ++k) {
      if (chosen[k] < 0) continue;
      // chosen[k] counts from the entry's own first group, so that group's flat index is added
      // before using it on the shared lists.
      const size_t g = cand.entry_begin(k) + size_t(chosen[k]);
      // The reduction is spent on the group's packets in order: 5 against packets of 3 and 4 takes
      // the first to 0 and leaves 2 of the second.
      int64_t left = cand.reductions[g];
      for (uint32_t x = cand.group_begin(g); x < cand.group_ends[g]; ++x) {
        if (left <= 0) break;
        ResolvedDamagePacket& r = out[size_t(cand.packets[x])];
        // Limited by what the packet still holds, because an earlier entry may already have
        // lowered it since the groups were summed.
        int64_t give = std::min(left, r.final);
        if (give <= 0) continue;
        r.resistance_applied += give;
        r.final -= give;
        left -= give;
      }
    }
  }

  for (ResolvedDamagePacket& r : out) {
    r.final = std::max<int64_t>(0, r.final);
    result.total += r.final;
  }
  return result;
}

}  // namespace

// Immunities are read only from a list; a lone text gives none, unlike exceptions, which accept a
// single label. Empty labels are left out.
DamageDefenses DamageDefenses::from_dictionary(const Dictionary& record) {
  DamageDefenses d;
  d.critical_immunity = rules::flag(record, "critical_immunity", false);
  if (const Variant* list = rules::find(record, "immunities"); list && list->array_ptr()) {
    for (const Variant& v : *list->array_ptr()) {
      std::string l = PF2eDamageResolver::normal_label_of(v);
      if (!l.empty()) d.immunities.push_back(std::move(l));
    }
  }
  d.weaknesses = defense_entries(record, "weaknesses");
  d.resistances = defense_entries(record, "resistances");
  return d;
}

// Unless immunity applied, the numbers add up: final is adjusted plus weakness_applied minus
// resistance_applied. An original 9 on a critical gives adjusted 18, and with weakness 5 and
// resistance 10 a final of 13.
Dictionary ResolvedDamagePacket::to_dictionary() const {
  Dictionary d;
  d.set("original", original);
  d.set("adjusted", adjusted);
  d.set("damage_type", damage_type);
  d.set("categories", engine::to_array(categories));
  d.set("persistent", persistent);
  d.set("flat_check_dc", flat_check_dc);
  d.set("immunity_applied", immunity_applied);
  d.set("weakness_applied", weakness_applied);
  d.set("resistance_applied", resistance_applied);
  d.set("final", final);
  return d;
}

Array DamageResolution::packets_array() const {
  Array a;
  a.reserve(int64_t(packets.size()));
  for (const ResolvedDamagePacket& p : packets) a.push_back(p.to_dictionary());
  return a;
}

Dictionary DamageResolution::to_dictionary() const {
  Dictionary d;
  d.set("total", total);
  d.set("packets", packets_array());
  d.set("critical", critical);
  d.set("critical_immunity", critical_immunity);
  return d;
}

DamageResolution PF2eDamageResolver::resolve(
    const std::vector<PF2eDamageInstance>& damage_instances, const DamageDefenses& defenses,
    bool critical) {
  // Pointers into the caller's vector, so no packet is copied for the work; they stay valid
  // because the vector is not touched during the call.
  std::vector<const PF2eDamageInstance*> list;
  list.reserve(damage_instances.size());
  for (const PF2eDamageInstance& p : damage_instances) list.push_back(&p);
  return resolve_packets(list, defenses, critical);
}

DamageResolution PF2eDamageResolver::resolve(
    const std::vector<PF2eDamageInstance>& damage_instances, const Dictionary& defenses,
    bool critical) {
  return resolve(damage_instances, DamageDefenses::from_dictionary(defenses), critical);
}

DamageResolution PF2eDamageResolver::resolve(const Array& damage_instances,
                                             const Dictionary& defenses, bool critical) {
  std::vector<PF2eDamageInstance> list;
  list.reserve(size_t(damage_instances.size()));
  PF2eDamageInstance p;
  // Values that are not packets are skipped, so places in the result's packet list can differ from
  // places in the given array. Reusing `p` is fine because a value that fails is not added.
  for (const Variant& v : damage_instances)
    if (PF2eDamageInstance::from_variant(v, p)) list.push_back(p);
  return resolve(list, DamageDefenses::from_dictionary(defenses), critical);
}

// Trimming comes first; otherwise blanks at the ends would turn into underscores. " Cold Iron "
// becomes "cold_iron", while characters inside other than capitals, hyphens and spaces stay as
// they are.
std::string PF2eDamageResolver::normal_label(std::string_view label) {
  std::string out(rules::trim_view(label));
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z')
      c = char(c - 'A' + 'a');
    else if (c == '-' || c == ' ')
      c = '_';
  }
  return out;
}

// Text that is already normal is copied straight out; other text is converted, and a value that is
// not text is turned into text first.
std::string PF2eDamageResolver::normal_label_of(const Variant& label) {
  if (const std::string* s = label.string_ptr())
    return is_normal_label(*s) ? *s : normal_label(std::string_view(*s));
  return normal_label(std::string_view(rules::text(label)));
}

}  // namespace vellicor
