/*
 * Builds the notice's tree of named controls, fits the notice to a window, and wraps it in a dev
 * host that can run it alone. The host finds its children by name once it is ready, hands the
 * panel a purse and a roster, and ties the purse's balance signal to the crown display. After that
 * it lays everything out again each frame through place_recruit_notice, which reports a change so
 * that the panel is redrawn only when it moved or was rescaled. The control names are a contract,
 * since the drawing code looks the buttons up by them.
 */
#include "guild_ui/recruit_board_scene.h"

#include <algorithm>

#include "economy/player_bank.h"
#include "engine/scene/viewport.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "guild/adventurer_roster.h"
#include "guild_ui/crown_bank_display.h"
#include "guild_ui/recruit_board_panel.h"
#include "parchment_widgets/window_parchment_surface.h"
#include "time_ui/world_time_controller.h"

namespace vellicor {

using engine::Rect2;
using engine::Vector2;

namespace {

template <typename T>
T* place(engine::Node& parent, const char* name, Rect2 base) {
  auto* c = parent.create_child<T>(name);
  c->set_position(base.position);
  c->set_size(base.size);
  return c;
}

// Paired by index with STAT_HEADERS: the suffix completes the node names, as in StatValueWisdom,
// while the header is the text shown. Reorder both together.
constexpr const char* STAT_SUFFIXES[] = {"Strength",     "Dexterity", "Constitution",
                                         "Intelligence", "Wisdom",    "Charisma"};
constexpr const char* STAT_HEADERS[] = {"STR", "DEX", "CON", "INT", "WIS", "CHA"};

// The host of the dev scene: owns the purse and the roster, opens the notice
// for the clock's week and mirrors the purse on the crown display.
class RecruitBoardDevHost : public engine::Control {
 public:
  RecruitBoardDevHost() : Control("RecruitBoardDev") {}

  void _ready() override {
    set_anchors_and_offsets_preset(PRESET_FULL_RECT);
    set_mouse_filter(MOUSE_FILTER_IGNORE);
    auto* panel = get_node_as<RecruitBoardPanel>("RecruitBoardPanel");
    auto* display = get_node_as<CrownBankDisplay>("CrownBankDisplay");
    if (display) {
      // The signal reports only later changes, so the opening balance is set by hand first.
      display->set_balance(bank_->get_balance());
      bank_->balance_changed.connect(
          display, [display](int64_t, int64_t now, int64_t) { display->set_balance(now, true); });
    }
    const WorldClock* clock = find_world_clock(*this);
    // Without a clock the notice opens for week 0. It is opened before arrange() so that the first
    // layout measures the opened notice.
    if (panel) panel->open_for_week(clock ? clock->get_week_index() : 0, bank_, roster_);
    arrange();
    // Every frame: the notice grows with a long quirk as its pages turn.
    set_process(true);
  }
  void _process(double) override { arrange(); }

  // The notice in the middle of the window, the purse beside its top right
  // where there is room, else in the window's top right corner.
  void arrange() {
    engine::Viewport* v = get_viewport();
    auto* panel = get_node_as<RecruitBoardPanel>("RecruitBoardPanel");
    auto* display = get_node_as<CrownBankDisplay>("CrownBankDisplay");
    if (!v || !panel) return;
    const Vector2 window = v->get_size().to_vector2();
    // The scrim is drawn through the inverse of the panel's transform, so a new place or scale
    // makes the old drawing wrong.
    if (place_recruit_notice(*panel, window)) panel->queue_redraw();
    if (display) {
      const Vector2 at = panel->get_position();
      const double right =
          at.x + panel->get_visible_paper_rect().size.x * panel->get_scale().x + 16;
      // Keeps 8 pixels clear at the window's right. A notice at x 200 shown 400 wide gives right =
      // 616; a display 200 wide would end at 816, which fits a window of 1000 but not one of 800,
      // where it goes to x 588, y 12.
      const bool beside = right + display->get_size().x <= window.x - 8;
      display->set_position(beside ? Vector2(right, at.y + 24)
                                   : Vector2(window.x - display->get_size().x - 12, 12));
    }
  }

