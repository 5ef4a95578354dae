// The forge screen's draw pass, read from its recorded commands with the
// clock pinned: colour ramps, the gauge texts, the bloom, the edge arrows,
// the banner and the order of the pipeline.
#include <algorithm>

#include "engine/core/clock.h"
#include "engine/render/draw_list.h"
#include "engine/render/font.h"
#include "forge_screen_test_support.h"
#include "forge_ui/forge_draw_pass.h"
#include "forge_ui/forge_palette.h"
#include "forge_ui/procedural_sword_forge.h"

namespace vellicor::forge_test {
namespace {

using engine::Color;
using engine::DrawCommand;
using Kind = engine::DrawCommand::Kind;
using PSF = ProceduralSwordForge;

// Leaves alpha out, because the screen draws the same colour at several opacities. The tolerance
// of 1e-4 is far below one step of an 8-bit channel (1/255 is about 0.0039), so neighbouring hex
// colours still count as different.
bool same_rgb(Color a, Color b) {
  return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f;
}

// Pins the clock at 0 for each test, so whatever the draw pass derives from the time comes out the
// same on each run and can be compared with fixed numbers.
class ForgeDrawingTest : public ForgeScreenTest {
 protected:
  void SetUp() override {
    ForgeScreenTest::SetUp();
    engine::pin_ticks_usec(0);
  }
  // The pin is set through a free function and does not end with the fixture, so it has to be
  // undone here or it would carry over into tests that run later.
  void TearDown() override { engine::unpin_ticks(); }

