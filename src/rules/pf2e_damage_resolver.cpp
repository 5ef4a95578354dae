#include "rules/pf2e_damage_resolver.h"

#include <algorithm>

#include "rules/pf2e_record_values.h"
#include "rules/pf2e_resistance_assignment.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

bool contains(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// Exceptions: a list of labels, or one label given without a list.
std::vector<std::string> exception_labels(const Variant& v) {
  std::vector<std::string> out;
  if (const Array* a = v.array_ptr()) {
    for (const Variant& e : *a) out.push_back(PF2eDamageResolver::normal_label_of(e));
  } else if (!v.is_nil()) {
    out.push_back(PF2eDamageResolver::normal_label_of(v));
  }
  return out;
}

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

// A packet as the resolver works on it.
struct Working {
  const PF2eDamageInstance* packet;
  std::string type;                 // normal form
  std::vector<std::string> labels;  // normal form, no empties or repeats
  ResolvedDamagePacket out;
};

bool entry_matches(const DamageDefenseEntry& e, const Working& w) {
  if (w.out.immunity_applied) return false;
  if (e.label != "all" && !contains(w.labels, e.label)) return false;
  for (const std::string& l : w.labels)
    if (contains(e.exceptions, l)) return false;
  return true;
}

DamageResolution resolve_packets(const std::vector<const PF2eDamageInstance*>& packets,
                                 const DamageDefenses& defenses, bool critical) {
  DamageResolution result;
  result.critical = critical;
  result.critical_immunity = defenses.critical_immunity;
  const bool doubled = critical && !defenses.critical_immunity;
  bool immune_to_all = contains(defenses.immunities, "all");

  std::vector<Working> work;
  work.reserve(packets.size());
  // 1. Doubling and immunity.
  for (const PF2eDamageInstance* p : packets) {
    Working w;
    w.packet = p;
    w.type = PF2eDamageResolver::normal_label(p->damage_type);
    // The packet's labels (its type, then its categories) in normal form.
    w.labels.reserve(p->categories.size() + 1);
    if (!w.type.empty()) w.labels.push_back(w.type);
    for (const std::string& raw : p->categories) {
      std::string l = PF2eDamageResolver::normal_label(raw);
      if (!l.empty() && !contains(w.labels, l)) w.labels.push_back(std::move(l));
    }
    ResolvedDamagePacket& r = w.out;
    r.original = std::max<int64_t>(0, rules::clamp_number(p->amount));
    r.adjusted = doubled ? r.original * 2 : r.original;
    r.damage_type = p->damage_type;
    r.categories = p->categories;
    r.persistent = p->persistent;
    r.flat_check_dc = p->flat_check_dc;
    r.immunity_applied = immune_to_all;
    for (size_t i = 0; i < w.labels.size() && !r.immunity_applied; ++i)
      r.immunity_applied = contains(defenses.immunities, w.labels[i]);
    r.final = r.immunity_applied ? 0 : r.adjusted;
    work.push_back(std::move(w));
  }

  // 2. Weaknesses: each entry once, on the first packet it fits.
  for (const DamageDefenseEntry& e : defenses.weaknesses) {
    if (e.value <= 0) continue;
    for (Working& w : work) {
      if (!entry_matches(e, w)) continue;
      w.out.weakness_applied += e.value;
      w.out.final += e.value;
      break;
    }
  }

  // 3. Resistance candidates from the amounts after weaknesses: per entry,
  // its matching packets grouped by damage type.
  std::vector<std::vector<ResistanceCandidate>> candidates;
  candidates.reserve(defenses.resistances.size());
  // Per group: the packet whose type names it.
  std::vector<size_t> group_type_of;
  for (const DamageDefenseEntry& e : defenses.resistances) {
    if (e.value <= 0) continue;
    group_type_of.clear();
    std::vector<ResistanceCandidate> groups;
    for (size_t i = 0; i < work.size(); ++i) {
      if (!entry_matches(e, work[i])) continue;
      size_t g = 0;
      while (g < group_type_of.size() && work[group_type_of[g]].type != work[i].type) ++g;
      if (g == group_type_of.size()) {
        group_type_of.push_back(i);
        groups.emplace_back();
      }
      groups[g].packets.push_back(int(i));
      groups[g].reduction += work[i].out.final;
    }
    for (ResistanceCandidate& c : groups) c.reduction = std::min(c.reduction, e.value);
    groups.erase(std::remove_if(groups.begin(), groups.end(),
                                [](const ResistanceCandidate& c) { return c.reduction <= 0; }),
                 groups.end());
    if (groups.empty()) continue;
    candidates.push_back(std::move(groups));
  }

  // 4 and 5. The best assignment, applied in entry order.
  if (!candidates.empty()) {
    ResistanceAssignment a = assign_resistances(candidates, int(work.size()));
    for (size_t i = 0; i < candidates.size(); ++i) {
      if (a.chosen[i] < 0) continue;
      const ResistanceCandidate& c = candidates[i][size_t(a.chosen[i])];
      int64_t left = c.reduction;
      for (int p : c.packets) {
        if (left <= 0) break;
        ResolvedDamagePacket& r = work[size_t(p)].out;
        int64_t give = std::min(left, r.final);
        if (give <= 0) continue;
        r.resistance_applied += give;
        r.final -= give;
        left -= give;
      }
    }
  }

  result.packets.reserve(work.size());
  for (Working& w : work) {
    w.out.final = std::max<int64_t>(0, w.out.final);
    result.total += w.out.final;
    result.packets.push_back(std::move(w.out));
  }
  return result;
}

}  // namespace

DamageDefenses DamageDefenses::from_dictionary(const Dictionary& record) {
  DamageDefenses d;
  d.critical_immunity = rules::flag(record, "critical_immunity", false);
  for (const Variant& v : rules::array(record, "immunities")) {
    std::string l = PF2eDamageResolver::normal_label_of(v);
    if (!l.empty()) d.immunities.push_back(std::move(l));
  }
  d.weaknesses = defense_entries(record, "weaknesses");
  d.resistances = defense_entries(record, "resistances");
  return d;
}

Dictionary ResolvedDamagePacket::to_dictionary() const {
  Dictionary d;
  d.set("original", original);
  d.set("adjusted", adjusted);
  d.set("damage_type", damage_type);
  d.set("categories", rules::to_text_array(categories));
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
  for (const Variant& v : damage_instances)
    if (PF2eDamageInstance::from_variant(v, p)) list.push_back(p);
  return resolve(list, DamageDefenses::from_dictionary(defenses), critical);
}

std::string PF2eDamageResolver::normal_label(std::string_view label) {
  std::string out = rules::lower_ascii(rules::trim_view(label));
  for (char& c : out)
    if (c == '-' || c == ' ') c = '_';
  return out;
}

std::string PF2eDamageResolver::normal_label_of(const Variant& label) {
  if (const std::string* s = label.string_ptr()) return normal_label(std::string_view(*s));
  return normal_label(std::string_view(rules::text(label)));
}

}  // namespace vellicor
