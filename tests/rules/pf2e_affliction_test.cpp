// Afflictions: the data record and its stage map, then the three save
// operations stepping through the stages (standard, virulent, poison).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "rules/pf2e_affliction.h"
#include "rules/pf2e_check_engine.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;
using D = PF2eCheckEngine::Degree;

namespace {

Dictionary stage(int64_t n, int64_t damage = 0) {
  Dictionary d{{"number", n}, {"interval", "1 round"}};
  // Zero damage leaves the key out altogether, so stage(1) also covers a record without "damage".
  if (damage > 0) d.set("damage", Array{Dictionary{{"amount", damage}, {"damage_type", "poison"}}});
  return d;
}

PF2eAffliction affliction(std::initializer_list<const char*> traits, Array stages) {
  Array t;
  for (const char* s : traits) t.push_back(s);
  // The dc of 18 is not rolled against in these tests; the save operations are handed a finished
  // degree.
  return PF2eAffliction(
      Dictionary{{"name", "Venom"}, {"traits", t}, {"dc", 18}, {"stages", stages}});
}

Array three_stages() {
  // Damage is twice the stage number, so the amount found in a transition's effects shows which
  // stage they came from.
  return Array{stage(1, 2), stage(2, 4), stage(3, 6)};
}

// "stage changed ended repeated counter" of one transition.
std::vector<int64_t> summary(const Dictionary& t) {
  // The flags are widened to numbers so that one vector comparison checks a whole transition.
  return {t.get_int("stage"), int64_t(t.get_bool("changed")), int64_t(t.get_bool("ended")),
          int64_t(t.get_bool("repeated_highest")), t.get_int("consecutive_successes")};
}

}  // namespace

TEST(PF2eAffliction, DataRecordAndStages) {
  auto shared = std::make_shared<PF2eAfflictionStage>(
      3, Dictionary{{"conditions", Array{Dictionary{{"name", "Off-Guard"}},
                                         std::make_shared<PF2eCondition>("sickened", 2), "junk"}}});
  const PF2eAffliction a(Dictionary{
      {"name", "  Spider Venom "},
      {"traits", Array{" Poison", "POISON", "", "Cold-Iron", "two words", 5}},
      {"save", " Reflex "},
      {"dc", -3},
      {"onset", " 1 minute"},
      {"stages",
       Array{Dictionary{{"damage", Array{Dictionary{{"amount", 3}, {"damage_type", "Poison"}},
                                         std::make_shared<PF2eDamageInstance>(2, "acid"), 7}}},
             Dictionary{}, shared, "junk", Dictionary{{"number", 0}, {"interval", "1 hour"}}}}});
  EXPECT_EQ(a.name, "Spider Venom");
  // Traits are trimmed, lowered and joined with underscores before repeats are dropped: " Poison"
  // and "POISON" leave one entry, the empty text leaves none, and the number 5 is kept as text.
  EXPECT_EQ(a.traits, (std::vector<std::string>{"poison", "cold_iron", "two_words", "5"}));
  // The question is normalised like the stored traits, so callers may pass any spelling.
  EXPECT_TRUE(a.has_trait(" Cold Iron"));
  EXPECT_EQ(a.save, "reflex");
  // A negative dc is raised to 0.
  EXPECT_EQ(a.dc, 0);
  // The onset keeps its leading blank, unlike the name and the save, which are trimmed.
  EXPECT_EQ(a.onset, " 1 minute");
  EXPECT_EQ(PF2eAffliction().save, "fortitude");
  // Unnumbered records count on; number 0 becomes stage 1 and replaces it.
  ASSERT_EQ(a.stages.size(), 3u);
  // The list is worked through in order: the first two records take numbers 1 and 2, the shared
  // stage brings its own 3, the text is skipped, and the last record lands on 1 with its "1 hour".
  EXPECT_EQ(a.stages.at(1)->interval, "1 hour");
  EXPECT_EQ(a.stages.at(3), shared);  // shared, not copied
  // Even a stage built from an empty record reports all four keys, so readers need not test for
  // them.
  EXPECT_EQ(
      a.stages.at(2)->effects(),
      (Dictionary{{"stage", 2}, {"interval", ""}, {"damage", Array()}, {"conditions", Array()}}));
  // A condition without a value counts as 1, its name is normalised, and the stray text is
  // dropped.
  EXPECT_EQ(shared->effects().get_array("conditions"),
            (Array{Dictionary{{"name", "off_guard"}, {"value", 1}},
                   Dictionary{{"name", "sickened"}, {"value", 2}}}));
  // A second affliction is needed because the last entry above replaced stage 1 along with its
  // damage.
  const PF2eAffliction first(Dictionary{
      {"stages",
       Array{Dictionary{{"damage", Array{Dictionary{{"amount", 3}, {"damage_type", "Poison"}},
                                         std::make_shared<PF2eDamageInstance>(2, "acid"), 7}}}}}});
  // The record and the object both become packets; the 7 is skipped.
  EXPECT_EQ(first.stages.at(1)->damage_packets.size(), 2u);
  EXPECT_EQ(first.stages.at(1)->damage_packets[0].damage_type, "poison");

  const Dictionary record = a.to_dictionary();
  // The record carries the current state but not the stage map.
  EXPECT_FALSE(record.has("stages"));
  EXPECT_EQ(record.get_int("current_stage"), 0);
  EXPECT_FALSE(record.get_bool("active"));
}

