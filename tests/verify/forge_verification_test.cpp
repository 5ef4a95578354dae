// The verification suite and the fuzz audit: their output rules, and proof
// that each fails on a model that breaks one rule.
#include <gtest/gtest.h>

#include <sstream>

#include "casting/blade_mold_profile.h"
#include "engine/core/text.h"
#include "verify/procedural_sword_forge_fuzz_audit.h"
#include "verify/procedural_sword_forge_verification.h"

namespace vellicor {
namespace {

using engine::Dictionary;

// Grades the finished blade: the one thing a finish must never do.
class GradingModel : public ForgeBladeModel {
 public:
  // Lets the real finish run first and only adds a key to its result, so the blade itself is
  // finished correctly and the extra field is the sole thing a check can object to.
  Dictionary finish_forging() override {
    Dictionary d = ForgeBladeModel::finish_forging();
    d.set("grade", "A");
    return d;
  }
};

// Has the same shape as make_forge_blade_model, so it can be passed to the suite and to the audit
// wherever they take a factory.
std::unique_ptr<ForgeBladeModel> make_grading_model() {
  return std::make_unique<GradingModel>();
}

std::vector<std::string> lines_of(const std::string& text) {
  return engine::split(text, "\n");
}

TEST(ProceduralSwordForgeVerification, PassingRunPrintsOneLinePerCaseThenTheVerdict) {
  std::ostringstream out, err;
  EXPECT_EQ(run_procedural_sword_forge_verification(make_forge_blade_model, out, err), 0)
      << out.str();
  const auto lines = lines_of(out.str());
  // 23 case lines and the verdict make 24. The count is asserted because the indexing below would
  // run past the end of a shorter list.
  ASSERT_EQ(lines.size(), 24u) << out.str();
  for (size_t i = 0; i < 23; ++i) {
    EXPECT_TRUE(engine::begins_with(lines[i], "[PASS] ")) << lines[i];
    // The bar separates a case name from its failure message, so a passing line must not contain
    // it.
    EXPECT_FALSE(engine::contains(lines[i], " | ")) << lines[i];
  }
  EXPECT_EQ(lines[0], "[PASS] target remains a reference instead of repair guidance");
  EXPECT_EQ(lines[22], "[PASS] finish returns the exact polygon left on the anvil");
  EXPECT_EQ(lines[23], "PROCEDURAL_SWORD_FORGE_VERIFICATION: PASS");
  EXPECT_EQ(err.str(), "");
}

TEST(ProceduralSwordForgeVerification, AModelThatGradesItsFinishFailsOneCase) {
  std::ostringstream out, err;
  EXPECT_EQ(run_procedural_sword_forge_verification(make_grading_model, out, err), 1);
  const char* name = "finish returns the exact polygon left on the anvil";
  const char* message =
      "expected no target snapping, cleanup pass, score, or grade when forging ends";
  const auto lines = lines_of(out.str());
  // One line fewer than in a passing run: the FAIL verdict goes to the error stream, leaving just
  // the 23 case lines here.
  ASSERT_EQ(lines.size(), 23u) << out.str();
  EXPECT_EQ(lines[22], std::string("[FAIL] ") + name + " | " + message);
  for (size_t i = 0; i < 22; ++i) EXPECT_TRUE(engine::begins_with(lines[i], "[PASS] ")) << i;
  EXPECT_EQ(err.str(), std::string("PROCEDURAL_SWORD_FORGE_VERIFICATION: FAIL\n") + name + ": " +
                           message + "\n");
}

TEST(ProceduralSwordForgeVerification, AFactoryWithoutModelsFailsEveryCase) {
  // The factory hands out null each time. Every case has to turn that into a failure of its own,
  // so the report still holds all 23 results.
  const engine::TaskReport report =
      ProceduralSwordForgeVerification::run_all([] { return std::unique_ptr<ForgeBladeModel>(); });
  EXPECT_FALSE(report.passed);
  EXPECT_EQ(report.failures.size(), 23u);
  EXPECT_EQ(report.results.size(), 23);
}

TEST(ProceduralSwordForgeFuzzAudit, AModelThatGradesItsFinishFails) {
  std::ostringstream out, err;
  EXPECT_EQ(run_procedural_sword_forge_fuzz_audit(make_grading_model, out, err), 1);
  EXPECT_EQ(out.str(), "PROCEDURAL_SWORD_FORGE_FUZZ_AUDIT: FAIL\n");
  // The exact match allows a single line, so the audit names the one seed and does not repeat the
  // failure for the seeds after it.
  EXPECT_EQ(err.str(), "seed 50000 finish returned judgment fields\n");
}

TEST(ProceduralSwordForgeFuzzAudit, FrozenCheckAndCrackCheck) {
  ForgeBladeModel live;
  BladeMoldProfile profile;
  live.configure(&profile);
  // A live blade takes the strike the check throws at it.
  EXPECT_EQ(ProceduralSwordForgeFuzzAudit::verify_finished_model_is_frozen(live),
            "finished strike was accepted");
  // A second model is needed because the check above has already landed its strike on the first.
  ForgeBladeModel finished;
  finished.configure(&profile);
  finished.finish_forging();
  // An empty string means the check found nothing wrong: the finished blade refused the strike.
  EXPECT_EQ(ProceduralSwordForgeFuzzAudit::verify_finished_model_is_frozen(finished), "");
  // The blade was never successfully struck, so this covers the plain case of a finished blade
  // straight from its mold.
  EXPECT_TRUE(ProceduralSwordForgeFuzzAudit::cracks_follow_edges(finished));
  // A ratio counts as a judgment, while a bare measurement does not. The match must therefore be
  // on the whole key, since `area` is also the start of `area_ratio`.
  EXPECT_TRUE(ProceduralSwordForgeFuzzAudit::has_judgment_fields({{"area_ratio", 1.0}}));
  EXPECT_FALSE(ProceduralSwordForgeFuzzAudit::has_judgment_fields({{"area", 1.0}}));
}

}  // namespace
}  // namespace vellicor
