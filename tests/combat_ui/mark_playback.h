// What the unit mark tests share: a mark put in a running tree of its own,
// the frames and ends it announces heard with the time of each, and the
// tree stepped at 120 frames a second.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/node_2d.h"
#include "engine/scene/scene_tree.h"

namespace vellicor {

class MarkPlaybackTest : public ::testing::Test {
 protected:
  static constexpr double STEP = 1.0 / 120.0;

  struct Heard {
    double time;
    std::string what;  // "frame [id ]attack attack 3" or "end [id ]attack attack"
  };

  // Makes the mark the only node of the tree's scene and listens to it;
  // `with_id` starts each line with the mark's combatant id.
  template <typename Mark>
  Mark* stage(std::unique_ptr<Mark> mark, bool with_id) {
    auto scene = std::make_unique<engine::Node2D>("Scene");
    Mark* raw = scene->add_child(std::move(mark));
    tree_.set_current_scene(std::move(scene));
    tree_.step(0.0);
    auto who = [with_id](const std::string& id) { return with_id ? id + " " : std::string(); };
    raw->combat_animation_frame_reached.connect(
        [this, who](const std::string& id, const std::string& model, const std::string& shown,
                    int64_t frame) {
          heard_.push_back(
              {time_, "frame " + who(id) + model + " " + shown + " " + std::to_string(frame)});
        });
    raw->combat_animation_finished.connect(
        [this, who](const std::string& id, const std::string& model, const std::string& shown) {
          heard_.push_back({time_, "end " + who(id) + model + " " + shown});
        });
    return raw;
  }

  void run(double seconds) {
    const int steps = int(seconds / STEP + 0.5);
    for (int i = 0; i < steps; ++i) {
      time_ += STEP;
      tree_.step(STEP);
    }
  }

  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const Heard& h : heard_) out.push_back(h.what);
    return out;
  }

  engine::SceneTree tree_;
  double time_ = 0.0;
  std::vector<Heard> heard_;
};

}  // namespace vellicor
