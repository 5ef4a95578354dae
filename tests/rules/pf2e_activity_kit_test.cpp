// The activity kit: each text normalisation and rank reading told apart by
// the inputs on which the variants disagree, the option and object readers,
// and the shapes of the result records.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "rules/pf2e_activity_kit.h"
#include "rules/pf2e_damage_instance.h"

using namespace vellicor;
using namespace vellicor::rules;
using engine::Array;
using engine::Dictionary;
using engine::Variant;

TEST(PF2eActivityKit, TextNormalisationVariantsDiffer) {
  // One expected column for each TextNorm variant. A row earns its place where its columns differ:
  // a dash tells the blank-only variant from those that also fold dashes.
  struct Row {
    const char* input;
    const char* trimmed_lower;
    const char* lower_untrimmed;
    const char* spaces;
    const char* blanks_dashes;
    const char* label;
    const char* grade;
  };
  // The leading blank of " stabilize" survives only LOWER_UNTRIMMED, and "Standard Grade" loses
  // its second word only under GRADE. The last row is already in normal form and must come through
  // every variant unchanged, so normalising twice does no harm.
  const Row rows[] = {
      {"Critical-Success", "critical-success", "critical-success", "critical-success",
       "critical_success", "critical_success", "critical_success"},
      {" stabilize", "stabilize", " stabilize", "stabilize", "stabilize", "stabilize", "stabilize"},
      {"Identify-Magic", "identify-magic", "identify-magic", "identify-magic", "identify_magic",
       "identify_magic", "identify_magic"},
      {"Cold Iron", "cold iron", "cold iron", "cold_iron", "cold_iron", "cold_iron", "cold_iron"},
      {"Standard Grade", "standard grade", "standard grade", "standard_grade", "standard_grade",
       "standard_grade", "standard"},
      {"cold_iron", "cold_iron", "cold_iron", "cold_iron", "cold_iron", "cold_iron", "cold_iron"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(normalized(r.input, TextNorm::TRIMMED_LOWER), r.trimmed_lower) << r.input;
    EXPECT_EQ(normalized(r.input, TextNorm::LOWER_UNTRIMMED), r.lower_untrimmed) << r.input;
    EXPECT_EQ(normalized(r.input, TextNorm::SPACES_TO_UNDERSCORE), r.spaces) << r.input;
    EXPECT_EQ(normalized(r.input, TextNorm::BLANKS_DASHES_TO_UNDERSCORE), r.blanks_dashes)
        << r.input;
    EXPECT_EQ(normalized(r.input, TextNorm::LABEL), r.label) << r.input;
    EXPECT_EQ(normalized(r.input, TextNorm::GRADE), r.grade) << r.input;
  }
  // Values that are not texts are read in their text form; nil is empty.
  EXPECT_EQ(normalized(Variant(3), TextNorm::TRIMMED_LOWER), "3");
  EXPECT_EQ(normalized(Variant(), TextNorm::LABEL), "");
  // With a key, a missing entry falls back to the last argument, and that fallback is normalised
  // too: " Trained " comes back as "trained".
  EXPECT_EQ(normalized(Dictionary{}, "missing", TextNorm::TRIMMED_LOWER, " Trained "), "trained");
  EXPECT_EQ(degree_text(Dictionary{{"check_degree", "Critical Success"}}),
            DEGREE_TEXT_CRITICAL_SUCCESS);
}

TEST(PF2eActivityKit, NormalisedTextListsDropEmptiesAndRepeats) {
  // Repeats are judged after normalising, and the first occurrence keeps its place. " Fire" and
  // "fire" merge under both variants, while "Cold Iron" and "cold-iron" stay two entries under
  // TRIMMED_LOWER and become one under LABEL.
  const Array raw{" Fire", "fire", "", "  ", 7, Variant(), "Cold Iron", "cold-iron"};
  EXPECT_EQ(normalized_list(raw, TextNorm::TRIMMED_LOWER),
            (std::vector<std::string>{"fire", "7", "cold iron", "cold-iron"}));
  EXPECT_EQ(normalized_list(raw, TextNorm::LABEL),
            (std::vector<std::string>{"fire", "7", "cold_iron"}));
  // A bare text is not wrapped into a list of one; anything but a list has to give an empty
  // result.
  EXPECT_TRUE(normalized_list(Variant("fire"), TextNorm::LABEL).empty());
  EXPECT_EQ(to_array({"a", "b"}), (Array{"a", "b"}));
}

TEST(PF2eActivityKit, RankReadingVariantsDiffer) {
  struct Row {
    Variant value;
    int64_t by_name, aid, at_least_trained, whole;
  };
  // The first three columns read names and differ in their fallback. For the number 3 or an
  // unknown word, NUMBER_IS_UNTRAINED gives 0 and the other two give 1; "untrained" itself stays 0
  // under AID_DEFAULT but becomes 1 under OTHER_IS_TRAINED. WHOLE_NUMBER ignores names and clamps
  // numbers to 0..4, so -2 gives 0 and 2^60 gives 4.
  const Row rows[] = {
      {Variant(3), 0, 1, 1, 3},           {Variant(" Master "), 3, 3, 3, 0},
      {Variant("legendary"), 4, 4, 4, 0}, {Variant("untrained"), 0, 0, 1, 0},
      {Variant("Wizard"), 0, 1, 1, 0},    {Variant(), 0, 1, 1, 0},
      {Variant(-2), 0, 1, 1, 0},          {Variant(int64_t(1) << 60), 0, 1, 1, 4},
  };
  for (const Row& r : rows) {
    const std::string shown = r.value.stringify();
    EXPECT_EQ(rank_from(r.value, RankRead::NUMBER_IS_UNTRAINED), r.by_name) << shown;
    EXPECT_EQ(rank_from(r.value, RankRead::AID_DEFAULT), r.aid) << shown;
    EXPECT_EQ(rank_from(r.value, RankRead::OTHER_IS_TRAINED), r.at_least_trained) << shown;
    EXPECT_EQ(rank_from(r.value, RankRead::WHOLE_NUMBER), r.whole) << shown;
  }
  EXPECT_EQ(rank_from(Dictionary{{"rank", "Expert"}}, "rank", RankRead::NUMBER_IS_UNTRAINED), 2);
  EXPECT_EQ(rank_name(3), "master");
  // A rank outside the table is named "untrained"; it is not clamped down to the highest rank as
  // WHOLE_NUMBER would do.
  EXPECT_EQ(rank_name(9), "untrained");
}

TEST(PF2eActivityKit, OptionsObjectsAndModifierLists) {
  auto packet = std::make_shared<PF2eDamageInstance>(4, "fire");
  // The same damage packet appears as an object and as its record, beside an object of another
  // class, so the reader must tell all three apart.
  const Dictionary options{
      {"packet", packet},
      {"not_packet", std::make_shared<PF2eModifier>(1)},
      {"record_packet", packet->to_dictionary()},
      {"huge", int64_t(1) << 62},
      {"modifiers", Array{PF2eModifier::bonus(2, "status", "a").to_dictionary(),
                          std::make_shared<PF2eModifier>(3, "status", "b"), "junk", Variant(),
                          PF2eModifier::penalty(1).to_dictionary()}},
  };
  // Compares pointers: the caller gets the very object stored in the options, not an equal copy.
  EXPECT_EQ(object_of<PF2eDamageInstance>(options, "packet"), packet);
  EXPECT_EQ(object_of<PF2eDamageInstance>(options, "not_packet"), nullptr);
  // A record is not turned into an object here, unlike in modifier_list below, which accepts both
  // forms.
  EXPECT_EQ(object_of<PF2eDamageInstance>(options, "record_packet"), nullptr);
  EXPECT_EQ(object_of<PF2eDamageInstance>(options, "missing"), nullptr);

  EXPECT_EQ(whole_number(options, "huge"), RECORD_NUMBER_LIMIT);
  // The arguments after the key are the fallback, the low bound and the high bound. The fallback
  // is clamped as well, so a missing key with fallback -5 gives 0.
  EXPECT_EQ(whole_number_in(options, "huge", 0, 0, 20), 20);
  EXPECT_EQ(whole_number_in(options, "missing", -5, 0, 20), 0);

  // Five entries go in and three come out: the bonus record, the modifier object and the penalty
  // record. The text and the nil are skipped without failing the list.
  EXPECT_EQ(modifier_list(options).size(), 3u);
  EXPECT_EQ(stacked_modifiers(options), 3 - 1);  // status +2 and +3 do not stack
  EXPECT_EQ(stacked_modifiers(Dictionary{{"modifiers", "not a list"}}), 0);
  // The whole record is compared, so an extra field in the written form would fail here as surely
  // as a wrong value.
  EXPECT_EQ(modifier_records({PF2eModifier(2, "item", "rune")}),
            (Array{Dictionary{{"amount", 2}, {"type", "item"}, {"source", "rune"}}}));
  // Degrees run from 0 to 3, and a number beyond either end is pulled to the nearest one.
  EXPECT_EQ(clamp_degree(-4), 0);
  EXPECT_EQ(clamp_degree(9), 3);
}

TEST(PF2eActivityKit, ResultRecordShapes) {
  // 12 + 5 = 17 against 15 is a success, short of the 25 that a critical success needs.
  const CheckRecord check = PF2eCheckEngine::resolve_check(12, 5, 15);
  const Dictionary effects{{"healed", 3}};
  // Comparing whole dictionaries pins the set of keys as well as the values. The degree stands at
  // the top level as a plain number, beside the full check record.
  EXPECT_EQ(rolled_record("treat_wounds", check, effects),
            (Dictionary{{"action", "treat_wounds"},
                        {"rolled", true},
                        {"modifier", 5},
                        {"dc", 15},
                        {"check", check.to_dictionary()},
                        {"degree", int64_t(PF2eCheckEngine::SUCCESS)},
                        {"effects", effects}}));
  // Without a roll there are no modifier, dc, check or degree keys, but "effects" stays present
  // and empty, so a reader can fetch it from either shape.
  EXPECT_EQ(not_rolled_record("repair", "item_required"), (Dictionary{{"action", "repair"},
                                                                      {"rolled", false},
                                                                      {"reason", "item_required"},
                                                                      {"effects", Dictionary()}}));
  // One value of each kind, because the refusal picks its neutral value by the kind of what it
  // replaces.
  const Dictionary usable{{"usable", true},
                          {"target_id", "t1"},
                          {"damage", 7},
                          {"ratio", 0.5},
                          {"ids", Array{"a"}},
                          {"effects", effects},
                          {"packet", std::make_shared<PF2eModifier>()},
                          {"reason", ""}};
  // The refusal keeps every key and empties its value: 7 becomes 0, 0.5 becomes 0.0, and the
  // object becomes nil. Only "reason" gets new content, the text passed in.
  EXPECT_EQ(neutral_refusal(usable, "raging_required"),
            (Dictionary{{"usable", false},
                        {"target_id", ""},
                        {"damage", 0},
                        {"ratio", 0.0},
                        {"ids", Array()},
                        {"effects", Dictionary()},
                        {"packet", Variant()},
                        {"reason", "raging_required"}}));
}
