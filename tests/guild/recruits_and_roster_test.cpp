// Recruits and the roster: records with missing or junk keys, the weekly
// generator's stored digest and ranges, the board's kept weeks, hiring and
// the weekly payday.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "economy/player_bank.h"
#include "guild/adventurer_roster.h"
#include "guild/recruit_generator.h"

namespace vellicor {
namespace {

using engine::Dictionary;
using engine::Variant;

// Passing the previous result as h continues the hash, so hashing two texts in turn equals hashing
// them joined. Bytes are taken as unsigned char so that values above 127 are not sign-extended
// before the xor, and the product wraps modulo 2^64. The stored digest depends on the start value
// as well as on the text.
uint64_t fnv1a(const std::string& s, uint64_t h = 1469598103934665603ull) {
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

TEST(RecruitRecords, MissingOrWrongKeysTakeTheirDefaults) {
  RecruitCandidate empty = RecruitCandidate::from_dictionary(Dictionary());
  EXPECT_EQ(empty.id, "");
  EXPECT_EQ(empty.level, 1);
  EXPECT_EQ(empty.hire_cost, 0);
  EXPECT_FALSE(empty.hired);
  EXPECT_TRUE(empty.attributes.is_empty());

  // Every key is present but holds an array, a type none of the fields accepts, so the record must
  // come out the same as one read from an empty dictionary.
  Dictionary junk;
  for (const char* key :
       {"id", "week_index", "display_name", "class_id", "class_name", "level", "hire_cost",
        "weekly_salary", "attributes", "quirk", "portrait_seed", "portrait_image_path", "hired"})
    junk.set(key, Variant(engine::Array()));
  RecruitCandidate j = RecruitCandidate::from_dictionary(junk);
  EXPECT_EQ(j.to_dictionary(), empty.to_dictionary());

  // Right types with bad values: the level is raised to 1, negative money becomes 0, and a string
  // for attributes gives an empty dictionary. With no class_name given, the display name is made
  // from the class id, which is itself lowercased.
  Dictionary r;
  r.set("class_id", "Ranger");
  r.set("level", -3);
  r.set("hire_cost", -50);
  r.set("weekly_salary", -1);
  r.set("attributes", "strong");
  r.set("hired", true);
  RecruitCandidate c = RecruitCandidate::from_dictionary(r);
  EXPECT_EQ(c.class_id, "ranger");
  EXPECT_EQ(c.class_display_name, "Ranger");
  EXPECT_EQ(c.level, 1);
  EXPECT_EQ(c.hire_cost, 0);
  EXPECT_EQ(c.weekly_salary, 0);
  EXPECT_TRUE(c.attributes.is_empty());
  EXPECT_TRUE(c.hired);
  Dictionary out = c.to_dictionary();
  // The display name is written under the key class_name, not under the field's own name. A record
  // that has been read once is already normalised, so reading and writing it again changes
  // nothing.
  EXPECT_EQ(out.keys().size(), 13);
  EXPECT_EQ(out.get_string("class_name"), "Ranger");
  EXPECT_FALSE(out.has("class_display_name"));
  EXPECT_EQ(RecruitCandidate::from_dictionary(out).to_dictionary(), out);

  OwnedAdventurer a = OwnedAdventurer::from_dictionary(junk);
  EXPECT_EQ(a.to_dictionary(), OwnedAdventurer::from_dictionary(Dictionary()).to_dictionary());
  EXPECT_TRUE(a.available);
  Dictionary owned;
  // The display name is built from the id by turning the underscore into a space and capitalising
  // each word.
  owned.set("class_id", "power_attack");
  owned.set("xp", -4);
  owned.set("level", 0);
  OwnedAdventurer b = OwnedAdventurer::from_dictionary(owned);
  EXPECT_EQ(b.class_display_name, "Power Attack");
  EXPECT_EQ(b.xp, 0);
  EXPECT_EQ(b.level, 1);
  EXPECT_EQ(b.to_dictionary().keys().size(), 13);
}

// Every field of every recruit of a week, in one text.
std::string week_text(int64_t week) {
  // Recruits are joined in list order, so a swap of two recruits changes the text even if their
  // fields stay the same.
  std::string text;
  for (const auto& c : RecruitGenerator::generate_weekly_recruits(week))
    text += engine::Variant(c->to_dictionary()).to_string() + "\n";
  return text;
}

TEST(RecruitGenerator, WeeksZeroToNineMatchTheirStoredDigest) {
  uint64_t h = 1469598103934665603ull;
  // The hash is carried from week to week, giving one digest for all thirty recruits.
  for (int64_t w = 0; w < 10; ++w) h = fnv1a(week_text(w), h);
  // Taken from the first generation: a change to the draws or their order fails here.
  EXPECT_EQ(h, 0x29d7d9765d1292b4ull) << std::hex << h;
  EXPECT_EQ(week_text(3), week_text(3));
  auto week3 = RecruitGenerator::generate_weekly_recruits(3);
  // An id is made of the week, the position in the list, the class and a fixed ending, so index 1
  // of week 3 starts with week_3_recruit_1_.
  EXPECT_EQ(week3[1]->id, "week_3_recruit_1_" + week3[1]->class_id + "_10101");
}

TEST(RecruitGenerator, EveryWeekHasThreeClassesAndValuesInRange) {
  const std::set<std::string> starters(std::begin(RecruitGenerator::STARTER_CLASS_IDS),
                                       std::end(RecruitGenerator::STARTER_CLASS_IDS));
  std::set<std::string> seen_names, seen_quirks;
  for (int64_t w = 0; w < 1000; ++w) {
    RecruitList list = RecruitGenerator::generate_weekly_recruits(w);
    ASSERT_EQ(list.size(), 3u);
    std::set<std::string> classes;
    for (size_t i = 0; i < list.size(); ++i) {
      const RecruitCandidate& c = *list[i];
      classes.insert(c.class_id);
      ASSERT_TRUE(starters.count(c.class_id)) << c.class_id;
      EXPECT_EQ(c.class_display_name, class_display_name_for(c.class_id));
      ASSERT_GE(c.hire_cost, 40);
      ASSERT_LE(c.hire_cost, 120);
      ASSERT_GE(c.weekly_salary, 15);
      ASSERT_LE(c.weekly_salary, 45);
      ASSERT_EQ(c.attributes.size(), 6);
      for (const char* key : RecruitGenerator::ATTRIBUTE_KEYS) {
        // The default of 99 lies above the upper bound, so a missing attribute fails the range
        // check instead of passing unnoticed.
        int64_t v = c.attributes.get_int(key, 99);
        ASSERT_GE(v, -1);
        ASSERT_LE(v, 4);
      }
      ASSERT_EQ(c.level, 1);
      ASSERT_EQ(c.week_index, w);
      ASSERT_EQ(c.portrait_image_path, RecruitGenerator::BEEP_SOUTH_HEADSHOT_PORTRAIT_IMAGE_PATH);
      ASSERT_EQ(c.id.substr(c.id.size() - 6), "_10101");
      ASSERT_EQ(c.display_name.rfind("Bugman ", 0), 0u);
      seen_names.insert(c.display_name);
      seen_quirks.insert(c.quirk);
    }
    // Three recruits giving three distinct ids means no class repeats within a week.
    ASSERT_EQ(classes.size(), 3u) << "week " << w;
  }
  // Over 3000 recruits each name and quirk must turn up at least once, and none beyond the ten and
  // the eight.
  EXPECT_EQ(seen_names.size(), 10u);
  EXPECT_EQ(seen_quirks.size(), 8u);
}

TEST(WeeklyRecruitBoard, KeepsWeeksAndTheirMarks) {
  WeeklyRecruitBoard board;
  const RecruitList& zero = board.get_recruits_for_week(0);
  // A negative week is served by week 0's own list, not by an equal copy, hence the comparison of
  // addresses.
  EXPECT_EQ(&board.get_recruits_for_week(-4), &zero);
  // The list is const but its elements are pointers, so the mark lands on the recruit the board
  // keeps and shows on the next lookup.
  zero[1]->mark_hired();
  EXPECT_TRUE(board.get_recruits_for_week(0)[1]->hired);
  std::string before = engine::Variant(zero[1]->to_dictionary()).to_string();
  // The reference to week 0 is used while week 1 is being fetched, so adding a week must not move
  // the lists already kept.
  EXPECT_NE(board.get_recruits_for_week(1)[0]->id, zero[0]->id);
  board.clear();
  const RecruitList& again = board.get_recruits_for_week(0);
  // Clearing drops the marks with the weeks. The old reference is not used past this point; the
  // earlier state survives as text, and marking the regenerated recruit must reproduce it exactly.
  EXPECT_FALSE(again[1]->hired);
  again[1]->mark_hired();
  EXPECT_EQ(engine::Variant(again[1]->to_dictionary()).to_string(), before);
}

// Built through from_dictionary, so fields not set here take the same defaults as a loaded record.
std::shared_ptr<RecruitCandidate> recruit(const char* id, int64_t cost, int64_t salary) {
  Dictionary r;
  r.set("id", id);
  r.set("class_id", "fighter");
  r.set("hire_cost", cost);
  r.set("weekly_salary", salary);
  return std::make_shared<RecruitCandidate>(RecruitCandidate::from_dictionary(r));
}

TEST(AdventurerRoster, HiringSpendsOnceAndRefusesWhatItCannotPay) {
  auto bank = std::make_shared<PlayerBank>(100);
  AdventurerRoster roster;
  std::vector<bool> hired_when_signalled;
  auto a = recruit("a", 60, 10);
  // The handler notes whether the recruit is already marked at the moment the balance changes. One
  // false entry afterwards shows that the refused null calls moved no money, that the hire spent
  // once, and that the mark is set after the spending.
  bank->balance_changed.connect(
      [&](int64_t, int64_t, int64_t) { hired_when_signalled.push_back(a->hired); });
  EXPECT_FALSE(roster.hire(nullptr, bank));
  EXPECT_FALSE(roster.hire(a, nullptr));
  EXPECT_TRUE(roster.hire(a, bank));
  EXPECT_EQ(hired_when_signalled, std::vector<bool>{false}) << "the purse signals first";
  EXPECT_TRUE(a->hired);
  EXPECT_EQ(bank->get_balance(), 40);
  EXPECT_FALSE(roster.hire(a, bank)) << "hired already";
  EXPECT_EQ(bank->get_balance(), 40);
  // The cost is one more than the 40 left, the smallest shortfall that must be refused.
  auto dear = recruit("b", 41, 10);
  EXPECT_FALSE(roster.hire(dear, bank));
  EXPECT_FALSE(dear->hired);
  ASSERT_EQ(roster.get_adventurer_count(), 1);
  EXPECT_EQ(roster.adventurers[0].source_recruit_id, "a");
  EXPECT_EQ(roster.adventurers[0].class_display_name, "Fighter");
}

TEST(AdventurerRoster, PaydayIsGreedyAndTheTwiceUnpaidQuit) {
  auto bank = std::make_shared<PlayerBank>(1000);
  AdventurerRoster roster;
  // Both cost nothing to hire, so the purse stays at 1000 until it is cut to 20 below. The order
  // of hiring matters, as payday goes through the roster with the dearer one first.
  ASSERT_TRUE(roster.hire(recruit("dear", 0, 30), bank));
  ASSERT_TRUE(roster.hire(recruit("cheap", 0, 15), bank));
  bank->spend(bank->get_balance() - 20);
  struct Payday {
    int64_t balance_after, paid, disgruntled, quit;
    size_t left;
  };
  // First payday, from 20: the salary of 30 cannot be met and is skipped, then 15 is paid, leaving
  // 5. Second payday, from 5: neither is paid; the dear one, missed twice, quits, and the cheap
  // one is missed for the first time. The quitter counts under quit and not under disgruntled, yet
  // the salary total of 45 still includes him.
  const Payday days[] = {{5, 1, 1, 0, 2}, {5, 0, 1, 1, 1}};
  for (const Payday& p : days) {
    Dictionary r = roster.apply_weekly_payday(bank);
    EXPECT_EQ(r.get_int("salary_total"), 45);
    EXPECT_EQ(r.get_int("paid_count"), p.paid);
    EXPECT_EQ(r.get_int("disgruntled_count"), p.disgruntled);
    EXPECT_EQ(r.get_int("quit_count"), p.quit);
    EXPECT_EQ(bank->get_balance(), p.balance_after);
    EXPECT_EQ(roster.adventurers.size(), p.left);
  }
  EXPECT_EQ(roster.adventurers[0].source_recruit_id, "cheap");
  EXPECT_TRUE(roster.adventurers[0].disgruntled);
  EXPECT_FALSE(roster.adventurers[0].available);
  bank->add(100);
  roster.apply_weekly_payday(bank);
  EXPECT_FALSE(roster.adventurers[0].disgruntled) << "paid again, content again";

  AdventurerRoster none;
  // An empty roster must still report all four keys; the default of -1 tells a missing key from a
  // real 0.
  Dictionary r = none.apply_weekly_payday(bank);
  for (const char* key : {"salary_total", "paid_count", "disgruntled_count", "quit_count"})
    EXPECT_EQ(r.get_int(key, -1), 0) << key;
  // Without a purse nobody is paid; a salary of 0 is paid even from nothing.
  AdventurerRoster free_help;
  // Put straight into the roster, without going through hire or needing a purse.
  free_help.adventurers.push_back(OwnedAdventurer::from_candidate(*recruit("z", 0, 0)));
  EXPECT_EQ(free_help.apply_weekly_payday(std::make_shared<PlayerBank>(0)).get_int("paid_count"),
            1);
  // The payday before paid this adventurer, so this is a first miss: disgruntled, not quitting,
  // even though nothing is owed.
  EXPECT_EQ(free_help.apply_weekly_payday(nullptr).get_int("disgruntled_count"), 1);
}

}  // namespace
}  // namespace vellicor
