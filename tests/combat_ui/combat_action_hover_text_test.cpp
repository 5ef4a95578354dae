// The hover panel's words: targeting, preview and movement descriptions from
// real encounter previews and from records that lack fields, the rectangle
// on wide and low stages, the wrapping, and the drawn panel.
#include "combat_ui/combat_action_hover_text.h"

#include <gtest/gtest.h>

#include "combat/combat_demo_roster.h"
#include "combat/combat_encounter_state.h"
#include "combat_ui/combat_action_bar.h"
#include "engine/canvas/node_2d.h"
#include "engine/render/font.h"
#include "engine/render/font_finder.h"

namespace vellicor {
namespace {

using engine::Dictionary;
using engine::DrawCommand;
using engine::Rect2;
using engine::Vector2i;
using H = CombatActionHoverText;

// A Strike at +7 against AC 16.
Dictionary strike_preview() {
  return Dictionary{
      {"preview_available", true}, {"action_id", "strike"},     {"target_id", "blob_a"},
      {"target_name", "Blob A"},   {"title", "Strike"},         {"modifier", 7},
      {"target_dc", 16},           {"dc_label", "AC"},          {"success_label", "Hit"},
      {"critical_label", "Crit"},  {"minimum_success_roll", 9}, {"success_chance", 60},
      {"critical_chance", 10}};
}

TEST(CombatActionHoverText, TargetingDescriptionsKeepTheBarTextsAndSayHowToTap) {
  const ActionDescription bar = CombatActionBar::get_action_description("strike");
  const ActionDescription strike = H::targeting_description("strike", &bar);
  EXPECT_EQ(strike.title, bar.title);
  EXPECT_EQ(strike.cost, bar.cost);
  EXPECT_EQ(strike.body, H::TARGET_TAP_BODY);
  EXPECT_EQ(strike.action_id, "strike");

  const ActionDescription stride = H::targeting_description("stride", nullptr);
  EXPECT_EQ(stride.title, "Stride");
  EXPECT_EQ(stride.cost, "");
  EXPECT_EQ(stride.body, H::MOVEMENT_TAP_BODY);
  EXPECT_EQ(H::targeting_description("power_attack", nullptr).title, "Power Attack");
}

TEST(CombatActionHoverText, PreviewTextsOfAStrike) {
  const Dictionary preview = strike_preview();
  EXPECT_EQ(H::preview_meta(preview), "Hit 60% | Crit 10% | AC 16 | Roll 9+");
  EXPECT_EQ(H::preview_body(preview),
            "Hit chance: 60%. Crit chance: 10%. AC 16. Roll 9+ to hit. Tap again to confirm.");
  const ActionDescription d =
      H::preview_description(H::targeting_description("strike", nullptr), preview);
  EXPECT_EQ(d.title, "Strike -> Blob A");
  EXPECT_EQ(d.cost, "Hit 60% | Crit 10% | AC 16 | Roll 9+");
  EXPECT_EQ(d.target, "");
  EXPECT_EQ(d.preview, preview);
  EXPECT_EQ(H::meta_line(d), d.cost);
}

TEST(CombatActionHoverText, PreviewFallbacksAndEdges) {
  struct Case {
    const char* name;
    Dictionary preview;
    const char* title;
    const char* meta;
    const char* body;
  };
  const ActionDescription targeting = H::targeting_description("trip", nullptr);
  const Case cases[] = {
      {"labels absent",
       Dictionary{{"preview_available", true},
                  {"target_id", "blob_b"},
                  {"target_dc", 14},
                  {"minimum_success_roll", 1},
                  {"success_chance", 100},
                  {"critical_chance", 35}},
       "Trip -> blob_b", "Success 100% | Crit 35% | DC 14 | Roll 1+",
       "Success chance: 100%. Crit chance: 35%. DC 14. Roll 1+ to success. Tap again to confirm."},
      {"blank labels, empty DC label",
       Dictionary{{"preview_available", true},
                  {"title", ""},
                  {"target_name", "Blob C"},
                  {"success_label", "  "},
                  {"critical_label", ""},
                  {"dc_label", ""},
                  {"target_dc", 30},
                  {"minimum_success_roll", 0}},
       "Trip -> Blob C", "   0% |  0% |  30 | No success roll",
       "Success chance: 0%. Crit chance: 0%.  30. No success roll. Tap again to confirm."},
      {"labels of another kind",
       Dictionary{{"preview_available", true},
                  {"target_name", 4},
                  {"success_label", 7},
                  {"target_dc", 12},
                  {"minimum_success_roll", 20},
                  {"success_chance", 5}},
       "Trip -> ", "Success 5% | Crit 0% | DC 12 | Roll 20+",
       "Success chance: 5%. Crit chance: 0%. DC 12. Roll 20+ to success. Tap again to confirm."},
      {"unavailable",
       Dictionary{{"preview_available", false},
                  {"target_id", "blob_d"},
                  {"target_name", "Blob D"},
                  {"reason", "target_defeated"}},
       "Trip -> blob_d", "Preview unavailable", H::PREVIEW_UNAVAILABLE_BODY},
      {"empty record", Dictionary{}, "Trip -> ", "Preview unavailable",
       H::PREVIEW_UNAVAILABLE_BODY},
  };
  for (const Case& c : cases) {
    const ActionDescription d = H::preview_description(targeting, c.preview);
    EXPECT_EQ(d.title, c.title) << c.name;
    EXPECT_EQ(d.cost, c.meta) << c.name;
    EXPECT_EQ(d.body, c.body) << c.name;
    EXPECT_EQ(d.target, "") << c.name;
  }
}

TEST(CombatActionHoverText, PreviewsFromTheEncounterModel) {
  auto model = CombatDemoRoster::build_default_encounter();
  const std::string hero = model->get_turn_order()[0].as_dict().get_string("id");
  for (const char* action : {"strike", "demoralize", "trip"}) {
    for (const std::string enemy : {"blob_a", "blob_d"}) {
      const Dictionary preview = model->get_action_preview(hero, action, enemy);
      const ActionDescription d =
          H::preview_description(H::targeting_description(action, nullptr), preview);
      if (preview.get_bool("preview_available")) {
        EXPECT_NE(d.cost.find('%'), std::string::npos) << action << " " << enemy;
        EXPECT_NE(d.title.find(preview.get_string("target_name")), std::string::npos);
      } else {
        EXPECT_EQ(d.cost, "Preview unavailable") << action << " " << enemy;
        EXPECT_NE(d.title.find(enemy), std::string::npos);
      }
    }
  }
}

TEST(CombatActionHoverText, MovementDescriptionsAndDistances) {
  const ActionDescription stride =
      H::movement_description(H::targeting_description("stride", nullptr), {1, 2}, {3, 2});
  EXPECT_EQ(stride.title, "Stride -> Tile 3,2");
  EXPECT_EQ(H::meta_line(stride), "1 Action - 10 ft");
  EXPECT_EQ(stride.body,
            "Move from tile 1,2 to 3,2. Can trigger movement reactions. Tap again to confirm.");

  const ActionDescription step =
      H::movement_description(H::targeting_description("step", nullptr), {4, 4}, {4, 4});
  EXPECT_EQ(H::meta_line(step), "1 Action - Movement");
  EXPECT_EQ(step.body,
            "Move from tile 4,4 to 4,4. Avoids movement reactions. Tap again to confirm.");
  const ActionDescription lost =
      H::movement_description(H::targeting_description("stride", nullptr), {-1, -1}, {2, 0});
  EXPECT_EQ(lost.target, "Movement");
  EXPECT_EQ(lost.body.rfind("Move from tile -1,-1 to 2,0.", 0), 0u);

  struct Case {
    Vector2i from, to;
    int64_t feet;
  };
  const Case cases[] = {{{0, 0}, {1, 1}, 5},  {{0, 0}, {2, 2}, 15}, {{0, 0}, {3, 3}, 20},
                        {{0, 0}, {4, 1}, 20}, {{5, 5}, {1, 3}, 25}, {{2, 0}, {2, 4}, 20},
                        {{-1, 0}, {3, 0}, 0}, {{3, 0}, {-2, 0}, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(H::tile_distance_feet(c.from, c.to), c.feet)
        << c.from.x << "," << c.from.y << " " << c.to.x << "," << c.to.y;
}

TEST(CombatActionHoverText, PanelRectangleOnWideNarrowAndLowStages) {
  struct Case {
    Rect2 stage;
    Rect2 panel;
  };
  const Case cases[] = {
      // The 1152x648 reference stage.
      {Rect2(48, 124, 1056, 392), Rect2(306, 194.56f, 540, 126)},
      {Rect2(0, 0, 900, 400), Rect2(180, 72, 540, 126)},
      {Rect2(0, 0, 400, 400), Rect2(60, 72, 280, 126)},
      {Rect2(0, 0, 300, 400), Rect2(12, 72, 276, 126)},
      // Too low for the panel and the room under it: held 12 below the top.
      {Rect2(10, 100, 600, 200), Rect2(124, 112, 372, 126)},
      // A stage 100 high squeezes the panel to 56.
      {Rect2(0, 0, 500, 100), Rect2(95, 20, 310, 56)},
  };
  for (const Case& c : cases) {
    const Rect2 r = H::panel_rect(c.stage);
    EXPECT_NEAR(r.position.x, c.panel.position.x, 1e-3) << c.stage.size.x;
    EXPECT_NEAR(r.position.y, c.panel.position.y, 1e-3) << c.stage.size.x;
    EXPECT_NEAR(r.size.x, c.panel.size.x, 1e-3) << c.stage.size.x;
    EXPECT_NEAR(r.size.y, c.panel.size.y, 1e-3) << c.stage.size.x;
  }
}

// The panel never covers what it must keep clear of: its own place when
// that is clear, else a full panel elsewhere in the stage (covering the
// active unit only where nothing else is left), else a compact one, else
// the compact one docked above the stage.
TEST(CombatActionHoverText, PanelStandsClearOfTheTargetTileAndHighlights) {
  using KeepClear = H::KeepClear;
  const Rect2 stage(48, 124, 1184, 464);
  const Rect2 own = H::panel_rect(stage);
  // A Stride's highlights: a block of tiles across the middle of the board.
  std::vector<Rect2> lit;
  for (int c = 0; c < 9; ++c)
    for (int r = 0; r < 5; ++r) lit.emplace_back(300 + 55 * c, 200 + 55 * r, 55, 55);
  std::vector<Rect2> whole;  // every place in the stage
  for (int c = 0; c < 22; ++c)
    for (int r = 0; r < 9; ++r) whole.emplace_back(48 + 54 * c, 124 + 52 * r, 54, 52);
  struct Case {
    const char* what;
    KeepClear keep;
    double height;  // of the panel chosen
    bool in_stage;
  };
  const Case cases[] = {
      {"nothing to keep clear", {}, 126, true},
      {"the target under its own place", {{own}, {}}, 126, true},
      {"target and the active hero on both free bands",
       {{Rect2(600, 160, 90, 120)}, {Rect2(100, 400, 1100, 180)}},
       126,
       true},
      {"a Stride's highlighted tiles", {lit, {}}, H::COMPACT_PANEL_HEIGHT, true},
      {"the whole stage", {whole, {}}, H::COMPACT_PANEL_HEIGHT, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Rect2 r = H::panel_rect_clear_of(stage, c.keep);
    for (const Rect2& must : c.keep.must) EXPECT_FALSE(r.intersects(must));
    EXPECT_NEAR(r.size.y, c.height, 1e-3);
    EXPECT_EQ(stage.encloses(r), c.in_stage);
  }
  // The active hero is covered only where nothing else is left: here the
  // target fills the middle band, so the panel takes a band the hero is not in.
  const Rect2 hero(60, 140, 200, 140);
  const Rect2 r = H::panel_rect_clear_of(stage, {{Rect2(300, 250, 600, 100)}, {hero}});
  EXPECT_FALSE(r.intersects(hero));
  // A unit that takes no part is covered only where every place clear of
  // the target and the hero covers one: its own place over a bystander
  // gives way to one beside it.
  const Rect2 bystander(400, 250, 50, 90), target(640, 420, 60, 80);
  const Rect2 aside = H::panel_rect_clear_of(stage, {{target}, {hero}, {bystander}});
  EXPECT_TRUE(own.intersects(bystander));
  EXPECT_TRUE(stage.encloses(aside));
  for (const Rect2& unit : {target, hero, bystander}) EXPECT_FALSE(aside.intersects(unit));
  // Docked, the panel stands over the top strip, inside the window.
  const Rect2 docked = H::panel_rect_clear_of(stage, {whole, {}});
  EXPECT_LE(docked.end().y, stage.position.y);
  EXPECT_GE(docked.position.y, 0.0f);
}

TEST(CombatActionHoverText, WrapsGreedilyIntoThreeLines) {
  // A 540-wide panel wraps at 60 characters, a narrow one at 34.
  const std::string body(
      "Hit chance: 60%. Crit chance: 10%. AC 16. Roll 9+ to hit. Tap again to confirm.");
  const auto wide = H::wrap_body(body, 540);
  ASSERT_EQ(wide.size(), 2u);
  EXPECT_EQ(wide[0], "Hit chance: 60%. Crit chance: 10%. AC 16. Roll 9+ to hit.");
  EXPECT_EQ(wide[1], "Tap again to confirm.");
  for (const std::string& line : H::wrap_body(body, 200)) EXPECT_LE(line.size(), 34u) << line;

  const std::string long_word(70, 'x');
  EXPECT_EQ(H::wrap_body("a  " + long_word + " b", 540),
            (std::vector<std::string>{"a", long_word, "b"}));
  std::string many;
  for (int i = 0; i < 60; ++i) many += "word ";
  const auto cut = H::wrap_body(many, 540);
  ASSERT_EQ(cut.size(), 3u);
  EXPECT_EQ(cut[2].size(), 59u);
  EXPECT_TRUE(H::wrap_body("   ", 540).empty());
}

class PanelCanvas : public engine::Node2D {
 public:
  Rect2 panel;
  ActionDescription description;
  void _draw() override { H::draw_panel(*this, panel, description, engine::default_ui_font()); }
};

TEST(CombatActionHoverText, DrawsThePanelOnALowStageWithLinesCutToTheTextWidth) {
  PanelCanvas canvas;
  canvas.panel = H::panel_rect(Rect2(0, 0, 320, 200));
  canvas.redraw_now();
  EXPECT_TRUE(canvas.get_draw_list().commands().empty());

  canvas.description = H::preview_description(H::targeting_description("strike", nullptr), [] {
    Dictionary p = strike_preview();
    p["target_name"] = "Blob A the Extremely Long Named Terror of the Marsh";
    return p;
  }());
  canvas.redraw_now();
  std::vector<const DrawCommand*> rects, strings;
  for (const DrawCommand& c : canvas.get_draw_list().commands()) {
    if (c.kind == DrawCommand::Kind::RECT) rects.push_back(&c);
    if (c.kind == DrawCommand::Kind::STRING) strings.push_back(&c);
  }
  ASSERT_EQ(rects.size(), 4u);
  EXPECT_EQ(rects[0]->rect, canvas.panel);
  EXPECT_TRUE(rects[0]->filled);
  EXPECT_FALSE(rects[2]->filled);
  EXPECT_EQ(rects[3]->rect, canvas.panel.grow(-8));
  ASSERT_EQ(strings.size(), 5u);  // title, meta, three body lines
  const auto font = engine::default_ui_font();
  ASSERT_TRUE(font);
  const double text_width = canvas.panel.size.x - 44.0;
  // The title is cut to the width; the meta line and the body shrink (to
  // 11 at the least) until their words fit, so none is cut off.
  EXPECT_FLOAT_EQ(strings[0]->font_size, 24);
  EXPECT_FLOAT_EQ(strings[0]->points[0].y, canvas.panel.position.y + 34);
  EXPECT_FLOAT_EQ(strings[1]->points[0].y, canvas.panel.position.y + 58);
  EXPECT_LE(strings[1]->font_size, 15);
  EXPECT_GE(strings[1]->font_size, 11);
  EXPECT_EQ(strings[1]->text, H::meta_line(canvas.description));
  const double body_size = strings[2]->font_size;
  EXPECT_GE(body_size, 11);
  std::string body;
  for (size_t i = 0; i < strings.size(); ++i) {
    const DrawCommand& s = *strings[i];
    EXPECT_FLOAT_EQ(s.points[0].x, canvas.panel.position.x + 22) << i;
    if (i >= 2) {
      EXPECT_FLOAT_EQ(s.font_size, body_size) << i;
      EXPECT_FLOAT_EQ(s.points[0].y, canvas.panel.position.y + 82 + (i - 2) * (body_size + 4)) << i;
      body += (body.empty() ? "" : " ") + s.text;
    }
    EXPECT_LE(font->get_string_width(s.text, s.font_size), text_width + 1e-3) << s.text;
  }
  EXPECT_EQ(body, canvas.description.body);
  EXPECT_EQ(strings[0]->text.rfind("Strike -> Blob", 0), 0u);
  EXPECT_LT(strings[0]->text.size(), canvas.description.title.size());
}

// A compact panel keeps how to go on: a body that says how to confirm
// shows that sentence (after the cost and reach where they fit), any other
// its first line, marked where it is cut short.
TEST(CombatActionHoverText, ACompactPanelKeepsTheConfirmLineAndMarksWhatItCuts) {
  const auto font = engine::default_ui_font();
  ASSERT_TRUE(font);
  PanelCanvas canvas;
  canvas.panel = Rect2(10, 10, 420, H::COMPACT_PANEL_HEIGHT);
  struct Case {
    std::string body, cost;
    bool cut;
    std::string ends_with;  // the line shown ends so ("": the body whole, or cut)
  };
  for (const Case& c :
       {Case{"Move from tile 1,2 to 6,1.", "", false, ""},
        Case{"Hit chance: 50%. Crit chance: 5%. AC 15. Roll 11+ to hit the blob in front of you.",
             "", true, ""},
        Case{"Hit chance: 50%. Crit chance: 5%. AC 15. Roll 11+ to hit. Tap again to confirm.",
             "1 action - 5 ft", false, "Tap again to confirm."},
        Case{"Tap a highlighted tile to preview movement. Tap the highlighted tile again to "
             "confirm.",
             "", false, "Tap the highlighted tile again to confirm."}}) {
    canvas.description.title = "Stride";
    canvas.description.body = c.body;
    canvas.description.cost = c.cost;
    canvas.redraw_now();
    std::vector<const DrawCommand*> strings;
    for (const DrawCommand& cmd : canvas.get_draw_list().commands())
      if (cmd.kind == DrawCommand::Kind::STRING) strings.push_back(&cmd);
    ASSERT_EQ(strings.size(), 2u) << c.body;  // the title and one body line
    const std::string& shown = strings[1]->text;
    EXPECT_LE(font->get_string_width(shown, strings[1]->font_size),
              canvas.panel.size.x - 44.0 + 1e-3);
    if (!c.ends_with.empty()) {
      ASSERT_GE(shown.size(), c.ends_with.size());
      EXPECT_EQ(shown.substr(shown.size() - c.ends_with.size()), c.ends_with) << shown;
      if (!c.cost.empty()) {
        EXPECT_EQ(shown.rfind(c.cost, 0), 0u) << "the cost first: " << shown;
      }
    } else if (c.cut) {
      ASSERT_GT(shown.size(), 3u);
      EXPECT_EQ(shown.substr(shown.size() - 3), "...");
      EXPECT_EQ(c.body.rfind(shown.substr(0, shown.size() - 3), 0), 0u) << shown;
    } else {
      EXPECT_EQ(shown, c.body);
    }
  }
}

}  // namespace
}  // namespace vellicor
