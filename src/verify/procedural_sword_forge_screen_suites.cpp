/*
 * Runs two lists of cases against a live forge screen and reports each case by name. The hold
 * suite covers the press, charge, release and cancel gesture; the scene suite covers nodes, strike
 * modes, previews and finishing, after first checking a configuration made outside the tree. Work
 * is spread over frames through the task context: a forge is added, a frame passes, its cases run
 * in order on that one instance, it is freed, and a frame later the suite goes on. Because cases
 * share the instance, they configure it again before relying on its state and end the holds they
 * begin.
 */
#include "verify/procedural_sword_forge_screen_suites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "casting/blade_mold_profile.h"
#include "engine/canvas/line_2d.h"
#include "engine/core/text.h"
#include "engine/input/input_event.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "forge_ui/blacksmith_forge_reaction_presenter.h"
#include "forge_ui/procedural_sword_forge.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::NodeRef;
using engine::Rect2;
using engine::TaskContext;
using engine::TaskReport;
using engine::Variant;
using engine::Vector2;

namespace {

// Bounds single values and positions, and also the summed point distances of whole outlines.
constexpr double EPSILON = 0.0001;
constexpr int NO_POINTER = ProceduralSwordForge::NO_POINTER_ID;

// What one case found: passed, or the message it fails with.
struct Outcome {
  // An empty message on a failure stands for the text of the case itself, which is why most cases
  // return fail with an empty string.
  bool passed = true;
  std::string message;
  std::string name;  // reported under another name when set
};
Outcome pass() {
  return {};
}
Outcome fail(const std::string& message) {
  return {false, message, ""};
}

// --- measurements on outlines --------------------------------------------------------

int station_for(const std::vector<Vector2>& outline, double fraction) {
  // An outline lists one edge from end to end and then the other edge backwards, so half its
  // points are stations. With 20 points there are 10 stations, and a fraction of 0.48 gives 4.32,
  // rounded to station 4.
  const int n = int(outline.size()) / 2;
  if (n <= 0) return 0;
  const int i = int(std::lround(std::clamp(fraction, 0.0, 1.0) * (n - 1)));
  return std::clamp(i, 0, n - 1);
}

// The point opposite index i is size - 1 - i: for 20 points, 4 pairs with 15. The result is the
// middle between them, or the origin for an outline too short to have two stations.
Vector2 hold_point(const std::vector<Vector2>& outline, double fraction) {
  if (outline.size() < 4) return Vector2();
  const size_t i = size_t(station_for(outline, fraction));
  return (outline[i] + outline[outline.size() - 1 - i]) * 0.5;
}

// A bias of -1 means the upper edge, 0 the middle and 1 the lower edge; 0.25 lies 62.5% of the way
// down. The limits keep the point 2% inside either edge, so an extreme bias still lands on the
// billet.
Vector2 biased_point(const std::vector<Vector2>& outline, double fraction, double bias) {
  if (outline.size() < 4) return Vector2();
  const size_t i = size_t(station_for(outline, fraction));
  const Vector2 upper = outline[i];
  const Vector2 lower = outline[outline.size() - 1 - i];
  return upper + (lower - upper) * std::clamp((bias + 1.0) / 2.0, 0.02, 0.98);
}

// A cross-section at one station. It stays invalid with zeros when the outline has too few points.
struct Section {
  bool valid = false;
  double x = 0, upper = 0, lower = 0, width = 0, thickness = 0;
};

// Edges come from the live outline, thickness from the state record at the same station index. The
// main samples are preferred, then the sections of the strike preview; with neither the thickness
// stays 0.
Section blade_section(const ProceduralSwordForge& forge, double fraction) {
  const std::vector<Vector2> outline = forge.get_live_polygon();
  if (outline.size() < 4) return {};
  const int i = station_for(outline, fraction);
  Section s;
  s.valid = true;
  s.x = outline[size_t(i)].x;
  s.upper = outline[size_t(i)].y;
  s.lower = outline[outline.size() - 1 - size_t(i)].y;
  // Positive because y grows downwards, so the lower edge has the larger value.
  s.width = s.lower - s.upper;
  const Dictionary state = forge.get_forge_state();
  const Array samples = state.get_array("section_samples");
  const Array preview = state.get_dict("strike_preview").get_array("sections");
  if (i < samples.size()) {
    s.thickness = samples[i].as_dict().get_float("thickness");
  } else if (i < preview.size()) {
    s.thickness = preview[i].as_dict().get_float("thickness");
  }
  return s;
}

std::vector<Vector2> points_of(const Array& a) {
  std::vector<Vector2> out;
  for (const Variant& v : a) out.push_back(v.as_vector2());
  return out;
}

double outline_difference(const std::vector<Vector2>& a, const std::vector<Vector2>& b) {
  // Outlines with different point counts cannot be paired, so they count as infinitely far apart.
  // Code that wants to see a difference must therefore compare the counts itself.
  if (a.size() != b.size()) return std::numeric_limits<double>::infinity();
  double sum = 0.0;
  for (size_t i = 0; i < a.size(); ++i) sum += a[i].distance_to(b[i]);
  return sum;
}
// The total over all points must stay within the limit, not each point alone.
bool unchanged(const std::vector<Vector2>& a, const std::vector<Vector2>& b) {
  return outline_difference(a, b) <= EPSILON;
}

// Ignores case and matches parts of words, so "upgrade" counts because it contains "grade".
bool carries_judgement(const std::string& text) {
  const std::string lower = engine::lower(text);
  for (const char* word : {"good", "bad", "perfect", "average", "quality", "grade"})
    if (engine::contains(lower, word)) return true;
  return false;
}

bool near(double a, double b) {
  return std::fabs(a - b) <= EPSILON;
}

// Overlap of positive area.
bool overlaps(const Rect2& a, const Rect2& b) {
  return a.position.x < b.end().x && b.position.x < a.end().x && a.position.y < b.end().y &&
         b.position.y < a.end().y;
}

// The gauge inside the anvil and clear of the reserved column and the mode button.
bool gauge_clear(const Dictionary& s) {
  const Rect2 gauge = s.get_rect2("swing_gauge_rect");
  // Growing the other rectangles by 8 demands a gap of that size, not merely that they do not
  // overlap.
  return s.get_rect2("anvil_rect").encloses(gauge) &&
         !overlaps(gauge, s.get_rect2("right_ui_reserved_rect").grow(8)) &&
         !overlaps(gauge, s.get_rect2("edge_mode_button_rect").grow(8));
}

// --- the runs ---------------------------------------------------------------------------

struct Case {
  // The name the result is reported under, unless the outcome brings its own.
  const char* name;
  // Used for a failure that carries no message of its own.
  const char* message;
  std::function<Outcome(ProceduralSwordForge&)> run;
};

// Falls back from the outcome's name and message to those of the case; a passed case is reported
// without a message.
void add_outcome(TaskReport& report, const Case& c, const Outcome& o) {
  report.add_result(o.name.empty() ? c.name : o.name, o.passed,
                    o.passed ? "" : (o.message.empty() ? c.message : o.message));
}

// Returns null without a tree or registry, or when the path is not registered, so callers can
// report a missing scene instead of crashing.
std::unique_ptr<engine::Node> instantiate(TaskContext& ctx, const std::string& path) {
  engine::SceneTree* tree = ctx.tree();
  const engine::SceneRegistry* registry = tree ? tree->get_scene_registry() : nullptr;
  if (!registry || !registry->has(path)) return nullptr;
  return registry->instantiate(path);
}

// Adds the forge under the root at 1280 x 720, waits a frame, runs `cases`
// on it, frees it, waits a frame and hands the report on.
void run_on_forge(TaskContext& ctx, std::unique_ptr<engine::Node> root,
                  std::shared_ptr<TaskReport> report, std::vector<Case> cases,
                  std::function<void()> done) {
  engine::SceneTree* tree = ctx.tree();
  // Sized before the forge is added, so the forge enters a window that already has these
  // dimensions.
  tree->get_root()->set_size({1280, 720});
  engine::Node* added = tree->get_root()->add_child(std::move(root));
  // A frame passes before the cases run, so the node is held through a reference that is looked up
  // again then instead of a raw pointer.
  NodeRef<engine::Node> ref(added);
  // The callback outlives this function: it owns the cases and shares the report, but holds the
  // context by reference, so the context must last until the suite is done.
  ctx.wait_frames(1, [&ctx, ref, report, cases = std::move(cases), done] {
    auto* forge = dynamic_cast<ProceduralSwordForge*>(ref.get());
    for (const Case& c : cases) {
      // A wrong root type, or a forge already gone, fails every case by name, so the report still
      // lists them all.
      if (!forge) {
        add_outcome(*report, c, fail("the forge scene's root is not a forge screen"));
        continue;
      }
      add_outcome(*report, c, c.run(*forge));
    }
    if (engine::Node* n = ref.get()) n->get_parent()->free_child(n);
    // The continuation waits one more frame after the forge is freed.
    ctx.wait_frames(1, done);
  });
}

// --- hold cases -----------------------------------------------------------------------

bool begin_at(ProceduralSwordForge& f, double fraction, int pointer) {
  // Presses in the middle between both edges. False means that no hold began, and the cases then
  // stop at once.
  return f.begin_strike_hold_at_blade_point(hold_point(f.get_live_polygon(), fraction), pointer);
}

// The cases of the touch gesture. Each gives its press a pointer number of its own, so a hold left
// over from another case would not answer to it.
std::vector<Case> hold_cases() {
  return {
      {"hold interaction API exists",
       "expected public press, release, and cancel methods for touch input",
       [](ProceduralSwordForge&) {
         // The screen type carries them; reaching here means they exist.
         return pass();
       }},
      {"press locks location without striking",
       "expected touch-down to lock the billet point and reveal the radial gauge",
       [](ProceduralSwordForge& f) {
         // Without arguments the forge takes its own defaults; cases that depend on heat or on
         // repeatable strikes pass both a heat and a seed.
         f.configure_forge();
         const Vector2 p = hold_point(f.get_live_polygon(), 0.48);
         const bool began = f.begin_strike_hold_at_blade_point(p, 7);
         const Dictionary s = f.get_forge_state();
         // A press may only claim the pointer, fix the aim and show the gauge. The strike count
         // must still be 0, since the blow falls on release.
         const bool ok = began && s.get_bool("is_holding_strike") &&
                         s.get_bool("swing_gauge_visible") && s.get_int("active_pointer_id") == 7 &&
                         s.get_int("strike_count") == 0 &&
                         s.get_vector2("selected_hit").distance_to(p) <= EPSILON && gauge_clear(s);
         // The state was read above, so ending the hold here does not affect the verdict but frees
         // the forge for the next case.
         f.cancel_strike_hold(7);
         return ok ? pass() : fail("");
       }},
      {"release captures radial power and strikes once",
       "expected release to use the exact radial power and apply one physical impact",
       [](ProceduralSwordForge& f) {
         f.configure_forge(nullptr, {{"forge_heat", 0.68}}, 9102);
         if (!begin_at(f, 0.5, 3)) return fail("");
         // Charges the gauge by 0.28 seconds through a direct call, without waiting for real
         // frames.
         f._process(0.28);
         // Read before the release, which ends the hold; the strike must then report this same
         // power. The lower bound of 0.08 below shows that the gauge really moved.
         const double power = f.get_forge_state().get_float("swing_power");
         const Dictionary strike = f.release_strike_hold(3);
         const Dictionary s = f.get_forge_state();
         const bool ok = power > 0.08 && strike.get_bool("accepted") &&
                         near(strike.get_float("power"), power) && s.get_int("strike_count") == 1 &&
                         !s.get_bool("is_holding_strike");
         return ok ? pass() : fail("");
       }},
      {"quick release still produces a light physical impact",
       "expected a tap-release to use nonzero minimum force rather than become a dead input",
       [](ProceduralSwordForge& f) {
         f.configure_forge(nullptr, {{"forge_heat", 0.68}}, 9103);
         if (!begin_at(f, 0.44, 4)) return fail("");
         // No time passes between press and release, so the blow has only the least power the
         // forge grants. It must still move metal and be classed as light.
         const Dictionary strike = f.release_strike_hold(4);
         const bool ok = strike.get_bool("accepted") && strike.get_float("power") > 0.0 &&
                         strike.get_string("impact_class") == "light" &&
                         strike.get_float("spread_amount") > 0.0;
         return ok ? pass() : fail("");
       }},
      {"only the initiating pointer can release",
       "expected secondary touches to be ignored until the initiating finger releases",
       [](ProceduralSwordForge& f) {
         f.configure_forge();
         if (!begin_at(f, 0.52, 5)) return fail("");
         f._process(0.18);
         // Pointer 6 does not own the hold, so its release must neither strike nor end it; pointer
         // 5 must still be able to strike afterwards.
         const Dictionary other = f.release_strike_hold(6);
         const bool still = f.get_forge_state().get_bool("is_holding_strike");
         const Dictionary owner = f.release_strike_hold(5);
         // Called without a pointer to clear a hold that the owner's release may have failed to
         // end.
         f.cancel_strike_hold();
         // A reply without "accepted" counts as a refusal.
         const bool ok = !other.get_bool("accepted", false) && still && owner.get_bool("accepted");
         return ok ? pass() : fail("");
       }},
      {"touch cancellation discards the pending blow",
       "expected an interrupted gesture to leave the billet unchanged",
       [](ProceduralSwordForge& f) {
         f.configure_forge();
         if (!begin_at(f, 0.56, 8)) return fail("");
         f._process(0.24);
         // Cancelling after some charge must report success, drop the aim and leave the strike
         // count at 0.
         const bool cancelled = f.cancel_strike_hold(8);
         const Dictionary s = f.get_forge_state();
         const bool ok = cancelled && !s.get_bool("is_holding_strike") &&
                         s.get_int("strike_count") == 0 && !s.get_bool("has_aim");
         return ok ? pass() : fail("");
       }},
      {"reconfigure cancels active hold",
       "expected reset and new pours to clear touch ownership and pending strikes",
       [](ProceduralSwordForge& f) {
         f.configure_forge();
         if (!begin_at(f, 0.6, 9)) return fail("");
         // The second configuration arrives in the middle of a hold and must release the pointer
         // itself, with no cancel call from outside.
         f.configure_forge();
         const Dictionary s = f.get_forge_state();
         const bool ok = !s.get_bool("is_holding_strike") &&
                         s.get_int("active_pointer_id") == NO_POINTER && !s.get_bool("has_aim");
         return ok ? pass() : fail("");
       }},
      {"finish cannot consume a pending held strike",
       "expected the player to release or cancel the hammer gesture before finishing",
       [](ProceduralSwordForge& f) {
         f.configure_forge();
         if (!begin_at(f, 0.64, 10)) return fail("");
         const Dictionary finish = f.finish_forging();
         // A refused finish returns an empty record and leaves the hold running, so the player can
         // still strike or cancel.
         const bool holding = f.get_forge_state().get_bool("is_holding_strike");
         f.cancel_strike_hold(10);
         return finish.empty() && holding ? pass() : fail("");
       }},
  };
}

// --- scene cases -----------------------------------------------------------------------

bool begin_biased(ProceduralSwordForge& f, double fraction, double bias, int pointer) {
  // Like the press used by the hold cases, but with a choice of height across the blade.
  return f.begin_strike_hold_at_blade_point(biased_point(f.get_live_polygon(), fraction, bias),
                                            pointer);
}

std::string missing(const char* node) {
  return engine::format("missing node %s", node);
}

// The cases of the whole screen. Those that need a certain node look it up first and name it when
// it is missing, so a renamed node shows up as such and not as a failed rule.
std::vector<Case> scene_cases() {
  return {
      {"prototype exposes fixed-view flat and edge striking",
       "expected one large edge-mode control, fixed planform rendering, hold input, and reactions",
       [](ProceduralSwordForge& f) {
         for (const char* node : {"TargetBladeOutline", "LiveBladePolygon",
                                  "HUD/ImpactFeedbackLabel", "HUD/BlacksmithReaction",
                                  "HUD/ReheatButton", "HUD/FinishButton", "HUD/EdgeModeButton"})
           if (!f.has_node(node)) return fail("");
         // These two must be absent: the view is fixed and offers no control for rolling the
         // blade.
         for (const char* node : {"HUD/RollLeftButton", "HUD/RollRightButton"})
           if (f.has_node(node)) return fail("");
         return pass();
       }},
      {"edge mode changes strike physics without rotating the picture",
       "expected the button and E key to select edge pressure while the planform remains unchanged",
       [](ProceduralSwordForge& f) {
         auto* mode = f.get_node_as<engine::Button>("HUD/EdgeModeButton");
         if (!mode) return fail(missing("HUD/EdgeModeButton"));
         f.configure_forge();
         const std::vector<Vector2> live = f.get_live_polygon();
         // The drawn outline is compared as well as the live one: switching modes must change
         // neither the metal nor the picture.
         const std::vector<Vector2> rendered =
             points_of(f.get_forge_state().get_array("rendered_display_polygon"));
         // Emits the button's own signal, so the check covers the wiring from button to mode as
         // well as the mode itself.
         mode->pressed.emit();
         Dictionary s = f.get_forge_state();
         const bool pressed =
             s.get_bool("edge_strike_enabled") &&
             s.get_string("orientation_label") == "Edge Strike" && mode->get_text() == "HIT FLAT" &&
             unchanged(points_of(s.get_array("rendered_display_polygon")), rendered);
         // The same switch by keyboard, handed straight to the input handler; it must take the
         // mode back.
         f._unhandled_input(engine::InputEventKey(engine::Key::E, true));
         s = f.get_forge_state();
         const bool keyed = !s.get_bool("edge_strike_enabled") && mode->get_text() == "HIT EDGE";
         return pressed && keyed && unchanged(f.get_live_polygon(), live) ? pass() : fail("");
       }},
      {"edge mode control is large and close to the billet",
       "expected a thumb-sized control in the lower-left corner of the anvil",
       [](ProceduralSwordForge& f) {
         f.configure_forge();
         const Dictionary s = f.get_forge_state();
         const Rect2 anvil = s.get_rect2("anvil_rect");
         const Rect2 b = s.get_rect2("edge_mode_button_rect");
         // At least 150 by 48, wholly inside the anvil, with its centre in the left half and its
         // bottom at most 90 above the anvil's bottom.
         const bool ok = anvil.encloses(b) && b.size.x >= 150 && b.size.y >= 48 &&
                         b.get_center().x < anvil.get_center().x && anvil.end().y - b.end().y <= 90;
         return ok ? pass() : fail("");
       }},
      {"strike mode cannot change while power is charging",
       "expected the charged strike to retain the mode selected when the hold began",
       [](ProceduralSwordForge& f) {
         auto* mode = f.get_node_as<engine::Button>("HUD/EdgeModeButton");
         if (!mode) return fail(missing("HUD/EdgeModeButton"));
         f.configure_forge();
         if (!begin_biased(f, 0.5, 0.0, 61)) return fail("");
         // During a hold the switch must refuse by returning false, and the button must look
         // disabled too; after the cancel the same call must work again.
         const bool during = f.toggle_edge_strike_mode();
         const bool disabled = mode->is_disabled();
         f.cancel_strike_hold(61);
         const bool after = f.toggle_edge_strike_mode();
         return !during && disabled && after ? pass() : fail("");
       }},
      {"edge hold previews downward compression in the unchanged planform view",
       "expected the hold preview and impact point to communicate top-edge pressure without "
       "perspective switching",
       [](ProceduralSwordForge& f) {
         f.configure_forge(nullptr, {{"forge_heat", 0.72}}, 8201);
         f.set_edge_strike_enabled(true);
         const std::vector<Vector2> live = f.get_live_polygon();
         if (!begin_biased(f, 0.58, 0.0, 71)) return fail("");
         // Sets the charge directly, so the preview does not depend on how fast the gauge moves.
         f.set_swing_power(0.78);
         const Dictionary s = f.get_forge_state();
         const Dictionary preview = s.get_dict("strike_preview");
         const std::vector<Vector2> shown =
             points_of(s.get_array("strike_preview_display_polygon"));
         const std::vector<Vector2> displayed = points_of(s.get_array("live_display_polygon"));
         // Read while the hold is still on; only its upper edge is used, as the line the blow
         // should land on.
         const Section section = blade_section(f, 0.58);
         // A negative lateral spread means that the blade gets narrower. The point counts are
         // compared first, because outlines of different length would count as different without
         // showing a real preview. The live outline must not move while the blow is only
         // previewed.
         const bool ok =
             s.get_bool("strike_preview_visible") && preview.get_string("impact_mode") == "edge" &&
             preview.get_float("lateral_spread") < 0.0 && shown.size() == displayed.size() &&
             outline_difference(shown, displayed) > EPSILON &&
             unchanged(f.get_live_polygon(), live) &&
             preview.get_vector2("effective_hit_position").y <= section.upper + 0.002;
         f.cancel_strike_hold(71);
         return ok ? pass() : fail("");
       }},
      {"edge release presses the silhouette inward and draws the point",
       "expected the same hold-release input to narrow and thicken when HIT EDGE is active",
       [](ProceduralSwordForge& f) {
         f.configure_forge(nullptr, {{"forge_heat", 0.72}}, 8202);
         f.set_edge_strike_enabled(true);
         // Measured at the same fraction before and after the strike, so the two sections can be
         // compared directly.
         const Section before = blade_section(f, 0.78);
         if (!begin_biased(f, 0.78, 0.0, 72)) return fail("");
         f.set_swing_power(0.76);
         const Dictionary strike = f.release_strike_hold(72);
         const Section after = blade_section(f, 0.78);
         // Metal pressed in from the edge has to go somewhere: the section must get narrower and
         // thicker, and the blade must also spread along its length.
         const bool ok = strike.get_bool("accepted") && strike.get_bool("edge_strike_enabled") &&
                         after.width < before.width && after.thickness > before.thickness &&
                         strike.get_float("longitudinal_spread") > 0.0;
         return ok ? pass() : fail("");
       }},
      {"default strike visibly moves more metal",
       "expected the new default tuning to be substantially more malleable than the 1.0 baseline",
       [](ProceduralSwordForge& f) {
         // Configures again with the same seed, heat, aim and power each time, so the malleability
         // factor is the only difference between the two strikes.
         auto strike_with = [&](double face, int pointer) {
           f.configure_forge(nullptr,
                             {{"forge_heat", 0.72}, {"face_malleability_multiplier", face}}, 8203);
           if (!begin_biased(f, 0.52, 0.0, pointer)) return Dictionary();
           f.set_swing_power(0.72);
           return f.release_strike_hold(pointer);
         };
         const Dictionary base = strike_with(1.0, 73);
         const Dictionary tuned = strike_with(2.05, 74);
         // Sets a minimum gain for the higher factor: if the baseline spreads by 0.010, the tuned
         // strike must spread by more than 0.0125, and its vertices must move more than 1.18 times
         // as far.
         const bool ok =
             tuned.get_float("spread_amount") > 1.25 * base.get_float("spread_amount") &&
             tuned.get_float("vertex_displacement") > 1.18 * base.get_float("vertex_displacement");
         return ok ? pass() : fail("");
       }},
      {"designed outline remains a fixed visible reference",
       "expected edge mode and strikes to move only the billet, never the design stencil",
       [](ProceduralSwordForge& f) {
         auto* target_node = f.get_node_as<engine::Line2D>("TargetBladeOutline");
         if (!target_node) return fail(missing("TargetBladeOutline"));
         f.configure_forge(nullptr, {{"forge_heat", 0.72}}, 8204);
         const std::vector<Vector2> target = f.get_target_polygon();
         const std::vector<Vector2> rendered =
             points_of(f.get_forge_state().get_array("rendered_display_polygon"));
         f.set_edge_strike_enabled(true);
         // Taken after the mode switch but before the strike, because the strike is meant to move
         // the drawn billet. Only the target outline is compared across both.
         const std::vector<Vector2> after_mode =
             points_of(f.get_forge_state().get_array("rendered_display_polygon"));
         if (!begin_biased(f, 0.82, 0.0, 75)) return fail("");
         f.set_swing_power(0.8);
         f.release_strike_hold(75);
         // The reference must also be really on show: visible, and with enough points to form an
         // outline.
         const bool ok = target_node->is_visible() && target_node->get_point_count() > 2 &&
                         unchanged(after_mode, rendered) &&
                         unchanged(f.get_target_polygon(), target);
         return ok ? pass() : fail("");
       }},
      {"freeform UI exposes no sweet spots or requested force",
       "expected only the design outline and physical mode cues",
       [](ProceduralSwordForge& f) {
         engine::Node* markers = f.get_node_or_null("ForgeMarkers");
         if (!markers) return fail(missing("ForgeMarkers"));
         auto* hammer = f.get_node_as<engine::Button>("HUD/HammerButton");
         if (!hammer) return fail(missing("HUD/HammerButton"));
         f.configure_forge();
         // The marker node and the hammer button still have to exist, but the first must have no
         // children and the second must be hidden.
         const bool ok = f.get_active_sweet_spots().empty() && markers->get_child_count() == 0 &&
                         !hammer->is_visible();
         return ok ? pass() : fail("");
       }},
      {"holding steel opens the radial gauge without striking",
       "expected the mobile gauge to avoid character and mode controls",
       [](ProceduralSwordForge& f) {
         f.configure_forge();
         if (!begin_biased(f, 0.48, 0.0, 17)) return fail("");
         const Dictionary s = f.get_forge_state();
         // Opening the gauge must not count as a strike, and the gauge has to keep clear of the
         // reserved column and the mode button.
         const bool ok = s.get_bool("is_holding_strike") && s.get_bool("swing_gauge_visible") &&
                         s.get_int("strike_count") == 0 && gauge_clear(s);
         f.cancel_strike_hold(17);
         return ok ? pass() : fail("");
       }},
      {"held strike obeys pointer ownership and cancellation",
       "expected unrelated touches to be ignored and cancellation to discard the blow",
       [](ProceduralSwordForge& f) {
         f.configure_forge();
         if (!begin_biased(f, 0.4, 0.0, 22)) return fail("");
         const Dictionary other = f.release_strike_hold(23);
         const bool still = f.get_forge_state().get_bool("is_holding_strike");
         // Cancelling with the owner's number must succeed after the other pointer was refused,
         // and no strike may have been counted.
         const bool cancelled = f.cancel_strike_hold(22);
         const Dictionary s = f.get_forge_state();
         // Clears any hold still left; the state was read before, so this cannot hide a failed
         // cancellation.
         f.cancel_strike_hold();
         const bool ok = !other.get_bool("accepted", false) && still && cancelled &&
                         !s.get_bool("is_holding_strike") && s.get_int("strike_count") == 0;
         return ok ? pass() : fail("");
       }},
      {"character reacts to force and damage rather than correctness",
       "expected reactions to follow physical impact classes and cracks",
       [](ProceduralSwordForge& f) {
         auto* presenter =
             f.get_node_as<BlacksmithForgeReactionPresenter>("HUD/BlacksmithReaction");
         if (!presenter)
           return Outcome{false, "missing reaction presenter",
                          "character reacts to physical events"};
         // Feeds hand-made strike records to the presenter, so no blow is needed. Light, medium
         // and heavy impacts each have their reaction, and a crack is recognised from the
         // consequences alone, without an impact class.
         const bool ok =
             presenter->reaction_for_strike({{"impact_class", "light"}}) == "idle" &&
             presenter->reaction_for_strike({{"impact_class", "medium"}}) == "impact" &&
             presenter->reaction_for_strike({{"impact_class", "heavy"}}) == "heavy" &&
             presenter->reaction_for_strike({{"consequences", Array{"cracked"}}}) == "crack";
         return ok ? pass() : fail("");
       }},
      {"finish preserves the blade without judgmental UI",
       "expected the exact live polygon and a neutral physical result summary",
       [](ProceduralSwordForge& f) {
         auto* result = f.get_node_as<engine::Label>("HUD/ResultLabel");
         if (!result) return fail(missing("HUD/ResultLabel"));
         f.configure_forge(nullptr, {{"forge_heat", 0.68}}, 8124);
         // Aims somewhat below the middle, so the finished blade carries an uneven blow.
         if (!begin_biased(f, 0.58, 0.25, 25)) return fail("");
         f.set_swing_power(0.56);
         f.release_strike_hold(25);
         // Taken after the strike and before finishing, so it is the shape that the finish has to
         // keep.
         const std::vector<Vector2> live = f.get_live_polygon();
         const Dictionary finish = f.finish_forging();
         // The returned outline must match point for point, and the text on the result label must
         // contain none of the judging words.
         const bool ok = unchanged(points_of(finish.get_array("final_polygon")), live) &&
                         !carries_judgement(result->get_text());
         return ok ? pass() : fail("");
       }},
  };
}

// Scene case 1, on an instance of its own, before the root window is sized.
void run_pre_tree_case(TaskContext& ctx, const std::string& path,
                       std::shared_ptr<TaskReport> report, std::function<void()> then) {
  const char* name = "pre-tree configuration is preserved";
  std::unique_ptr<engine::Node> root = instantiate(ctx, path);
  auto* forge = dynamic_cast<ProceduralSwordForge*>(root.get());
  if (!forge) {
    report->add_result(
        name, false,
        root ? "the forge scene's root is not a forge screen" : "scene did not instantiate");
    // A failure here still hands over to the rest of the suite.
    then();
    return;
  }
  BladeMoldProfile profile;
  profile.mold_id = "audit_blade";
  profile.display_name = "Audit Blade";
  // Configured before being added to the tree, which is the order under test: entering the tree
  // must not put defaults in place of these values.
  forge->configure_forge(&profile,
                         {{"quality", 35.0},
                          {"forge_heat", 0.31},
                          {"edge_strike_enabled", true},
                          {"face_malleability_multiplier", 1.9},
                          {"edge_malleability_multiplier", 2.0}},
                         8115);
  // Ownership passes to the tree here, so the callback goes through the reference and checks that
  // the forge is still there.
  engine::Node* added = ctx.tree()->get_root()->add_child(std::move(root));
  NodeRef<engine::Node> ref(added);
  ctx.wait_frames(1, [&ctx, ref, report, name, then] {
    auto* f = dynamic_cast<ProceduralSwordForge*>(ref.get());
    if (!f) {
      report->add_result(name, false, "the forge was freed before its check");
    } else {
      const Dictionary s = f->get_forge_state();
      // Reads every setting back except the quality, which is passed in but not compared.
      const bool ok = s.get_string("profile_id") == "audit_blade" &&
                      s.get_string("profile_name") == "Audit Blade" &&
                      near(s.get_float("heat"), 0.31) && s.get_bool("edge_strike_enabled") &&
                      near(s.get_float("face_malleability_multiplier"), 1.9) &&
                      near(s.get_float("edge_malleability_multiplier"), 2.0);
      report->add_result(
          name, ok,
          ok ? ""
             : engine::format("expected a configuration made before start-up to survive it "
                              "without being replaced (heat %.2f, %s)",
                              s.get_float("heat"),
                              s.get_bool("edge_strike_enabled") ? "edge" : "flat"));
      // Freed before the suite goes on, so this forge does not stay beside the one used for the
      // scene cases.
      f->get_parent()->free_child(f);
    }
    ctx.wait_frames(1, then);
  });
}

}  // namespace

