#include "combat_ui/combat_floating_text.h"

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
using engine::Vector2;

namespace {

struct ComicStyle {
  double font_size;
  Color font, outline;
  int outline_size;
  double rotation_degrees;
};

// The role decides before the words do.
ComicStyle comic_style(const std::string& role, const std::string& text) {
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
  if (role == PresentationStep::FLOATING_TEXT_ROLE_DAMAGE) return Vector2(nudge, -44.0);
  if (role == PresentationStep::FLOATING_TEXT_ROLE_OUTCOME) return Vector2(-nudge, -92.0);
  return Vector2(nudge, -70.0);
}

engine::Label* CombatFloatingText::show(engine::Node& parent, int64_t counter, Vector2 target_point,
                                        const std::string& text, const std::string& role,
                                        const std::string& style) {
  if (engine::strip(text).empty()) return nullptr;
  const Vector2 size(WIDTH, HEIGHT);

  auto label =
      std::make_unique<engine::Label>(engine::format("ComicFloatingText%d", counter), text);
  label->set_mouse_filter(engine::Control::MOUSE_FILTER_IGNORE);
  label->set_horizontal_alignment(engine::HorizontalAlignment::CENTER);
  label->set_vertical_alignment(engine::Control::VerticalAlignment::CENTER);
  label->set_custom_minimum_size(size);
  label->set_size(size);
  label->set_pivot_offset(size * 0.5);
  label->set_z_index(180);
  label->set_meta(META_FLOATING_TEXT, true);
  label->set_meta("role", role);
  label->set_meta("style", style);

  const ComicStyle look = comic_style(role, text);
  if (auto font = floating_text_font()) label->add_theme_font_override("font", font);
  label->add_theme_font_size_override("font_size", look.font_size);
  label->add_theme_color_override("font_color", look.font);
  label->add_theme_color_override("font_outline_color", look.outline);
  label->add_theme_constant_override("outline_size", look.outline_size);
  label->set_rotation_degrees(look.rotation_degrees);

  const Vector2 position = target_point + role_offset(role, counter) - size * 0.5;
  label->set_position(position);

  const bool damage = role == PresentationStep::FLOATING_TEXT_ROLE_DAMAGE;
  const double scale_from = damage ? 0.82 : 0.74, scale_to = damage ? 1.05 : 1.12;
  const double rise = damage ? 34.0 : 48.0;
  label->set_scale(Vector2(scale_from, scale_from));
  engine::Label* shown = parent.add_child(std::move(label));

  engine::NodeRef<engine::Label> ref(shown);
  auto tween = shown->create_tween();
  if (!tween) return shown;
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
      ->tween_property<Vector2>([ref] { return ref ? ref->get_position() : Vector2(); },
                                [ref](Vector2 v) {
                                  if (ref) ref->set_position(v);
                                },
                                position - Vector2(0, rise), 0.74)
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
