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

}  // namespace vellicor