TEST(PF2eAffliction, InitialSave) {
  PF2eAffliction none = affliction({}, Array());
  // With no stages to enter, even a failure ends the affliction at once and leaves it inactive.
  EXPECT_EQ(summary(none.apply_initial_save(D::FAILURE)), (std::vector<int64_t>{0, 1, 1, 0, 0}));
  EXPECT_FALSE(none.active);

  PF2eAffliction one = affliction({}, Array{stage(1)});
  const Dictionary held = one.apply_initial_save(D::CRITICAL_FAILURE);
  // A critical failure aims for stage 2, but only stage 1 exists, so it is held there and flagged
  // as repeating the highest.
  EXPECT_EQ(summary(held), (std::vector<int64_t>{1, 1, 0, 1, 0}));
  EXPECT_TRUE(held.get_bool("active"));

  PF2eAffliction fresh = affliction({}, three_stages());
  EXPECT_EQ(summary(fresh.apply_initial_save(D::SUCCESS)), (std::vector<int64_t>{0, 1, 1, 0, 0}));
  // 12 is not a degree: nothing changes and nothing ends, whereas the success before it reports
  // both. The object is still inactive, so the next call is again a first save.
  EXPECT_EQ(summary(fresh.apply_initial_save(12)), (std::vector<int64_t>{0, 0, 0, 0, 0}));
  const Dictionary two = fresh.apply_initial_save(D::CRITICAL_FAILURE);
  EXPECT_EQ(two.get_int("stage"), 2);
  EXPECT_EQ(two.get_dict("effects").get_array("damage")[0].as_dict().get_int("amount"), 4);
}

