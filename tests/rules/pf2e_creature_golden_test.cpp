// A fixed table of creature records (tests/rules/data/creature_golden.json)
// whose numbers were worked out by hand from the rules: every record is built
// and asked for its Armor Class, saves, Perception, skills, Strikes, Strike
// damage, damage dice and the damage it takes.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "rules/pf2e_creature_builder.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

// Uses EXPECT because gtest's ASSERT macros work only in functions that return void. A failed read
// or parse is therefore reported and the function still goes on to return; the caller's size check
// is what stops the test. The path starts from the source directory, so the working directory
// doesn't matter.
Array load_cases() {
  const engine::TextFile file = engine::read_text_file(std::string(VELLICOR_SOURCE_DIR) +
                                                       "/tests/rules/data/creature_golden.json");
  EXPECT_TRUE(file.ok) << file.error;
  const engine::JsonParseResult parsed = engine::parse_json(file.text);
  EXPECT_TRUE(parsed.ok) << parsed.error;
  return parsed.value.as_dict().get_array("cases");
}

}  // namespace

TEST(PF2eCreatureGolden, HandWorkedRecords) {
  const Array cases = load_cases();
  // Update this number whenever a record is added to or removed from the table.
  ASSERT_EQ(cases.size(), 20);
  int checks = 0;
  for (const Variant& entry : cases) {
    const Dictionary c = entry.as_dict();
    const Dictionary record = c.get_dict("creature");
    const Dictionary expect = c.get_dict("expect");
    const std::string name = record.get_string("name");
    SCOPED_TRACE(name);
    // Not const, because the hits at the end of the loop lower its hit points. The standing
    // numbers, Strikes and damage are read first, from the untouched profile.
    PF2eCreatureProfile p = PF2eCreatureBuilder::from_dictionary(record);

    EXPECT_EQ(p.name, name);
    EXPECT_EQ(p.max_hp, expect.get_int("max_hp"));
    EXPECT_EQ(p.current_hp, expect.get_int("current_hp"));
    EXPECT_EQ(p.armor_class(), expect.get_int("armor_class"));
    for (const auto& [save, value] : expect.get_dict("saves"))
      EXPECT_EQ(p.save_modifier(save.as_string()), value.as_int()) << save.as_string();
    EXPECT_EQ(p.perception(), expect.get_int("perception"));
    for (const auto& [skill, value] : expect.get_dict("skills"))
      EXPECT_EQ(p.skill_modifier(skill.as_string()), value.as_int()) << skill.as_string();
    // A loop over an empty list passes without checking anything, so a running tally is kept and
    // tested at the end.
    checks += 3 + int(expect.get_dict("saves").size() + expect.get_dict("skills").size());

    for (const Variant& s : expect.get_array("strikes")) {
      // Each Strike is a triple: attack name, which attack of the turn it is, and the expected
      // modifier.
      const Array strike = s.as_array();
      EXPECT_EQ(p.strike_modifier(strike[0].as_string(), strike[1].as_int()), strike[2].as_int())
          << strike[0].as_string() << " #" << strike[1].as_int();
      ++checks;
    }
    for (const Variant& d : expect.get_array("damage")) {
      const Dictionary dmg = d.as_dict();
      // A record without `damage_roll` passes -1, which stands for no roll given and lets the
      // attack's own dice total count. Zero can't serve as the default, since it is a valid roll.
      const DamageResolution r =
          p.strike_damage_result(dmg.get_string("attack"), dmg.get_bool("critical"),
                                 dmg.get_dict("defenses"), dmg.get_int("damage_roll", -1));
      EXPECT_EQ(r.total, dmg.get_int("total")) << Variant(dmg).stringify();
      // The dictionary form must carry the same total, because it is what `apply_damage` is given
      // below.
      EXPECT_EQ(r.to_dictionary().get_int("total"), r.total);
      ++checks;
    }
    for (const auto& [attack, dice] : expect.get_dict("damage_dice")) {
      EXPECT_EQ(p.strike_damage_dice(attack.as_string()), dice.as_dict()) << attack.as_string();
      ++checks;
    }
    // Hits add up in the order listed, and each `current_hp` is the value after that hit. From 20
    // hit points, hits of 5 and 4 would be written as 15 and then 11, so reordering them changes
    // the expected numbers. The creature's own defenses apply to every packet.
    for (const Variant& h : expect.get_array("hits_taken")) {
      const Dictionary hit = h.as_dict();
      const DamageResolution r = PF2eDamageResolver::resolve(hit.get_array("packets"), p.defenses,
                                                             hit.get_bool("critical"));
      EXPECT_EQ(r.total, hit.get_int("total")) << Variant(hit).stringify();
      p.apply_damage(r.to_dictionary());
      EXPECT_EQ(p.current_hp, hit.get_int("current_hp")) << Variant(hit).stringify();
      checks += 2;
    }
  }
  EXPECT_GT(checks, 300);  // the table was read in full
}
