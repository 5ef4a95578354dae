/*
 * Covers the dynamic value type, the dictionary built on it, and the JSON, random number and text
 * helpers used beside them. The rule that an int and a real of equal value are the same runs
 * through equality and key lookup, while the JSON round trip also checks that an int comes back as
 * an int. Dictionaries are tested for insertion order, independent copies and typed reads with
 * defaults. Each test makes its own values, so none relies on another having run.
 */
#include "engine/core/variant.h"

#include <gtest/gtest.h>

#include "engine/core/json.h"
#include "engine/core/rng.h"
#include "engine/core/text.h"

using namespace vellicor::engine;

TEST(Variant, EqualityTreatsIntAndRealOfOneValueAlike) {
  EXPECT_EQ(Variant(1), Variant(1.0));
  EXPECT_FALSE(Variant(1) == Variant(1.5));
  EXPECT_FALSE(Variant(1) == Variant("1"));
  EXPECT_FALSE(Variant() == Variant(false));
  // The two dictionaries differ in key order and in which numbers are ints, yet compare equal, so
  // equality ignores order and looks inside nested arrays.
  Dictionary a{{"x", 1}, {"y", Array{1, 2.0, "s"}}};
  Dictionary b{{"y", Array{1.0, 2, "s"}}, {"x", 1.0}};
  EXPECT_EQ(Variant(a), Variant(b));
  Dictionary keys;
  keys.set(2, "two");
  EXPECT_EQ(keys.get_string(2.0), "two");
}