  // Draws a fresh frame and returns a reference to the member that holds it. The next call
  // overwrites that member, so a test that needs two frames side by side, or keeps one past
  // another draw, has to take a copy.
  const std::vector<DrawCommand>& draw() {
    drawn_ = drawing();
    return drawn_;
  }
  std::vector<DrawCommand> drawn_;
  // Index of the first string command with this text, or -1.
  static int text_at(const std::vector<DrawCommand>& cmds, const std::string& text) {
    // The match is on the whole text, and the index is also the place in the drawing order: a
    // smaller index is painted earlier and so lies further back.
    for (size_t i = 0; i < cmds.size(); ++i)
      if (cmds[i].kind == Kind::STRING && cmds[i].text == text) return int(i);
    // Callers test the result against 0 before they use it as an index, since size_t(-1) would be
    // a huge one.
    return -1;
  }
  // Counts single strokes of any width and opacity. One edge arrow is three of them, a shaft and
  // two head strokes, so expectations come in multiples of 3.
  static int count_lines(const std::vector<DrawCommand>& cmds, Color rgb) {
    return int(std::count_if(cmds.begin(), cmds.end(), [&](const DrawCommand& c) {
      return c.kind == Kind::LINE && same_rgb(c.color, rgb);
    }));
  }
};

TEST(ForgeColourRamps, StopsAndBounds) {
  // The rows name the stops of each ramp and values beyond them, to show that the ends are
  // clamped: heat 3.0 gives the colour of heat 1, and thickness 2 that of 1.62. Thickness has the
  // same colour at 0.92, 1 and 1.08, a flat band in the middle of its ramp.
  const struct {
    const char* what;
    Color got;
    const char* want;
  } cases[] = {
      {"heat 0", ForgePalette::heat_color(0.0), "454c54"},
      {"heat 0.28", ForgePalette::heat_color(0.28), "b73524"},
      {"heat 0.68", ForgePalette::heat_color(0.68), "f07628"},
      {"heat 1", ForgePalette::heat_color(1.0), "ffd778"},
      {"heat above 1", ForgePalette::heat_color(3.0), "ffd778"},
      {"thickness 0.2", ForgePalette::thickness_color(0.2), "234dff"},
      {"thickness 0", ForgePalette::thickness_color(0.0), "234dff"},
      {"thickness 0.92", ForgePalette::thickness_color(0.92), "ffb11f"},
      {"thickness 1", ForgePalette::thickness_color(1.0), "ffb11f"},
      {"thickness 1.08", ForgePalette::thickness_color(1.08), "ffb11f"},
      {"thickness 1.62", ForgePalette::thickness_color(1.62), "a91435"},
      {"thickness 2", ForgePalette::thickness_color(2.0), "a91435"},
      {"integrity 0.35", ForgePalette::integrity_color(0.35), "ff5c4f"},
      {"integrity 0", ForgePalette::integrity_color(0.0), "ff5c4f"},
      {"integrity 0.65", ForgePalette::integrity_color(0.65), "e9c557"},
      {"integrity 1", ForgePalette::integrity_color(1.0), "8bd67d"},
  };
  // The blend check further down takes heat 0.48 because it lies halfway between two of these
  // stops: (0.48 - 0.28) / (0.68 - 0.28) = 0.5.
  for (const auto& c : cases) EXPECT_TRUE(c.got.is_equal_approx(Color::from_hex(c.want))) << c.what;
  // Just above 0.35 the colour jumps to the hard power colour.
  EXPECT_TRUE(same_rgb(ForgePalette::integrity_color(0.3500001), Color::from_hex("ef743f")));
  // Blends between the stops.
  EXPECT_TRUE(ForgePalette::heat_color(0.48).is_equal_approx(
      Color::from_hex("b73524").lerp(Color::from_hex("f07628"), 0.5)));
  // The label and the colour do not change at the same power. At 0.7 the colour is already the
  // hard one while the label still says MEDIUM; at 0.72 the label turns to HEAVY and the colour
  // stays.
  const struct {
    double power;
    const char* label;
    const char* colour;
  } gauge[] = {{0.08, "LIGHT", "79d8e6"},
               {0.38, "MEDIUM", "e9c557"},
               {0.7, "MEDIUM", "ef743f"},
               {0.72, "HEAVY", "ef743f"}};
  for (const auto& g : gauge) {
    EXPECT_EQ(ForgePalette::impact_class_label(g.power), g.label) << g.power;
    EXPECT_TRUE(ForgePalette::power_color(g.power).is_equal_approx(Color::from_hex(g.colour)))
        << g.power;
  }
  // The three calls cover both choices in the text. "broken" picks the verb and counts as false
  // when absent; the class is put in capitals, and a missing one or one that is not a string, like
  // the 7, falls back to BLADE.
  EXPECT_EQ(PSF::finished_banner_text({{"broken", false}, {"weapon_class", "longsword"}}),
            "BLADE FINISHED  •  LONGSWORD");
  EXPECT_EQ(PSF::finished_banner_text({{"broken", true}}), "BLADE BROKE  •  BLADE");
  EXPECT_EQ(PSF::finished_banner_text({{"weapon_class", 7}}), "BLADE FINISHED  •  BLADE");
}

TEST_F(ForgeDrawingTest, TheGaugeShowsThePowerAndItsClass) {
  open();
  // A hold starts at the minimum power of 0.08, which is why the first frame reads 8% and LIGHT
  // without any power being set.
  ASSERT_TRUE(forge->begin_strike_hold_at_blade_point(blade_point(0.5)));
  auto cmds = draw();
  ASSERT_GE(text_at(cmds, "8%"), 0);
  ASSERT_GE(text_at(cmds, "LIGHT"), 0);
  EXPECT_GE(text_at(cmds, "RELEASE"), 0);
  const struct {
    double power;
    const char* percent;
    const char* label;
    const char* colour;
  } cases[] = {{0.7, "70%", "MEDIUM", "ef743f"},
               {0.72, "72%", "HEAVY", "ef743f"},
               {0.5, "50%", "MEDIUM", "e9c557"}};
  for (const auto& c : cases) {
    // Sets the power directly instead of letting time pass, so the percentage is exact and the
    // hold stays on between the cases.
    forge->set_swing_power(c.power);
    cmds = draw();
    EXPECT_GE(text_at(cmds, c.percent), 0) << c.power;
    const int label = text_at(cmds, c.label);
    ASSERT_GE(label, 0) << c.power;
    EXPECT_TRUE(same_rgb(cmds[size_t(label)].color, Color::from_hex(c.colour))) << c.power;
  }
  // The needle at the minimum power stands at 160.8 degrees.
  forge->set_swing_power(0.08);
  cmds = draw();
  const Vector2 centre = state().get_rect2("swing_gauge_rect").get_center();
  bool needle = false;
  for (const auto& c : cmds) {
    if (c.kind != Kind::LINE || c.points[0] != centre || c.width != 3.0f) continue;
    const double angle = (c.points[1] - centre).angle() * 180.0 / 3.14159265358979;
    EXPECT_NEAR(angle, 160.8, 0.01);
    needle = true;
  }
  // Without this flag the test would pass when no line matched, because the angle is checked
  // inside the loop.
  EXPECT_TRUE(needle);
  forge->cancel_strike_hold();
  cmds = draw();
  EXPECT_LT(text_at(cmds, "RELEASE"), 0);
}

TEST_F(ForgeDrawingTest, TheBloomGlowsOnlyAboveAColdBillet) {
  open();
  // The shadow's colour serves as a landmark in the command list. It is compared with its alpha,
  // unlike the colours that go through same_rgb.
  const Color shadow = Color::from_hex("05040370");
  const struct {
    double heat;
    int glow_strokes;
  } cases[] = {{0.22, 0}, {0.0, 0}, {0.5, 5}, {1.0, 5}};
  for (const auto& c : cases) {
    // Cooling goes off before the configuration so that the frame is drawn at exactly the heat of
    // the row.
    forge->cooling_enabled = false;
    forge->configure_forge(nullptr, {{"forge_heat", c.heat}}, 1);
    const auto& cmds = draw();
    int at = -1;
    // There is no break here on purpose: the index ends on the last shadow stroke, so the shadow's
    // own strokes are not counted as glow.
    for (size_t i = 0; i < cmds.size(); ++i)
      if (cmds[i].kind == Kind::LINE && cmds[i].color.is_equal_approx(shadow)) at = int(i);
    // Has to stop the test when nothing was found. With at = -1 the sum size_t(at) + 1 wraps to 0
    // and the count would start at the head of the list.
    ASSERT_GE(at, 0) << c.heat;
    int glow = 0;
    // Takes the unbroken run of lines right after the shadow as the glow, whatever their colour.
    // For a cold billet the very next command must therefore be something other than a line; a new
    // line drawn directly after the shadow would change these counts.
    for (size_t i = size_t(at) + 1; i < cmds.size() && cmds[i].kind == Kind::LINE; ++i) ++glow;
    EXPECT_EQ(glow, c.glow_strokes) << c.heat;
  }
}

TEST_F(ForgeDrawingTest, EdgeArrowsOnlyInEdgeModeAndOneMoreWhileHolding) {
  open();
  const Color arrow = ForgePalette::COLOR_EDGE_ARROW;
  EXPECT_EQ(count_lines(draw(), arrow), 0);
  forge->set_edge_strike_enabled(true);
  EXPECT_EQ(count_lines(draw(), arrow), 3 * 3);  // shaft and two heads each
  ASSERT_TRUE(forge->begin_strike_hold_at_blade_point(blade_point(0.6)));
  auto cmds = draw();
  EXPECT_EQ(count_lines(cmds, arrow), 4 * 3);
  // The contact arrow points at the preview's hit on the upper edge.
  const Vector2 hit = forge->blade_to_screen(
      state().get_dict("strike_preview").get_vector2("effective_hit_position"));
  // The preview's hit is in blade coordinates and is turned into a screen point first. The contact
  // arrow is then known by its stroke width of 3 and by starting 44 pixels straight above that
  // point.
  bool contact = false;
  for (const auto& c : cmds)
    if (c.kind == Kind::LINE && same_rgb(c.color, arrow) && c.width == 3.0f &&
        c.points[0].is_equal_approx(hit - Vector2(0, 44)))
      contact = true;
  EXPECT_TRUE(contact);
  // The hold has to go first, since finishing is refused while a strike is held. Edge mode is not
  // switched off by the test, so it is the finish that takes the arrows away.
  forge->cancel_strike_hold();
  forge->finish_forging();
  EXPECT_EQ(count_lines(draw(), arrow), 0);
}

TEST_F(ForgeDrawingTest, ThePipelineRunsBackToFront) {
  open();
  // Sets up a frame in which the layers compared below are present together: two strikes leave
  // their effects running, and the hold started last brings the gauge and the hint. The tree is
  // not stepped before the draw, so no effect has run out.
  forge->configure_forge(nullptr, {{"forge_heat", 0.8}}, 5);
  forge->aim_at_blade_point(blade_point(0.5));
  forge->set_swing_power(0.7);
  forge->strike_at_current_power();  // afterimage, impact and sparks running
  forge->set_edge_strike_enabled(true);
  forge->aim_at_blade_point(blade_point(0.5));
  forge->set_swing_power(0.7);
  forge->strike_at_current_power();
  ASSERT_TRUE(forge->begin_strike_hold_at_blade_point(blade_point(0.6)));
  auto cmds = draw();
  // Gives the index of the first command that passes the test, or -1. It reads cmds by reference,
  // so it looks at whatever frame cmds holds when called.
  auto first = [&](auto pred) {
    for (size_t i = 0; i < cmds.size(); ++i)
      if (pred(cmds[i])) return int(i);
    return -1;
  };
  const int background = first([](const DrawCommand& c) {
    return c.kind == Kind::RECT && c.color.is_equal_approx(Color::from_hex("17110f"));
  });
  const int header = first([](const DrawCommand& c) {
    return c.kind == Kind::RECT && c.color.is_equal_approx(Color::from_hex("251814"));
  });
  const int billet = text_at(cmds, "BILLET");
  const int bloom = first([](const DrawCommand& c) {
    return c.kind == Kind::LINE && c.color.is_equal_approx(Color::from_hex("05040370"));
  });
  // The afterimage is matched without its alpha, and the gradient below by carrying four colours
  // of its own instead of by any single one.
  const int afterimage = first([](const DrawCommand& c) {
    return c.kind == Kind::POLYGON && same_rgb(c.color, Color::from_hex("7be3ef"));
  });
  const int gradient =
      first([](const DrawCommand& c) { return c.kind == Kind::POLYGON && c.colors.size() == 4; });
  const int hint = text_at(cmds, "EDGE · PRESS DOWN");
  const int gauge = text_at(cmds, "RELEASE");
  const int heat = text_at(cmds, "HEAT");
  const int body = text_at(cmds, "BODY");
  // The expected order from back to front. Something new drawn between two of these layers does no
  // harm; swapping two of them does.
  const std::vector<int> order = {background, header, bloom, billet, afterimage,
                                  gradient,   hint,   gauge, heat,   body};
  // Presence is checked apart from the order, because a missing first entry would be -1 and still
  // leave the list sorted.
  for (size_t i = 0; i < order.size(); ++i) EXPECT_GE(order[i], 0) << i;
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
  EXPECT_EQ(background, 0);

  // The banner comes last, once finished.
  forge->cancel_strike_hold();
  forge->finish_forging();
  cmds = draw();
  // The text is built from the final result by the screen's own function. Being the last command
  // means that nothing is painted over the banner. The rfind with position 0 asks for a prefix,
  // and so also shows that the two strikes did not break the blade.
  const int banner = text_at(cmds, PSF::finished_banner_text(forge->get_final_result()));
  ASSERT_GE(banner, 0);
  EXPECT_EQ(banner, int(cmds.size()) - 1);
  EXPECT_EQ(cmds[size_t(banner)].text.rfind("BLADE FINISHED  •  ", 0), 0u);
  EXPECT_LT(text_at(cmds, "RELEASE"), 0);
}

// The box a drawn string covers, measured with its own font.
Rect2 string_box(const DrawCommand& c) {
  // A string's point is the left end of its baseline, so the box begins one ascent above it. With
  // a baseline at y = 100, an ascent of 11 and a descent of 3, the box runs from 89 to 103.
  const double ascent = c.font->get_ascent(c.font_size);
  return Rect2(c.points[0].x, c.points[0].y - ascent, c.font->get_string_width(c.text, c.font_size),
               ascent + c.font->get_descent(c.font_size));
}

TEST_F(ForgeDrawingTest, TheHudKeepsClearOfItselfAtEverySize) {
  const engine::Vector2i sizes[] = {{1280, 720}, {800, 600}, {390, 844}};
  for (engine::Vector2i size : sizes) {
    open(size);
    const std::string at = std::to_string(size.x) + "x" + std::to_string(size.y);
    // Run at three moments for each window size. An ASSERT in here leaves just this lambda, so the
    // later moments are still checked, and the trace tells which size and moment failed.
    auto check = [&](const std::string& when) {
      SCOPED_TRACE(at + ", " + when);
      const Dictionary s = state();
      const Rect2 anvil = s.get_rect2("anvil_rect");
      const Rect2 labels = s.get_rect2("anvil_label_rect");
      const Rect2 hint = s.get_rect2("hint_rect");
      const Rect2 portrait = s.get_rect2("portrait_rect");
      const Rect2 banner = s.get_rect2("banner_rect");
      const Rect2 box = label("FeedbackLabel")->get_rect();
      EXPECT_TRUE(label("FeedbackLabel")->is_visible());
      // Ties the label node to the rectangle that the state reports, so what is shown for one
      // holds for the other.
      expect_rect(box, s.get_rect2("toast_rect"), "toast node");
      EXPECT_TRUE(anvil.encloses(box));
      EXPECT_FALSE(box.intersects(labels));
      // Until the blade is finished the banner's rectangle is empty, as the end of this lambda
      // checks, so the two banner comparisons carry weight in the last of the three moments.
      EXPECT_FALSE(box.intersects(banner));
      EXPECT_FALSE(banner.intersects(labels));
      EXPECT_TRUE(anvil.encloses(hint));
      EXPECT_FALSE(hint.intersects(portrait));
      EXPECT_FALSE(hint.intersects(s.get_rect2("right_ui_reserved_rect")));
      EXPECT_FALSE(hint.intersects(button("EdgeModeButton")->get_rect()));
      // The message is not cut: its wrapped lines fit the toast's box.
      if (const auto font = label("FeedbackLabel")->get_theme_font()) {
        // Wraps the message at the box's width less 16 pixels of margin and adds 6 to the height.
        // Three lines of height 18, for example, need a box at least 60 high.
        const double lines = double(font->wrap_lines(toast(), box.size.x - 16, 14).size());
        EXPECT_LE(lines * label("FeedbackLabel")->get_line_height() + 6, box.size.y + 0.01)
            << toast();
      }
      // What is drawn lies in the rects.
      const auto& cmds = draw();
      for (const char* text : {"BILLET", "THIN", "THICK"}) {
        const int i = text_at(cmds, text);
        ASSERT_GE(i, 0) << text;
        // Half a pixel of slack allows for rounding between the layout's rectangle and the
        // measured text.
        EXPECT_TRUE(labels.grow(0.5).encloses(string_box(cmds[size_t(i)]))) << text;
      }
      const int h = text_at(cmds, "hold • release");
      ASSERT_GE(h, 0);
      EXPECT_TRUE(hint.grow(0.5).encloses(string_box(cmds[size_t(h)])));
      if (forge->is_finished()) {
        EXPECT_TRUE(anvil.encloses(banner));
        const int b = text_at(cmds, PSF::finished_banner_text(forge->get_final_result()));
        ASSERT_GE(b, 0);
        EXPECT_TRUE(banner.encloses(string_box(cmds[size_t(b)])));
      } else {
        EXPECT_EQ(banner, Rect2());
      }
    };
    // The longest message the screen posts, a held strike, a finish.
    forge->strike_at_current_power();
    check("no aim");
    ASSERT_TRUE(forge->begin_strike_hold_at_blade_point(blade_point(0.5)));
    check("held");
    // Finishing does nothing while a strike is held, so the hold is dropped before it.
    forge->cancel_strike_hold();
    forge->finish_forging();
    check("finished");
  }
}

TEST_F(ForgeDrawingTest, APinnedClockDrawsTheSameFrameTwice) {
  open();
  forge->set_edge_strike_enabled(true);
  ASSERT_TRUE(forge->begin_strike_hold_at_blade_point(blade_point(0.6)));
  // Both frames are copied. References from draw() would name the same member, and the frame would
  // be compared with itself.
  const std::vector<DrawCommand> a = draw();
  const std::vector<DrawCommand> b = draw();
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].points, b[i].points) << i;
    EXPECT_TRUE(a[i].color.is_equal_approx(b[i].color)) << i;
  }
  // 0.82 + 0.12 sin(0) = 0.82: the edge arrows' opacity at time 0.
  int arrows = 0;
  for (const auto& c : a) {
    if (c.kind != Kind::LINE || !same_rgb(c.color, ForgePalette::COLOR_EDGE_ARROW) ||
        c.width != 2.2f)
      continue;
    // At time 0 this comes to 0.58 + 0.22 * 0.82 = 0.7604.
    EXPECT_NEAR(c.color.a, 0.58 + 0.22 * 0.82, 1e-5);
    ++arrows;
  }
  // Nine strokes are the three standing arrows. The contact arrow of the hold has the same colour,
  // but its strokes are 3 wide and were skipped above.
  EXPECT_EQ(arrows, 9);
}

