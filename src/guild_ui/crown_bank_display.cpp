/*
 * Shows a balance that counts towards its new value while a small toast shows the amount gained or
 * lost. Animated changes go through start_change, which updates the real balance at once and
 * restarts two clocks, one for the count and one for the toast. _process advances the clocks, and
 * layout_children and refresh_labels derive positions, scale, shake and opacity from them. So
 * current_ and balance hold the true amount, while displayed_ may lag behind.
 */
#include "guild_ui/crown_bank_display.h"

#include <algorithm>
#include <cmath>

#include "economy/player_bank.h"
#include "engine/render/resource_loader.h"
#include "engine/render/style_box.h"
#include "engine/render/texture.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"

namespace vellicor {

using engine::Color;
using engine::Vector2;

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double SHAKE_SECONDS = 0.36;
constexpr double TOAST_FADE_START = CrownBankDisplay::DELTA_TOAST_SECONDS * 0.52;
const Vector2 DEFAULT_MINIMUM_SIZE(176, 50);

Color hex(const char* h) {
  return Color::from_hex(h);
}

}  // namespace

CrownBankDisplay::CrownBankDisplay() : CrownBankDisplay("CrownBankDisplay") {}

CrownBankDisplay::CrownBankDisplay(std::string name) : Control(std::move(name)) {
  create_child<engine::TextureRect>("CapIcon");
  create_child<engine::Label>("BalanceLabel");
  create_child<engine::Label>("DeltaLabel");
}

engine::Label* CrownBankDisplay::get_balance_label() const {
  return get_node_as<engine::Label>("BalanceLabel");
}
engine::Label* CrownBankDisplay::get_delta_label() const {
  return get_node_as<engine::Label>("DeltaLabel");
}
engine::TextureRect* CrownBankDisplay::get_cap_icon() const {
  return get_node_as<engine::TextureRect>("CapIcon");
}

// Takes the larger value on each axis: a size of 100 by 60 with a minimum of 176 by 50 gives 176
// by 60.
Vector2 CrownBankDisplay::panel_size() const {
  Vector2 s = get_size(), m = get_combined_minimum_size();
  return Vector2(std::max(s.x, m.x), std::max(s.y, m.y));
}

void CrownBankDisplay::_enter_tree() {
  // Only raises the minimum, so a larger one set by the owner survives: 200 by 30 becomes 200 by
  // 50.
  Vector2 m = get_custom_minimum_size();
  set_custom_minimum_size(
      Vector2(std::max(m.x, DEFAULT_MINIMUM_SIZE.x), std::max(m.y, DEFAULT_MINIMUM_SIZE.y)));
  // Has to follow the raised minimum, which the combined size takes in; a size already positive on
  // both axes is kept.
  if (!(get_size().x > 0) || !(get_size().y > 0)) set_size(get_combined_minimum_size());
  // Runs on the first entry only, taking whatever the public balance field holds, with negatives
  // as 0. Entering the tree again keeps the amounts as they were.
  if (!started_) {
    balance = std::max<int64_t>(balance, 0);
    current_ = displayed_ = count_start_ = count_target_ = balance;
    started_ = true;
  }
  // A texture assigned before entry wins over the default, and the existence check avoids loading
  // a picture that is not there.
  if (!currency_texture && engine::ResourceLoader::exists(DEFAULT_ICON_PATH))
    currency_texture = engine::ResourceLoader::load_texture(DEFAULT_ICON_PATH);
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  if (engine::TextureRect* icon = get_cap_icon()) {
    icon->set_texture(currency_texture);
    icon->set_expand_mode(engine::TextureRect::EXPAND_IGNORE_SIZE);
    icon->set_stretch_mode(engine::TextureRect::STRETCH_KEEP_ASPECT_CENTERED);
    icon->set_mouse_filter(MOUSE_FILTER_IGNORE);
  }
  auto style = [](engine::Label* l, double size, Color color, engine::HorizontalAlignment a) {
    if (!l) return;
    l->add_theme_font_size_override("font_size", size);
    l->add_theme_color_override("font_color", color);
    l->add_theme_color_override("font_outline_color", hex("090604dd"));
    l->add_theme_constant_override("outline_size", 2);
    l->set_horizontal_alignment(a);
    l->set_vertical_alignment(VerticalAlignment::CENTER);
    l->set_clip_text(true);
    l->set_mouse_filter(MOUSE_FILTER_IGNORE);
  };
  style(get_balance_label(), 24, hex("fff0c4"), engine::HorizontalAlignment::LEFT);
  style(get_delta_label(), 17, hex("ffd36d"), engine::HorizontalAlignment::CENTER);
  if (engine::Label* d = get_delta_label()) d->set_visible(false);
  layout_children();
  refresh_labels();
  set_process(true);
  queue_redraw();
}

