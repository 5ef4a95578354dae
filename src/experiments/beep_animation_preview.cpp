/*
 * Loads numbered sprite frames for four directions and plays them side by side, in an attack or a
 * walk variant chosen by the kind given at construction. _ready builds one slot per direction with
 * title, counter and sprite, and collects them in a list whose index is also the slot number. Each
 * frame of the engine then calls advance, which moves one shared clock, asks frame_index for each
 * slot's picture and updates sprite and counter. The public settings for scale and layout are read
 * in _ready, so they must be set before it; the walk rates are read on every step.
 */
#include "experiments/beep_animation_preview.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/image/image.h"
#include "engine/render/resource_loader.h"
#include "engine/render/texture.h"
#include "experiments/demo_drawing.h"

namespace vellicor {

using engine::Color;
using engine::Vector2;

namespace {

const Color BACKDROP_COLOR(0.07, 0.06, 0.055, 1.0);
const Color PANEL_COLOR(1.0, 0.95, 0.85, 0.06);
const Color PANEL_OUTLINE_COLOR(0.86, 0.8, 0.68, 0.35);
const Color GROUND_COLOR(0.02, 0.015, 0.01, 0.9);
const Color TITLE_COLOR(0.95, 0.9, 0.8, 1.0);
const Color MUTED_COLOR(0.66, 0.61, 0.54, 1.0);

// Pads to two digits, so frame 7 of 12 reads "07 / 12"; larger numbers just grow wider.
std::string counter_text(int k, int n) {
  char text[48];
  std::snprintf(text, sizeof text, "%02d / %02d", k, n);
  return text;
}

bool is_frame_name(const std::string& name) {
  // Ten is the length of "frame_" plus ".png". Checking it first keeps size() - 4 from wrapping on
  // short names and stops prefix and suffix from overlapping.
  return name.size() >= 10 && name.rfind("frame_", 0) == 0 &&
         name.compare(name.size() - 4, 4, ".png") == 0;
}

engine::Label* make_label(engine::Node& parent, const char* name, Vector2 at, Color color,
                          double size, const std::string& text) {
  auto* l = parent.create_child<engine::Label>(name, text);
  l->set_position(at);
  l->set_mouse_filter(engine::Control::MOUSE_FILTER_IGNORE);
  l->add_theme_color_override("font_color", color);
  l->add_theme_font_size_override("font_size", size);
  return l;
}

}  // namespace

BeepAnimationPreview::BeepAnimationPreview(Kind kind)
    : Node2D(kind == Kind::ATTACK ? "BeepAttackAnimationTest" : "BeepWalkAnimationTest"),
      kind_(kind) {
  // Only the walk changes the default scale. It is set here rather than in _ready so that a value
  // assigned after construction still wins.
  if (kind == Kind::WALK) preview_scale = 0.3;
}

BeepAttackAnimationTest::BeepAttackAnimationTest() : BeepAnimationPreview(Kind::ATTACK) {}
BeepWalkAnimationTest::BeepWalkAnimationTest() : BeepAnimationPreview(Kind::WALK) {}

std::string BeepAnimationPreview::get_frame_root() const {
  return kind_ == Kind::ATTACK ? BeepAttackAnimationTest::FRAME_ROOT
                               : BeepWalkAnimationTest::FRAME_ROOT;
}

// Centre of a quarter of the width: at 1280, slot 0 lies at 160 and slot 3 at 1120.
double BeepAnimationPreview::slot_x(int slot) const {
  return viewport_size.x / 4.0 * (slot + 0.5);
}

// A frame that can't be read or decoded is logged and skipped, so the later ones move up and the
// list is shorter. A missing folder gives an empty list, which _ready shows as "missing frames".
std::vector<std::shared_ptr<engine::Texture>> BeepAnimationPreview::load_frames(
    const std::string& direction) const {
  const char* what = kind_ == Kind::ATTACK ? "attack" : "walk";
  const std::string folder = get_frame_root() + "/" + direction;
  std::vector<std::shared_ptr<engine::Texture>> frames;
  engine::DirListing listing = engine::list_dir(engine::ResourceLoader::resolve(folder));
  if (!listing.ok) {
    engine::log_warn(std::string("Missing Beep ") + what + " frame directory: " + folder);
    return frames;
  }
  std::vector<std::string> names = listing.files;
  // The order of the directory listing is not relied on. As strings, "frame_10.png" sorts before
  // "frame_2.png".
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (!is_frame_name(name)) continue;
    const std::string path = folder + "/" + name;
    if (auto cached = engine::ResourceLoader::get_cached_texture(path)) {
      frames.push_back(cached);
      continue;
    }
    engine::BytesFile file = engine::read_bytes_file(engine::ResourceLoader::resolve(path));
    if (!file.ok || file.bytes.empty()) {
      engine::log_warn(std::string("Could not read Beep ") + what + " frame: " + path);
      continue;
    }
    engine::ImageResult image = engine::load_image_bytes(file.bytes);
    if (!image.ok) {
      engine::log_warn(std::string("Could not load Beep ") + what + " frame: " + path);
      continue;
    }
    frames.push_back(engine::ImageTexture::create_from_image(image.image));
  }
  return frames;
}

