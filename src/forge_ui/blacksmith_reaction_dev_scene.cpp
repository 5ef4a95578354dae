/*
 * Plays a fixed, looping list of strike and finish results to a blacksmith reaction presenter.
 * _ready adds the presenter as a child and turns processing on; _process then counts a timer down
 * and, each time it runs out, hands over the next entry. An entry that holds a finish goes to
 * show_for_finish, otherwise its strike goes to show_for_strike.
 */
#include "forge_ui/blacksmith_reaction_dev_scene.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/control.h"
#include "forge_ui/blacksmith_forge_reaction_presenter.h"

namespace vellicor {

namespace {

// Hands the presenter one result after another, as the forge screen does
// after each strike and at the finish, and starts over at the end.
class ReactionScript : public engine::Control {
 public:
  ReactionScript() : engine::Control("BlacksmithReactionDev") {}

  void _ready() override {
    set_anchors_and_offsets_preset(PRESET_FULL_RECT);
    presenter_ = add_child(std::make_unique<BlacksmithForgeReactionPresenter>());
    // A 240 px portrait, centred in the window.
    presenter_->set_anchors_preset(PRESET_CENTER);
    presenter_->set_offset(engine::SIDE_LEFT, -120);
    presenter_->set_offset(engine::SIDE_TOP, -120);
    presenter_->set_offset(engine::SIDE_RIGHT, 120);
    presenter_->set_offset(engine::SIDE_BOTTOM, 120);
    set_process(true);
  }

  void _process(double delta) override {
    wait_ -= delta;
    if (wait_ > 0.0) return;
    // Set afresh rather than added to, so a long frame shows one entry and drops the time it
    // overran instead of rushing through several.
    wait_ = 1.8;
    // The index only grows and the remainder wraps it: with nine entries the tenth read is 9 % 9 =
    // 0, the first again.
    const Entry& e = script()[next_++ % script().size()];
    if (e.finish) {
      presenter_->show_for_finish(*e.finish);
    } else {
      presenter_->show_for_strike(e.strike);
    }
  }

 private:
  struct Entry {
    ForgeStrikeResult strike;
    std::optional<ForgeResult> finish;
  };
  static Entry blow(const char* force, std::vector<std::string> consequences = {},
                    bool broken = false) {
    Entry e;
    e.strike.accepted = true;
    e.strike.impact_class = force;
    e.strike.consequences = std::move(consequences);
    e.strike.broken = broken;
    return e;
  }
  static Entry finished(bool broken, int64_t cracks, double integrity) {
    Entry e;
    e.finish.emplace();
    e.finish->broken = broken;
    e.finish->crack_count = cracks;
    e.finish->structural_integrity = integrity;
    return e;
  }
  static const std::vector<Entry>& script() {
    static const std::vector<Entry> entries = {
        blow("medium"),
        blow("heavy"),
        blow("light"),
        blow("heavy", {"hammered_cold"}),
        blow("heavy", {"cracked"}),
        finished(false, 1, 0.7),
        blow("none", {"no_contact"}),
        blow("heavy", {"blade_broke"}, true),
        finished(true, 2, 0.05),
    };
    return entries;
  }

  // Not owned: add_child took the unique_ptr. Null until _ready has run, and _process uses it
  // unchecked.
  BlacksmithForgeReactionPresenter* presenter_ = nullptr;
  double wait_ = 0.6;
  size_t next_ = 0;
};

}  // namespace

std::unique_ptr<engine::Node> build_blacksmith_reaction_dev_scene() {
  return std::make_unique<ReactionScript>();
}

}  // namespace vellicor
