// Text helpers that labels are made with.
#include "engine/core/text.h"

#include <gtest/gtest.h>

namespace vellicor::engine {
namespace {

TEST(Text, CapitalizeWords) {
  struct Case {
    const char* in;
    const char* out;
  };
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

}  // namespace
}  // namespace vellicor::engine
