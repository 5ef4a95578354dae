// Damage packets and their resolution: critical doubling, immunities,
// weaknesses, resistances and the bounded resistance assignment.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/rng.h"
#include "rules/pf2e_damage_instance.h"
#include "rules/pf2e_damage_resolver.h"
#include "rules/pf2e_resistance_assignment.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;
using Packet = PF2eDamageInstance;

namespace {

// Values come out in packet order, so one vector comparison checks the number of packets as well
// as the damage left in them.
std::vector<int64_t> finals(const DamageResolution& r) {
  std::vector<int64_t> out;
  for (const ResolvedDamagePacket& p : r.packets) out.push_back(p.final);
  return out;
}

std::vector<int64_t> resisted(const DamageResolution& r) {
  std::vector<int64_t> out;
  for (const ResolvedDamagePacket& p : r.packets) out.push_back(p.resistance_applied);
  return out;
}

// The two share a type, so a slashing entry fits both as one group of 3 + 4 damage, while a
// precision entry fits the second alone. That makes the entries overlap.
const Packet SLASH_WEAPON(3, "slashing", {"physical", "weapon"});
const Packet SLASH_PRECISION(4, "slashing", {"physical", "weapon", "precision"});

}  // namespace

TEST(PF2eDamageInstance, FieldsAndFactories) {
  // A negative amount is raised to 0. Categories are lowercased before duplicates are dropped, so
  // "Magical" and "magical" leave one entry; the empty string disappears, and the order of first
  // appearance is kept.
  const Packet p(-5, "Fire", {"Magical", "", "magical", "SPLASH", "splash"});
  EXPECT_EQ(p.amount, 0);
  EXPECT_EQ(p.damage_type, "fire");
  EXPECT_EQ(p.categories, (std::vector<std::string>{"magical", "splash"}));
  EXPECT_FALSE(p.persistent);
  EXPECT_EQ(p.flat_check_dc, 0);
  EXPECT_EQ(Packet(1, " Cold ").damage_type, " cold ");  // not trimmed

  // The flat check DC is 15 when none is passed, as the record below shows; a fourth argument
  // replaces it. A packet that is not persistent reports 0 instead.
  const Packet bleed = Packet::persistent_damage(2, "bleed");
  EXPECT_TRUE(bleed.persistent);
  EXPECT_EQ(bleed.flat_check_dc, Packet::DEFAULT_PERSISTENT_FLAT_CHECK_DC);
  EXPECT_EQ(Packet::persistent_damage(2, "fire", {}, 10).flat_check_dc, 10);

  // "precision" is appended when the given list lacks it and is not doubled when it is there
  // already.
  const Packet precise = Packet::precision_damage(3, "piercing", {"Physical", "precision"});
  EXPECT_EQ(precise.categories, (std::vector<std::string>{"physical", "precision"}));
  EXPECT_EQ(Packet::precision_damage(3, "piercing").categories,
            (std::vector<std::string>{"precision"}));
  EXPECT_FALSE(precise.persistent);

  // Labels: the type first (even when empty), then categories not listed yet.
  EXPECT_EQ(Packet(1, "", {"fire"}).labels(), (std::vector<std::string>{"", "fire"}));
  EXPECT_EQ(Packet(1, "fire", {"fire", "magical"}).labels(),
            (std::vector<std::string>{"fire", "magical"}));
  EXPECT_EQ(bleed.to_dictionary(), (Dictionary{{"amount", 2},
                                               {"damage_type", "bleed"},
                                               {"categories", Array()},
                                               {"persistent", true},
                                               {"flat_check_dc", 15}}));
}

TEST(PF2eDamageResolver, EmptyListAndCriticalDoubling) {
  const DamageResolution none =
      PF2eDamageResolver::resolve(std::vector<Packet>{}, Dictionary{}, true);
  EXPECT_EQ(
      none.to_dictionary(),
      (Dictionary{
          {"total", 0}, {"packets", Array()}, {"critical", true}, {"critical_immunity", false}}));

  const std::vector<Packet> slash = {Packet(7, "slashing"), Packet::persistent_damage(2, "bleed")};
  const DamageResolution crit = PF2eDamageResolver::resolve(slash, Dictionary{}, true);
  // Doubling lands in adjusted, before the defenses are applied: 7 becomes 14.
  EXPECT_EQ(crit.packets[0].adjusted, 14);
  EXPECT_EQ(finals(crit), (std::vector<int64_t>{14, 4}));  // persistent doubles too
  const DamageResolution immune =
      PF2eDamageResolver::resolve(slash, Dictionary{{"critical_immunity", true}}, true);
  // Critical immunity switches off the doubling but not the report of the hit: 7 and 2 stay as
  // they are while critical is still true.
  EXPECT_EQ(finals(immune), (std::vector<int64_t>{7, 2}));
  EXPECT_TRUE(immune.critical);
  EXPECT_TRUE(immune.critical_immunity);
  EXPECT_EQ(immune.packets[1].to_dictionary(), (Dictionary{{"original", 2},
                                                           {"adjusted", 2},
                                                           {"damage_type", "bleed"},
                                                           {"categories", Array()},
                                                           {"persistent", true},
                                                           {"flat_check_dc", 15},
                                                           {"immunity_applied", false},
                                                           {"weakness_applied", 0},
                                                           {"resistance_applied", 0},
                                                           {"final", 2}}));
}