// Prints six decimals, so a change smaller than about a millionth does not count as a new drawing.
std::string colour_text(Color c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
         std::to_string(c.a);
}

// What a layer drew, as text: enough to tell one frame's drawing from the next.
std::string drawn_as_text(const engine::CanvasItem& item) {
  std::string out;
  for (const DrawCommand& c : item.get_draw_list().commands()) {
    out += std::to_string(int(c.kind)) + colour_text(c.color) + c.text + std::to_string(c.width) +
           std::to_string(c.radius);
    for (Vector2 p : c.points) out += std::to_string(p.x) + "," + std::to_string(p.y) + ";";
    for (Color k : c.colors) out += colour_text(k);
    out += std::to_string(c.rect.position.x) + std::to_string(c.rect.size.x) + "|";
  }
  return out;
}

// A held strike on a cooling blade: frame after frame the gauge, the cues
// and the needles move while the still layers (the workshop, the billet,
// the meters' frames, the portrait's frame) draw the same, at most once
// changed by a step of the heat, so the renderer can keep them as pictures.
TEST_F(ForgeDrawingTest, DuringAHoldOnlyTheMovingLayersChange) {
  open();
  forge->configure_forge(nullptr, {{"forge_heat", 0.9}}, 8201);
  forge->set_edge_strike_enabled(true);
  ASSERT_TRUE(forge->begin_strike_hold_at_blade_point(blade_point(0.5)));
  // The screen itself draws the first layer and its ForgeDrawLayer children the others. Later
  // steps pair layers[i] with LAYERS[i], so the children must stand in the order of that table;
  // the size check guards the indexing.
  std::vector<engine::CanvasItem*> layers = {forge};
  for (engine::Node* child : forge->get_children())
    if (auto* layer = dynamic_cast<ForgeDrawLayer*>(child)) layers.push_back(layer);
  ASSERT_EQ(layers.size(), std::size(ForgeDrawPass::LAYERS));
  std::vector<std::string> last(layers.size());
  std::vector<int> changes(layers.size(), 0);
  // Thirty frames give 29 comparisons, since frame 0 has nothing before it. With the clock pinned,
  // what changes here comes from the steps.
  for (int frame = 0; frame < 30; ++frame) {
    tree.step(1.0 / 60);
    for (size_t i = 0; i < layers.size(); ++i) {
      const std::string now = drawn_as_text(*layers[i]);
      if (frame > 0 && now != last[i]) ++changes[i];
      last[i] = now;
    }
  }
  for (size_t i = 0; i < layers.size(); ++i) {
    const ForgeDrawPass::Layer layer = ForgeDrawPass::LAYERS[i];
    SCOPED_TRACE(ForgeDrawPass::layer_name(layer));
    // The picture cache has to be on for exactly the layers that are declared still.
    EXPECT_EQ(layers[i]->is_picture_cached(), ForgeDrawPass::is_still(layer));
    if (ForgeDrawPass::is_still(layer)) {
      EXPECT_LE(changes[i], 1);
    }
  }
  // The gauge sweeps over the blade, the needle of the heat creeps.
  auto changes_of = [&](ForgeDrawPass::Layer layer) {
    // Turns a layer into its place in the table. A layer missing from LAYERS would give an index
    // one past the end of changes.
    return changes[size_t(
        std::find(std::begin(ForgeDrawPass::LAYERS), std::end(ForgeDrawPass::LAYERS), layer) -
        std::begin(ForgeDrawPass::LAYERS))];
  };
  // The half second stays within the rising half of the sweep: from 0.08 the power climbs to about
  // 0.74, so no two neighbouring frames are alike and each of the 29 comparisons finds a change.
  EXPECT_EQ(changes_of(ForgeDrawPass::Layer::OVER_BLADE), 29);
  EXPECT_GE(changes_of(ForgeDrawPass::Layer::METER_MARKS), 1);
}

}  // namespace
}  // namespace vellicor::forge_test
