// ParchmentNodeStatusBox: the parchment box with a few lines of rich text
// about the map node under the pointer. The text is rendered off screen and
// drawn over the panel by a sprite that uses the panel's ink shader, so the
// shader marks the text as it marks the paper. The box places itself beside
// the node at the first of six offsets that keeps clear of the caller's
// avoidance rectangles, else at the one that overlaps them least.
//
// The markup comes from the callers on purpose ([b], [font_size=N],
// [color=#rrggbb]); what does not parse is drawn as written. Node positions
// and rectangles are in the box's parent's coordinates. The box takes no
// input. Hidden until show_node_status, visible until clear_status.
//
// With a camera to follow (the camera and the box sharing a parent frame)
// the box keeps to the camera's view: it is drawn at one panel unit to one
// pixel at any zoom, its offsets and margin count in pixels too, a
// candidate's part outside the visible rectangle counts as overlap, the
// chosen place is moved inside it, and the box is placed again whenever the
// view moves or zooms while it shows.
#pragma once

#include <string>
#include <vector>

#include "engine/core/variant.h"
#include "engine/scene/node.h"
#include "parchment_widgets/parchment_ink_panel.h"

namespace vellicor::engine {
class Camera2D;
class RichTextLabel;
class Sprite2D;
class SubViewport;
}  // namespace vellicor::engine

namespace vellicor {

class ParchmentNodeStatusBox : public ParchmentInkPanel {
 public:
  static constexpr const char* TEXT_VIEWPORT_NAME = "RichTextViewport";
  static constexpr const char* TEXT_SPRITE_NAME = "RichTextInk";
  static constexpr double TEXT_FONT_SIZE = 22.0;

  ParchmentNodeStatusBox();
  explicit ParchmentNodeStatusBox(std::string name);
  std::string get_class_name() const override { return "ParchmentNodeStatusBox"; }

  engine::Vector2 get_node_offset() const { return node_offset_; }
  void set_node_offset(engine::Vector2 offset) { node_offset_ = offset; }
  engine::Vector2 get_content_margin() const { return content_margin_; }
  void set_content_margin(engine::Vector2 margin) { content_margin_ = margin; }
  double get_avoidance_margin() const { return avoidance_margin_; }
  void set_avoidance_margin(double margin) { avoidance_margin_ = margin; }

  // Places the box for the node, takes the text and shows. The node type is
  // accepted for the callers' sake and not used.
  void show_node_status(int node_id, const engine::Variant& node_type,
                        engine::Vector2 node_position, const std::string& rich_text);
  // Keeps a copy; it stays until replaced (clear_status keeps it too).
  void set_avoidance_rects(const std::vector<engine::Rect2>& rects);
  // Places the shown box again beside its node, as show_node_status did,
  // from the avoidance rectangles as they are now; nothing while hidden.
  void update_placement();
  const std::vector<engine::Rect2>& get_avoidance_rects() const { return _avoidance_rects; }
  void clear_status();
  bool is_showing() const { return is_visible(); }
  // Relative to the box, like any node path; empty: no camera.
  const std::string& get_camera_path() const { return camera_path_; }
  void set_camera_path(const std::string& path);
  // The followed camera's view in the parent's coordinates; empty without one.
  engine::Rect2 get_visible_rect() const;
  int get_followed_node_id() const { return _followed_node_id; }
  const std::string& get_rich_text() const { return _rich_text; }

  // The off-screen text parts (null before set-up).
  engine::SubViewport* get_text_viewport() const { return text_viewport_.get(); }
  engine::RichTextLabel* get_text_label() const { return text_label_.get(); }
  engine::Sprite2D* get_text_sprite() const { return text_sprite_.get(); }

  // The top-left corner chosen for a node at `node_position`.
  engine::Vector2 choose_position(engine::Vector2 node_position) const;
  // The six offsets tried, in order, in the parent's units.
  std::vector<engine::Vector2> candidate_offsets() const;
  // Summed overlap of the rectangle and every avoidance rectangle, both
  // grown by avoidance_margin, plus the grown rectangle's area outside the
  // visible rectangle when there is one.
  double collision_score(engine::Rect2 rect) const;
  // Parent units per panel unit: 1 / the camera's zoom, else 1.
  double screen_scale() const;
  // The area two rectangles share; 0 when they do not meet or either is not finite.
  static double overlap_area(engine::Rect2 first, engine::Rect2 second);

  void _ready() override;
  void _process(double delta) override;
  void _draw() override;

 protected:
  void place();
  void configure_text_viewport();
  void update_viewport_layout();
  void set_label_text(const std::string& text);

  int _followed_node_id = -1;
  std::string _rich_text;
  std::vector<engine::Rect2> _avoidance_rects;

 private:
  engine::Vector2 node_offset_{72.0f, -176.0f};
  engine::Vector2 content_margin_{20.0f, 16.0f};
  double avoidance_margin_ = 14.0;
  std::string camera_path_;
  engine::NodeRef<engine::Camera2D> camera_;
  engine::Vector2 node_position_;
  engine::Rect2 placed_view_;  // the visible rectangle of the last placement
  engine::NodeRef<engine::SubViewport> text_viewport_;
  engine::NodeRef<engine::RichTextLabel> text_label_;
  engine::NodeRef<engine::Sprite2D> text_sprite_;
};

}  // namespace vellicor
