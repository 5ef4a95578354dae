// The plaque check of the fit check: texts a node draws on its own plaques
// stay inside them and clear of one another, judged by the box each text is
// drawn in; a check that passed everything would let a garbled plaque by.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/screen_plaques.h"
#include "engine/render/font.h"
#include "engine/render/font_finder.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/control.h"
#include "screen_fit_check.h"

namespace vellicor {
namespace {

using engine::Rect2;
using engine::Vector2;
using screen_fit::DrawnText;

struct Case {
  const char* name;
  std::vector<DrawnText> texts;
  size_t faults;
};

TEST(PlaqueTexts, EachTextStaysOnItsPlaqueAndClearOfItsNeighbours) {
  // A wide plate with a button on its lower half.
  const std::vector<Rect2> plaques = {Rect2(0, 0, 300, 100), Rect2(50, 60, 200, 30)};
  const Case cases[] = {
      {"stacked lines",
       {{"Pour Ready", Rect2(80, 10, 140, 24)}, {"Good", Rect2(120, 36, 60, 20)}},
       0},
      {"side by side, meeting within the tolerance",
       {{"Hold steady", Rect2(20, 10, 140, 24)}, {"63%", Rect2(159.6, 10, 60, 24)}},
       0},
      {"running together",
       {{"Hold steady", Rect2(20, 10, 150, 24)}, {"63%", Rect2(150, 12, 60, 20)}},
       1},
      {"hanging out of the plate", {{"Pour Ready", Rect2(200, 10, 140, 24)}}, 1},
      // The button's label belongs to the button, not the plate's title beside it.
      {"a button's label under the title",
       {{"Pour Ready", Rect2(60, 45, 180, 24)}, {"Cool Blade", Rect2(90, 64, 120, 22)}},
       1},
      {"a button's label beside the plate's own line",
       {{"Cool Blade", Rect2(90, 64, 120, 22)}, {"left", Rect2(5, 64, 40, 22)}},
       0},
      {"a text on no plaque is not judged",
       {{"far", Rect2(400, 10, 60, 24)}, {"away", Rect2(410, 12, 60, 24)}},
       0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(screen_fit::plaque_text_faults(plaques, c.texts).size(), c.faults) << c.name;
}

// A control that paints one plate and two texts on it, overlapping or not.
class PlateSample : public engine::Control, public engine::ScreenPlaques {
 public:
  explicit PlateSample(bool garbled) : Control("PlateSample"), garbled_(garbled) {}
  std::vector<Rect2> get_screen_plaque_rects() const override { return {plate()}; }
  void _draw() override {
    draw_rect(plate(), engine::Color(0.8, 0.7, 0.5, 1));
    const auto font = engine::default_ui_font();
    const double width = font->get_string_width("Hold steady", 21);
    draw_string(font, Vector2(20, 60), "Hold steady", engine::HorizontalAlignment::LEFT, -1, 21,
                engine::Color(0, 0, 0, 1));
    draw_string(font, Vector2(20 + width + (garbled_ ? -20 : 12), 60), "63% quality",
                engine::HorizontalAlignment::LEFT, -1, 17, engine::Color(0, 0, 0, 1));
  }

 private:
  Rect2 plate() const { return Rect2(10, 30, 360, 58); }
  bool garbled_;
};

TEST(PlaqueTexts, TheFitCheckRefusesTextsRunTogetherOnAPlate) {
  for (const bool garbled : {false, true}) {
    engine::SceneTree tree;
    tree.get_root()->set_size(engine::Vector2i(640, 360));
    auto sample = std::make_unique<PlateSample>(garbled);
    sample->set_size(Vector2(640, 360));
    tree.set_current_scene(std::move(sample));
    tree.step(1.0 / 60);
    const std::vector<std::string> faults = screen_fit::find_faults(tree);
    EXPECT_EQ(faults.size(), garbled ? 1u : 0u) << (faults.empty() ? "" : faults[0]);
  }
}

}  // namespace
}  // namespace vellicor
