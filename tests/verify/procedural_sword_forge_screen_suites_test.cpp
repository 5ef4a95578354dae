// The forge screen suites run in-process through a task runner on screens
// that break one rule each: every such screen fails its cases, with the
// failure lines and status 1; a missing scene, a root that is no control and
// missing nodes fail without a crash.
#include "verify/procedural_sword_forge_screen_suites.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/text.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/task_runner.h"
#include "engine/scene/viewport.h"
#include "forge_ui/procedural_sword_forge.h"

namespace vellicor {
namespace {

using engine::Dictionary;

// The key under which run_suite registers a builder and which both suites are told to load. It
// only has to be the same in both places.
constexpr const char* PATH = "scenes/test/forge";

// Start-up configures anew, losing a configuration made before it.
class ReconfiguringForge : public ProceduralSwordForge {
 public:
  // The base start-up runs first, then a configuration with default arguments replaces whatever
  // was set before the node entered the tree.
  void _ready() override {
    ProceduralSwordForge::_ready();
    configure_forge();
  }
};

// Any pointer may end the hold.
class AnyPointerReleases : public ProceduralSwordForge {
 public:
  // Drops the caller's pointer id and passes NO_POINTER_ID to the base, so a touch that did not
  // start the hold can end it as well.
  Dictionary release_strike_hold(int) override {
    return ProceduralSwordForge::release_strike_hold(NO_POINTER_ID);
  }
};

// Finishing ends the hold first.
class FinishEndsHold : public ProceduralSwordForge {
 public:
  // The order is the point: with the hold cancelled first, the base finish no longer meets a
  // pending strike and has no reason to refuse.
  Dictionary finish_forging() override {
    cancel_strike_hold();
    return ProceduralSwordForge::finish_forging();
  }
};

// What one run leaves behind, copied out of the runner and streams because those are gone when
// run_suite returns. A status of -1 means the runner did not finish.
struct SuiteRun {
  int status = -1;
  std::string out;
  std::string err;
  engine::Array results;
};

// Loads the builder's scene through a registry and tree of its own, so runs share no nodes. A null
// builder is left unregistered, which is how a test asks for a missing scene.
SuiteRun run_suite(const engine::SceneRegistry::Builder& builder, bool hold) {
  // Declared before the tree, which is handed its address: locals are destroyed in reverse order,
  // so the registry outlives the tree. The streams stand before the runner for the same reason.
  engine::SceneRegistry registry;
  if (builder) registry.add(PATH, builder);
  engine::SceneTree tree;
  tree.set_scene_registry(&registry);
  std::ostringstream out, err;
  engine::TaskRunner runner(
      tree,
      [hold](engine::TaskContext& ctx) {
        if (hold) {
          run_procedural_sword_forge_hold_verification(ctx, PATH);
        } else {
          run_procedural_sword_forge_scene_verification(ctx, PATH);
        }
      },
      {}, out, err);
  runner.start();
  // The suite advances only as the tree is stepped. The limit of 20 frames, a third of a second at
  // 60 per second, keeps a suite that never finishes from hanging the test.
  for (int i = 0; i < 20 && !runner.is_finished(); ++i) tree.step(1.0 / 60.0);
  SuiteRun r;
  // The exit code is read only from a finished runner; otherwise -1 matches neither the 0 nor the
  // 1 that the tests expect.
  r.status = runner.is_finished() ? runner.get_exit_code() : -1;
  r.out = out.str();
  r.err = err.str();
  r.results = runner.get_report().results;
  return r;
}

// Gives a builder that makes a fresh T on each call and has the usual forge scene built around it,
// so a broken screen differs from the real one only in its overrides.
template <typename T>
engine::SceneRegistry::Builder forge_of() {
  return [] { return build_procedural_sword_forge_scene_around(std::make_unique<T>()); };
}

// The names of the failed cases, in run order.
std::vector<std::string> failed(const SuiteRun& r) {
  std::vector<std::string> out;
  for (const auto& v : r.results) {
    const Dictionary d = v.as_dict();
    if (!d.get_bool("passed")) out.push_back(d.get_string("name"));
  }
  return out;
}

TEST(ForgeScreenSuites, TheRealScreenPassesBoth) {
  const SuiteRun hold = run_suite(build_procedural_sword_forge_scene, true);
  EXPECT_EQ(hold.status, 0) << hold.out << hold.err;
  // The result counts guard against a suite that passes because it ended early or ran no cases.
  EXPECT_EQ(hold.results.size(), 8);
  EXPECT_TRUE(engine::ends_with(hold.out, "PROCEDURAL_SWORD_FORGE_HOLD_VERIFICATION: PASS\n"));
  const SuiteRun scene = run_suite(build_procedural_sword_forge_scene, false);
  EXPECT_EQ(scene.status, 0) << scene.out << scene.err;
  EXPECT_EQ(scene.results.size(), 14);
  EXPECT_EQ(scene.err, "");
}

TEST(ForgeScreenSuites, EachBrokenRuleFailsItsCases) {
  // Each row names a broken screen, the suite to run on it, the exact list of cases that must fail
  // and the printed line of that failure. AnyPointerReleases appears twice because both suites
  // check pointer ownership, under different case names.
  const struct {
    const char* what;
    engine::SceneRegistry::Builder builder;
    bool hold;
    std::vector<std::string> failing;
    const char* line;
  } cases[] = {
      {"start-up reconfigures",
       forge_of<ReconfiguringForge>(),
       false,
       {"pre-tree configuration is preserved"},
       "[FAIL] pre-tree configuration is preserved | expected a configuration made before start-up "
       "to survive it without being replaced (heat 0.72, flat)"},
      {"another pointer releases (hold)",
       forge_of<AnyPointerReleases>(),
       true,
       {"only the initiating pointer can release"},
       "[FAIL] only the initiating pointer can release | expected secondary touches to be ignored "
       "until the initiating finger releases"},
      {"another pointer releases (scene)",
       forge_of<AnyPointerReleases>(),
       false,
       {"held strike obeys pointer ownership and cancellation"},
       "[FAIL] held strike obeys pointer ownership and cancellation | expected unrelated touches "
       "to "
       "be ignored and cancellation to discard the blow"},
      {"finish ends the hold",
       forge_of<FinishEndsHold>(),
       true,
       {"finish cannot consume a pending held strike"},
       "[FAIL] finish cannot consume a pending held strike | expected the player to release or "
       "cancel the hammer gesture before finishing"},
  };
  for (const auto& c : cases) {
    const SuiteRun r = run_suite(c.builder, c.hold);
    EXPECT_EQ(r.status, 1) << c.what;
    // Compares the whole list, so a broken rule that also upset an unrelated case would be
    // noticed.
    EXPECT_EQ(failed(r), c.failing) << c.what;
    // The added newline pins the end of the message; without it a longer message would match too.
    EXPECT_TRUE(engine::contains(r.out, std::string(c.line) + "\n")) << c.what << "\n" << r.out;
    const std::string header = std::string(c.hold ? "PROCEDURAL_SWORD_FORGE_HOLD_VERIFICATION"
                                                  : "PROCEDURAL_SWORD_FORGE_SCENE_VERIFICATION") +
                               ": FAIL";
    EXPECT_TRUE(engine::contains(r.err, header)) << c.what << r.err;
    // On the error stream a failure is written as name, colon, message, without the `[FAIL]` mark
    // used on the output stream.
    EXPECT_TRUE(engine::contains(r.err, c.failing.front() + ": ")) << c.what << r.err;
    EXPECT_EQ(r.results.size(), c.hold ? 8 : 14) << c.what;  // the suite goes on
  }
}

TEST(ForgeScreenSuites, BadScenesFailWithASingleCase) {
  // A bare node loads and instantiates like any scene, so the run gets past loading and fails at
  // the check of the root's type.
  const auto plain_node = [] { return std::make_unique<engine::Node>("NotAControl"); };
  const struct {
    const char* what;
    engine::SceneRegistry::Builder builder;
    bool hold;
    const char* line;
  } cases[] = {
      {"unknown path (hold)", nullptr, true, "[FAIL] hold forge scene loads | missing forge scene"},
      {"unknown path (scene)", nullptr, false,
       "[FAIL] prototype scene loads | missing forge scene"},
      {"no control (hold)", plain_node, true,
       "[FAIL] hold forge scene instantiates | the forge scene's root is not a UI control"},
      {"no control (scene)", plain_node, false,
       "[FAIL] prototype scene instantiates | the forge scene's root is not a UI control"},
  };
  for (const auto& c : cases) {
    const SuiteRun r = run_suite(c.builder, c.hold);
    EXPECT_EQ(r.status, 1) << c.what;
    // Nothing else can be tested without a usable scene, so the suite stops after one result where
    // a full run has 8 or 14.
    EXPECT_EQ(r.results.size(), 1) << c.what;
    // Checks the start of the output, since the failed case must be the first thing printed.
    EXPECT_TRUE(engine::begins_with(r.out, std::string(c.line) + "\n")) << c.what << r.out;
  }
}

TEST(ForgeScreenSuites, AMissingNodeFailsItsCasesByNameAndTheSuiteGoesOn) {
  // Makes a builder for the real scene with some nodes removed. The inner lambda copies the path
  // list, because it is called later, when the argument of the outer one no longer exists.
  const auto without = [](std::vector<const char*> paths) {
    return [paths] {
      std::unique_ptr<engine::Node> scene = build_procedural_sword_forge_scene();
      for (const char* p : paths) {
        // The result is used unchecked, so each path must exist in the real scene, counted from
        // its root. Paths are removed in the given order, so a node must not be listed after its
        // own ancestor.
        engine::Node* n = scene->get_node_or_null(p);
        // The parent owns its children, so the node is freed through it and not deleted directly.
        n->get_parent()->free_child(n);
      }
      return scene;
    };
  };
  // Three missing nodes fail six cases, as some nodes serve several. The other eight must still
  // pass, and the total stays at 14.
  SuiteRun r = run_suite(without({"HUD/EdgeModeButton", "ForgeMarkers", "HUD/ResultLabel"}), false);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.results.size(), 14);
  EXPECT_EQ(failed(r), (std::vector<std::string>{
                           "prototype exposes fixed-view flat and edge striking",
                           "edge mode changes strike physics without rotating the picture",
                           // Its rectangle in the state record is empty without the node.
                           "edge mode control is large and close to the billet",
                           "strike mode cannot change while power is charging",
                           "freeform UI exposes no sweet spots or requested force",
                           "finish preserves the blade without judgmental UI"}));
  // Where a case needs the node itself, its message must give the path, so the reader learns which
  // node to restore.
  for (const char* line :
       {"[FAIL] edge mode changes strike physics without rotating the picture | missing node "
        "HUD/EdgeModeButton",
        "[FAIL] freeform UI exposes no sweet spots or requested force | missing node ForgeMarkers",
        "[FAIL] finish preserves the blade without judgmental UI | missing node HUD/ResultLabel"})
    EXPECT_TRUE(engine::contains(r.out, line)) << line << "\n" << r.out;

  // The reaction presenter has its own wording here, unlike the general `missing node` message
  // with a path.
  r = run_suite(without({"HUD/BlacksmithReaction"}), false);
  EXPECT_TRUE(engine::contains(
      r.out, "[FAIL] character reacts to physical events | missing reaction presenter\n"))
      << r.out;
  r = run_suite(without({"TargetBladeOutline"}), false);
  EXPECT_TRUE(
      engine::contains(r.out,
                       "[FAIL] designed outline remains a fixed visible reference | missing node "
                       "TargetBladeOutline\n"));
}

}  // namespace
}  // namespace vellicor