// The defenses cases of the damage rules, one row each.
TEST(PF2eDamageResolver, DefensesTable) {
  const Packet slash10(10, "slashing", {"physical"});
  const Packet fire10(10, "fire");
  struct Case {
    const char* name;
    std::vector<Packet> packets;
    // Labels match after trimming and lowercasing, with hyphens, blanks and underscores treated
    // alike, so " COLD IRON " meets the category "cold_iron".
    Dictionary defenses;
    // Damage left per packet once weakness is added and resistance then taken off: fire 6 with
    // weakness 3 and resistance 4 leaves 6 + 3 - 4 = 5.
    std::vector<int64_t> finals;
    // The reduction really used, which is capped by the damage present: resistance 10 against an
    // acid packet of 2 records 2.
    std::vector<int64_t> resisted;
  };
  // A weakness entry is spent on the first packet it fits, even one of 0, so fire 5 turns 4 and 6
  // into 9 and 6. A resistance entry picks one damage type and may spread over its packets:
  // slashing 5 takes 3 from the first and 2 from the second. A packet serves one resistance entry
  // at most and the largest sum wins, so in the row that is not greedy all 6 goes to fire and
  // slashing 6 to slashing, 12 in total; spending all 6 on slashing would leave the other entry
  // nothing.
  const Case cases[] = {
      {"immunity all",
       {slash10, fire10},
       Dictionary{{"immunities", Array{"All"}},
                  {"weaknesses", Dictionary{{"fire", 5}}},
                  {"resistances", Dictionary{{"all", 3}}}},
       {0, 0},
       {0, 0}},
      {"immunity precision",
       {SLASH_WEAPON, SLASH_PRECISION},
       Dictionary{{"immunities", Array{" Precision "}}},
       {3, 0},
       {0, 0}},
      {"weakness once per entry",
       {Packet(4, "fire"), Packet(6, "fire")},
       Dictionary{{"weaknesses", Dictionary{{"fire", 5}}}},
       {9, 6},
       {0, 0}},
      {"different weaknesses add on one packet",
       {Packet(4, "fire", {"magical"})},
       Dictionary{{"weaknesses", Dictionary{{"fire", 2}, {"magical", 3}, {"all", 1}}}},
       {10},
       {0}},
      {"weakness on a packet of 0",
       {Packet(0, "fire"), Packet(5, "fire")},
       Dictionary{{"weaknesses", Dictionary{{"fire", 3}}}},
       {3, 5},
       {0, 0}},
      {"resistance all reduces one type",
       {slash10, fire10},
       Dictionary{{"resistances", Dictionary{{"all", 5}}}},
       {5, 10},
       {5, 0}},
      {"fire then all",
       {slash10, fire10},
       Dictionary{{"resistances", Dictionary{{"fire", 5}, {"all", 3}}}},
       {7, 5},
       {3, 5}},
      {"all then fire",
       {slash10, fire10},
       Dictionary{{"resistances", Dictionary{{"all", 3}, {"fire", 5}}}},
       {7, 5},
       {3, 5}},
      {"not greedy",
       {Packet(6, "slashing"), Packet(6, "fire")},
       Dictionary{{"resistances", Dictionary{{"all", 6}, {"slashing", 6}}}},
       {0, 0},
       {6, 6}},
      {"one type split over packets resisted once",
       {SLASH_WEAPON, SLASH_PRECISION},
       Dictionary{{"resistances", Dictionary{{"slashing", 5}}}},
       {0, 2},
       {3, 2}},
      {"overlapping tie leaves the earlier entry out",
       {SLASH_WEAPON, SLASH_PRECISION},
       Dictionary{{"resistances", Dictionary{{"slashing", 4}, {"precision", 4}}}},
       {3, 0},
       {0, 4}},
      {"exception skips the packet",
       {Packet(8, "slashing", {"physical", "adamantine"})},
       Dictionary{
           {"resistances",
            Dictionary{{"physical", Dictionary{{"value", 5}, {"except", Array{"adamantine"}}}}}}},
       {8},
       {0}},
      {"exception given without a list",
       {Packet(8, "slashing", {"physical", "Cold-Iron"})},
       Dictionary{
           {"resistances",
            Dictionary{{"physical", Dictionary{{"value", 5}, {"exceptions", "cold iron"}}}}}},
       {8},
       {0}},
      {"except wins over exceptions",
       {Packet(8, "slashing", {"physical", "silver"})},
       Dictionary{
           {"resistances", Dictionary{{"physical", Dictionary{{"value", 5},
                                                              {"except", Array{"adamantine"}},
                                                              {"exceptions", Array{"silver"}}}}}}},
       {3},
       {5}},
      {"weakness before resistance",
       {Packet(6, "fire")},
       Dictionary{{"weaknesses", Dictionary{{"fire", 3}}},
                  {"resistances", Dictionary{{"fire", 4}}}},
       {5},
       {4}},
      {"entries of 0 or less do nothing",
       {Packet(6, "fire")},
       Dictionary{{"weaknesses", Dictionary{{"fire", 0}, {"all", -3}}},
                  {"resistances", Dictionary{{"fire", Dictionary{{"value", -2}}}, {"all", 0}}}},
       {6},
       {0}},
      {"weakness keyed Cold-Iron",
       {Packet(4, "slashing", {"cold_iron"})},
       Dictionary{{"weaknesses", Dictionary{{"Cold-Iron", 2}}}},
       {6},
       {0}},
      {"resistance keyed in capitals with spaces",
       {Packet(4, "slashing", {"cold_iron"})},
       Dictionary{{"resistances", Dictionary{{" COLD IRON ", 3}}}},
       {1},
       {3}},
      {"resistance larger than the damage",
       {Packet(2, "acid")},
       Dictionary{{"resistances", Dictionary{{"acid", 10}}}},
       {0},
       {2}},
      {"resistance passes over a packet at 0",
       {Packet(0, "cold"), Packet(5, "cold")},
       Dictionary{{"resistances", Dictionary{{"cold", 3}}}},
       {0, 2},
       {0, 3}},
  };
  // Ties go against the earlier entry. With slashing 4 and precision 4 on the weapon pair,
  // slashing could take 3 + 1 and precision 4; both reach 4 but share the second packet, so
  // precision alone is used and 3 and 0 remain.
  for (const Case& c : cases) {
    const DamageResolution r = PF2eDamageResolver::resolve(c.packets, c.defenses);
    EXPECT_EQ(finals(r), c.finals) << c.name;
    // An exception puts the packet out of the entry's reach, so 8 stays 8. When both spellings of
    // the key are given, except is the one read: silver under exceptions is ignored and 8 - 5 = 3
    // remains.
    EXPECT_EQ(resisted(r), c.resisted) << c.name;
    int64_t total = 0;
    for (int64_t f : c.finals) total += f;
    EXPECT_EQ(r.total, total) << c.name;
  }
}

