// The guild hall's sale booth: a 2D node whose child "WeaponMounts" holds
// weapon mount points, markers that each describe one slot where a weapon
// can be mounted (its id, weapon kind, size, facing and drawing order; its
// position relative to "WeaponMounts" is the slot's place). The booth lists
// its slots as records in scene order for whatever places weapons on it; it
// draws nothing. Each slot stands centred on its mount point; the booth
// tells where the slots land on screen, so the hall can be held to show them.
#pragma once

#include <string>
#include <vector>

#include "engine/canvas/node_2d.h"
#include "engine/canvas/screen_pieces.h"
#include "engine/core/variant.h"

namespace vellicor {

class WeaponMountPoint : public engine::Node2D {
 public:
  WeaponMountPoint();
  explicit WeaponMountPoint(std::string name);
  std::string get_class_name() const override { return "WeaponMountPoint"; }

  std::string slot_id;
  std::string weapon_type = "any";
  engine::Vector2 slot_size{96, 192};
  std::string facing = "front";
  int64_t z_order = 0;

  // "slot_id", "weapon_type", "slot_size", "facing", "z_order", "local_position".
  engine::Dictionary to_mount_data() const;
};

class SaleBooth : public engine::Node2D, public engine::ScreenPieces {
 public:
  static constexpr const char* MOUNTS_NODE_NAME = "WeaponMounts";

  SaleBooth();
  explicit SaleBooth(std::string name);
  std::string get_class_name() const override { return "SaleBooth"; }

  // The mount points directly under "WeaponMounts", in child order (none
  // without it; other children and deeper ones are left out).
  std::vector<WeaponMountPoint*> get_mount_points() const;
  engine::Array get_mount_data() const;
  // Each slot's bounds, centred on its mount point, in the units of
  // `frame` (any canvas item on the booth's canvas, such as an ancestor).
  std::vector<engine::Rect2> get_slot_rects(const engine::CanvasItem& frame) const;
  std::vector<engine::Rect2> get_screen_piece_rects() const override;
};

}  // namespace vellicor
