// The spellcasting profile's numbers and the three spell resolutions.
#include <gtest/gtest.h>

#include <memory>

#include "rules/pf2e_check_engine.h"
#include "rules/pf2e_spellcasting_profile.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using D = PF2eCheckEngine::Degree;
using SR = PF2eSpellResolution;

namespace {

// The static object lives until the program ends, so its address can be handed to the calls that
// take a pointer to attributes.
const PF2eAttributes& charisma4() {
  static const PF2eAttributes a(Dictionary{{"charisma", 4}});
  return a;
}

// Level 5 plus 2 for trained gives 7, and charisma 4 brings the attack modifier to 11. Most
// expected numbers below start from that 11.
PF2eSpellcastingProfile sorcerer() {
  return PF2eSpellcastingProfile("Occult", "Charisma", PF2eProficiency::TRAINED, 5, "Bloodline");
}

// The set is shared because the option records store it under condition_set. Calls that take a
// plain pointer use get(), so the caller must keep the returned pointer alive for as long as the
// call runs.
std::shared_ptr<PF2eConditionSet> frightened(int64_t value) {
  auto s = std::make_shared<PF2eConditionSet>();
  s->add_condition("frightened", value);
  return s;
}

}  // namespace

TEST(PF2eSpellcastingProfile, AttackAndDc) {
  const PF2eSpellcastingProfile p = sorcerer();
  // Tradition and attribute are lowercased, while the source keeps its capitals.
  EXPECT_EQ(p.to_dictionary(), (Dictionary{{"tradition", "occult"},
                                           {"casting_attribute", "charisma"},
                                           {"proficiency_rank", 1},
                                           {"level", 5},
                                           {"source", "Bloodline"},
                                           {"innate_spell", false}}));
  EXPECT_EQ(p.spell_attack_modifier(&charisma4()), 11);
  // The DC is 10 plus the attack modifier, 21 here, so frightened 2 lowers both numbers by 2
  // further down.
  EXPECT_EQ(p.spell_dc(&charisma4()), 21);
  const auto scared = frightened(2);
  EXPECT_EQ(p.spell_attack_modifier(&charisma4(), scared.get()), 9);
  EXPECT_EQ(p.spell_dc(&charisma4(), scared.get()), 19);
  // Both bonuses are of the status type, so only the larger one counts. Adding both would give 12
  // below instead of 11.
  const std::vector<PF2eModifier> extra = {PF2eModifier::bonus(1, "status", "bless"),
                                           PF2eModifier::bonus(2, "status", "heroism")};
  const std::vector<PF2eModifier> copy = extra;
  EXPECT_EQ(p.spell_attack_modifier(&charisma4(), scared.get(), extra),
            11);  // +2 status, -2 status
  EXPECT_EQ(extra, copy);
  // Without attributes the charisma part drops out and level plus rank remain: 5 + 2.
  EXPECT_EQ(p.spell_attack_modifier(nullptr), 7);

  // Names are lowercased but not trimmed. " charisma" therefore matches no attribute and adds
  // nothing, which gives 7 where "charisma" would give 11.
  const PF2eSpellcastingProfile blank("", " charisma", PF2eProficiency::TRAINED, 5);
  EXPECT_EQ(blank.casting_attribute, " charisma");
  EXPECT_EQ(blank.spell_attack_modifier(&charisma4()), 7);
  const PF2eSpellcastingProfile innate = PF2eSpellcastingProfile::innate(2, 3, "Primal ");
  EXPECT_EQ(innate.casting_attribute, "charisma");
  EXPECT_EQ(innate.tradition, "primal ");
  EXPECT_EQ(innate.source, "innate");
  EXPECT_TRUE(innate.innate_spell);
}

TEST(PF2eSpellResolution, SpellAttack) {
  const PF2eSpellcastingProfile p = sorcerer();
  struct Row {
    int64_t attack_number;
    int64_t penalty;
  };
  // The penalty is 0 for the first attack, -5 for the second and -10 from the third on; an attack
  // number of 0 counts as the first. It enters modifier only, so the second attack shows 11 - 5 =
  // 6 while profile_modifier stays 11.
  for (const Row& r : {Row{0, 0}, Row{1, 0}, Row{2, -5}, Row{3, -10}, Row{7, -10}}) {
    const Dictionary out = SR::resolve_spell_attack(&p, &charisma4(), 20, 10,
                                                    Dictionary{{"attack_number", r.attack_number}});
    EXPECT_EQ(out.get_int("multiple_attack_penalty"), r.penalty) << r.attack_number;
    EXPECT_EQ(out.get_int("modifier"), 11 + r.penalty);
    EXPECT_EQ(out.get_int("profile_modifier"), 11);
  }
  // Natural 20 and 1 step the degree.
  const Dictionary twenty = SR::resolve_spell_attack(&p, &charisma4(), 35, 20);
  // 20 + 11 = 31 misses 35, and the natural 20 lifts that failure one step, to a success but not
  // to a critical one.
  EXPECT_EQ(twenty.get_int("degree"), D::SUCCESS);
  EXPECT_TRUE(twenty.get_bool("hit"));
  EXPECT_FALSE(twenty.get_bool("critical_hit"));
  const Dictionary one = SR::resolve_spell_attack(&p, &charisma4(), 10, 1);
  // 1 + 11 = 12 would meet 10, and the natural 1 lowers that success to a failure.
  EXPECT_EQ(one.get_int("degree"), D::FAILURE);
  EXPECT_FALSE(one.get_bool("hit"));
  // Frightened 1 and the status bonus of 1 cancel out, leaving 11. 14 + 11 = 25 beats the AC of 15
  // by exactly 10, the least that makes a critical hit.
  const Dictionary crit = SR::resolve_spell_attack(
      &p, &charisma4(), 15, 14,
      Dictionary{{"condition_set", frightened(1)},
                 {"modifiers", Array{PF2eModifier::bonus(1, "status").to_dictionary()}}});
  EXPECT_EQ(crit.get_int("profile_modifier"), 11);
  EXPECT_TRUE(crit.get_bool("critical_hit"));
  EXPECT_EQ(crit.get_int("target_ac"), 15);
  EXPECT_EQ(crit.get_string("kind"), "spell_attack");
}

