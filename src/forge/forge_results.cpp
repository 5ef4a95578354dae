/*
 * Converts forge records between their typed structs and engine Dictionaries. The strike, preview
 * and reheat writers look at the accepted flag and give a refusal a different set of keys from an
 * accepted record, so readers should test "accepted" before they read a measurement. The finished
 * blade has no refusal form and is the one record that is also read back, so its writer and reader
 * must name the same keys. Keys shared with other code come from forge_keys, and the rest are
 * spelled out in place.
 */
#include "forge/forge_results.h"

#include <algorithm>

#include "forge/forge_record_keys.h"

namespace vellicor {

using engine::Dictionary;
namespace keys = forge_keys;

// Scans the list for an exact, case-sensitive match; an empty list gives false.
bool ForgeStrikeResult::has_consequence(const std::string& id) const {
  return std::find(consequences.begin(), consequences.end(), id) != consequences.end();
}

// Writes one of two shapes: a short refusal, or the full blow with its contact-only keys left out
// when no metal moved.
Dictionary ForgeStrikeResult::to_dictionary() const {
  Dictionary d;
  // Returns before any measurement is written, so a refusal has no "station", "power" or "polygon"
  // key at all, rather than zeros that could pass for a real blow.
  if (!accepted) {
    d.set(keys::ACCEPTED, false);
    // The test asks whether the optional holds a value, not whether that value is true: a held
    // false is still written, and an unset one leaves the key out.
    if (broken) d.set(keys::BROKEN, *broken);
    d.set(keys::MESSAGE, message);
    return d;
  }
  d.set(keys::ACCEPTED, true);
  d.set("strike_index", strike_index);
  d.set("hit_position", hit_position);
  d.set("effective_hit_position", effective_hit_position);
  d.set(keys::STATION, station);
  d.set(keys::POWER, power);
  d.set(keys::IMPACT_CLASS, impact_class);
  d.set(keys::IMPACT_MODE, impact_mode);
  d.set(keys::BLADE_ORIENTATION, blade_orientation);
  d.set("edge_strike_enabled", edge_strike_enabled);
  d.set("symmetry_enabled", symmetry_enabled);
  d.set("contact_bias", contact_bias);
  d.set("raw_contact_bias", raw_contact_bias);
  d.set("plasticity", plasticity);
  d.set(keys::HEAT_STATE, heat_state);
  // Without contact the key is absent instead of 0, which lets a reader tell "nothing was touched"
  // from a measured zero. The tip flow and remaining thickness below follow the same rule.
  if (contact) d.set("footprint_radius", footprint_radius);
  d.set("spread_amount", spread_amount);
  d.set("lateral_spread", lateral_spread);
  d.set("longitudinal_spread", longitudinal_spread);
  if (contact) d.set("tip_flow", tip_flow);
  d.set("width_before", width_before);
  d.set("width_after", width_after);
  d.set("width_change", width_change);
  d.set("width_reduction", width_reduction);
  d.set("thickness_before", thickness_before);
  d.set("thickness_after", thickness_after);
  d.set("thickness_change", thickness_change);
  d.set("thickness_reduction", thickness_reduction);
  if (contact) d.set("remaining_thickness_ratio", remaining_thickness_ratio);
  d.set("stress_added", stress_added);
  d.set(keys::CONSEQUENCES, engine::to_array(consequences));
  d.set("vertex_displacement", vertex_displacement);
  d.set("material_loss_this_strike", material_loss_this_strike);
  d.set(keys::INTEGRITY_DAMAGE, integrity_damage);
  d.set("structural_integrity_before", structural_integrity_before);
  d.set(keys::STRUCTURAL_INTEGRITY_AFTER, structural_integrity_after);
  // Unlike in a refusal, the key is present in every accepted record; an optional that was left
  // unset is written as false.
  d.set(keys::BROKEN, broken.value_or(false));
  d.set(keys::BROKE_NOW, broke_now);
  d.set("heat_after", heat_after);
  d.set(keys::POLYGON, engine::to_array(polygon));
  return d;
}

// Mirrors the strike record where the two overlap, and adds the station sections and the inward
// press of each edge, which a strike record does not carry.
Dictionary ForgePreview::to_dictionary() const {
  Dictionary d;
  if (!accepted) {
    d.set(keys::ACCEPTED, false);
    // A refused preview still carries empty lists under these two keys, so code that loops over
    // them draws nothing without first testing "accepted".
    d.set(keys::SECTIONS, engine::Array());
    d.set(keys::POLYGON, engine::Array());
    // Written only when there is text, so a silent refusal has no message key; a refused strike
    // writes its message even when empty.
    if (!message.empty()) d.set(keys::MESSAGE, message);
    return d;
  }
  // Converted once because the same outline is stored under two keys below, "polygon" and
  // "preview_polygon", which therefore hold the same points.
  const engine::Array outline = engine::to_array(polygon);
  d.set(keys::ACCEPTED, true);
  d.set(keys::STATION, station);
  d.set("effective_hit_position", effective_hit_position);
  d.set(keys::IMPACT_MODE, impact_mode);
  d.set(keys::BLADE_ORIENTATION, blade_orientation);
  d.set("edge_strike_enabled", edge_strike_enabled);
  d.set("symmetry_enabled", symmetry_enabled);
  d.set("contact_bias", contact_bias);
  d.set("plasticity", plasticity);
  d.set(keys::POWER, power);
  d.set("footprint_radius", footprint_radius);
  d.set("spread_amount", spread_amount);
  d.set("lateral_spread", lateral_spread);
  d.set("longitudinal_spread", longitudinal_spread);
  d.set("tip_flow", tip_flow);
  d.set("width_change", width_change);
  d.set("thickness_change", thickness_change);
  d.set("exposed_inward", exposed_inward);
  d.set("supported_inward", supported_inward);
  d.set(keys::SECTIONS, sections);
  d.set(keys::POLYGON, outline);
  d.set(keys::PREVIEW_POLYGON, outline);
  return d;
}

// Writes each field unconditionally. A field added here needs its line in from_dictionary too, or
// it is lost when a record is read back.
Dictionary ForgeResult::to_dictionary() const {
  Dictionary d;
  d.set(keys::FINAL_POLYGON, engine::to_array(final_polygon));
  d.set(keys::TARGET_POLYGON, engine::to_array(target_polygon));
  d.set("target_profile_id", target_profile_id);
  d.set("target_profile_name", target_profile_name);
  d.set(keys::BLADE_ORIENTATION, blade_orientation);
  d.set("orientation_label", orientation_label);
  d.set("edge_strike_enabled", edge_strike_enabled);
  d.set("face_malleability_multiplier", face_malleability_multiplier);
  d.set("edge_malleability_multiplier", edge_malleability_multiplier);
  d.set("symmetry_enabled", symmetry_enabled);
  d.set("strike_count", strike_count);
  d.set("crack_count", crack_count);
  // Cracks, analysis, stats and traits are held as engine containers already, so they go in
  // unconverted, while the two polygons pass through to_array.
  d.set("cracks", cracks);
  d.set("stress", stress);
  d.set(keys::STRUCTURAL_INTEGRITY, structural_integrity);
  d.set("integrity_state", integrity_state);
  d.set("forced_finish", forced_finish);
  d.set("finish_reason", finish_reason);
  d.set(keys::BROKEN, broken);
  d.set("material_loss", material_loss);
  d.set("current_length", current_length);
  d.set("current_area", current_area);
  d.set("average_thickness", average_thickness);
  d.set("minimum_thickness", minimum_thickness);
  d.set("material_volume", material_volume);
  d.set("warp", warp);
  d.set("geometry_valid", geometry_valid);
  d.set("weapon_analysis", weapon_analysis);
  d.set(keys::WEAPON_CLASS, weapon_class);
  d.set("weapon_stats", weapon_stats);
  d.set("traits", traits);
  return d;
}

// Reads by key, so the order of entries in the record does not matter. The getters get no fallback
// argument and rely on theirs being the struct's own defaults: a record holding just "stress" =
// 0.4 gives stress 0.4, zero strikes, empty outlines and geometry_valid false.
ForgeResult ForgeResult::from_dictionary(const Dictionary& d) {
  ForgeResult r;
  r.final_polygon = engine::to_vector2_list(d.get_array(keys::FINAL_POLYGON));
  r.target_polygon = engine::to_vector2_list(d.get_array(keys::TARGET_POLYGON));
  r.target_profile_id = d.get_string("target_profile_id");
  r.target_profile_name = d.get_string("target_profile_name");
  r.blade_orientation = d.get_string(keys::BLADE_ORIENTATION);
  r.orientation_label = d.get_string("orientation_label");
  r.edge_strike_enabled = d.get_bool("edge_strike_enabled");
  r.face_malleability_multiplier = d.get_float("face_malleability_multiplier");
  r.edge_malleability_multiplier = d.get_float("edge_malleability_multiplier");
  r.symmetry_enabled = d.get_bool("symmetry_enabled");
  r.strike_count = d.get_int("strike_count");
  r.crack_count = d.get_int("crack_count");
  r.cracks = d.get_array("cracks");
  r.stress = d.get_float("stress");
  r.structural_integrity = d.get_float(keys::STRUCTURAL_INTEGRITY);
  r.integrity_state = d.get_string("integrity_state");
  r.forced_finish = d.get_bool("forced_finish");
  r.finish_reason = d.get_string("finish_reason");
  // A plain flag here, unlike the optional in a strike, so a missing key and a stored false read
  // the same.
  r.broken = d.get_bool(keys::BROKEN);
  r.material_loss = d.get_float("material_loss");
  r.current_length = d.get_float("current_length");
  r.current_area = d.get_float("current_area");
  r.average_thickness = d.get_float("average_thickness");
  r.minimum_thickness = d.get_float("minimum_thickness");
  r.material_volume = d.get_float("material_volume");
  r.warp = d.get_float("warp");
  r.geometry_valid = d.get_bool("geometry_valid");
  r.weapon_analysis = d.get_dict("weapon_analysis");
  r.weapon_class = d.get_string(keys::WEAPON_CLASS);
  r.weapon_stats = d.get_dict("weapon_stats");
  r.traits = d.get_array("traits");
  return r;
}

// Heat values are written for refusals as well, so a caller can show the current heat either way.
Dictionary ForgeReheat::to_dictionary() const {
  Dictionary d;
  d.set(keys::ACCEPTED, accepted);
  d.set("previous_heat", previous_heat);
  d.set("heat", heat);
  d.set("overheated", overheated);
  // Only a refusal adds these three keys; an accepted reheat has no "finish_required" entry, and a
  // reader must allow for its absence.
  if (!accepted) {
    d.set("finish_required", false);
    d.set("finish_reason", finish_reason);
    d.set(keys::MESSAGE, message);
  }
  return d;
}

}  // namespace vellicor
