/*
 * Builds short-lived combat labels, places them clear of one another and animates them under a
 * parent node. show() takes a look from the role and words, measures the letters, asks
 * stacking_offset for a free spot and starts three tweens that run together. What a text needs
 * later is kept as metadata on its own label. The rise tween and follow_targets() both compute the
 * position as the stored start minus the stored rise, so they can interleave in either order.
 * snapshots() finds its labels by the same metadata flag.
 */
#include "combat_ui/combat_floating_text.h"

#include <algorithm>
#include <cmath>

#include "combat/combat_event.h"
#include "engine/core/text.h"
#include "engine/render/font.h"
#include "engine/render/resource_loader.h"
#include "engine/scene/tween.h"
#include "engine/ui/label.h"
#include "game_assets/game_fonts.h"

namespace vellicor {

using engine::Array;
using engine::Color;
using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;

namespace {

// The font size is multiplied by the placement's scale in show(); outline width and tilt are used
// as they stand.
struct ComicStyle {
  double font_size;
  Color font, outline;
  int outline_size;
  double rotation_degrees;
};

// The role decides before the words do.
ComicStyle comic_style(const std::string& role, const std::string& text) {
  // Lowercasing makes the word tests ignore case, and their order matters because the first match
  // wins. "Critical Hit!" holds both "crit" and "hit" and gets the 52-pixel crit look; with the
  // tests swapped it would look like a plain hit.
  const std::string lower = engine::lower(text);
  if (role == PresentationStep::FLOATING_TEXT_ROLE_DAMAGE)
    return {40, {1.0, 0.91, 0.48, 1.0}, {0.24, 0.08, 0.03, 1.0}, 6, 3};
  if (engine::contains(lower, "crit"))
    return {52, {1.0, 0.36, 0.16, 1.0}, {0.12, 0.025, 0.018, 1.0}, 8, -5};
  if (engine::contains(lower, "miss"))
    return {42, {0.79, 0.88, 0.98, 1.0}, {0.1, 0.11, 0.22, 1.0}, 6, -7};
  if (engine::contains(lower, "blocked"))
    return {40, {0.72, 0.96, 1.0, 1.0}, {0.04, 0.14, 0.2, 1.0}, 6, 5};
  if (engine::contains(lower, "hit"))
    return {46, {1.0, 0.89, 0.38, 1.0}, {0.16, 0.055, 0.025, 1.0}, 6, -3};
  return {36, {0.98, 0.84, 0.32, 1.0}, {0.13, 0.06, 0.035, 1.0}, 6, 0};
}

std::shared_ptr<engine::Font> floating_text_font() {
  if (auto font = engine::ResourceLoader::load_font(ROCKNROLL_FONT_ASSET)) return font;
  return get_font_face(FontFace::ROCKNROLL);
}

}  // namespace

Vector2 CombatFloatingText::role_offset(const std::string& role, int64_t counter) {
  const double nudge = counter % 2 == 0 ? -14.0 : 14.0;
  // The outcome takes the nudge with its sign turned. With counter 4 a damage text stands at x -14
  // and an outcome at x +14 and 48 pixels higher, so the two of one counter part to both sides.
  if (role == PresentationStep::FLOATING_TEXT_ROLE_DAMAGE) return Vector2(nudge, -44.0);
  if (role == PresentationStep::FLOATING_TEXT_ROLE_OUTCOME) return Vector2(-nudge, -92.0);
  return Vector2(nudge, -70.0);
}

double CombatFloatingText::scale_for_tile(double tile_size) {
  // NaN, infinite, zero and negative tile sizes give full size. Otherwise a 30-pixel tile gives
  // 0.75, and a 10-pixel tile is held at 0.5.
  if (!std::isfinite(tile_size) || tile_size <= 0.0) return 1.0;
  return std::clamp(tile_size / 40.0, 0.5, 1.0);
}

Rect2 CombatFloatingText::text_band(const engine::Label& label) {
  const std::shared_ptr<engine::Font> font = label.get_theme_font();
  const double size = label.get_theme_font_size();
  // A label still growing has a scale below 1 but is counted at 1, so a newcomer doesn't take room
  // the text is about to fill.
  const double scale = std::max<double>(label.get_scale().x, 1.0);
  // Without a font the width is estimated at 0.6 of the font size per character: 5 characters at
  // size 40 give 120 pixels.
  const double width = (font ? font->get_string_size(label.get_text(), size).x
                             : size * 0.6 * label.get_text().size()) *
                       scale;
  const double height = size * scale;
  // The label's box has one fixed size whatever the text, so the band is built around the box's
  // centre from the letters' own measure. show() puts the pivot at that centre, which is why
  // scaling leaves it in place.
  const Vector2 centre = label.get_position() + label.get_size() * 0.5;
  return Rect2(centre.x - width / 2.0, centre.y - height / 2.0, width, height);
}

double CombatFloatingText::stacking_offset(Rect2 band, const std::vector<Rect2>& taken,
                                           Rect2 keep_inside, double rise) {
  const bool bounded = keep_inside.size.x > 0.0f && keep_inside.size.y > 0.0f;
  auto fits = [&](double dy) {
    const Rect2 b(band.position.x, band.position.y + dy, band.size.x, band.size.y);
    // The text only travels upward, so the top edge is tested after the full rise and the bottom
    // edge before it. With the stage top at 0 and a rise of 48, a band at y 30 fails because it
    // would end at -18. Left and right edges are not tested.
    if (bounded &&
        (b.position.y - rise < keep_inside.position.y || b.end().y > keep_inside.end().y))
      return false;
    for (const Rect2& t : taken)
      if (b.intersects(t)) return false;
    return true;
  };
  // The 4 extra pixels leave a gap between stacked bands. A band 46 high is tried at 0, -50, +50,
  // -100, +100 and so on to 350 either way.
  const double step = band.size.y + 4.0;
  // Up first (the way texts rise), then down; a bounded stage may first
  // need the band pushed down to let it rise at all.
  for (int i = 0; i < 8; ++i) {
    if (fits(-step * i)) return -step * i;
    if (i > 0 && fits(step * i)) return step * i;
  }
  if (bounded) {
    // The smallest downward shift that lets the band finish its rise inside the stage: a band at y
    // 20 with a rise of 48 under a top of 0 needs 28. The steps then go on from there, which finds
    // places the whole steps above jump over.
    const double low = keep_inside.position.y + rise - band.position.y;
    if (low > 0.0)
      for (int i = 0; i < 8; ++i)
        if (fits(low + step * i)) return low + step * i;
  }
  return 0.0;
}

engine::Label* CombatFloatingText::show(engine::Node& parent, int64_t counter, Vector2 target_point,
                                        const std::string& text, const std::string& role,
                                        const std::string& style, const Placement& placement) {
  if (engine::strip(text).empty()) return nullptr;
  const Vector2 size(WIDTH, HEIGHT);
  const double text_scale = std::clamp(engine::finite_or(placement.scale, 1.0), 0.5, 1.0);

  auto label =
      std::make_unique<engine::Label>(engine::format("ComicFloatingText%d", counter), text);
  label->set_mouse_filter(engine::Control::MOUSE_FILTER_IGNORE);
  label->set_horizontal_alignment(engine::HorizontalAlignment::CENTER);
  label->set_vertical_alignment(engine::Control::VerticalAlignment::CENTER);
  label->set_custom_minimum_size(size);
  label->set_size(size);
  // Growth and tilt turn about the middle of the box; text_band() relies on this.
  label->set_pivot_offset(size * 0.5);
  label->set_z_index(180);
  label->set_meta(META_FLOATING_TEXT, true);
  label->set_meta("role", role);
  label->set_meta("style", style);

  const ComicStyle look = comic_style(role, text);
  if (auto font = floating_text_font()) label->add_theme_font_override("font", font);
  // Rounded to whole pixels: a 46-pixel hit at scale 0.75 is 34.5 and becomes 35.
  label->add_theme_font_size_override("font_size", std::round(look.font_size * text_scale));
  label->add_theme_color_override("font_color", look.font);
  label->add_theme_color_override("font_outline_color", look.outline);
  label->add_theme_constant_override("outline_size", look.outline_size);
  label->set_rotation_degrees(look.rotation_degrees);

  const bool damage = role == PresentationStep::FLOATING_TEXT_ROLE_DAMAGE;
  const double scale_from = damage ? 0.82 : 0.74, scale_to = damage ? 1.05 : 1.12;
  const double rise = (damage ? 34.0 : 48.0) * text_scale;
  // The position is the box's top left corner, hence the half size taken off. Damage with counter
  // 0 at full scale over (300, 200) starts at (166, 115).
  Vector2 position = target_point + role_offset(role, counter) * text_scale - size * 0.5;
  label->set_position(position);
  // The final scale is set only for measuring, so that text_band() below sees the grown width. The
  // starting scale replaces it once the place is chosen.
  label->set_scale(Vector2(scale_to, scale_to));
  // The bands of the texts still floating, as they stand now; the new text
  // takes the first place clear of them.
  std::vector<Rect2> taken;
  // This runs before the new label joins the parent; otherwise it would find its own band taken.
  for (int i = 0; i < parent.get_child_count(); ++i) {
    const auto* other = dynamic_cast<const engine::Label*>(parent.get_child(i));
    if (other && other->get_meta(META_FLOATING_TEXT, false).as_bool() &&
        !other->is_queued_for_deletion())
      taken.push_back(text_band(*other));
  }
  position.y += stacking_offset(text_band(*label), taken, placement.keep_inside, rise);
  label->set_position(position);
  label->set_scale(Vector2(scale_from, scale_from));
  // The rise is kept apart from where it starts, so that a text follows its
  // unit when the stage is laid out again while it floats.
  label->set_meta(META_TARGET_ID, placement.target_id);
  label->set_meta(META_TARGET_POINT, target_point);
  label->set_meta(META_START, position);
  label->set_meta(META_RISEN, 0.0);
  engine::Label* shown = parent.add_child(std::move(label));

  // The callbacks hold this reference and test it before use, so a label freed before its tween
  // ends is simply left alone.
  engine::NodeRef<engine::Label> ref(shown);
  auto tween = shown->create_tween();
  if (!tween) return shown;
  // All three tweens start together. The fade lasts longest, 0.26 of delay plus 0.58, so
  // `finished` comes at 0.84 s, after the growth (0.14) and the rise (0.74).
  tween->set_parallel(true);
  tween
      ->tween_property<Vector2>([ref] { return ref ? ref->get_scale() : Vector2(1, 1); },
                                [ref](Vector2 v) {
                                  if (ref) ref->set_scale(v);
                                },
                                Vector2(scale_to, scale_to), 0.14)
      .set_trans(engine::TransitionType::BACK)
      .set_ease(engine::EaseType::OUT);
  tween
      ->tween_property<double>(
          [ref] { return ref ? ref->get_meta(META_RISEN, 0.0).as_float() : 0.0; },
          [ref](double risen) {
            if (!ref) return;
            ref->set_meta(META_RISEN, risen);
            // Computed afresh from the stored start rather than added to the current position, so
            // a start moved by follow_targets() in mid-rise is picked up at the next step.
            ref->set_position(ref->get_meta(META_START, Vector2()).as_vector2() -
                              Vector2(0, risen));
          },
          rise, 0.74)
      .set_trans(engine::TransitionType::CUBIC)
      .set_ease(engine::EaseType::OUT);
  tween
      ->tween_property<double>([ref] { return ref ? double(ref->get_modulate().a) : 1.0; },
                               [ref](double a) {
                                 if (!ref) return;
                                 Color c = ref->get_modulate();
                                 c.a = float(a);
                                 ref->set_modulate(c);
                               },
                               0.0, 0.58)
      .set_delay(0.26)
      .set_trans(engine::TransitionType::CUBIC)
      .set_ease(engine::EaseType::IN);
  tween->finished.connect(shown, [ref] {
    if (ref) ref->queue_free();
  });
  return shown;
}

void CombatFloatingText::follow_targets(
    engine::Node& parent,
    const std::function<std::optional<Vector2>(const std::string&)>& point_of) {
  for (int i = 0; i < parent.get_child_count(); ++i) {
    auto* label = dynamic_cast<engine::Label*>(parent.get_child(i));
    if (!label || !label->get_meta(META_FLOATING_TEXT, false).as_bool()) continue;
    const std::string id = label->get_meta(META_TARGET_ID, "").as_string();
    if (id.empty()) continue;
    const std::optional<Vector2> now = point_of(id);
    // The stored target point is left as it was, so a later call that does get a point applies the
    // whole move since then.
    if (!now) continue;
    const Vector2 was = label->get_meta(META_TARGET_POINT, *now).as_vector2();
    // The start shifts by as much as the target did. If the target goes from (300, 200) to (340,
    // 200), a start of (166, 115) becomes (206, 115), and with 10 pixels risen the text stands at
    // y 105.
    const Vector2 start =
        label->get_meta(META_START, label->get_position()).as_vector2() + (*now - was);
    // Storing the new point makes the next call measure from here; a repeated call with the same
    // point moves nothing.
    label->set_meta(META_TARGET_POINT, *now);
    label->set_meta(META_START, start);
    label->set_position(start - Vector2(0, label->get_meta(META_RISEN, 0.0).as_float()));
  }
}

Array CombatFloatingText::snapshots(const engine::Node& parent) {
  Array out;
  for (int i = 0; i < parent.get_child_count(); ++i) {
    const auto* label = dynamic_cast<const engine::Label*>(parent.get_child(i));
    if (!label || !label->get_meta(META_FLOATING_TEXT, false).as_bool()) continue;
    const std::shared_ptr<engine::Font> font = label->get_theme_font();
    out.push_back(Dictionary{{"text", label->get_text()},
                             {"role", label->get_meta("role", "")},
                             {"style", label->get_meta("style", "")},
                             {"font_path", font ? font->get_path() : std::string()},
                             {"font_size", label->get_theme_font_size()},
                             {"position", label->get_position()}});
  }
  return out;
}

}  // namespace vellicor
