// RecruitBoardPanel: the recruit notice that opens over the tavern: a sheet
// of paper showing one of the week's three recruits at a time (name, class,
// level, cost, salary, attributes, quirk, portrait, status) with the purse's
// balance, page arrows, a hire stamp and a close cross, over a scrim that
// dims the screen behind it. Hiring goes through the roster, which spends
// from the purse; both are shared and only held here.
//
// Layout: the child controls (see recruit_board_scene.h) are authored on a
// 425 x 550 base and scaled once by 480/425 when the panel enters the tree;
// afterwards only the height grows with the quirk text. Content units are
// base units; the drawn content sits under a shift of 10 and that scale.
// Its pictures (paper, buttons, portrait) load when it is first shown, before
// that frame's draw; until then it holds none.
//
// Files: recruit_board_panel.cpp (behaviour, layout), recruit_board_panel_drawing.cpp.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/canvas/screen_pieces.h"
#include "engine/ui/control.h"
#include "guild/recruit_generator.h"

namespace vellicor::engine {
class Button;
class Label;
class Texture;
class TextureRect;
}  // namespace vellicor::engine

namespace vellicor {

class AdventurerRoster;
class PlayerBank;

class RecruitBoardPanel : public engine::Control, public engine::ScreenPieces {
 public:
  static constexpr double SWIPE_THRESHOLD = 64.0;
  static constexpr double SWIPE_AXIS_BIAS = 1.35;
  static constexpr const char* CONTROL_STYLE_NAME = "split_recruit_paper_assets";
  static constexpr const char* PORTRAIT_STYLE = "beep_south_headshot";
  static constexpr double LAYOUT_SCALE = 480.0 / 425.0;
  static constexpr double CONTENT_X_OFFSET = 10;
  static constexpr double CLOSE_BUTTON_EXTRA_X_OFFSET = 65;
  static constexpr double HIRE_BUTTON_EXTRA_X_OFFSET = 32;
  static constexpr double MIN_PANEL_WIDTH = 580;
  static constexpr double MIN_PANEL_HEIGHT = 550.0 * 480.0 / 425.0;
  static constexpr double DESCRIPTION_BUTTON_GAP = 10;
  static constexpr double BOTTOM_CONTROL_MARGIN = 32;
  static constexpr double RULE_RIGHT_X = 416;
  static constexpr double PAPER_VISIBLE_RIGHT_RATIO = 1039.0 / 1122.0;
  static constexpr const char* COLOR_INK = "22130ef2";
  static constexpr const char* COLOR_INK_FAINT = "3c271c54";
  static constexpr const char* COLOR_MODAL_SCRIM = "140d0842";
  static constexpr const char* COLOR_GOLD = "f0c66c";
  static constexpr const char* COLOR_DISABLED = "7a6a5f";
  static constexpr const char* ASSET_DIR =
      "docs/reference/recruit_character_paper_reimagine/split_assets/";
  static constexpr const char* PORTRAIT_SHADER = "shaders/parchment_ui_mark";

  RecruitBoardPanel();
  explicit RecruitBoardPanel(std::string name);
  ~RecruitBoardPanel() override;
  std::string get_class_name() const override { return "RecruitBoardPanel"; }

  void open_for_week(int64_t week_index, std::shared_ptr<PlayerBank> bank,
                     std::shared_ptr<AdventurerRoster> roster);
  void close();
  void next_page();
  void previous_page();
  bool hire_current_recruit();
  bool handle_swipe_delta(engine::Vector2 delta);
  int64_t get_current_index() const { return current_index_; }
  int64_t get_page_count() const { return int64_t(recruits_.size()); }
  bool can_hire_current() const;
  // The recruit shown (null with none).
  std::shared_ptr<RecruitCandidate> get_current_recruit() const;

  engine::Dictionary get_state_snapshot() const;
  engine::Dictionary get_control_style_snapshot() const;
  engine::Dictionary get_layout_snapshot() const;
  // The paper as drawn, up to the picture's visible right edge (panel units).
  engine::Rect2 get_visible_paper_rect() const;
  // The visible paper in viewport pixels while the notice is shown (a swipe
  // anywhere on it turns a page).
  std::vector<engine::Rect2> get_screen_piece_rects() const override;
  // Whether the pointer is over a button, by key "previous", "next", "hire", "close".
  bool is_button_hovered(const std::string& key) const;

  void _enter_tree() override;
  void _notification(int what) override;
  void _input(const engine::InputEvent& event) override;
  void _gui_input(const engine::InputEvent& event) override;
  void _draw() override;

 private:
  struct ButtonArt {
    // Each the drawn region of its picture alone.
    std::shared_ptr<engine::Texture> normal, hover;
  };

  engine::Label* label(const char* name) const;
  engine::Button* button(const char* name) const;
  void scale_authored_layout();
  void style_children();
  void connect_buttons();
  void refresh();
  void load_pictures();
  void refresh_portrait();
  void layout_content();
  std::string portrait_path_for_current() const;
  void draw_rules();
  void draw_button_images();

  WeeklyRecruitBoard board_;
  RecruitList recruits_;
  int64_t current_index_ = 0;
  std::shared_ptr<PlayerBank> bank_;
  std::shared_ptr<AdventurerRoster> roster_;
  bool tracking_swipe_ = false;
  engine::Vector2 swipe_start_;

  bool laid_out_ = false;
  bool pictures_loaded_ = false;
  engine::Rect2 quirk_base_;
  double button_row_top_ = 0.0;
  std::map<std::string, double> button_row_offsets_;
  double description_rule_height_ = 462.0;
  std::map<std::string, bool> hovered_;
  std::map<std::string, ButtonArt> art_;
  std::shared_ptr<engine::Texture> paper_;
};

}  // namespace vellicor