void CrownBankDisplay::_notification(int what) {
  Control::_notification(what);
  // A resize before entry needs no work here, since _enter_tree lays the children out itself.
  if (what == engine::NOTIFICATION_RESIZED && is_inside_tree()) {
    layout_children();
    queue_redraw();
  }
}

// Compares with the true amount, not the displayed one. An animated call for the value already
// held therefore takes the plain path below, which ends a running count and toast at once. That
// path does not emit balance_changed.
void CrownBankDisplay::set_balance(int64_t value, bool animate) {
  const int64_t v = std::max<int64_t>(value, 0);
  if (animate && v != current_) {
    start_change(v - current_);
    return;
  }
  current_ = displayed_ = count_start_ = count_target_ = v;
  balance = v;
  // Both clocks jump to their full length, as if the animation had run out.
  count_elapsed_ = BALANCE_ANIMATION_SECONDS;
  toast_elapsed_ = DELTA_TOAST_SECONDS;
  delta_text_.clear();
  state_ = STATE_NEUTRAL;
  layout_children();
  refresh_labels();
  queue_redraw();
}

void CrownBankDisplay::apply_delta(int64_t delta) {
  if (delta != 0) start_change(delta);
}

// Works with the change that really happens, not the one requested: a balance of 30 with -50
// becomes 0 and the toast reads "-30". A further loss at 0 returns early, with no toast and no
// signal.
void CrownBankDisplay::start_change(int64_t requested) {
  const int64_t previous = current_;
  // Saturates: a huge request must not wrap the balance around.
  current_ = std::max<int64_t>(saturating_add(previous, requested), 0);
  const int64_t actual = current_ - previous;
  if (actual == 0) return;
  balance = current_;
  // Starts from the number on show, so a change during a count does not make it jump: at 120 on
  // the way from 100 to 150, a gain of 10 counts from 120 to 160, with "+10" in the toast.
  count_start_ = displayed_;
  count_target_ = current_;
  count_elapsed_ = 0.0;
  toast_elapsed_ = 0.0;
  state_ = actual > 0 ? STATE_GAIN : STATE_LOSS;
  delta_text_ = actual > 0 ? "+" + std::to_string(actual) : std::to_string(actual);
  layout_children();
  refresh_labels();
  // Emitted once the fields and labels agree, so a listener that reads the display back sees the
  // new state.
  balance_changed.emit(previous, current_, actual);
  queue_redraw();
}

void CrownBankDisplay::_process(double delta) {
  const double dt = std::max(delta, 0.0);
  bool ran = false;
  if (counting()) {
    count_elapsed_ = std::min(count_elapsed_ + dt, BALANCE_ANIMATION_SECONDS);
    double x = std::clamp(count_elapsed_ / BALANCE_ANIMATION_SECONDS, 0.0, 1.0);
    // Cubic ease-out, fast at first and slow at the end: halfway through, p is 1 - 0.125 = 0.875,
    // so a count from 100 to 200 already shows 188.
    double p = 1.0 - std::pow(1.0 - x, 3.0);
    displayed_ = int64_t(
        engine::round_half_away(double(count_start_) + double(count_target_ - count_start_) * p));
    ran = true;
  }
  if (state_ != STATE_NEUTRAL) {
    toast_elapsed_ = std::min(toast_elapsed_ + dt, DELTA_TOAST_SECONDS);
    // Going neutral hides the toast and returns the panel and label colours to normal.
    if (toast_elapsed_ >= DELTA_TOAST_SECONDS) {
      state_ = STATE_NEUTRAL;
      delta_text_.clear();
    }
    ran = true;
  }
  // Frames with no count or toast running skip the layout and the redraw.
  if (ran) {
    layout_children();
    refresh_labels();
    queue_redraw();
  }
}

