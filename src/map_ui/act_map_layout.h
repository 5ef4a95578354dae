// ActMapLayout: where the act map's nodes stand and how the camera frames
// them. It keeps the placed nodes (position, layer, type, site), their hit
// hexagons, the framing of a set of nodes (the target, and the zoom at which
// they all fit), and the camera pan toward a framing with the framing that
// waits for a selection pan to end.
//
// Units: node positions in the view's map units, x right, y down. Framing
// works on points already taken into the camera parent's coordinates, and
// on the view's size in pixels; zoom is the camera's magnification. Times
// are seconds. The screen hands it the camera and the camera controller on
// each move (a Rig); without a camera there is no framing and no pan.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/variant.h"

namespace vellicor::engine {
class Camera2D;
}  // namespace vellicor::engine

namespace vellicor {

class TouchCameraController;

class ActMapLayout {
 public:
  // The pan speed at which a pan takes its set seconds.
  static constexpr double REFERENCE_LERP_SPEED = 3.5;

  struct Node {
    int64_t id = -1;
    int64_t layer = 0;
    std::string type;
    std::string site_type;
    engine::Vector2 position;
  };
  // The screen's sizes, read on each call.
  struct Measures {
    double node_hex_radius = 56.0;
    double selectable_radius = 56.0;
    double frame_inset_tiles = 2.0;
  };
  // What a camera move works on. Without a controller nothing is clamped.
  struct Rig {
    engine::Camera2D* camera = nullptr;
    const TouchCameraController* controller = nullptr;
    engine::Vector2 view_pixels;
  };
  struct Pan {
    bool active = false;
    bool selection = false;
    engine::Vector2 target;
    engine::Vector2 start;
    double target_zoom = 0.0;  // 0: the pan leaves the zoom alone
    double start_zoom = 0.0;
    double elapsed = 0.0;
  };

  // --- nodes and hit areas ------------------------------------------------------
  // From the act's node records, in their order (ids from 1).
  void set_nodes(const engine::Array& records);
  const std::vector<Node>& nodes() const { return nodes_; }
  const Node* node(int64_t id) const;
  // A point hits a node inside its hexagon and within the selectable radius.
  static bool hit(const Node& node, engine::Vector2 point, const Measures& m);
  // The first of these nodes a point hits; -1 for none.
  int64_t first_hit(const std::vector<int64_t>& ids, engine::Vector2 point,
                    const Measures& m) const;
  // The hexagon of radius max(radius, 4) about a centre, corners at 30°, 90° ... 330°.
  static std::vector<engine::Vector2> hex_points(engine::Vector2 center, double radius);
  static bool hex_contains(const std::vector<engine::Vector2>& hex, engine::Vector2 point);

  // --- framing ----------------------------------------------------------------
  // The camera target that frames these points, each grown by `margin`, in
  // a view of `extent` map units: the points' mean held so the content box
  // stays in view, or the box's centre on an axis where it is wider than
  // the view. With no positive extent, the mean.
  static engine::Vector2 framing_target_for(const std::vector<engine::Vector2>& points,
                                            double margin, engine::Vector2 extent);
  // The room kept around framed nodes: a node's reach and the inset tiles.
  static double framing_margin(const Measures& m);
  // Map units a view of `pixels` shows at a zoom (each axis at least 0.001).
  static engine::Vector2 visible_extent(engine::Vector2 pixels, engine::Vector2 zoom);
  // The zoom at which these points' hexagons all fit `pixels`: `zoom`, or
  // lower where they do not fit at it.
  static double framing_zoom(const std::vector<engine::Vector2>& points, double zoom,
                             engine::Vector2 pixels, const Measures& m);

  // --- the pan ----------------------------------------------------------------
  // Seconds of a pan: 0 (a jump) when either is 0 or less.
  static double pan_duration(double lerp_speed, double pan_seconds);
  const Pan& pan() const { return pan_; }
  bool selection_pan_running(double duration) const;
  const std::vector<int64_t>& deferred_framing() const { return deferred_; }
  void defer_framing(const std::vector<int64_t>& node_ids) { deferred_ = node_ids; }
  void clear_deferred_framing() { deferred_.clear(); }
  // No pan, nothing waiting.
  void reset_pan();
  // A pan to frame these points (camera parent's coordinates), zooming out
  // where they do not fit at the present zoom, though no further than the
  // controller's least zoom.
  void frame(const Rig& rig, const std::vector<engine::Vector2>& points, bool selection,
             const Measures& m);
  // A pan toward `target`, clamped at the zoom it ends with (0: the present).
  void set_pan(const Rig& rig, engine::Vector2 target, bool selection, double zoom = 0.0);
  // One frame of the pan. Returns the framing that waited for its end,
  // which the screen frames now; empty otherwise.
  std::vector<int64_t> advance_pan(const Rig& rig, double delta, double duration);

 private:
  static engine::Vector2 clamp(const Rig& rig, engine::Vector2 position);

  std::vector<Node> nodes_;  // in the act's id order
  Pan pan_;
  std::vector<int64_t> deferred_;
};

}  // namespace vellicor