TEST(PF2eAffliction, StageSaves) {
  struct Row {
    const char* name;
    std::vector<const char*> traits;
    Array stages;
    int64_t start;  // the initial save's degree
    // Applied in order after the initial save, each one starting from the stage the previous one
    // left.
    std::vector<int64_t> degrees;
    std::vector<int64_t> last;  // summary of the last transition
  };
  // A failure climbs one stage and a critical success drops two, or one if virulent. Virulent
  // successes must come in pairs: the first sets the counter to 1, the second drops a stage and
  // clears it. In the reset row the failure between them climbs to stage 2 and clears the counter,
  // so the last success counts as 1 again.
  const Row rows[] = {
      {"held at the highest",
       {},
       three_stages(),
       D::CRITICAL_FAILURE,
       {D::FAILURE, D::FAILURE},
       {3, 0, 0, 1, 0}},
      {"critical success at stage 2 ends",
       {},
       three_stages(),
       D::CRITICAL_FAILURE,
       {D::CRITICAL_SUCCESS},
       {0, 1, 1, 0, 0}},
      {"another number", {}, three_stages(), D::FAILURE, {6}, {1, 0, 0, 0, 0}},
      {"virulent success counts",
       {"Virulent"},
       three_stages(),
       D::FAILURE,
       {D::SUCCESS},
       {1, 0, 0, 0, 1}},
      {"virulent second success ends",
       {" virulent "},
       three_stages(),
       D::FAILURE,
       {D::SUCCESS, D::SUCCESS},
       {0, 1, 1, 0, 0}},
      {"virulent failure resets",
       {"virulent"},
       three_stages(),
       D::FAILURE,
       {D::SUCCESS, D::FAILURE, D::SUCCESS},
       {2, 0, 0, 0, 1}},
      {"virulent critical success drops one",
       {"virulent"},
       three_stages(),
       D::CRITICAL_FAILURE,
       {D::FAILURE, D::CRITICAL_SUCCESS},
       {2, 1, 0, 0, 0}},
      {"a gap: stage 2 has no effects",
       {},
       Array{stage(1, 2), stage(3, 6)},
       D::FAILURE,
       {D::FAILURE},
       {2, 1, 0, 0, 0}},
  };
  for (const Row& r : rows) {
    Array traits;
    for (const char* t : r.traits) traits.push_back(t);
    PF2eAffliction a(Dictionary{{"traits", traits}, {"stages", r.stages}});
    a.apply_initial_save(r.start);
    Dictionary last;
    // Only the last transition is kept, so each row needs at least one degree.
    for (int64_t d : r.degrees) last = a.apply_stage_save(d);
    EXPECT_EQ(summary(last), r.last) << r.name;
  }
  // Repeats the gap row to look at what summary leaves out: the affliction stays active at the
  // undefined stage 2, with empty effects.
  PF2eAffliction gap(Dictionary{{"stages", Array{stage(1, 2), stage(3, 6)}}});
  gap.apply_initial_save(D::FAILURE);
  const Dictionary at2 = gap.apply_stage_save(D::FAILURE);
  EXPECT_TRUE(at2.get_bool("active"));
  EXPECT_EQ(at2.get_dict("effects"), PF2eAfflictionStage::empty_effects());

  PF2eAffliction idle = affliction({}, three_stages());
  const Dictionary not_active = idle.apply_stage_save(D::CRITICAL_FAILURE);
  // A stage save before any initial save reports ended but not changed, and does not start the
  // affliction.
  EXPECT_EQ(summary(not_active), (std::vector<int64_t>{0, 0, 1, 0, 0}));
  EXPECT_EQ(not_active.get_dict("effects"), PF2eAfflictionStage::empty_effects());
}

TEST(PF2eAffliction, MultipleExposureOnlyForPoisons) {
  PF2eAffliction disease = affliction({"disease"}, three_stages());
  disease.apply_initial_save(D::FAILURE);
  // Without the poison trait even a critical failure leaves the stage alone.
  EXPECT_EQ(summary(disease.apply_multiple_exposure(D::CRITICAL_FAILURE)),
            (std::vector<int64_t>{1, 0, 0, 0, 0}));

  PF2eAffliction poison = affliction({"Poison", "virulent"}, three_stages());
  // An exposure before the initial save does nothing and, unlike a stage save in that state, does
  // not report ended.
  EXPECT_EQ(summary(poison.apply_multiple_exposure(D::FAILURE)),
            (std::vector<int64_t>{0, 0, 0, 0, 0}));
  poison.apply_initial_save(D::FAILURE);
  poison.apply_stage_save(D::SUCCESS);  // counter 1
  // A successful exposure save leaves the virulent counter at 1; it neither adds to it nor clears
  // it.
  EXPECT_EQ(summary(poison.apply_multiple_exposure(D::SUCCESS)),
            (std::vector<int64_t>{1, 0, 0, 0, 1}));
  // The failure climbs from stage 1 to 2 and clears the counter.
  EXPECT_EQ(summary(poison.apply_multiple_exposure(D::FAILURE)),
            (std::vector<int64_t>{2, 1, 0, 0, 0}));
  // From stage 2 the climb would pass stage 3, so it stops there. Changed and repeated are both
  // set, since the stage did move before being held.
  EXPECT_EQ(summary(poison.apply_multiple_exposure(D::CRITICAL_FAILURE)),
            (std::vector<int64_t>{3, 1, 0, 1, 0}));
}