void BeepAnimationPreview::_ready() {
  const bool attack = kind_ == Kind::ATTACK;
  for (int i = 0; i < int(DIRECTIONS.size()); ++i) {
    std::string direction = DIRECTIONS[size_t(i)];
    std::string title = direction;
    // The cast matters because toupper is undefined for negative values, which a plain char can
    // hold.
    for (char& c : title) c = char(std::toupper(static_cast<unsigned char>(c)));
    std::string cap = title.substr(0, 1) + direction.substr(1);
    auto* slot = create_child<engine::Node2D>(cap + "Slot");
    slot->set_position(Vector2(slot_x(i), attack ? 382 : 496));
    make_label(*slot, "Title", attack ? Vector2(-60, -266) : Vector2(-70, -254), TITLE_COLOR, 20,
               title);
    engine::Label* counter =
        make_label(*slot, "FrameCounter", attack ? Vector2(-60, -238) : Vector2(-70, -226),
                   MUTED_COLOR, 16, "-- / --");
    auto* sprite = slot->create_child<engine::Sprite2D>("Sprite");
    sprite->set_centered(true);
    double scale = preview_scale;
    // Only the south attack frames are shifted and enlarged: 0.46 * 1.3437 gives a scale of about
    // 0.618.
    if (attack && direction == "south") {
      sprite->set_position(south_preview_offset);
      scale *= south_preview_scale_multiplier;
    }
    sprite->set_scale(Vector2(scale, scale));

    DirectionEntry entry;
    entry.direction = direction;
    entry.frames = load_frames(direction);
    entry.sprite = sprite;
    entry.counter = counter;
    if (entry.frames.empty()) {
      counter->set_text("missing frames");
    } else {
      sprite->set_texture(entry.frames.front());
      counter->set_text(counter_text(1, int(entry.frames.size())));
    }
    // Pushed even without frames, so that an entry's index stays equal to its slot number.
    entries_.push_back(std::move(entry));
  }
  if (attack) {
    engine::Label* status = make_label(*this, "Status", Vector2(36, 660), MUTED_COLOR, 16, "");
    int n_min = 0;
    for (const DirectionEntry& e : entries_) {
      int n = int(e.frames.size());
      // Zero means no count yet. Empty directions are passed over, or one missing folder would set
      // the minimum to zero.
      if (n > 0) n_min = n_min == 0 ? n : std::min(n_min, n);
    }
    // With 12 and 8 frames at 12 per second, the loop lasts 8 / 12, about 0.67 s. The lower bound
    // on the rate prevents a division by zero, and with no frames at all the loop is 1 s.
    loop_duration_ = n_min > 0 ? n_min / std::max(playback_fps, 0.001) : 1.0;
    char text[192];
    std::snprintf(text, sizeof text,
                  "Beep attack animation test: all directions synced to %.2fs loops, sword "
                  "omitted for dynamic weapon attachment",
                  loop_duration_);
    status->set_text(text);
  }
  set_process(true);
  queue_redraw();
}

int BeepAnimationPreview::frame_index(int slot, int n, double t) const {
  if (n <= 1) return 0;
  if (kind_ == Kind::ATTACK) {
    // Maps the position in the common loop onto n frames, so longer directions play faster. At t =
    // 0.3 in a loop of 0.67 s, 45 percent has passed: index 5 of 12 frames, index 3 of 8.
    const double d = std::max(loop_duration_, 0.001);
    const double k = std::floor(floored_mod(t, d) / d * n);
    // The clamp catches a rounding up to n at the very end of the loop.
    return std::isfinite(k) ? std::clamp(int(k), 0, n - 1) : 0;
  }
  // Slots 0 and 2 are north and south in DIRECTIONS; reordering that array would need a change
  // here.
  const bool frontal = slot == 0 || slot == 2;
  const double product = std::floor(t * (frontal ? frontal_playback_fps : playback_fps));
  // A floored modulo: a negative rate counts backwards, never out of the list.
  if (!std::isfinite(product)) return 0;
  // At t = 1 with 8 frames, a rate of 9 gives index 1 and a rate of 12 gives index 4.
  return std::clamp(int(floored_mod(product, n)), 0, n - 1);
}

void BeepAnimationPreview::advance(double delta) {
  elapsed_ += delta;
  for (int i = 0; i < int(entries_.size()); ++i) {
    DirectionEntry& e = entries_[size_t(i)];
    const int n = int(e.frames.size());
    if (n < 1) continue;
    const int k = frame_index(i, n, elapsed_);
    // Sprite and label are held by NodeRef and tested on every step, since the nodes may be gone
    // while the entry remains.
    if (engine::Sprite2D* s = e.sprite.get()) s->set_texture(e.frames[size_t(k)]);
    if (engine::Label* c = e.counter.get()) c->set_text(counter_text(k + 1, n));
  }
}

void BeepAnimationPreview::_draw() {
  const bool attack = kind_ == Kind::ATTACK;
  draw_rect(engine::Rect2(Vector2(), viewport_size), BACKDROP_COLOR);
  for (int i = 0; i < 4; ++i) {
    const double x = slot_x(i);
    const engine::Rect2 panel =
        attack ? engine::Rect2(x - 132, 92, 264, 548) : engine::Rect2(x - 154, 84, 308, 564);
    draw_rect(panel, PANEL_COLOR);
    draw_rect(panel, PANEL_OUTLINE_COLOR, false, 2.0);
    const double half = attack ? 104 : 116;
    draw_line(Vector2(x - half, 586), Vector2(x + half, 586), GROUND_COLOR, 2.0);
  }
}

}  // namespace vellicor
