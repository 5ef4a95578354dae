/*
 * Holds a list of named animations and edits or reads their frames. Nearly every method looks its
 * animation up by name with a linear search, and readers fall back to a neutral value when the
 * name or index is unknown. The three ways of adding frames build on each other: the sheet cutter
 * calls add_frame_region() per cell, which calls add_frame() and then marks the region on the new
 * frame.
 */
#include "engine/canvas/sprite_frames.h"

#include <algorithm>
#include <cmath>

#include "engine/render/texture.h"

namespace vellicor::engine {

SpriteFrames::SpriteFrames() {
  add_animation("default");
}

// The pointer goes into the vector, so adding or removing an animation may leave it dangling; look
// the name up again afterwards.
SpriteFrames::Animation* SpriteFrames::find(const std::string& name) {
  for (Animation& a : animations_)
    if (a.name == name) return &a;
  return nullptr;
}
const SpriteFrames::Animation* SpriteFrames::find(const std::string& name) const {
  for (const Animation& a : animations_)
    if (a.name == name) return &a;
  return nullptr;
}

void SpriteFrames::add_animation(const std::string& name) {
  if (find(name)) return;
  Animation a;
  a.name = name;
  animations_.push_back(std::move(a));
}
bool SpriteFrames::has_animation(const std::string& name) const {
  return find(name) != nullptr;
}
void SpriteFrames::remove_animation(const std::string& name) {
  std::erase_if(animations_, [&](const Animation& a) { return a.name == name; });
}
void SpriteFrames::rename_animation(const std::string& from, const std::string& to) {
  Animation* a = find(from);
  // A taken target name is refused, which keeps names unique; renaming an animation to its own
  // name also stops here, harmlessly.
  if (!a || find(to)) return;
  a->name = to;
}
void SpriteFrames::clear_all() {
  // Unlike remove_animation(), which can leave the set with no animations, this puts back an empty
  // "default".
  animations_.clear();
  add_animation("default");
}
std::vector<std::string> SpriteFrames::get_animation_names() const {
  std::vector<std::string> out;
  for (const Animation& a : animations_) out.push_back(a.name);
  return out;
}

double SpriteFrames::get_animation_speed(const std::string& name) const {
  const Animation* a = find(name);
  return a ? a->speed : 0.0;
}
void SpriteFrames::set_animation_speed(const std::string& name, double fps) {
  Animation* a = find(name);
  // Zero is accepted; NaN and infinity fail the finite test and leave the old speed.
  if (a && std::isfinite(fps) && fps >= 0) a->speed = fps;
}
bool SpriteFrames::get_animation_loop(const std::string& name) const {
  const Animation* a = find(name);
  return a && a->loop;
}
void SpriteFrames::set_animation_loop(const std::string& name, bool loop) {
  if (Animation* a = find(name)) a->loop = loop;
}

int SpriteFrames::get_frame_count(const std::string& name) const {
  const Animation* a = find(name);
  return a ? int(a->frames.size()) : 0;
}

void SpriteFrames::add_frame(const std::string& name, std::shared_ptr<Texture> texture,
                             double duration, int at) {
  // Does nothing for a known name, so the lookup below cannot return null.
  add_animation(name);
  Animation* a = find(name);
  SpriteFrame f;
  f.texture = std::move(texture);
  // A zero, negative or non-finite duration becomes 1, so each stored frame has a positive length.
  f.duration = std::isfinite(duration) && duration > 0 ? duration : 1.0;
  if (at < 0 || at >= int(a->frames.size()))
    a->frames.push_back(std::move(f));
  else
    a->frames.insert(a->frames.begin() + at, std::move(f));
}

void SpriteFrames::add_frame_region(const std::string& name, std::shared_ptr<Texture> sheet,
                                    Rect2 region, double duration) {
  add_frame(name, std::move(sheet), duration);
  // Relies on add_frame() having appended, its default, so that back() is the frame just added.
  SpriteFrame& f = find(name)->frames.back();
  f.region = region;
  f.has_region = true;
}

void SpriteFrames::add_frames_from_sheet(const std::string& name, std::shared_ptr<Texture> sheet,
                                         Vector2i frame_size, int row, int count) {
  add_animation(name);
  // The animation exists by now, so bad arguments still leave it behind, empty if it was new.
  if (frame_size.x <= 0 || frame_size.y <= 0 || count <= 0 || row < 0) return;
  // Without a sheet no width is known, so all the frames go on one row and keep their count, with
  // null textures.
  const int columns = sheet ? std::max(1, sheet->get_width() / frame_size.x) : count;
  for (int i = 0; i < count; ++i) {
    // A sheet 128 wide with 32 by 32 frames has 4 columns; from row 1, frame 5 lands in column 1
    // of row 2, at (32, 64).
    int col = i % columns;
    int r = row + i / columns;
    add_frame_region(
        name, sheet,
        Rect2(double(col) * frame_size.x, double(r) * frame_size.y, frame_size.x, frame_size.y));
  }
}

void SpriteFrames::remove_frame(const std::string& name, int index) {
  Animation* a = find(name);
  if (a && index >= 0 && index < int(a->frames.size())) a->frames.erase(a->frames.begin() + index);
}
void SpriteFrames::clear(const std::string& name) {
  if (Animation* a = find(name)) a->frames.clear();
}

// The pointer is valid only until the animation's frames or the list of animations change.
const SpriteFrame* SpriteFrames::get_frame(const std::string& name, int index) const {
  const Animation* a = find(name);
  if (!a || index < 0 || index >= int(a->frames.size())) return nullptr;
  return &a->frames[size_t(index)];
}
std::shared_ptr<Texture> SpriteFrames::get_frame_texture(const std::string& name, int index) const {
  const SpriteFrame* f = get_frame(name, index);
  return f ? f->texture : nullptr;
}
double SpriteFrames::get_frame_duration(const std::string& name, int index) const {
  const SpriteFrame* f = get_frame(name, index);
  return f ? f->duration : 1.0;
}

}  // namespace vellicor::engine
