/*
 * Plays a choice as a fade, a travel and a reveal, each on its own clock. choose() fills the lists
 * and starts the clocks, advance() runs them frame by frame, and a new choice is refused until all
 * three have ended. A reveal starts once both the fade and the travel are done, whichever ends
 * last. reset() comes first, since without start nodes nothing is offered.
 */
#include "map_ui/act_map_steps.h"

#include <algorithm>

namespace vellicor {

namespace {

bool contains(const std::vector<int64_t>& ids, int64_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// The list handed in must not be one of this object's own, because the assignment empties those
// before it is read.
void ActMapSteps::reset(const std::vector<int64_t>& start_ids) {
  *this = ActMapSteps();
  visible_ = start_ids;
  offered_ = start_ids;
}

bool ActMapSteps::is_animating() const {
  return !fading_.empty() || !revealing_.empty() || travel_.active;
}

bool ActMapSteps::is_offered(int64_t id) const {
  return contains(offered_, id);
}

std::vector<int64_t> ActMapSteps::reachable() const {
  return is_animating() ? std::vector<int64_t>() : offered_;
}

// With a fade of 0.35 s, 0.07 s in gives 1 - 0.2 = 0.8. The floor of 0.001 keeps a zero duration
// from dividing by zero.
double ActMapSteps::node_alpha(int64_t id, const Durations& d) const {
  if (contains(fading_, id))
    return 1.0 - std::clamp(fade_elapsed_ / std::max(d.fade, 0.001), 0.0, 1.0);
  if (contains(revealing_, id))
    return std::clamp(reveal_elapsed_ / std::max(d.reveal, 0.001), 0.0, 1.0);
  return 1.0;
}

ActMapSteps::Report ActMapSteps::choose(int64_t node_id, const ActMapGenerator& act) {
  Report report;
  if (is_animating() || !is_offered(node_id)) return report;
  report.accepted = true;
  if (current_ == -1) {
    current_ = node_id;
    selected_start_ = node_id;
    route_ = {node_id};
    fading_.clear();
    for (int64_t id : visible_) {
      if (id != node_id) fading_.push_back(id);
    }
    visible_ = {node_id};
    offered_.clear();
    fade_elapsed_ = 0.0;
    // A lone start node has nothing to fade: its reveal begins at once.
    if (fading_.empty()) {
      begin_reveal_from(node_id, act, report);
    } else {
      pending_reveal_source_ = node_id;
    }
  } else {
    pending_travel_target_ = node_id;
    fading_.clear();
    for (int64_t id : offered_) {
      if (id != node_id) fading_.push_back(id);
    }
    // The nodes now fading drop out of visible_, so a caller that still draws or hits them must
    // read fading() too.
    visible_ = route_;
    visible_.push_back(node_id);
    offered_.clear();
    revealing_.clear();
    reveal_elapsed_ = fade_elapsed_ = travel_elapsed_ = 0.0;
    travel_ = Travel{true, current_, node_id, 0.0};
  }
  return report;
}

void ActMapSteps::begin_reveal_from(int64_t node_id, const ActMapGenerator& act, Report& report) {
  revealing_ = act.get_connected_node_ids(node_id);
  reveal_elapsed_ = 0.0;
  for (int64_t id : revealing_) {
    if (!contains(visible_, id)) visible_.push_back(id);
  }
  if (!revealing_.empty()) report.framings.push_back(revealing_);
}

ActMapSteps::Report ActMapSteps::advance(double delta, const ActMapGenerator& act,
                                         const Durations& d) {
  Report report;
  if (!fading_.empty()) {
    report.changed = true;
    fade_elapsed_ += delta;
    if (fade_elapsed_ >= d.fade) {
      fading_.clear();
      fade_elapsed_ = 0.0;
      if (pending_reveal_source_ != -1 && !travel_.active) {
        const int64_t source = pending_reveal_source_;
        pending_reveal_source_ = -1;
        begin_reveal_from(source, act, report);
      }
    }
  }
  if (travel_.active) {
    report.changed = true;
    travel_elapsed_ += delta;
    travel_.progress = std::clamp(travel_elapsed_ / std::max(d.travel, 0.001), 0.0, 1.0);
    if (travel_.progress >= 1.0) {
      traveled_.push_back(ActMapEdge{travel_.from, travel_.to});
      current_ = travel_.to;
      route_.push_back(travel_.to);
      travel_ = Travel();
      pending_travel_target_ = -1;
      travel_elapsed_ = 0.0;
      // By default the fade (0.35 s) ends before the travel (0.62 s) and the reveal starts on
      // arrival. With a longer fade the arrival node waits until the fade branch picks it up.
      if (fading_.empty()) {
        begin_reveal_from(current_, act, report);
      } else {
        pending_reveal_source_ = current_;
      }
    }
  }
  // A reveal begun above already counts this delta: after a start choice, one 0.4 s frame ends
  // both the 0.35 s fade and the 0.32 s reveal, and reports the same set twice.
  if (!revealing_.empty()) {
    report.changed = true;
    reveal_elapsed_ += delta;
    if (reveal_elapsed_ >= d.reveal) {
      offered_ = revealing_;
      const int64_t layer = act.get_node_layer(offered_.front());
      if (layer >= 0) revealed_layer_ = layer;
      report.framings.push_back(offered_);
      revealing_.clear();
      reveal_elapsed_ = 0.0;
    }
  }
  return report;
}

}  // namespace vellicor
