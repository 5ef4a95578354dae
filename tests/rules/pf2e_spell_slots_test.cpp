// Prepared and spontaneous casting from spell slots.
#include <gtest/gtest.h>

#include "rules/pf2e_spell_slots.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;
using SS = PF2eSpellSlots;

// The two slots with id "a" differ in whether they are expended, and the string among the slots
// stands for a damaged entry. Slot "b" holds a rank-1 spell in a rank-3 slot, the next slot has no
// id, and "c" has no base_rank.
TEST(PF2eSpellSlots, Prepared) {
  const Dictionary caster{
      {"spell_slots",
       Array{
           Dictionary{{"id", "a"}, {"spell_id", "fireball"}, {"rank", 3}, {"expended", true}},
           Dictionary{{"id", "a"}, {"spell_id", "fireball"}, {"rank", 3}}, "junk",
           Dictionary{
               {"id", "b"}, {"spell_id", "light"}, {"rank", 3}, {"base_rank", 1}, {"note", "kept"}},
           Dictionary{{"spell_id", "shield"}, {"rank", 1}},
           Dictionary{{"id", "c"}, {"spell_id", "fear"}, {"rank", 2}}}}};
  // The casts work from a const caster and return the changed slots; this copy shows that the
  // input keeps its contents.
  const Dictionary before = caster;
  struct Row {
    Dictionary request;
    const char* reason;
  };
  // The request for "a" stops at the first slot with that id, which is expended, and does not go
  // on to the unspent one behind it. The last request has no slot_id and casts shield from the
  // slot that has no id.
  const Row rows[] = {
      {{{"slot_id", "z"}, {"spell_id", "fireball"}}, "slot_not_found"},
      {{{"slot_id", "a"}, {"spell_id", "fireball"}}, "slot_expended"},
      {{{"slot_id", "b"}, {"spell_id", "fireball"}}, "spell_not_prepared_in_slot"},
      {{{"slot_id", "b"}, {"spell_id", "light"}}, ""},
      {{{"spell_id", "shield"}}, ""},
  };
  for (const Row& r : rows) {
    const Dictionary out = SS::cast_prepared_spell(caster, r.request);
    EXPECT_EQ(out.get_string("reason"), r.reason) << r.request.get_string("slot_id");
    EXPECT_EQ(out.get_bool("can_cast"), std::string(r.reason).empty());
    EXPECT_EQ(out.get_string("casting_mode"), "prepared");
    // The six entries come back as five, because the string is dropped, and this holds for refused
    // casts as well.
    EXPECT_EQ(out.get_array("updated_slots").size(), 5);
  }
  EXPECT_EQ(caster, before);

  const Dictionary light =
      SS::cast_prepared_spell(caster, Dictionary{{"slot_id", "b"}, {"spell_id", "light"}});
  // The spell is cast at the rank of its slot. It counts as heightened because 3 is above its
  // base_rank of 1.
  EXPECT_EQ(light.get_int("cast_rank"), 3);
  EXPECT_TRUE(light.get_bool("heightened"));
  EXPECT_TRUE(light.get_bool("slot_spent"));
  // Slot "b" moves from index 3 to index 2 once the string is dropped. Spending adds the expended
  // flag and keeps the fields the module does not use, such as the note.
  EXPECT_EQ(light.get_array("updated_slots")[2], Variant(Dictionary{{"id", "b"},
                                                                    {"spell_id", "light"},
                                                                    {"rank", 3},
                                                                    {"base_rank", 1},
                                                                    {"note", "kept"},
                                                                    {"expended", true}}));
  // Without a base_rank the spell's base is taken to be the slot's own rank, so nothing is
  // heightened.
  EXPECT_FALSE(SS::cast_prepared_spell(caster, Dictionary{{"slot_id", "c"}, {"spell_id", "fear"}})
                   .get_bool("heightened"));
  const Dictionary refused = SS::cast_prepared_spell(caster, Dictionary{{"slot_id", "z"}});
  // A refusal without a requested spell leaves the key out instead of storing an empty name, and
  // no slot is spent.
  EXPECT_FALSE(refused.has("spell_id"));
  EXPECT_FALSE(refused.get_bool("slot_spent"));
  // Slots that are not a list read as no slots at all.
  EXPECT_TRUE(
      SS::cast_prepared_spell(Dictionary{{"spell_slots", "x"}}).get_array("updated_slots").empty());
}