void run_procedural_sword_forge_hold_verification(TaskContext& ctx, const std::string& scene_path) {
  // Shared, because the callbacks still fill in the report after this function has returned.
  auto report = std::make_shared<TaskReport>();
  auto finish = [&ctx, report] {
    ctx.finish_with_report(PROCEDURAL_SWORD_FORGE_HOLD_SUITE, *report);
  };
  std::unique_ptr<engine::Node> root = instantiate(ctx, scene_path);
  if (!root) {
    report->add_result("hold forge scene loads", false, "missing forge scene");
    finish();
    return;
  }
  // Only a root that is no control at all ends the suite here, with one failure. A control that is
  // not a forge goes on and fails each case separately.
  if (!dynamic_cast<engine::Control*>(root.get())) {
    report->add_result("hold forge scene instantiates", false,
                       "the forge scene's root is not a UI control");
    finish();
    return;
  }
  run_on_forge(ctx, std::move(root), report, hold_cases(), finish);
}

void run_procedural_sword_forge_scene_verification(TaskContext& ctx,
                                                   const std::string& scene_path) {
  auto report = std::make_shared<TaskReport>();
  auto finish = [&ctx, report] {
    ctx.finish_with_report(PROCEDURAL_SWORD_FORGE_SCENE_SUITE, *report);
  };
  // This instance is dropped at once and only shows whether the scene can be created; the cases
  // below use instances of their own.
  if (!instantiate(ctx, scene_path)) {
    report->add_result("prototype scene loads", false, "missing forge scene");
    finish();
    return;
  }
  // The remaining cases follow in the continuation, so the two forges are never in the tree
  // together unless the first could not be freed.
  run_pre_tree_case(ctx, scene_path, report, [&ctx, scene_path, report, finish] {
    std::unique_ptr<engine::Node> root = instantiate(ctx, scene_path);
    // The cast also gives null for a scene that was not created, so both problems end here.
    if (!dynamic_cast<engine::Control*>(root.get())) {
      *report = TaskReport();
      // The report was replaced just above, so this failure is its only entry and the result of
      // the earlier case is not kept.
      report->add_result("prototype scene instantiates", false,
                         "the forge scene's root is not a UI control");
      finish();
      return;
    }
    run_on_forge(ctx, std::move(root), report, scene_cases(), finish);
  });
}

}  // namespace vellicor
