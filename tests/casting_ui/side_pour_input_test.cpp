// What each pointer event asks of the side pour, read without a screen: mouse
// and touch alike, presses routed by the step and the hit targets, and the
// events the screen lets pass.
#include "casting_ui/side_pour_input.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "casting_ui/side_pour_layout.h"
#include "casting_ui/side_pour_steps.h"
#include "engine/input/input_event.h"

namespace vellicor {
namespace {

using engine::MouseButton;
using engine::Vector2;
using Kind = SidePourCommand::Kind;
using Situation = SidePourInput::Situation;

// The rows below take their points from this layout's own rects, so press points and hit targets
// move together if the layout changes.
const SidePourLayout LAYOUT(Vector2(1280, 720));
// The second member is true from the filled cauldron through the pull and the third only during
// the pull. PREP, RESULT and COOLING differ in nothing but their step, so there the step alone has
// to decide the answer.
const Situation PREP{SidePourSteps::STEP_POUR_PREP, false, false};
const Situation FILLED{SidePourSteps::STEP_POUR, true, false};
const Situation PULLING{SidePourSteps::STEP_POUR, true, true};
const Situation RESULT{SidePourSteps::STEP_RESULT, false, false};
const Situation COOLING{SidePourSteps::STEP_COOLING_PENDING, false, false};

std::unique_ptr<engine::InputEvent> mouse(bool pressed, Vector2 at,
                                          MouseButton button = MouseButton::LEFT) {
  return std::make_unique<engine::InputEventMouseButton>(button, pressed, at);
}
// A touch carries no button, so unlike a mouse press it has nothing for the reader to filter out.
std::unique_ptr<engine::InputEvent> touch(bool pressed, Vector2 at) {
  auto t = std::make_unique<engine::InputEventScreenTouch>();
  t->pressed = pressed;
  t->position = at;
  return t;
}
std::unique_ptr<engine::InputEvent> motion(Vector2 at) {
  auto m = std::make_unique<engine::InputEventMouseMotion>();
  m->position = at;
  return m;
}
std::unique_ptr<engine::InputEvent> finger_drag(Vector2 at) {
  auto d = std::make_unique<engine::InputEventScreenDrag>();
  d->position = at;
  return d;
}

// Kinds depend on step and target together: a press at the cauldron's centre fills it in PREP and
// COOLING, yet only prompts in FILLED, because the handle is a small part of the machine and its
// centre lies well off it.
TEST(SidePourInput, EachEventAsksOneThingByStepAndTarget) {
  const Vector2 machine = LAYOUT.cauldron_machine_rect().get_center();
  const Vector2 handle = LAYOUT.chain_handle_rect().get_center();
  const Vector2 prep = LAYOUT.prep_action_rect(LAYOUT.prep_presentation_rect()).get_center();
  const Vector2 result = LAYOUT.result_presentation_rect().get_center();
  // This fixed point has to stay off the targets: the cauldron's hit margin ends at x 381.88 and
  // the result plaque's at 1100, so x 1200 misses both.
  const Vector2 bare(1200, 60);
  // NaN compares false with every bound, so no rect contains this point. Without a check of its
  // own the press would look like a miss and give PULL_PROMPT instead of TAKEN.
  const Vector2 nowhere(std::numeric_limits<double>::quiet_NaN(), 10);
  struct Row {
    const char* what;
    std::unique_ptr<engine::InputEvent> event;
    Situation now;
    Kind kind;
  };
  // A plain array builds each row in place. The event pointers can be moved but not copied, so a
  // container filled from an initializer list would not compile.
  Row rows[] = {
      {"a click on the cauldron fills it", mouse(true, machine), PREP, Kind::FILL},
      {"so does a tap on Ready Metal", touch(true, prep), PREP, Kind::FILL},
      {"a press elsewhere asks for the cauldron", mouse(true, bare), PREP, Kind::FILL_PROMPT},
      {"from cooling the cauldron starts a new pour", touch(true, machine), COOLING, Kind::FILL},
      {"the prep plaque is gone while cooling", mouse(true, prep), COOLING, Kind::FILL_PROMPT},
      {"the handle takes the chain", mouse(true, handle), FILLED, Kind::GRAB_CHAIN},
      {"off the handle, the prompt", touch(true, machine), FILLED, Kind::PULL_PROMPT},
      {"a result press goes to the primary action", mouse(true, result), RESULT, Kind::PRIMARY},
      {"wherever it lands", touch(true, bare), RESULT, Kind::PRIMARY},
      {"motion moves the chain", motion(handle), PULLING, Kind::DRAG},
      {"as a finger's drag does", finger_drag(handle), PULLING, Kind::DRAG},
      {"a release ends a pull", mouse(false, handle), PULLING, Kind::RELEASE},
      {"any finger's release does", touch(false, bare), PULLING, Kind::RELEASE},
      {"a release with no pull is only taken", mouse(false, handle), FILLED, Kind::TAKEN},
      {"a press at no point is only taken", mouse(true, nowhere), FILLED, Kind::TAKEN},
      {"the right button passes", mouse(true, handle, MouseButton::RIGHT), FILLED, Kind::IGNORED},
      {"the wheel passes", mouse(true, handle, MouseButton::WHEEL_UP), PULLING, Kind::IGNORED},
      {"keys pass", std::make_unique<engine::InputEventKey>(), FILLED, Kind::IGNORED},
  };
  const SidePourInput input;
  // Rows are independent and the checks do not abort, so one run reports each failing row by its
  // phrase.
  for (const Row& row : rows)
    EXPECT_EQ(input.read(*row.event, row.now, LAYOUT).kind, row.kind) << row.what;
  // The table compares kinds only; this checks that a drag also carries the pointer's position
  // unchanged.
  EXPECT_EQ(input.read(*motion(Vector2(3, 4)), PULLING, LAYOUT).at, Vector2(3, 4));
}

}  // namespace
}  // namespace vellicor