// Slot ranks are keyed by both numbers and strings, and the repertoire lists some spells at
// several ranks, so the rows can test key lookup and the choice of entry.
TEST(PF2eSpellSlots, Spontaneous) {
  const Dictionary caster{
      {"spell_slots", Dictionary{{1, Dictionary{{"available", 2}, {"expended", 0}, {"extra", 1}}},
                                 {"2", Dictionary{{"available", -1}}},
                                 {3, Dictionary{{"available", 1}, {"expended", 1}}},
                                 {"4", "junk"}}},
      {"repertoire", Array{Dictionary{{"spell_id", "heal"}, {"rank", 1}},
                           Dictionary{{"spell_id", "bolt"}, {"rank", 1}, {"signature", true}},
                           Dictionary{{"spell_id", "bolt"}, {"rank", 3}},
                           Dictionary{{"spell_id", "ward"}, {"rank", 5}, {"signature", true}},
                           Dictionary{{"spell_id", "fog"}, {"rank", 2}},
                           Dictionary{{"spell_id", "fog"}, {"rank", 1}},
                           Dictionary{{"spell_id", "fog"}, {"rank", 4}}, "junk"}}};
  const Dictionary before = caster;
  struct Row {
    const char* spell;
    // This is the requested rank, before the floor of 1 is applied.
    int64_t slot_rank;
    bool heighten;
    const char* reason;
    // These two and the flags after them are compared just for successful casts; refused rows fill
    // them with placeholders.
    int64_t cast_rank, repertoire_rank;
    bool heightened, signature;
  };
  // The repertoire is checked before the slot: "nothing" at rank 9 fails on the spell, though
  // there is no such slot either. Rank 3 has 1 available and 1 expended and can still be used, so
  // available counts what is left, not a total. With heighten false, heal uses a rank-3 slot but
  // stays at rank 1. Ward is known at 5 and cast at 3, which is not heightening.
  const Row rows[] = {
      {"nothing", 9, true, "spell_not_in_repertoire", 0, 0, false, false},
      {"heal", 2, true, "slot_unavailable", 0, 0, false, false},
      {"heal", 5, true, "slot_unavailable", 0, 0, false, false},
      {"heal", 3, true, "spell_not_known_at_rank", 0, 0, false, false},
      {"heal", 3, false, "", 1, 1, false, false},
      {"bolt", 3, true, "", 3, 1, true, true},   // the signature entry stands first
      {"ward", 3, true, "", 3, 5, false, true},  // a signature above the slot
      {"fog", 3, false, "", 2, 2, false, false},
      {"heal", 0, true, "", 1, 1, false, false},  // rank below 1 reads 1
  };
  for (const Row& r : rows) {
    const Dictionary out = SS::cast_spontaneous_spell(
        caster,
        Dictionary{{"spell_id", r.spell}, {"slot_rank", r.slot_rank}, {"heighten", r.heighten}});
    SCOPED_TRACE(std::string(r.spell) + " " + std::to_string(r.slot_rank));
    EXPECT_EQ(out.get_string("reason"), r.reason);
    EXPECT_EQ(out.get_string("spell_id"), r.spell);
    // The rank used is returned even on refusal, so the request for 0 comes back as 1.
    EXPECT_EQ(out.get_int("slot_rank"), std::max<int64_t>(1, r.slot_rank));
    if (std::string(r.reason).empty()) {
      EXPECT_EQ(out.get_int("cast_rank"), r.cast_rank);
      EXPECT_EQ(out.get_int("repertoire_rank"), r.repertoire_rank);
      EXPECT_EQ(out.get_bool("heightened"), r.heightened);
      EXPECT_EQ(out.get_bool("signature"), r.signature);
    } else {
      // The key is absent on refusal, so callers must test the reason or has() and not rely on a
      // rank of 0.
      EXPECT_FALSE(out.has("cast_rank"));
    }
  }
  EXPECT_EQ(caster, before);

  // With no slot_rank the cast uses rank 1.
  const Dictionary spent =
      SS::cast_spontaneous_spell(caster, Dictionary{{"spell_id", "heal"}, {"heighten", false}});
  // Casting moves one use from available to expended: 2 and 0 become 1 and 1. The result is also
  // normalized: numeric keys become strings, the extra field goes, -1 becomes 0, and the
  // unreadable rank 4 is dropped.
  EXPECT_EQ(spent.get_dict("updated_slots"),
            (Dictionary{{"1", Dictionary{{"available", 1}, {"expended", 1}}},
                        {"2", Dictionary{{"available", 0}, {"expended", 0}}},
                        {"3", Dictionary{{"available", 1}, {"expended", 1}}}}));
  // A refused cast still returns the slots, but with nothing taken from them.
  const Dictionary refused =
      SS::cast_spontaneous_spell(caster, Dictionary{{"spell_id", "heal"}, {"slot_rank", 2}});
  EXPECT_EQ(refused.get_dict("updated_slots").get_dict("1").get_int("available"), 2);

  // Repertoire order decides between a rank-3 entry and a rank-1 signature.
  const Dictionary reordered{
      {"spell_slots", Dictionary{{"3", Dictionary{{"available", 1}}}}},
      {"repertoire", Array{Dictionary{{"spell_id", "bolt"}, {"rank", 3}},
                           Dictionary{{"spell_id", "bolt"}, {"rank", 1}, {"signature", true}}}}};
  const Dictionary first =
      SS::cast_spontaneous_spell(reordered, Dictionary{{"spell_id", "bolt"}, {"slot_rank", 3}});
  // The rank-3 entry stands first here and is used as it is. In the table above the signature
  // entry comes first, and the same request gives repertoire rank 1.
  EXPECT_EQ(first.get_int("repertoire_rank"), 3);
  EXPECT_FALSE(first.get_bool("signature"));
}
