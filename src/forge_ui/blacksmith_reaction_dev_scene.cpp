#include "forge_ui/blacksmith_reaction_dev_scene.h"

#include "engine/ui/control.h"
#include "forge/forge_record_keys.h"
#include "forge_ui/blacksmith_forge_reaction_presenter.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Vector2;

namespace {

// Hands the presenter one record after another, as the forge screen would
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
    wait_ = 1.8;
    const Entry& e = script()[next_++ % script().size()];
    if (e.finish) {
      presenter_->show_for_finish(e.record);
    } else {
      presenter_->show_for_strike(e.record);
    }
  }

 private:
  struct Entry {
    bool finish;
    Dictionary record;
  };
  static const std::vector<Entry>& script() {
    static const std::vector<Entry> entries = {
        {false, {{forge_keys::IMPACT_CLASS, "medium"}, {forge_keys::CONSEQUENCES, Array{}}}},
        {false, {{forge_keys::IMPACT_CLASS, "heavy"}, {forge_keys::CONSEQUENCES, Array{}}}},
        {false, {{forge_keys::IMPACT_CLASS, "light"}, {forge_keys::CONSEQUENCES, Array{}}}},
        {false,
         {{forge_keys::IMPACT_CLASS, "heavy"}, {forge_keys::CONSEQUENCES, Array{"hammered_cold"}}}},
        {false,
         {{forge_keys::IMPACT_CLASS, "heavy"}, {forge_keys::CONSEQUENCES, Array{"cracked"}}}},
        {true, {{forge_keys::BROKEN, false}, {"crack_count", 1}, {"structural_integrity", 0.7}}},
        {false,
         {{forge_keys::IMPACT_CLASS, "none"}, {forge_keys::CONSEQUENCES, Array{"no_contact"}}}},
        {false,
         {{forge_keys::IMPACT_CLASS, "heavy"},
          {forge_keys::BROKEN, true},
          {forge_keys::CONSEQUENCES, Array{"blade_broke"}}}},
        {true, {{forge_keys::BROKEN, true}, {"crack_count", 2}, {"structural_integrity", 0.05}}},
    };
    return entries;
  }

  BlacksmithForgeReactionPresenter* presenter_ = nullptr;
  double wait_ = 0.6;
  size_t next_ = 0;
};

}  // namespace

std::unique_ptr<engine::Node> build_blacksmith_reaction_dev_scene() {
  return std::make_unique<ReactionScript>();
}

}  // namespace vellicor