TEST(Variant, CanonicalText) {
  struct Case {
    Variant v;
    const char* text;
  };
  // A whole real keeps its ".0", so the text still tells 2.0 from 2. Strings are quoted and
  // escaped, and dictionary entries stay in insertion order, not sorted.
  const Case cases[] = {
      {Variant(), "null"},
      {Variant(true), "true"},
      {Variant(-3), "-3"},
      {Variant(2.0), "2.0"},
      {Variant(0.1), "0.1"},
      {Variant("a\"b"), "\"a\\\"b\""},
      {Variant(Vector2(1.5, -2)), "(1.5, -2.0)"},
      {Variant(Vector2i(3, 4)), "(3, 4)"},
      {Variant(Array{1, "x"}), "[1, \"x\"]"},
      {Variant(Dictionary{{"b", 1}, {"a", 2}}), "{\"b\": 1, \"a\": 2}"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.v.to_string(), c.text);
  // Unlike to_string(), stringify() leaves a top-level string without quotes.
  EXPECT_EQ(Variant("bare").stringify(), "bare");
}

TEST(Dictionary, KeepsInsertionOrderAndValueSemantics) {
  Dictionary d;
  // Counting down makes insertion order differ from numeric order, so the first key shows which of
  // the two is kept.
  for (int i = 20; i > 0; --i) d.set("k" + std::to_string(i), i);
  EXPECT_EQ(d.keys()[0], Variant("k20"));
  EXPECT_EQ(d.get_int("k7"), 7);
  d.erase("k20");
  EXPECT_EQ(d.keys()[0], Variant("k19"));
  EXPECT_EQ(d.get_int("k3"), 3);

  Dictionary copy = d;
  copy.set("k3", 99);
  Dictionary nested{{"inner", Dictionary{{"v", 1}}}};
  // The write below goes through a pointer into the copy's inner dictionary. It must not show in
  // the original, so a copy has to be independent at every depth, not just at the top.
  Dictionary nested_copy = nested;
  (*nested_copy["inner"].dict_ptr()).set("v", 2);
  EXPECT_EQ(d.get_int("k3"), 3);
  EXPECT_EQ(nested.get_dict("inner").get_int("v"), 1);
  EXPECT_EQ(nested_copy.get_dict("inner").get_int("v"), 2);
}

// Keys are found alike whether the dictionary scans its entries or has
// grown an index: text keys never meet numbers, ints meet equal reals, a
// repeated key keeps its first place, and an erase keeps the rest findable.
TEST(Dictionary, LookupsAgreeBelowAndAboveTheIndexSize) {
  for (int n : {3, 31, 32, 33, 70}) {
    SCOPED_TRACE(n);
    Dictionary d{{"1", "text"}, {"k", 0}, {"k", 1}};
    for (int i = 0; i < n; ++i) d.set(i, i * 10);
    // The repeated "k" takes one place, so "1", "k" and the n ints make n + 2 entries.
    EXPECT_EQ(d.size(), n + 2);
    EXPECT_EQ(d.keys()[1], Variant("k"));
    EXPECT_EQ(d.get_int("k"), 1);
    EXPECT_EQ(d.get_string("1"), "text");
    EXPECT_EQ(d.get_int(1.0, -1), 10);
    EXPECT_EQ(d.get_int(n - 1), (n - 1) * 10);
    // A fractional key must not be cut down to the int key 0, which is present.
    EXPECT_FALSE(d.has(Variant(0.5)));
    EXPECT_FALSE(d.has(Variant("0")));

    Dictionary copy = d;
    copy.set(std::string("k"), 5);
    EXPECT_TRUE(copy.erase(0));
    // Key n - 1 was added after key 0, so it shows that entries behind an erased one are still
    // found at their right values.
    EXPECT_EQ(copy.get_int(n - 1), (n - 1) * 10);
    EXPECT_EQ(copy.get_int("k"), 5);
    EXPECT_EQ(d.get_int("k"), 1);
    // The stored value is 0 and the default is -1, so a key lost from the original by the erase in
    // the copy would show.
    EXPECT_EQ(d.get_int(0, -1), 0);
  }
}

TEST(Dictionary, TypedReadsFallBackOnWrongTypes) {
  Dictionary d{{"i", 3}, {"f", 2.5}, {"w", 4.0}, {"s", "x"}, {"b", true}};
  EXPECT_EQ(d.get_float("i"), 3.0);
  // A real reads as an int only when it is whole: 4.0 gives 4, while 2.5 gives the default instead
  // of being cut to 2.
  EXPECT_EQ(d.get_int("w"), 4);
  EXPECT_EQ(d.get_int("f", -1), -1);
  EXPECT_EQ(d.get_int("s", -1), -1);
  EXPECT_EQ(d.get_string("i", "def"), "def");
  // An int is not taken for a truth value: 3 gives the default, false.
  EXPECT_EQ(d.get_bool("i", false), false);
  EXPECT_EQ(d.get_bool("b"), true);
  EXPECT_TRUE(d.get_dict("s").is_empty());
  EXPECT_EQ(d.get_int("missing", 7), 7);
}

TEST(Json, RoundTripKeepsIntegersOrderAndExactReals) {
  Dictionary d{{"z", 1},
               {"a", 0.1},
               {"list", Array{1, 2.5, "s", Variant(), true}},
               {"big", 1e300},
               {"third", 1.0 / 3.0}};
  std::string text = to_json(d);
  JsonParseResult r = parse_json(text);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.value.as_dict().keys()[0], Variant("z"));
  EXPECT_TRUE(r.value.as_dict().get("z").is_int());
  // Exact equality holds only if the writer puts out enough digits to restore the same double, up
  // to 17 significant ones.
  EXPECT_EQ(r.value.as_dict().get_float("third"), 1.0 / 3.0);
  EXPECT_EQ(r.value, Variant(d));
}

TEST(Json, WriterOptions) {
  Dictionary d{{"b", 1}, {"a", Array{1}}};
  EXPECT_EQ(to_json(d), "{\"b\": 1, \"a\": [1]}");
  // Sorting puts "a" before "b" against insertion order, and a non-empty indent puts each entry on
  // a line of its own.
  EXPECT_EQ(to_json(d, {.indent = "  ", .sort_keys = true, .final_newline = true}),
            "{\n  \"a\": [\n    1\n  ],\n  \"b\": 1\n}\n");
}

TEST(Json, RefusesMalformedTextWithAMessage) {
  // The last text starts with a complete value, so what follows it must also be checked.
  for (const char* bad : {"", "{", "{\"a\": }", "[1, 2", "nul", "{\"a\":1}\n x"}) {
    JsonParseResult r = parse_json(bad);
    EXPECT_FALSE(r.ok) << bad;
    EXPECT_FALSE(r.error.empty()) << bad;
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
  }
  // Nesting deep enough to exhaust the stack is refused, not followed; a
  // bracket inside a string does not count.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  JsonParseResult r = parse_json(deep);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "line 1: nested deeper than 512 levels");
  // The object adds one level to the 500 arrays, so the depth is 501, under the limit of 512. The
  // escaped quote must not end the string.
  const std::string fine =
      "{\"a\": \"[[[[\\\"{{\", \"b\": " + std::string(500, '[') + std::string(500, ']') + "}";
  EXPECT_TRUE(parse_json(fine).ok) << parse_json(fine).error;
}