TEST(PF2eDamageResolver, ImmunityRecordsAndUnchangedPackets) {
  const std::vector<Packet> packets = {Packet(10, "fire"), Packet(5, "slashing", {"precision"})};
  // Precision immunity zeroes the second packet and keeps the other defenses off it, so it records
  // no weakness or resistance. The first gets both: 10 + 2 - 1 = 11.
  const DamageResolution r =
      PF2eDamageResolver::resolve(packets, Dictionary{{"immunities", Array{"precision"}},
                                                      {"weaknesses", Dictionary{{"all", 2}}},
                                                      {"resistances", Dictionary{{"all", 1}}}});
  EXPECT_FALSE(r.packets[0].immunity_applied);
  EXPECT_TRUE(r.packets[1].immunity_applied);
  EXPECT_EQ(r.packets[0].weakness_applied, 2);
  EXPECT_EQ(r.packets[0].resistance_applied, 1);
  EXPECT_EQ(r.packets[1].weakness_applied, 0);
  EXPECT_EQ(r.packets[1].resistance_applied, 0);
  EXPECT_EQ(finals(r), (std::vector<int64_t>{11, 0}));
  EXPECT_EQ(packets[0].amount, 10);  // the input packets stay as they were

  // Packets as objects and as records in one list; nil and numbers skipped.
  const Array mixed = {std::make_shared<Packet>(10, "fire"), Variant(), 3,
                       Packet(4, "cold").to_dictionary()};
  // Resistance comes after doubling: cold 4 becomes 8 and then 7, while taking 1 off first would
  // give 6. The skipped elements leave no packet behind, so two finals remain.
  const DamageResolution m = PF2eDamageResolver::resolve(
      mixed, Dictionary{{"resistances", Dictionary{{"cold", 1}}}}, true);
  EXPECT_EQ(finals(m), (std::vector<int64_t>{20, 7}));
}

