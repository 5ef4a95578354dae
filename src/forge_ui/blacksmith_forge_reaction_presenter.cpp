#include "forge_ui/blacksmith_forge_reaction_presenter.h"

#include "engine/core/log.h"
#include "engine/render/resource_loader.h"
#include "engine/render/texture.h"
#include "engine/scene/tween.h"

namespace vellicor {

using engine::Color;
using engine::Dictionary;
using engine::Vector2;

namespace {

using Anim = ReactionAnimation;

engine::TransitionType transition_of(Anim::Easing e) {
  return e == Anim::Easing::BACK_OUT ? engine::TransitionType::BACK : engine::TransitionType::SINE;
}

engine::EaseType ease_of(Anim::Easing e) {
  return e == Anim::Easing::SINE_IN_OUT ? engine::EaseType::IN_OUT : engine::EaseType::OUT;
}

// The stand-in's colour per reaction, so the reactions still read apart.
Color stand_in_colour(const std::string& reaction) {
  if (reaction == BlacksmithForgeReactions::REACTION_IMPACT) return Color(0.55, 0.47, 0.34, 1.0);
  if (reaction == BlacksmithForgeReactions::REACTION_HEAVY) return Color(0.62, 0.44, 0.22, 1.0);
  if (reaction == BlacksmithForgeReactions::REACTION_STRAIN) return Color(0.5, 0.36, 0.3, 1.0);
  if (reaction == BlacksmithForgeReactions::REACTION_CRACK) return Color(0.45, 0.22, 0.18, 1.0);
  return Color(0.42, 0.38, 0.32, 1.0);
}

}  // namespace

BlacksmithForgeReactionPresenter::BlacksmithForgeReactionPresenter()
    : BlacksmithForgeReactionPresenter("BlacksmithReaction") {}

BlacksmithForgeReactionPresenter::BlacksmithForgeReactionPresenter(std::string name)
    : engine::TextureRect(std::move(name)) {
  // Presses pass through to what lies below; the portrait fills the control,
  // aspect kept and centred, whatever the texture's own size.
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  set_expand_mode(EXPAND_IGNORE_SIZE);
  set_stretch_mode(STRETCH_KEEP_ASPECT_CENTERED);
  // At rest between reactions the portrait is one still picture.
  set_picture_cached(true);
}

void BlacksmithForgeReactionPresenter::_ready() {
  set_pivot_offset(get_size() * 0.5);
  set_process(true);
  reset_reaction(false);
}

void BlacksmithForgeReactionPresenter::_notification(int what) {
  engine::TextureRect::_notification(what);
  if (what == engine::NOTIFICATION_RESIZED) set_pivot_offset(get_size() * 0.5);
}

void BlacksmithForgeReactionPresenter::_process(double delta) {
  if (clock_.advance(delta)) show_reaction(REACTION_IDLE, 0.0, true);
}

void BlacksmithForgeReactionPresenter::reset_reaction(bool animate) {
  show_reaction(REACTION_IDLE, 0.0, animate);
}

// A strike's reaction returns to idle after its default time; a finished
// blade's stays.
std::string BlacksmithForgeReactionPresenter::show_for_strike(const Dictionary& strike) {
  const std::string reaction = reaction_for_strike(strike);
  show_reaction(reaction, -1.0, true);
  return reaction;
}

std::string BlacksmithForgeReactionPresenter::show_for_strike(const ForgeStrikeResult& strike) {
  const std::string reaction = BlacksmithForgeReactions::reaction_for_strike(strike);
  show_reaction(reaction, -1.0, true);
  return reaction;
}

std::string BlacksmithForgeReactionPresenter::show_for_finish(const Dictionary& result) {
  const std::string reaction = reaction_for_finish(result);
  show_reaction(reaction, 0.0, true);
  return reaction;
}

std::string BlacksmithForgeReactionPresenter::show_for_finish(const ForgeResult& result) {
  const std::string reaction = BlacksmithForgeReactions::reaction_for_finish(result);
  show_reaction(reaction, 0.0, true);
  return reaction;
}

void BlacksmithForgeReactionPresenter::show_reaction(std::string_view reaction,
                                                     double return_seconds, bool animate) {
  const std::string name = clock_.show(reaction, return_seconds);
  std::shared_ptr<engine::Texture> texture = portrait(name);
  set_texture(texture);
  queue_redraw();  // the stand-in changes colour too
  if (animate) {
    play_animation(name);
  } else {
    // A tween already running finishes on its own.
    put_at_rest();
  }
  reaction_changed.emit(name, texture);
}

std::shared_ptr<engine::Texture> BlacksmithForgeReactionPresenter::portrait(
    const std::string& reaction) {
  const std::string path = BlacksmithForgeReactions::portrait_path(reaction);
  // The loader keeps what it loaded. It is asked to load only when the file
  // is there, so a portrait not yet generated is looked for again at the
  // next show.
  std::shared_ptr<engine::Texture> texture = engine::ResourceLoader::get_cached_texture(path);
  const bool there = engine::ResourceLoader::exists(path);
  if (!texture && there) texture = engine::ResourceLoader::load_texture(path);
  // A portrait that is there but cannot be read has had its one warning
  // from the loader, which names the file; this one is for none at all.
  if (!texture && !there) {
    engine::log_warn_once(
        "blacksmith portraits missing under assets/generated/characters/forge_reactions; "
        "drawing a plain stand-in");
  }
  return texture;
}

void BlacksmithForgeReactionPresenter::put_at_rest() {
  set_scale(Vector2(1.0f, 1.0f));
  set_rotation(0.0);
  set_modulate(Color(1, 1, 1, 1));
}

void BlacksmithForgeReactionPresenter::play_animation(const std::string& reaction) {
  if (tween_) tween_->kill();
  tween_.reset();
  set_pivot_offset(get_size() * 0.5);
  put_at_rest();
  const Anim a = Anim::for_reaction(reaction);
  set_scale(a.start.scale);
  set_rotation(a.start.rotation);
  set_modulate(Color(1, 1, 1, a.start.alpha));

  tween_ = create_tween();
  tween_->set_trans(transition_of(a.easing)).set_ease(ease_of(a.easing));
  for (const auto& step : a.steps) {
    bool first = true;
    for (const Anim::Change& c : step) {
      if (!first) tween_->parallel();
      first = false;
      switch (c.property) {
        case Anim::Property::SCALE:
          tween_->tween_property<Vector2>([this] { return get_scale(); },
                                          [this](Vector2 v) { set_scale(v); },
                                          Vector2(float(c.to), float(c.to)), c.seconds);
          break;
        case Anim::Property::ROTATION:
          tween_->tween_property<double>([this] { return get_rotation(); },
                                         [this](double v) { set_rotation(v); }, c.to, c.seconds);
          break;
        case Anim::Property::ALPHA:
          // The colour stays white; only its alpha moves.
          tween_->tween_property<Color>([this] { return get_modulate(); },
                                        [this](Color v) { set_modulate(v); }, Color(1, 1, 1, c.to),
                                        c.seconds);
          break;
      }
    }
  }
}

void BlacksmithForgeReactionPresenter::_draw() {
  if (get_texture()) {
    engine::TextureRect::_draw();
    return;
  }
  const Vector2 size = get_size();
  if (size.x <= 0 || size.y <= 0) return;
  // A plain card in the portrait's place: the reaction's colour and a frame.
  draw_rect(engine::Rect2(Vector2(), size), stand_in_colour(clock_.reaction()));
  draw_rect(engine::Rect2(Vector2(), size), Color(0.18, 0.13, 0.09, 1.0), false, 2.0);
}

}  // namespace vellicor
