/*
 * Gathers the booth's weapon mount points and reports them as data records or as rectangles. Every
 * report goes through get_mount_points, so they share one order. Both rectangle methods use
 * slot_bounds and differ only in the frame they measure in.
 */
#include "guild_hall/sale_booth.h"

namespace vellicor {

WeaponMountPoint::WeaponMountPoint() : WeaponMountPoint("WeaponMountPoint") {}
WeaponMountPoint::WeaponMountPoint(std::string name) : Node2D(std::move(name)) {}

engine::Dictionary WeaponMountPoint::to_mount_data() const {
  return engine::Dictionary{
      {"slot_id", slot_id}, {"weapon_type", weapon_type}, {"slot_size", slot_size},
      {"facing", facing},   {"z_order", z_order},         {"local_position", get_position()},
  };
}

SaleBooth::SaleBooth() : SaleBooth("SaleBooth") {}
SaleBooth::SaleBooth(std::string name) : Node2D(std::move(name)) {}

std::vector<WeaponMountPoint*> SaleBooth::get_mount_points() const {
  std::vector<WeaponMountPoint*> out;
  engine::Node* mounts = get_node_or_null(MOUNTS_NODE_NAME);
  if (!mounts) return out;
  for (int i = 0; i < mounts->get_child_count(); ++i)
    if (auto* point = dynamic_cast<WeaponMountPoint*>(mounts->get_child(i))) out.push_back(point);
  return out;
}

engine::Array SaleBooth::get_mount_data() const {
  engine::Array out;
  for (const WeaponMountPoint* point : get_mount_points()) out.push_back(point->to_mount_data());
  return out;
}

namespace {

// The rectangle starts at minus half the size to centre it on the point: a 96 by 192 slot runs
// from (-48, -96) to (48, 96) before the transform.
std::vector<engine::Rect2> slot_bounds(const std::vector<WeaponMountPoint*>& points,
                                       const engine::Transform2D& from_canvas, bool with_canvas) {
  std::vector<engine::Rect2> out;
  for (const WeaponMountPoint* point : points) {
    const engine::Transform2D to_frame =
        from_canvas *
        (with_canvas ? point->get_global_transform_with_canvas() : point->get_global_transform());
    out.push_back(engine::transformed_bounds(
        to_frame, engine::Rect2(point->slot_size * -0.5, point->slot_size)));
  }
  return out;
}

}  // namespace

// The inverse cancels the frame's own transform and those above it, so rescaling the frame leaves
// the result unchanged. The hall stage relies on this when it measures the slots and then scales
// itself.
std::vector<engine::Rect2> SaleBooth::get_slot_rects(const engine::CanvasItem& frame) const {
  return slot_bounds(get_mount_points(), frame.get_global_transform().affine_inverse(), false);
}

// A booth that is hidden or outside the tree reports no pieces.
std::vector<engine::Rect2> SaleBooth::get_screen_piece_rects() const {
  if (!is_inside_tree() || !is_visible_in_tree()) return {};
  return slot_bounds(get_mount_points(), engine::Transform2D(), true);
}

}  // namespace vellicor