namespace {

// The plain exhaustive assignment search, exactly as the damage rules word
// it, with no memo: the reference the bounded search must match.
struct Reference {
  int64_t total = 0;
  std::vector<int> chosen;
};

// Returns the best result for entries i onwards, given the packets already marked in used. The
// marks are shared by all levels of the recursion and are back as they were when a call returns.
Reference reference_search(const std::vector<std::vector<ResistanceCandidate>>& entries, size_t i,
                           std::vector<bool>& used) {
  if (i == entries.size()) return {0, std::vector<int>(entries.size(), -1)};
  // Leaving the entry out is tried first and sets the total to beat. A use must then be strictly
  // better, so an entry that adds nothing ends as -1.
  Reference best = reference_search(entries, i + 1, used);
  best.chosen[i] = -1;
  for (size_t c = 0; c < entries[i].size(); ++c) {
    const ResistanceCandidate& cand = entries[i][c];
    bool free = true;
    for (int p : cand.packets) free = free && !used[size_t(p)];
    if (!free) continue;
    for (int p : cand.packets) used[size_t(p)] = true;
    Reference sub = reference_search(entries, i + 1, used);
    // The marks must be cleared before the next candidate is tried, or its packets would look
    // taken. Setting them to false restores the old state because the candidate was accepted with
    // all of them free.
    for (int p : cand.packets) used[size_t(p)] = false;
    // Equal totals keep what was found earlier, so among candidates of the same worth the lowest
    // index wins.
    if (cand.reduction + sub.total > best.total) {
      best = sub;
      best.total += cand.reduction;
      best.chosen[i] = int(c);
    }
  }
  return best;
}

std::vector<std::vector<ResistanceCandidate>> random_entries(engine::Rng& rng, int entry_count,
                                                             int packet_count, int min_candidates,
                                                             int max_candidates, int max_group) {
  std::vector<std::vector<ResistanceCandidate>> entries{size_t(entry_count)};
  for (auto& list : entries) {
    int n = int(rng.randi_range(min_candidates, max_candidates));
    for (int c = 0; c < n; ++c) {
      ResistanceCandidate cand;
      // This is the number of draws, not the final group size: a packet drawn twice is kept once,
      // so draws of 2, 5 and 2 give {2, 5}. At least one packet remains.
      int size = int(rng.randi_range(1, max_group));
      for (int k = 0; k < size; ++k) {
        int p = int(rng.randi_range(0, packet_count - 1));
        if (std::find(cand.packets.begin(), cand.packets.end(), p) == cand.packets.end())
          cand.packets.push_back(p);
      }
      std::sort(cand.packets.begin(), cand.packets.end());
      cand.reduction = rng.randi_range(1, 6);  // small values make many ties
      list.push_back(std::move(cand));
    }
  }
  return entries;
}

}  // namespace

TEST(PF2eResistanceAssignment, MatchesExhaustiveReferenceOnRandomInputs) {
  engine::Rng rng(20260701);
  struct Shape {
    int entries_min, entries_max, packets, min_candidates, max_candidates, max_group, trials;
  };
  // Small searches, searches past the plain-search size, and packet sets
  // wider than one 64-bit word.
  const Shape shapes[] = {
      {1, 4, 4, 0, 3, 2, 400}, {7, 9, 8, 1, 4, 3, 200}, {5, 6, 90, 2, 5, 40, 40}};
  int compared = 0, large = 0;
  for (const Shape& s : shapes) {
    for (int t = 0; t < s.trials; ++t) {
      const int n = int(rng.randi_range(s.entries_min, s.entries_max));
      const auto entries =
          random_entries(rng, n, s.packets, s.min_candidates, s.max_candidates, s.max_group);
      // Counts the combinations open to a search without a memo: an entry offers its candidates
      // plus being left out. Seven entries of three candidates give 4^7 = 16384; the first shape
      // cannot pass 4^4 = 256 and so never counts as large.
      int64_t product = 1;
      for (const auto& list : entries) product *= int64_t(list.size() + 1);
      if (product > 4096) ++large;
      std::vector<bool> used(size_t(s.packets), false);
      const Reference ref = reference_search(entries, 0, used);
      const ResistanceAssignment got = assign_resistances(entries, s.packets);
      ASSERT_EQ(got.total, ref.total) << "shape " << s.packets << " trial " << t;
      // Equal totals are not enough: the same reduction can be reached by different choices, and
      // the tie rules must agree too.
      ASSERT_EQ(got.chosen, ref.chosen) << "shape " << s.packets << " trial " << t;
      ++compared;
    }
  }
  EXPECT_EQ(compared, 640);
  EXPECT_GE(large, 100);  // plenty of searches big enough for the memo to matter
}

