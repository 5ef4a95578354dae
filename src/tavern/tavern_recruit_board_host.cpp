/*
 * Creates the purse and the roster once, in the constructor, and passes the same shared objects to
 * the board when it opens, so the getters here read what the board was given. Entering the tree
 * looks up the panel, the display and the corkboard by path and connects the signals. From then on
 * a corkboard request opens the board, and each balance change redraws the display from the purse.
 */
#include "tavern/tavern_recruit_board_host.h"

#include "economy/player_bank.h"
#include "guild/adventurer_roster.h"
#include "guild_ui/crown_bank_display.h"
#include "guild_ui/recruit_board_panel.h"
#include "tavern/tavern_hub_clickables.h"
#include "time_ui/world_time_controller.h"

namespace vellicor {

TavernRecruitBoardHost::TavernRecruitBoardHost()
    : TavernRecruitBoardHost("TavernRecruitBoardHost") {}
TavernRecruitBoardHost::TavernRecruitBoardHost(std::string name)
    : Node(std::move(name)),
      bank_(std::make_shared<PlayerBank>()),
      roster_(std::make_shared<AdventurerRoster>()) {}
TavernRecruitBoardHost::~TavernRecruitBoardHost() = default;

int64_t TavernRecruitBoardHost::get_bank_balance() const {
  return bank_->get_balance();
}
int64_t TavernRecruitBoardHost::get_roster_count() const {
  return roster_->get_adventurer_count();
}
int64_t TavernRecruitBoardHost::get_weekly_salary_total() const {
  return roster_->weekly_salary_total();
}

int64_t TavernRecruitBoardHost::get_current_week() const {
  const WorldClock* clock = find_world_clock(*this);
  return clock ? clock->get_week_index() : 0;
}

// A node can enter the tree more than once, so both connections are guarded: a second one would
// run its handler twice per signal.
void TavernRecruitBoardHost::_enter_tree() {
  panel_.reset(get_node_as<RecruitBoardPanel>(recruit_board_panel_path));
  display_.reset(get_node_as<CrownBankDisplay>(crown_bank_display_path));
  if (auto* corkboard = get_node_as<TavernCorkboardButton>(corkboard_path)) {
    if (!corkboard->corkboard_requested.is_connected(this,
                                                     &TavernRecruitBoardHost::open_recruit_board))
      corkboard->corkboard_requested.connect(this, &TavernRecruitBoardHost::open_recruit_board);
  }
  if (!balance_connected_) {
    bank_->balance_changed.connect(this, &TavernRecruitBoardHost::on_balance_changed);
    balance_connected_ = true;
  }
  // The starting balance appears at once; only later changes animate.
  show_balance(false);
}

void TavernRecruitBoardHost::open_recruit_board() {
  // Without a panel at its path the request does nothing.
  if (RecruitBoardPanel* panel = panel_.get())
    panel->open_for_week(get_current_week(), bank_, roster_);
}

void TavernRecruitBoardHost::on_balance_changed(int64_t, int64_t, int64_t) {
  show_balance(true);
}

void TavernRecruitBoardHost::show_balance(bool animate) {
  if (CrownBankDisplay* display = display_.get())
    display->set_balance(bank_->get_balance(), animate);
}

}  // namespace vellicor
