/*
 * Turns a splash amount and a degree of success into damage packets, the primary target's first
 * and then those of nearby creatures. The record form reads its options into a Request, whose
 * fields go on to the long form of compute, where the rules are; the Strike resolver calls that
 * form directly with values it already holds. The radius is settled before any packet is built,
 * because each packet carries a copy of it.
 */
#include "rules/pf2e_splash_damage.h"

#include <algorithm>

#include "engine/core/text.h"
#include "rules/pf2e_check_engine.h"
#include "rules/pf2e_record_values.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

// An id is text or a number in its text form; any other value is no id.
std::string as_id(const Variant& v) {
  // The result needs no test: on failure `id` is left as the empty text it started as.
  std::string id;
  PF2eSplashDamage::id_text(v, id);
  return id;
}

}  // namespace

Dictionary PF2eSplashDamage::Packet::to_dictionary() const {
  Dictionary d;
  d.set("target_id", target_id);
  d.set("target_role", primary ? "primary" : "nearby");
  d.set("amount", amount);
  d.set("damage_type", damage_type);
  d.set("categories", Array{Variant("splash")});
  d.set("radius_feet", radius_feet);
  // True for the primary packet only: the Strike adds that one to the weapon's packets before the
  // target's defenses are applied.
  d.set("combine_with_initial_damage_before_iwr", primary);
  d.set("multiply_on_critical", false);
  return d;
}

Dictionary PF2eSplashDamage::Result::to_dictionary() const {
  Array list;
  list.reserve(int64_t(packets.size()));
  for (const Packet& p : packets) list.push_back(p.to_dictionary());
  Dictionary d;
  d.set("applies", applies());
  d.set("radius_feet", radius_feet);
  d.set("critical_specialization_radius_applied", critical_specialization_radius_applied);
  d.set("packets", list);
  return d;
}

bool PF2eSplashDamage::id_text(const Variant& v, std::string& out) {
  if (const std::string* s = v.string_ptr()) {
    out = *s;
    return true;
  }
  if (v.is_number()) {
    out = v.stringify();
    return true;
  }
  return false;
}

std::vector<std::string> PF2eSplashDamage::id_list(const Variant& ids) {
  std::vector<std::string> out;
  if (const Array* a = ids.array_ptr()) {
    out.reserve(size_t(a->size()));
    for (const Variant& v : *a) out.push_back(as_id(v));
  }
  return out;
}

PF2eSplashDamage::Result PF2eSplashDamage::compute(const Request& request) {
  return compute(request.splash_damage, request.damage_type, request.degree, request.radius_feet,
                 request.primary_target_id, request.nearby_target_ids,
                 request.critical_specialization_effects);
}

PF2eSplashDamage::Result PF2eSplashDamage::compute(
    int64_t splash_damage, std::string_view damage_type, int64_t degree, int64_t radius_feet,
    const std::string& primary_target_id, const std::vector<std::string>& nearby_target_ids,
    const Array& critical_specialization_effects) {
  Result r;
  r.radius_feet = std::max<int64_t>(0, radius_feet);
  // The largest radius wins and radii are never added: a base of 5 with effects of 10 and 15 gives
  // 15. An effect of 5 or less changes nothing and leaves the flag false.
  for (const Variant& effect : critical_specialization_effects) {
    const Dictionary* e = effect.dict_ptr();
    if (!e) continue;
    const Variant* widened = e->find("splash_damage_radius_feet");
    if (!widened) continue;
    // Read like every number from a record: a real that is not finite, or
    // beyond any whole number, must not be cast as it stands. Non-numbers and
    // non-finite reals read as 0, which never widens.
    const int64_t radius = rules::whole_number(*widened, 0);
    if (radius > r.radius_feet) {
      r.radius_feet = radius;
      r.critical_specialization_radius_applied = true;
    }
  }

  const int64_t amount = std::max<int64_t>(0, splash_damage);
  // The radius and its flag are already filled in here, so a result without packets still reports
  // them.
  if (amount == 0) return r;
  const std::string type = engine::lower(damage_type);
  r.packets.reserve(nearby_target_ids.size() + 1);
  // The degrees are compared as ordered numbers. A critical failure makes no packet, a failure the
  // primary one, and a success or better adds the nearby ones. On a success, nearby ids "a", ""
  // and "b" give three packets: primary, "a", "b". An empty primary id drops the primary packet
  // but not the others.
  if (degree >= PF2eCheckEngine::FAILURE && !primary_target_id.empty())
    r.packets.push_back({primary_target_id, true, amount, type, r.radius_feet});
  if (degree >= PF2eCheckEngine::SUCCESS) {
    for (const std::string& id : nearby_target_ids)
      if (!id.empty()) r.packets.push_back({id, false, amount, type, r.radius_feet});
  }
  return r;
}

Dictionary PF2eSplashDamage::resolve(const Dictionary& options) {
  Request q;
  q.splash_damage = rules::whole_number(options, "splash_damage", 0);
  q.damage_type = options.get_string("damage_type", "");
  q.degree = rules::whole_number(options, "degree", PF2eCheckEngine::FAILURE);
  q.radius_feet = rules::whole_number(options, "radius_feet", DEFAULT_RADIUS_FEET);
  // An id of the wrong kind reads as not given, as in the Strike's options.
  if (const Variant* id = options.find("primary_target_id")) id_text(*id, q.primary_target_id);
  q.nearby_target_ids = id_list(options.get("nearby_target_ids"));
  q.critical_specialization_effects = options.get_array("critical_specialization_effects");
  return compute(q).to_dictionary();
}

}  // namespace vellicor