TEST(PF2eResistanceAssignment, TwelveBroadEntriesStayBounded) {
  // Twelve entries that each fit all six packets, one candidate per packet:
  // the plain recursion would make 7^12 (about 1.4e10) evaluations.
  std::vector<std::vector<ResistanceCandidate>> entries(12);
  for (auto& list : entries)
    for (int p = 0; p < 6; ++p) list.push_back(ResistanceCandidate{{p}, 5});
  const ResistanceAssignment a = assign_resistances(entries, 6);
  EXPECT_EQ(a.total, 30);
  // At most 2^6 used-packet states per entry, six candidates each.
  EXPECT_LE(a.steps, 12 * 64 * 6);
  // Earlier entries are left out when later ones reach the same total.
  const std::vector<int> expected = {-1, -1, -1, -1, -1, -1, 0, 1, 2, 3, 4, 5};
  EXPECT_EQ(a.chosen, expected);

  // The same through the resolver, from a defense record of broad labels.
  const std::vector<std::string> broad = {"physical",  "weapon",     "magical", "silver",
                                          "cold_iron", "adamantine", "holy",    "unholy",
                                          "spell",     "elemental",  "mundane"};
  std::vector<Packet> packets;
  for (const char* type : {"slashing", "piercing", "bludgeoning", "fire", "cold", "acid"})
    packets.emplace_back(10, type, broad);
  // Together with the eleven shared labels this makes twelve entries again, each fitting all six
  // damage types.
  Dictionary resistances{{"all", 5}};
  for (const std::string& label : broad) resistances.set(label, 5);
  const DamageResolution r =
      PF2eDamageResolver::resolve(packets, Dictionary{{"resistances", resistances}});
  // This 30 is the damage left, not the reduction: 6 * 10 dealt less 6 * 5 resisted.
  EXPECT_EQ(r.total, 30);
  EXPECT_EQ(finals(r), (std::vector<int64_t>(6, 5)));
}

TEST(PF2eResistanceAssignment, HundredThousandEntriesOnOnePacket) {
  // A defense record from a file may hold any number of entries; the search
  // neither recurses once per entry on the thread's stack nor explodes.
  std::vector<std::vector<ResistanceCandidate>> entries(100000);
  for (auto& list : entries) list.push_back(ResistanceCandidate{{0}, 1});
  const ResistanceAssignment a = assign_resistances(entries, 1);
  EXPECT_EQ(a.total, 1);
  // Two states per entry are enough, packet 0 free or taken.
  EXPECT_LE(a.steps, 2 * 100000);
  // Only the last entry is used: no earlier one raises the total strictly.
  EXPECT_EQ(a.chosen.back(), 0);
  EXPECT_EQ(std::count(a.chosen.begin(), a.chosen.end(), -1), 99999);
}

TEST(PF2eResistanceAssignment, ThirtyBroadEntriesOverThirtyPackets) {
  // Memoising alone would visit every subset of used packets here; branches
  // that cannot be strictly greater are not searched.
  std::vector<std::vector<ResistanceCandidate>> entries(30);
  for (auto& list : entries)
    for (int p = 0; p < 30; ++p) list.push_back(ResistanceCandidate{{p}, 5});
  const ResistanceAssignment a = assign_resistances(entries, 30);
  EXPECT_EQ(a.total, 150);
  std::vector<int> expected(30);
  // With as many packets as entries, leaving one out loses 5, so none is skipped, and the first
  // free packet wins the ties: entry i takes packet i.
  for (int i = 0; i < 30; ++i) expected[size_t(i)] = i;
  EXPECT_EQ(a.chosen, expected);
  // The bound is 27000 steps, against 2^30 (about 1.1e9) subsets of used packets.
  EXPECT_LE(a.steps, 30 * 30 * 30);
}