 private:
  std::shared_ptr<PlayerBank> bank_ = std::make_shared<PlayerBank>(500);
  std::shared_ptr<AdventurerRoster> roster_ = std::make_shared<AdventurerRoster>();
};

}  // namespace

bool place_recruit_notice(RecruitBoardPanel& panel, Vector2 window) {
  // The paper picture's right part is clear: the visible paper is what fits
  // and what is centred.
  const Vector2 paper = panel.get_visible_paper_rect().size;
  // Written as a negation so that a NaN size is refused along with zero and negative ones.
  if (!(paper.x > 0 && paper.y > 0 && window.x > 0 && window.y > 0)) return false;
  const double room_x = window.x - 2 * RECRUIT_NOTICE_MARGIN;
  const double room_y = window.y - 2 * RECRUIT_NOTICE_MARGIN;
  // The tighter direction decides. A paper of 400 x 600 in a window of 600 x 466 has room for 584
  // x 450, ratios 1.46 and 0.75, so it is shown at 300 x 450 and placed at (150, 8). The lower
  // bound keeps the scale positive when the margins use up the whole window.
  const double scale = std::clamp(std::min(room_x / paper.x, room_y / paper.y), 0.05, 1.0);
  const Vector2 shown = paper * scale;
  const Vector2 at((window.x - shown.x) / 2, std::max(0.0, double(window.y - shown.y) / 2));
  // The dev host calls this every frame; an unchanged layout must return false or the panel would
  // be redrawn each time.
  if (at == panel.get_position() && panel.get_scale() == Vector2(scale, scale)) return false;
  panel.set_scale(Vector2(scale, scale));
  panel.set_position(at);
  return true;
}

std::unique_ptr<RecruitBoardPanel> build_recruit_board_panel() {
  auto panel = std::make_unique<RecruitBoardPanel>();
  RecruitBoardPanel& p = *panel;
  place<engine::Label>(p, "TabLabel", Rect2(62, 66, 240, 34));
  place<engine::Button>(p, "CloseButton", Rect2(322, 50, 44, 44));
  place<engine::TextureRect>(p, "PortraitImage", Rect2(58, 118, 146, 176));
  place<engine::Label>(p, "NameLabel", Rect2(216, 122, 200, 30));
  place<engine::Label>(p, "ClassLabel", Rect2(216, 163, 200, 32));
  place<engine::Label>(p, "LevelLabel", Rect2(216, 204, 200, 30));
  place<engine::Label>(p, "CostLabel", Rect2(216, 243, 200, 30));
  place<engine::Label>(p, "SalaryLabel", Rect2(216, 282, 200, 30));
  place<engine::Label>(p, "BankLabel", Rect2(62, 322, 145, 30));
  place<engine::Label>(p, "StatusLabel", Rect2(216, 322, 200, 30));
  place<engine::Label>(p, "StatsLabel", Rect2(62, 340, 354, 40));
  // Columns run from 59 to 395 in steps of 56; draw_rules has its dividers on the same edges, so a
  // new width or start must be changed there too.
  for (int i = 0; i < 6; ++i) {
    auto* header = place<engine::Label>(p, (std::string("StatHeader") + STAT_SUFFIXES[i]).c_str(),
                                        Rect2(59 + 56 * i, 360, 56, 24));
    header->set_text(STAT_HEADERS[i]);
    place<engine::Label>(p, (std::string("StatValue") + STAT_SUFFIXES[i]).c_str(),
                         Rect2(59 + 56 * i, 385, 56, 24));
  }
  place<engine::Label>(p, "QuirkLabel", Rect2(62, 424, 354, 24));
  // draw_button_images finds these buttons by name and paints its pictures into their rectangles.
  place<engine::Button>(p, "PreviousButton", Rect2(62, 462, 56, 56));
  place<engine::Button>(p, "NextButton", Rect2(128, 462, 56, 56));
  place<engine::Button>(p, "HireButton", Rect2(196, 460, 170, 60));
  return panel;
}

std::unique_ptr<engine::Node> build_recruit_board_dev_scene() {
  auto host = std::make_unique<RecruitBoardDevHost>();
  // Something for the scrim to dim: the tavern's place, until the tavern exists.
  host->create_child<WindowParchmentSurface>("Backdrop");
  host->add_child(build_recruit_board_panel());
  host->create_child<CrownBankDisplay>("CrownBankDisplay");
  return host;
}

}  // namespace vellicor