// Half a sine wave over the count, so the icon starts and ends at its normal size. The peak at the
// midpoint is 1.11 for a gain and 0.965 for a loss.
double CrownBankDisplay::get_icon_scale() const {
  if (!counting()) return 1.0;
  double x = std::clamp(count_elapsed_ / BALANCE_ANIMATION_SECONDS, 0.0, 1.0);
  if (state_ == STATE_GAIN) return 1.0 + 0.11 * std::sin(PI * x);
  if (state_ == STATE_LOSS) return 1.0 - 0.035 * std::sin(PI * x);
  return 1.0;
}

// A sideways offset for losses only, run by the toast clock. Its reach of 2.2 shrinks evenly to 0
// over SHAKE_SECONDS: at 0.18 seconds it is 1.1.
double CrownBankDisplay::get_icon_shake() const {
  const double t = toast_elapsed_;
  if (state_ != STATE_LOSS || t >= SHAKE_SECONDS) return 0.0;
  return std::sin(72.0 * t) * 2.2 * (1.0 - t / SHAKE_SECONDS);
}

// Fully opaque for the first 52% of the toast, then fading evenly to 0; at 76% the opacity is 0.5.
double CrownBankDisplay::get_delta_opacity() const {
  if (state_ == STATE_NEUTRAL) return 0.0;
  return 1.0 -
         std::clamp((toast_elapsed_ - TOAST_FADE_START) / (DELTA_TOAST_SECONDS - TOAST_FADE_START),
                    0.0, 1.0);
}

void CrownBankDisplay::layout_children() {
  const Vector2 p = panel_size();
  // The icon is a square 12 less than the panel height, at most 40. In a 176 by 50 panel it is 38
  // wide at (8, 6), and the balance label starts at 54 with a width of 112.
  const double s = std::min(double(p.y) - 12.0, 40.0);
  const Vector2 icon_origin(8, (p.y - s) / 2);
  const double shake = get_icon_shake();
  if (engine::TextureRect* icon = get_cap_icon()) {
    icon->set_position(icon_origin + Vector2(shake, 0));
    icon->set_size(Vector2(s, s));
    icon->set_pivot_offset(Vector2(s / 2, s / 2));
    double k = get_icon_scale();
    icon->set_scale(Vector2(k, k));
  }
  const double icon_right = icon_origin.x + s;
  if (engine::Label* l = get_balance_label()) {
    // Adds the same shake as the icon, so the two move as one.
    l->set_position(Vector2(icon_right + 8 + shake, 4));
    l->set_size(Vector2(std::max(64.0, p.x - icon_right - 18), p.y - 8));
  }
  if (engine::Label* d = get_delta_label()) {
    // The toast sits above the panel's top edge and climbs from -10 to -20 during its life.
    double lift = state_ != STATE_NEUTRAL
                      ? std::clamp(toast_elapsed_ / DELTA_TOAST_SECONDS, 0.0, 1.0) * 10.0
                      : 0.0;
    d->set_size(Vector2(68, 26));
    d->set_position(Vector2(p.x - 68 - 6, -10 - lift));
  }
}

void CrownBankDisplay::refresh_labels() {
  if (engine::Label* l = get_balance_label()) l->set_text(std::to_string(displayed_));
  if (engine::Label* d = get_delta_label()) {
    d->set_text(delta_text_);
    d->set_visible(state_ != STATE_NEUTRAL && !delta_text_.empty());
    // Only the alpha is replaced, so a tint set on the label is kept.
    Color m = d->get_modulate();
    m.a = float(get_delta_opacity());
    d->set_modulate(m);
    d->add_theme_color_override("font_color", state_ == STATE_LOSS ? hex("ff8b73") : hex("ffd36d"));
  }
}

// The filled panel goes first, because the thin inner outline, inset by 5 on each side, is drawn
// on top of it.
void CrownBankDisplay::_draw() {
  const Vector2 p = panel_size();
  auto box = std::make_shared<engine::StyleBoxFlat>();
  box->bg_color = state_ == STATE_GAIN   ? hex("2e2a18e8")
                  : state_ == STATE_LOSS ? hex("321b1ae8")
                                         : hex("2a2018df");
  box->border_color = hex("0e0a08dc");
  box->set_border_width_all(2);
  box->set_corner_radius_all(8);
  box->shadow_color = hex("0503027a");
  box->shadow_size = 4;
  box->shadow_offset = Vector2(0, 2);
  draw_style_box(box, engine::Rect2(Vector2(), p));
  draw_rect(engine::Rect2(Vector2(5, 5), p - Vector2(10, 10)), hex("f0c66c30"), false, 1.0);
}

}  // namespace vellicor