TEST(PF2eSpellResolution, Saves) {
  const PF2eSpellcastingProfile p = sorcerer();
  const Dictionary options{
      {"condition_set", frightened(2)},
      {"spell_dc_modifiers", Array{PF2eModifier::bonus(1, "item").to_dictionary()}},
      {"save_modifiers", Array{PF2eModifier::penalty(1, "status").to_dictionary()}}};
  // The penalty makes the save modifier 7 - 1 = 6, and 12 + 6 = 18 falls short of 20 by less than
  // 10, a plain failure.
  const Dictionary save = SR::resolve_target_save(&p, &charisma4(), 7, 12, " Reflex ", options);
  EXPECT_EQ(save.get_string("kind"), "spell_save");
  EXPECT_EQ(save.get_string("save_type"), "reflex");
  EXPECT_EQ(save.get_int("spell_dc"), 20);  // 21 - 2 + 1
  EXPECT_EQ(save.get_int("modifier"), 6);   // the caster's fear never reaches the save
  EXPECT_EQ(save.get_int("degree"), D::FAILURE);
  // Save names are not completed from a short form; an unknown one comes back empty.
  EXPECT_EQ(SR::resolve_target_save(&p, &charisma4(), 0, 10, "fort").get_string("save_type"), "");

  struct Row {
    int64_t roll, listed, damage;
  };
  // With +10 against DC 21, a roll of 11 just succeeds and halves the damage: 9 becomes 4, and 1
  // stays 1 because half damage has a floor of 1. A 2 fails for the full 9, a 1 fails critically
  // for 18 and a 20 takes none. Listed damage of 0 or less gives 0, so the floor does not apply
  // there.
  for (const Row& r : {Row{11, 1, 1}, Row{11, 9, 4}, Row{2, 9, 9}, Row{1, 9, 18}, Row{20, 9, 0},
                       Row{11, 0, 0}, Row{2, -4, 0}}) {
    const Dictionary basic = SR::resolve_basic_save(&p, &charisma4(), 10, r.roll, "will", r.listed);
    EXPECT_EQ(basic.get_int("damage"), r.damage) << r.roll << " " << r.listed;
    EXPECT_EQ(basic.get_int("listed_damage"), std::max<int64_t>(0, r.listed));
    EXPECT_EQ(basic.get_string("kind"), "basic_spell_save");
    EXPECT_EQ(basic.get_int("spell_dc"), 21);
  }
}

// Without a profile the numbers are those of a default profile.
TEST(PF2eSpellResolution, MissingProfileReadsAsDefault) {
  // The given charisma adds nothing without a profile that names it, so 12 + 0 misses 15.
  const Dictionary attack = SR::resolve_spell_attack(nullptr, &charisma4(), 15, 12);
  EXPECT_EQ(attack.get_int("profile_modifier"), 0);
  EXPECT_EQ(attack.get_int("degree"), D::FAILURE);
  // Conditions still count without a profile, so frightened 1 gives -1.
  EXPECT_EQ(SR::resolve_spell_attack(nullptr, nullptr, 15, 12,
                                     Dictionary{{"condition_set", frightened(1)}})
                .get_int("profile_modifier"),
            -1);
  EXPECT_EQ(SR::resolve_target_save(nullptr, nullptr, 0, 10, "will").get_int("spell_dc"), 10);
  // 9 against the bare DC of 10 is a failure, so the full 8 is dealt.
  EXPECT_EQ(SR::resolve_basic_save(nullptr, nullptr, 0, 9, "will", 8).get_int("damage"), 8);
  EXPECT_EQ(SR::resolve_basic_save(
                nullptr, nullptr, 0, 9, "will", 8,
                Dictionary{{"spell_dc_modifiers", Array{PF2eModifier::bonus(2).to_dictionary()}}})
                .get_int("spell_dc"),
            12);
}