TEST(Rng, RepeatsForASeedAndStaysInRange) {
  Rng a(20260624), b(20260624), c(1);
  bool differs = false;
  // Both generators of the same seed must make the same calls in the same order; a draw made on
  // only one would shift all its later values.
  for (int i = 0; i < 1000; ++i) {
    double x = a.randf();
    EXPECT_EQ(x, b.randf());
    EXPECT_GE(x, 0.0);
    EXPECT_LT(x, 1.0);
    int64_t r = a.randi_range(-3, 3);
    EXPECT_EQ(r, b.randi_range(-3, 3));
    EXPECT_GE(r, -3);
    EXPECT_LE(r, 3);
    double f = a.randf_range(2.0, 5.0);
    EXPECT_EQ(f, b.randf_range(2.0, 5.0));
    EXPECT_GE(f, 2.0);
    EXPECT_LE(f, 5.0);
    uint32_t ai = a.randi();
    EXPECT_EQ(ai, b.randi());
    // Once a difference is found the || stops drawing from c, which does no harm because c is
    // compared with nothing else.
    differs = differs || c.randi() != ai;
  }
  EXPECT_TRUE(differs);
}

TEST(Text, FormatsLikePrintfWithHalvesAwayFromZero) {
  struct Case {
    std::string got, want;
  };
  // Exact ties go away from zero: 2.5 gives 3, where C's printf would usually give 2, and 0.125
  // gives 0.13. 1.005 is no tie, since the nearest double lies just below it, so it gives 1.00.
  const Case cases[] = {
      {format("%d", 7), "7"},
      {format("%02d:%02d", 6, 5), "06:05"},
      {format("%s=%s", "a", 1.5), "a=1.5"},
      {format("%.0f", 2.5), "3"},
      {format("%.0f", -2.5), "-3"},
      {format("%.1f", 0.25), "0.3"},
      {format("%2.0f", 5.0), " 5"},
      {format("%0.2f", 1.005), "1.00"},
      {format("%0.2f", 0.125), "0.13"},
      {format("%.2f%%", 50.0), "50.00%"},
      {format("%d", 2.7), "2"},
      {format("%5s|%-3d|", "ab", 4), "   ab|4  |"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Text, StringHelpers) {
  EXPECT_EQ(strip("  a b \n"), "a b");
  // Empty pieces are dropped, whether at the ends or between two separators.
  EXPECT_EQ(split(",a,,b,", ","), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(join({"a", "b"}, "-"), "a-b");
  EXPECT_EQ(parse_int(" -42 "), -42);
  EXPECT_EQ(parse_int("+7"), 7);
  EXPECT_FALSE(parse_int("+-5").has_value());
  EXPECT_FALSE(parse_int("+").has_value());
  EXPECT_FALSE(parse_int("4x").has_value());
  // Twenty digits exceed the int64 maximum of about 9.2e18, and the result is no value rather than
  // a wrapped or capped one.
  EXPECT_FALSE(parse_int("99999999999999999999").has_value());
  EXPECT_EQ(string_hash("abc"), string_hash("abc"));
  EXPECT_NE(string_hash("abc"), string_hash("abd"));
}

TEST(Text, SnakeCaseJoinsLowerCaseWords) {
  // A capital after a small letter or digit starts a new word, so "d20Roll" splits before the R. A
  // run of capitals stays one word, and a digit after a letter does not split.
  const std::pair<const char*, const char*> cases[] = {
      {"Critical Success", "critical_success"},
      {"critical_success", "critical_success"},
      {"  Critical   Failure ", "critical_failure"},
      {"critical-success", "critical_success"},
      {"CriticalSuccess", "critical_success"},
      {"BLOCKED", "blocked"},
      {"Hit 2 times", "hit_2_times"},
      {"d20Roll", "d20_roll"},
      {"__", ""},
      {"", ""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(to_snake_case(text), expected) << text;
}
