/*
 * Runs the dungeon verification suite once as it is and then with layouts spoiled through its
 * callback, and compares the printed report, the failure list and the status with exact text. The
 * callback receives the case name along with the layout, so a test can break one case and leave
 * the others alone. The expected output is built from one ordered list of case names, so renaming
 * or reordering a case in the suite means changing that list too.
 */
#include "verify/dungeon_verification.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace vellicor;

namespace {

struct Printed {
  std::string out, err;
  int status;
};

Printed print(const engine::TaskReport& report) {
  std::ostringstream out, err;
  // The report must be printed before the two streams are read, so the status is kept in a local
  // and not computed inside the returned braces after `out.str()`.
  const int status = engine::print_suite_report(DUNGEON_VERIFICATION_SUITE, report, out, err);
  return {out.str(), err.str(), status};
}

// Kept in run order, because the tests build the expected output from it line by line and one of
// them picks a case by its index.
const char* CASE_NAMES[] = {
    "256px modules contain 8x8 logical cells",
    "same seed produces identical topology",
    "default dungeon has a route, branches, loop, and varied rooms",
    "key is reachable before its locked door",
    "all room centers are reachable after unlock",
    "room interiors do not overlap",
    "module metadata is 256px aligned",
    "80-seed fuzz generation remains valid",
};

}  // namespace

TEST(DungeonVerification, EveryCasePasses) {
  const engine::TaskReport report = run_dungeon_verification();
  const Printed p = print(report);
  std::string expected;
  for (const char* name : CASE_NAMES) expected += std::string("[PASS] ") + name + "\n";
  expected += "POST_APOC_DUNGEON_VERIFICATION: PASS\n";
  EXPECT_EQ(p.out, expected);
  EXPECT_EQ(p.err, "");
  EXPECT_EQ(p.status, 0);
  // A passed case carries an empty message, which the printed `[PASS]` line alone would not show.
  for (const engine::Variant& r : report.results) EXPECT_EQ(r.as_dict().get_string("message"), "");
}

TEST(DungeonVerification, OnlyTheOverlapCaseFails) {
  const engine::TaskReport report =
      run_dungeon_verification([](const std::string& name, DungeonLayout& l) {
        // Giving room 2 the rectangle of room 1 is a certain overlap. It relies on the layout
        // having at least three rooms.
        if (name == "room interiors do not overlap") l.rooms[2].floor_rect = l.rooms[1].floor_rect;
      });
  EXPECT_EQ(report.failures,
            (std::vector<std::string>{"room interiors do not overlap: room rectangles overlap"}));
  const Printed p = print(report);
  std::string expected;
  for (int i = 0; i < 8; ++i) {
    // Index 5 is the overlap case in CASE_NAMES. The cases after it must still pass, so a failure
    // does not stop the suite.
    expected += i == 5 ? std::string("[FAIL] ") + CASE_NAMES[i] + " | room rectangles overlap\n"
                       : std::string("[PASS] ") + CASE_NAMES[i] + "\n";
  }
  EXPECT_EQ(p.out, expected);
  EXPECT_EQ(p.err,
            "POST_APOC_DUNGEON_VERIFICATION: FAIL\n"
            "room interiors do not overlap: room rectangles overlap\n");
  EXPECT_EQ(p.status, 1);
}

TEST(DungeonVerification, FuzzNamesTheSeedByItsNumber) {
  int calls = 0;
  const engine::TaskReport report =
      run_dungeon_verification([&calls](const std::string& name, DungeonLayout& l) {
        if (name != "80-seed fuzz generation remains valid") return;
        // The post-increment makes the fourth call the spoiled one: calls 0, 1 and 2 leave the
        // layout alone, call 3 clears both counts. Seeds are numbered from 0, so the message must
        // say seed 3.
        if (calls++ == 3) {
          l.loop_count = 0;
          l.branch_count = 0;
        }
      });
  EXPECT_EQ(calls, 4);  // the case stops at the first failing seed
  EXPECT_EQ(report.failures,
            (std::vector<std::string>{"80-seed fuzz generation remains valid: seed 3 failed: "
                                      "[dungeon has no loop, dungeon has too few branches]"}));
}
