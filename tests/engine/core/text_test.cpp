// Text helpers that labels are made with.
#include "engine/core/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace vellicor::engine {
namespace {

TEST(Text, CapitalizeWords) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Runs of underscores and spaces count as one break, and those at the ends vanish, so text made
  // only of separators gives an empty string.
  const Case cases[] = {
      {"demoralize", "Demoralize"},
      {"trip", "Trip"},
      {"power_attack", "Power Attack"},
      {"STRIKE", "Strike"},
      {"  grab__an_edge_ ", "Grab An Edge"},
      {"blob a", "Blob A"},
      {"", ""},
      {"___", ""},
      {"d20_roll", "D20 Roll"},
  };
  for (const Case& c : cases) EXPECT_EQ(capitalize_words(c.in), c.out) << c.in;
}

TEST(Text, ClipLinesKeepsTheFirstAndCountsTheRest) {
  struct Case {
    std::string text;
    size_t keep;
    std::string clipped;
  };
  // A last line without a newline still counts as a line, and so do blank ones: "a\n\n\n" holds
  // three, so keeping one leaves two. The note is added only when something was dropped.
  const Case cases[] = {
      {"", 2, ""},
      {"a\nb\n", 2, "a\nb\n"},
      {"a\nb", 2, "a\nb"},
      {"a\nb\nc\n", 2, "a\nb\n(1 more line)\n"},
      {"a\nb\nc\nd", 2, "a\nb\n(2 more lines)\n"},
      {"a\n\n\n", 1, "a\n(2 more lines)\n"},
      {"a\nb\n", 0, "(2 more lines)\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(clip_lines(c.text, c.keep), c.clipped) << c.text;
  }
  std::string flood;
  for (int i = 0; i < 200000; ++i) flood += "0:1(1): error: syntax error\n";
  const std::string clipped = clip_lines(flood, 20);
  // Twenty kept lines and the newline of the note itself make 21; 200000 - 20 gives the 199980 in
  // the note.
  EXPECT_EQ(std::count(clipped.begin(), clipped.end(), '\n'), 21);
  EXPECT_NE(clipped.find("(199980 more lines)"), std::string::npos);
}

}  // namespace
}  // namespace vellicor::engine
