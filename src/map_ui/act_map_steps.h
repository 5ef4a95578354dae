// ActMapSteps: the party's progress through one act and the animations
// between choices. It keeps the start node, the route, the nodes drawn,
// fading, revealing and offered, the travelled links and the running
// travel, and plays a choice as a fade of the nodes left behind, a travel
// along the chosen link and a reveal of the next nodes.
//
// It owns its state and reports what the screen acts on: whether a choice
// was taken, whether anything moved, and the node sets the camera frames,
// in the order they asked for it. It reads the act's links and layers from
// the generator it is handed; it never moves the camera itself.
//
// Node sets are ordered lists of node ids. Times are seconds.
#pragma once

#include <cstdint>
#include <vector>

#include "map/act_map_generator.h"

namespace vellicor {

class ActMapSteps {
 public:
  struct Durations {
    double fade = 0.35;
    double reveal = 0.32;
    double travel = 0.62;
  };
  struct Travel {
    bool active = false;
    int64_t from = -1;
    int64_t to = -1;
    double progress = 0.0;
  };
  // What a choice or a frame asks of the screen.
  struct Report {
    bool accepted = false;  // a choice was taken
    bool changed = false;   // something animated: redraw
    // Node sets to frame with the camera, in order.
    std::vector<std::vector<int64_t>> framings;
  };

  // The first phase: the start nodes drawn and offered, nothing else.
  void reset(const std::vector<int64_t>& start_ids);

  // Takes an offered node while nothing animates: the start choice fades
  // the other starts, a later one travels the link to it. Not accepted,
  // with nothing changed, otherwise.
  Report choose(int64_t node_id, const ActMapGenerator& act);
  // One frame, in order: the fade, the travel, the reveal.
  Report advance(double delta, const ActMapGenerator& act, const Durations& durations);

  bool is_animating() const;
  bool is_offered(int64_t id) const;
  // The offered nodes; empty while a fade, reveal or travel runs.
  std::vector<int64_t> reachable() const;
  // A drawn node's opacity: fading out, revealing in, else 1.
  double node_alpha(int64_t id, const Durations& durations) const;

  int64_t current() const { return current_; }
  int64_t selected_start() const { return selected_start_; }
  const std::vector<int64_t>& route() const { return route_; }
  const std::vector<int64_t>& visible() const { return visible_; }
  const std::vector<int64_t>& offered() const { return offered_; }
  const std::vector<int64_t>& fading() const { return fading_; }
  const std::vector<int64_t>& revealing() const { return revealing_; }
  const std::vector<ActMapEdge>& traveled() const { return traveled_; }
  const Travel& travel() const { return travel_; }
  int64_t revealed_layer() const { return revealed_layer_; }

 private:
  void begin_reveal_from(int64_t node_id, const ActMapGenerator& act, Report& report);

  int64_t current_ = -1;
  int64_t selected_start_ = -1;
  std::vector<int64_t> route_;
  std::vector<int64_t> visible_;
  std::vector<int64_t> offered_;
  std::vector<int64_t> fading_;
  std::vector<int64_t> revealing_;
  std::vector<ActMapEdge> traveled_;
  Travel travel_;
  double fade_elapsed_ = 0.0;
  double reveal_elapsed_ = 0.0;
  double travel_elapsed_ = 0.0;
  int64_t pending_reveal_source_ = -1;
  int64_t pending_travel_target_ = -1;
  int64_t revealed_layer_ = 0;
};

}  // namespace vellicor
