// Applies a target's defenses to a list of damage packets: critical
// doubling, immunities, weaknesses, then resistances, and returns a
// per-packet breakdown with the total taken off hit points. The packets
// themselves are never changed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"
#include "rules/pf2e_damage_instance.h"

namespace vellicor {

// One weakness or resistance entry of DamageDefenses, label and exceptions in
// label normal form.
struct DamageDefenseEntry {
  std::string label;
  int64_t value = 0;  // below 0 read as 0; 0 means the entry does nothing
  std::vector<std::string> exceptions;
};

// Typed form of the DamageDefenses record {critical_immunity, immunities,
// weaknesses, resistances}. Weakness and resistance entries keep the order of
// their keys in the record, which decides ties.
struct DamageDefenses {
  bool critical_immunity = false;
  std::vector<std::string> immunities;  // label normal form
  std::vector<DamageDefenseEntry> weaknesses;
  std::vector<DamageDefenseEntry> resistances;

  // Malformed parts read as absent: a map that is not a dictionary is empty,
  // an entry that is neither a number nor a record is ignored.
  static DamageDefenses from_dictionary(const engine::Dictionary& record);
};

// {original, adjusted, damage_type, categories, persistent, flat_check_dc,
// immunity_applied, weakness_applied, resistance_applied, final}.
struct ResolvedDamagePacket {
  int64_t original = 0;
  int64_t adjusted = 0;
  std::string damage_type;
  std::vector<std::string> categories;
  bool persistent = false;
  int64_t flat_check_dc = 0;
  bool immunity_applied = false;
  int64_t weakness_applied = 0;
  int64_t resistance_applied = 0;
  int64_t final = 0;

  engine::Dictionary to_dictionary() const;
};

// {total, packets, critical, critical_immunity}.
struct DamageResolution {
  int64_t total = 0;
  std::vector<ResolvedDamagePacket> packets;  // in input order
  bool critical = false;
  bool critical_immunity = false;

  engine::Dictionary to_dictionary() const;
  engine::Array packets_array() const;
};

class PF2eDamageResolver {
 public:
  static DamageResolution resolve(const std::vector<PF2eDamageInstance>& damage_instances,
                                  const DamageDefenses& defenses, bool critical = false);
  static DamageResolution resolve(const std::vector<PF2eDamageInstance>& damage_instances,
                                  const engine::Dictionary& defenses = {}, bool critical = false);
  // A record list of PF2eDamageInstance objects and packet records; nil and
  // other entries are skipped.
  static DamageResolution resolve(const engine::Array& damage_instances,
                                  const engine::Dictionary& defenses, bool critical = false);

  // Label normal form: turned to text, lower-cased, trimmed, then every "-",
  // "_" and space made "_" (Cold Iron, cold-iron and cold_iron all match).
  static std::string normal_label(std::string_view label);
  static std::string normal_label_of(const engine::Variant& label);
};

}  // namespace vellicor
