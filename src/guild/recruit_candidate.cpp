/*
 * Converts recruits and hired adventurers to and from keyed records, and turns a recruit into an
 * adventurer on hiring. Both from_dictionary methods share two helpers, one for attributes and one
 * for the shown class name, and correct out-of-range numbers as they read. The to_dictionary
 * methods and from_candidate copy fields as they stand, so a bad value set in code is only
 * corrected by a trip through a record.
 */
#include "guild/recruit_candidate.h"

#include <algorithm>

#include "engine/core/text.h"

namespace vellicor {

namespace {

// An absent key and a value of another type both give an empty dictionary, so callers need no
// check; the entries inside are not examined.
engine::Dictionary attributes_of(const engine::Dictionary& record) {
  const engine::Variant* v = record.find("attributes");
  return v && v->is_dictionary() ? v->as_dict() : engine::Dictionary();
}

// The key is a parameter because the two records differ: recruits use "class_name", adventurers
// "class_display_name". A stored empty string is kept; only a missing or non-string value falls
// back to the class id.
std::string class_name_of(const engine::Dictionary& record, const char* key,
                          const std::string& class_id) {
  const engine::Variant* v = record.find(key);
  return v && v->is_string() ? v->as_string() : class_display_name_for(class_id);
}

}  // namespace

std::string class_display_name_for(const std::string& class_id) {
  return engine::capitalize_words(class_id);
}

RecruitCandidate RecruitCandidate::from_dictionary(const engine::Dictionary& record) {
  RecruitCandidate c;
  c.id = record.get_string("id");
  c.week_index = record.get_int("week_index", 0);
  c.display_name = record.get_string("display_name");
  // Must come before the shown name is read, because the fallback is built from this lower-cased
  // id.
  c.class_id = engine::lower(record.get_string("class_id"));
  c.class_display_name = class_name_of(record, "class_name", c.class_id);
  // The floors here and below have no matching ceiling: level -3 reads as 1, cost -5 as 0, and a
  // huge value passes through.
  c.level = std::max<int64_t>(record.get_int("level", 1), 1);
  c.hire_cost = std::max<int64_t>(record.get_int("hire_cost", 0), 0);
  c.weekly_salary = std::max<int64_t>(record.get_int("weekly_salary", 0), 0);
  c.attributes = attributes_of(record);
  c.quirk = record.get_string("quirk");
  c.portrait_seed = record.get_int("portrait_seed", 0);
  c.portrait_image_path = record.get_string("portrait_image_path");
  c.hired = record.get_bool("hired", false);
  return c;
}

engine::Dictionary RecruitCandidate::to_dictionary() const {
  engine::Dictionary d;
  d.set("id", id);
  d.set("week_index", week_index);
  d.set("display_name", display_name);
  d.set("class_id", class_id);
  d.set("class_name", class_display_name);
  d.set("level", level);
  d.set("hire_cost", hire_cost);
  d.set("weekly_salary", weekly_salary);
  d.set("attributes", attributes);
  d.set("quirk", quirk);
  d.set("portrait_seed", portrait_seed);
  d.set("portrait_image_path", portrait_image_path);
  d.set("hired", hired);
  return d;
}

OwnedAdventurer OwnedAdventurer::from_dictionary(const engine::Dictionary& record) {
  OwnedAdventurer a;
  a.source_recruit_id = record.get_string("source_recruit_id");
  a.display_name = record.get_string("display_name");
  a.class_id = engine::lower(record.get_string("class_id"));
  a.class_display_name = class_name_of(record, "class_display_name", a.class_id);
  a.level = std::max<int64_t>(record.get_int("level", 1), 1);
  a.xp = std::max<int64_t>(record.get_int("xp", 0), 0);
  a.weekly_salary = std::max<int64_t>(record.get_int("weekly_salary", 0), 0);
  a.attributes = attributes_of(record);
  a.quirk = record.get_string("quirk");
  a.portrait_seed = record.get_int("portrait_seed", 0);
  a.portrait_image_path = record.get_string("portrait_image_path");
  a.disgruntled = record.get_bool("disgruntled", false);
  // Read independently of disgruntled, so a record may hold a pair that mark_paid and mark_unpaid
  // would never leave behind.
  a.available = record.get_bool("available", true);
  return a;
}

// Leaves xp, disgruntled and available at their defaults (0, false, true), so a new hire starts
// content and ready. The hire cost, week index and hired mark are not carried over.
OwnedAdventurer OwnedAdventurer::from_candidate(const RecruitCandidate& c) {
  OwnedAdventurer a;
  a.source_recruit_id = c.id;
  a.display_name = c.display_name;
  a.class_id = c.class_id;
  a.class_display_name = c.class_display_name;
  a.level = c.level;
  a.weekly_salary = c.weekly_salary;
  a.attributes = c.attributes;
  a.quirk = c.quirk;
  a.portrait_seed = c.portrait_seed;
  a.portrait_image_path = c.portrait_image_path;
  return a;
}

engine::Dictionary OwnedAdventurer::to_dictionary() const {
  engine::Dictionary d;
  d.set("source_recruit_id", source_recruit_id);
  d.set("display_name", display_name);
  d.set("class_id", class_id);
  d.set("class_display_name", class_display_name);
  d.set("level", level);
  d.set("xp", xp);
  d.set("weekly_salary", weekly_salary);
  d.set("attributes", attributes);
  d.set("quirk", quirk);
  d.set("portrait_seed", portrait_seed);
  d.set("portrait_image_path", portrait_image_path);
  d.set("disgruntled", disgruntled);
  d.set("available", available);
  return d;
}

}  // namespace vellicor
