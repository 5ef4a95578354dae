// TavernRecruitBoardHost: the hub's plain node that owns the guild's purse
// (500 crowns) and roster while the hub is on screen and wires the recruiting
// pieces together: a corkboard click opens the recruit board for the world
// clock's current week, and the crown display follows every purse change.
// It neither runs the payday nor reacts to the clock's day or week changing.
// Nothing is saved: a new hub starts with a fresh purse and an empty roster.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/node.h"

namespace vellicor {

class AdventurerRoster;
class CrownBankDisplay;
class PlayerBank;
class RecruitBoardPanel;

class TavernRecruitBoardHost : public engine::Node {
 public:
  TavernRecruitBoardHost();
  explicit TavernRecruitBoardHost(std::string name);
  ~TavernRecruitBoardHost() override;
  std::string get_class_name() const override { return "TavernRecruitBoardHost"; }

  std::string corkboard_path = "../../CorkboardButton";
  std::string recruit_board_panel_path = "../RecruitBoardPanel";
  std::string crown_bank_display_path = "../CrownBankDisplay";

  int64_t get_bank_balance() const;
  int64_t get_roster_count() const;
  int64_t get_weekly_salary_total() const;
  // floor(day_index / 7) of the root's "WorldTime", or 0 without one.
  int64_t get_current_week() const;
  const std::shared_ptr<PlayerBank>& get_bank() const { return bank_; }
  const std::shared_ptr<AdventurerRoster>& get_roster() const { return roster_; }

  // What a corkboard click does: opens the board on the current week.
  void open_recruit_board();

  void _enter_tree() override;

 private:
  void show_balance(bool animate);
  void on_balance_changed(int64_t previous, int64_t current, int64_t delta);

  std::shared_ptr<PlayerBank> bank_;
  std::shared_ptr<AdventurerRoster> roster_;
  engine::NodeRef<RecruitBoardPanel> panel_;
  engine::NodeRef<CrownBankDisplay> display_;
  bool balance_connected_ = false;
};

}  // namespace vellicor
