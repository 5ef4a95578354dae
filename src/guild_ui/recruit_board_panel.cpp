/*
 * Runs a paged hiring notice: it scales and styles child controls found by name, turns button, key
 * and finger input into page turns, closing or a hire, and reports its state in snapshots. Setup
 * happens once on entering the tree; open_for_week then supplies the purse, the roster and the
 * recruits. Page turns and hire attempts end in refresh, which rewrites the labels and button
 * states from recruits_, current_index_ and bank_, then places the button row below the quirk text
 * and resizes the panel. Pictures load separately on first showing, and refresh leaves the
 * portrait alone until then.
 */
#include "guild_ui/recruit_board_panel.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "economy/player_bank.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/image/image.h"
#include "engine/input/input_event.h"
#include "engine/input/pointer_event.h"
#include "engine/render/font.h"
#include "engine/render/resource_loader.h"
#include "engine/render/shader.h"
#include "engine/render/shader_material.h"
#include "engine/render/style_box.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "game_assets/game_fonts.h"
#include "guild/adventurer_roster.h"

namespace vellicor {

using engine::Color;
using engine::Dictionary;
using engine::Rect2;
using engine::ResourceLoader;
using engine::Vector2;

namespace {

// Where each button picture holds its art, in its pixels.
constexpr engine::Rect2i PAGE_BUTTON_SOURCE_RECT(270, 238, 724, 740);
// A picture must reach at least 1675 x 685 pixels for this cut: 315 + 1360 across and 125 + 560
// down. load_region_if_present keeps a smaller one whole.
constexpr engine::Rect2i HIRE_STAMP_SOURCE_RECT(315, 125, 1360, 560);

// Ties one child control to its pictures. node is the child's name in the tree, while key indexes
// hovered_ and art_ and is what is_button_hovered takes. source is cut from both the normal and
// the hover picture.
struct ButtonSpec {
  const char* node;
  const char* key;
  const char* tooltip;
  const char* image;
  const char* hover_image;
  engine::Rect2i source;
};
// get_control_style_snapshot compares its picture counts with 4, the length of this table, so a
// row added here needs that number changed too.
constexpr ButtonSpec BUTTONS[] = {
    {"PreviousButton", "previous", "Previous recruit", "page_button_left.png",
     "page_button_left_hover.png", PAGE_BUTTON_SOURCE_RECT},
    {"NextButton", "next", "Next recruit", "page_button_right.png", "page_button_right_hover.png",
     PAGE_BUTTON_SOURCE_RECT},
    {"HireButton", "hire", "Hire recruit", "hire_stamp_blank.png", "hire_stamp_blank_hover.png",
     HIRE_STAMP_SOURCE_RECT},
    {"CloseButton", "close", "Close recruit notice", "close_button_x.png",
     "close_button_x_hover.png", PAGE_BUTTON_SOURCE_RECT},
};
// CloseButton is left out because these three move down as the quirk text grows, while the close
// button keeps the place scale_authored_layout gave it.
constexpr const char* ROW_BUTTONS[] = {"PreviousButton", "NextButton", "HireButton"};
constexpr const char* PAPER_IMAGE = "blank_recruit_paper.png";
// Completes the node names that begin with StatHeader and StatValue. refresh pairs entry i with
// RecruitGenerator::ATTRIBUTE_KEYS[i], so reordering one list alone would print values under the
// wrong headings.
constexpr const char* STAT_SUFFIXES[] = {"Strength",     "Dexterity", "Constitution",
                                         "Intelligence", "Wisdom",    "Charisma"};
// Measured by get_layout_snapshot for the smallest gap to the right edge; the layout itself does
// not read this list.
constexpr const char* RIGHT_COLUMN[] = {"NameLabel",   "ClassLabel", "LevelLabel", "CostLabel",
                                        "SalaryLabel", "BankLabel",  "StatusLabel"};

Color hex(const char* h) {
  return Color::from_hex(h);
}

// Scales an authored font size and rounds it to a whole number: 20 becomes 22.59 and then 23, 14
// becomes 15.81 and then 16. The floor of 1 keeps a tiny base from giving a size of zero.
int scaled_font_size(double base) {
  return std::max(1, int(engine::round_half_away(base * RecruitBoardPanel::LAYOUT_SCALE)));
}

std::string asset(const char* file) {
  return std::string(RecruitBoardPanel::ASSET_DIR) + file;
}

// Loads an image asset only when its file is there, so an absent picture is
// a count of 0 rather than a warning on every panel.
std::shared_ptr<engine::Texture> load_if_present(const std::string& path) {
  return ResourceLoader::exists(path) ? ResourceLoader::load_texture(path) : nullptr;
}

// A button picture holds its art in one region of its canvas: the region is
// cut as the picture loads and only it is kept, since the margin around it
// never shows (decoded whole, the board's pictures cost about 14 MB more). A
// picture that does not hold the whole region (a plain icon) is kept whole.
std::shared_ptr<engine::Texture> load_region_if_present(const std::string& path,
                                                        engine::Rect2i region) {
  if (!ResourceLoader::exists(path)) return nullptr;
  engine::ImageResult r = engine::load_image_file(ResourceLoader::resolve(path));
  if (!r.ok) {
    // The file exists but did not decode, so the cause is logged; the caller gets the same null as
    // for an absent picture.
    engine::log_warn_once("texture " + path + " cannot be read: " + r.error);
    return nullptr;
  }
  // Worked out before the image may be moved from below. For the page button region the picture
  // must reach 994 x 978 pixels, or it is kept whole.
  const bool holds = engine::Rect2i(engine::Vector2i(), r.image.get_size()).encloses(region);
  std::shared_ptr<engine::ImageTexture> texture = engine::ImageTexture::create_from_image(
      holds ? r.image.get_region(region) : std::move(r.image));
  texture->set_path(path);
  return texture;
}

// An empty string counts as blank, because all_of is true for an empty range. The unsigned char
// parameter matters: a byte above 127 in UTF-8 text can be negative as a plain char, which isspace
// does not accept.
bool is_blank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

}  // namespace

RecruitBoardPanel::RecruitBoardPanel() : RecruitBoardPanel("RecruitBoardPanel") {}
RecruitBoardPanel::RecruitBoardPanel(std::string name) : Control(std::move(name)) {
  set_visible(false);
  for (const ButtonSpec& b : BUTTONS) hovered_[b.key] = false;
}
RecruitBoardPanel::~RecruitBoardPanel() = default;

// Looks the child up by name on each call. Callers test the result for null, so a layout that
// lacks a label skips it.
engine::Label* RecruitBoardPanel::label(const char* name) const {
  return get_node_as<engine::Label>(name);
}
engine::Button* RecruitBoardPanel::button(const char* name) const {
  return get_node_as<engine::Button>(name);
}

// --- start-up -----------------------------------------------------------------------

void RecruitBoardPanel::_enter_tree() {
  // Runs once per panel. A second pass on re-entering the tree would scale the already scaled
  // children again and connect each button twice, so one press would turn two pages. Scaling must
  // also come before refresh, which needs the quirk_base_ and row offsets recorded there.
  if (!laid_out_) {
    scale_authored_layout();
    style_children();
    connect_buttons();
    laid_out_ = true;
  }
  // Covers a panel that enters the tree already visible, without waiting for a visibility change
  // to trigger the load.
  if (is_visible_in_tree()) load_pictures();
  refresh();
}

void RecruitBoardPanel::_notification(int what) {
  // Showing queues the redraw after this, so the first shown frame has its pictures.
  if (what == engine::NOTIFICATION_VISIBILITY_CHANGED && is_visible_in_tree()) load_pictures();
  Control::_notification(what);
}

// The pictures are decoded on first showing: a board that stays hidden (most
// of a tavern visit) holds none of them.
void RecruitBoardPanel::load_pictures() {
  if (pictures_loaded_) return;
  // Set before the work for two reasons: refresh_portrait returns early while the flag is false,
  // and a picture found absent now is not looked for again on later showings.
  pictures_loaded_ = true;
  paper_ = load_if_present(asset(PAPER_IMAGE));
  for (const ButtonSpec& b : BUTTONS) {
    ButtonArt art;
    art.normal = load_region_if_present(asset(b.image), b.source);
    art.hover = load_region_if_present(asset(b.hover_image), b.source);
    // Stored even when a picture is null; get_control_style_snapshot counts the ones that loaded.
    art_[b.key] = art;
  }
  refresh_portrait();
  queue_redraw();
}

void RecruitBoardPanel::scale_authored_layout() {
  const Vector2 min_size(MIN_PANEL_WIDTH, MIN_PANEL_HEIGHT);
  set_custom_minimum_size(min_size);
  set_size(min_size);
  for (engine::Node* child : get_children()) {
    auto* c = dynamic_cast<engine::Control*>(child);
    if (!c) continue;
    // Only the authored position is scaled; the offsets are already in panel units. A child at x
    // 100 lands at 112.94 + 10 = 122.94, and the close button at that spot would get another 65,
    // giving 187.94.
    Vector2 p = c->get_position() * LAYOUT_SCALE + Vector2(CONTENT_X_OFFSET, 0);
    if (c->get_name() == "CloseButton") p.x += CLOSE_BUTTON_EXTRA_X_OFFSET;
    if (c->get_name() == "HireButton") p.x += HIRE_BUTTON_EXTRA_X_OFFSET;
    Vector2 s = c->get_size() * LAYOUT_SCALE;
    c->set_position(p);
    c->set_size(s);
  }
  // layout_content starts from this rectangle each time, so a long quirk on one page does not
  // leave the next page stretched.
  if (engine::Label* q = label("QuirkLabel")) quirk_base_ = q->get_rect();
  // Finds the highest top edge in the row, then each button's distance below it. Tops at 500, 500
  // and 480 give a row top of 480 and offsets of 20, 20 and 0, which lets the row move as one
  // unit.
  bool first = true;
  for (const char* name : ROW_BUTTONS)
    if (engine::Button* b = button(name)) {
      button_row_top_ =
          first ? b->get_position().y : std::min(button_row_top_, double(b->get_position().y));
      first = false;
    }
  for (const char* name : ROW_BUTTONS)
    if (engine::Button* b = button(name))
      button_row_offsets_[name] = b->get_position().y - button_row_top_;
}

void RecruitBoardPanel::style_children() {
  std::shared_ptr<engine::Font> round = get_font_face(FontFace::ROCKNROLL);
  // Gives one label the shared ink look, or does nothing if it is absent; base is the authored
  // font size. The label ignores the pointer so that a swipe starting on text can reach the
  // panel's _gui_input.
  auto style = [&](const std::string& name, double base, bool centred) {
    engine::Label* l = get_node_as<engine::Label>(name);
    if (!l) return;
    l->set_clip_text(false);
    l->add_theme_font_override("font", round);
    l->add_theme_font_size_override("font_size", scaled_font_size(base));
    l->add_theme_color_override("font_color", hex(COLOR_INK));
    l->add_theme_color_override("font_outline_color", hex("f5dfad88"));
    l->add_theme_constant_override("outline_size", 1);
    l->set_mouse_filter(MOUSE_FILTER_IGNORE);
    if (centred) l->set_horizontal_alignment(engine::HorizontalAlignment::CENTER);
  };
  style("TabLabel", 22, false);
  style("NameLabel", 18, false);
  style("ClassLabel", 20, false);
  style("LevelLabel", 18, false);
  style("CostLabel", 20, false);
  style("SalaryLabel", 17, false);
  style("BankLabel", 20, false);
  style("StatusLabel", 21, false);
  style("StatsLabel", 15, true);
  // Hidden but still filled by refresh, because get_state_snapshot reads stats_text from this
  // label. The player sees the separate header and value labels instead.
  if (engine::Label* stats = label("StatsLabel")) stats->set_visible(false);
  for (const char* suffix : STAT_SUFFIXES) {
    style(std::string("StatHeader") + suffix, 14, true);
    style(std::string("StatValue") + suffix, 14, true);
  }
  style("QuirkLabel", 14, false);
  if (engine::Label* quirk = label("QuirkLabel"))
    quirk->set_autowrap_mode(engine::Label::AUTOWRAP_WORD_SMART);

  // One empty box is shared by all the buttons and replaces the theme's frame in the five states
  // below, leaving their look to the pictures in art_.
  auto empty = std::make_shared<engine::StyleBoxEmpty>();
  for (const ButtonSpec& spec : BUTTONS) {
    engine::Button* b = button(spec.node);
    if (!b) continue;
    b->set_focus_mode(FOCUS_NONE);
    b->set_default_cursor_shape(CURSOR_POINTING_HAND);
    b->set_tooltip_text(spec.tooltip);
    b->set_action_mode(engine::Button::ACTION_MODE_BUTTON_PRESS);
    b->set_material(nullptr);
    for (const char* state : {"normal", "hover", "pressed", "disabled", "focus"})
      b->add_theme_stylebox_override(state, empty);
    b->add_theme_constant_override("outline_size", 0);
    // Only the hire button carries text. The others are pictures alone, so their text is emptied
    // and its colours are made fully transparent.
    if (std::string(spec.key) == "hire") {
      b->set_text("Hire");
      b->add_theme_font_override("font", round);
      b->add_theme_font_size_override("font_size", scaled_font_size(30));
      b->add_theme_color_override("font_color", hex("22130ef2"));
      b->add_theme_color_override("font_hover_color", hex("0e0703"));
      b->add_theme_color_override("font_pressed_color", hex("1e1008"));
      b->add_theme_color_override("font_disabled_color", hex("4d3a2c96"));
      b->add_theme_color_override("font_focus_color", hex("22130ef2"));
      b->add_theme_color_override("font_outline_color", hex("efd29f82"));
      b->add_theme_constant_override("outline_size", 1);
    } else {
      b->set_text("");
      for (const char* c : {"font_color", "font_hover_color", "font_pressed_color",
                            "font_disabled_color", "font_focus_color"})
        b->add_theme_color_override(c, Color(0, 0, 0, 0));
    }
  }

  if (auto* portrait = get_node_as<engine::TextureRect>("PortraitImage")) {
    portrait->set_mouse_filter(MOUSE_FILTER_IGNORE);
    portrait->set_expand_mode(engine::TextureRect::EXPAND_IGNORE_SIZE);
    portrait->set_stretch_mode(engine::TextureRect::STRETCH_KEEP_ASPECT_CENTERED);
    std::shared_ptr<engine::Shader> shader = ResourceLoader::load_shader(PORTRAIT_SHADER);
    if (shader) {
      // A material already on the portrait is reused if it runs this shader; otherwise a new one
      // replaces it. The parameters are set in both cases. If the shader does not load, the
      // portrait keeps the material it had.
      std::shared_ptr<engine::ShaderMaterial> m = portrait->get_material();
      if (!m || m->get_shader() != shader) m = std::make_shared<engine::ShaderMaterial>(shader);
      m->set_shader_parameter("seed", 20260625.0);
      m->set_shader_parameter("grain_strength", 0.22);
      m->set_shader_parameter("edge_wear", 0.12);
      m->set_shader_parameter("ink_tint_strength", 0.38);
      m->set_shader_parameter("paper_tint_strength", 0.22);
      m->set_shader_parameter("saturation_strength", 0.45);
      m->set_shader_parameter("brightness_limit", 0.82);
      m->set_shader_parameter("alpha_wear_strength", 0.8);
      portrait->set_material(m);
    }
  }
}

void RecruitBoardPanel::connect_buttons() {
  if (engine::Button* b = button("PreviousButton"))
    b->pressed.connect(this, &RecruitBoardPanel::previous_page);
  if (engine::Button* b = button("NextButton"))
    b->pressed.connect(this, &RecruitBoardPanel::next_page);
  // The lambda drops the bool that hire_current_recruit returns to callers in code.
  if (engine::Button* b = button("HireButton"))
    b->pressed.connect(this, [this] { hire_current_recruit(); });
  if (engine::Button* b = button("CloseButton"))
    b->pressed.connect(this, &RecruitBoardPanel::close);
  for (const ButtonSpec& spec : BUTTONS) {
    engine::Button* b = button(spec.node);
    if (!b) continue;
    // Each lambda captures its own copy of the key. The redraw is queued on the panel because the
    // panel, not the button, draws the hover picture.
    std::string key = spec.key;
    b->mouse_entered.connect(this, [this, key] {
      hovered_[key] = true;
      queue_redraw();
    });
    b->mouse_exited.connect(this, [this, key] {
      hovered_[key] = false;
      queue_redraw();
    });
  }
}

// --- behaviour ------------------------------------------------------------------------

void RecruitBoardPanel::open_for_week(int64_t week_index, std::shared_ptr<PlayerBank> bank,
                                      std::shared_ptr<AdventurerRoster> roster) {
  bank_ = std::move(bank);
  roster_ = std::move(roster);
  // A negative week counts as week 0. The list and the index are replaced before set_visible,
  // because showing the panel can load the pictures at once and choose the portrait from them.
  recruits_ = board_.get_recruits_for_week(std::max<int64_t>(week_index, 0));
  current_index_ = 0;
  set_visible(true);
  // Still needed after showing: the visibility change loads only pictures, while the labels and
  // button states are filled here.
  refresh();
}

void RecruitBoardPanel::close() {
  // The recruits, page, purse and roster stay held until open_for_week replaces them, and loaded
  // pictures are kept for the next showing.
  set_visible(false);
}

void RecruitBoardPanel::next_page() {
  // With no recruits the page count is 0, which cannot serve as a modulus.
  if (recruits_.empty()) return;
  current_index_ = engine::posmod(current_index_ + 1, get_page_count());
  refresh();
}

void RecruitBoardPanel::previous_page() {
  if (recruits_.empty()) return;
  // posmod keeps the result non-negative where % would give -1: going back from index 0 of 3 pages
  // leads to index 2.
  current_index_ = engine::posmod(current_index_ - 1, get_page_count());
  refresh();
}

std::shared_ptr<RecruitCandidate> RecruitBoardPanel::get_current_recruit() const {
  // Must come before the clamp, whose upper bound would be -1 for an empty list.
  if (recruits_.empty()) return nullptr;
  return recruits_[size_t(std::clamp<int64_t>(current_index_, 0, get_page_count() - 1))];
}

// True for a recruit not yet hired whose cost the purse can cover, and false without a purse.
// refresh uses it for the hire button, the status text and its colour.
bool RecruitBoardPanel::can_hire_current() const {
  std::shared_ptr<RecruitCandidate> r = get_current_recruit();
  return r && !r->hired && bank_ && bank_->can_spend(r->hire_cost);
}

bool RecruitBoardPanel::hire_current_recruit() {
  std::shared_ptr<RecruitCandidate> r = get_current_recruit();
  if (!r || !bank_ || !roster_) return false;
  bool hired = roster_->hire(r, bank_);
  // Runs after a refusal too, so the balance, status and hire button match the purse as it stands
  // now.
  refresh();
  return hired;
}

bool RecruitBoardPanel::handle_swipe_delta(Vector2 delta) {
  const double dx = std::fabs(delta.x), dy = std::fabs(delta.y);
  // A swipe must travel at least 64 units sideways and at least 1.35 times as far sideways as
  // vertically. A move of 70 by 50 passes, since 1.35 * 50 is 67.5; a move of 70 by 60 fails,
  // since it would need 81.
  if (dx < SWIPE_THRESHOLD || dx < SWIPE_AXIS_BIAS * dy) return false;
  if (delta.x < 0)
    next_page();
  else
    previous_page();
  // Means the gesture was recognised, even if there were no recruits to page through.
  return true;
}

void RecruitBoardPanel::_input(const engine::InputEvent& event) {
  // Keeps the arrow and cancel keys from acting on a notice that is not on screen.
  if (!is_visible_in_tree()) return;
  // A held key repeats as echoes, which turn no further pages.
  if (event.is_action_pressed("ui_right"))
    next_page();
  else if (event.is_action_pressed("ui_left"))
    previous_page();
  else if (event.is_action_pressed("ui_cancel"))
    close();
}

void RecruitBoardPanel::_gui_input(const engine::InputEvent& event) {
  using Phase = engine::PointerEvent::Phase;
  // Pages turn by finger swipes only; the mouse has the page buttons.
  const std::optional<engine::PointerEvent> finger = engine::read_pointer(event);
  if (!finger || !finger->touch) return;
  if (finger->phase == Phase::PRESS) {
    tracking_swipe_ = true;
    swipe_start_ = finger->position;
  } else if (finger->phase == Phase::RELEASE && tracking_swipe_) {
    // Reached only if no earlier MOVE already used up this swipe. A drag too short to turn a page
    // is not accepted.
    tracking_swipe_ = false;
    if (handle_swipe_delta(finger->position - swipe_start_)) accept_event();
  } else if (finger->phase == Phase::MOVE && tracking_swipe_) {
    if (handle_swipe_delta(finger->position - swipe_start_)) {
      // One drag turns at most one page: with tracking off, further movement and the release do
      // nothing until a new PRESS.
      tracking_swipe_ = false;
      accept_event();
    }
  }
}

// --- refresh ----------------------------------------------------------------------------

std::string RecruitBoardPanel::portrait_path_for_current() const {
  std::shared_ptr<RecruitCandidate> r = get_current_recruit();
  // An empty path stands for no recruit. get_state_snapshot reports it as it is, while
  // refresh_portrait puts the default portrait in its place.
  if (!r) return "";
  std::string path = r->portrait_image_path.empty()
                         ? RecruitGenerator::BEEP_SOUTH_HEADSHOT_PORTRAIT_IMAGE_PATH
                         : r->portrait_image_path;
  // The default path skips this test, being the last resort. Another path must both exist and
  // load, so a recruit with a missing or unreadable picture gets the default portrait.
  if (path != RecruitGenerator::BEEP_SOUTH_HEADSHOT_PORTRAIT_IMAGE_PATH &&
      !(ResourceLoader::exists(path) && ResourceLoader::load_texture(path)))
    path = RecruitGenerator::BEEP_SOUTH_HEADSHOT_PORTRAIT_IMAGE_PATH;
  return path;
}

void RecruitBoardPanel::refresh_portrait() {
  auto* portrait = get_node_as<engine::TextureRect>("PortraitImage");
  // Before load_pictures has run, a refresh must not load a portrait for a notice that has not
  // been shown.
  if (!portrait || !pictures_loaded_) return;
  std::string path = portrait_path_for_current();
  if (path.empty()) path = RecruitGenerator::BEEP_SOUTH_HEADSHOT_PORTRAIT_IMAGE_PATH;
  portrait->set_texture(ResourceLoader::load_texture(path));
}

void RecruitBoardPanel::refresh() {
  refresh_portrait();
  std::shared_ptr<RecruitCandidate> r = get_current_recruit();
  // With a single recruit both arrows are disabled, since wrapping would lead back to the same
  // page.
  const bool paging = get_page_count() > 1;
  if (engine::Button* b = button("PreviousButton")) b->set_disabled(!paging);
  if (engine::Button* b = button("NextButton")) b->set_disabled(!paging);
  if (engine::Button* b = button("HireButton")) b->set_disabled(!can_hire_current());

  auto set = [this](const char* name, const std::string& text) {
    if (engine::Label* l = label(name)) l->set_text(text);
  };
  // Without a purse the label reads "Bank 0" and the hire button stays disabled.
  const int64_t balance = bank_ ? bank_->get_balance() : 0;
  set("BankLabel", engine::format("Bank %d", balance));
  if (!r) {
    set("TabLabel", "No recruits");
    // Cleared by name so that no text from an earlier week's recruit remains.
    for (const char* n : {"NameLabel", "ClassLabel", "LevelLabel", "CostLabel", "SalaryLabel",
                          "StatsLabel", "QuirkLabel", "StatusLabel"})
      set(n, "");
    for (const char* suffix : STAT_SUFFIXES) set((std::string("StatValue") + suffix).c_str(), "");
  } else {
    set("TabLabel", engine::format("Recruit %d/%d", current_index_ + 1, get_page_count()));
    set("NameLabel", r->display_name);
    set("ClassLabel", r->class_display_name);
    set("LevelLabel", engine::format("Level %d", r->level));
    set("CostLabel", engine::format("Hire %d", r->hire_cost));
    set("SalaryLabel", engine::format("Salary %d / week", r->weekly_salary));
    std::string values[6];
    for (int i = 0; i < 6; ++i) {
      // An attribute the recruit lacks prints as 0.
      values[i] = std::to_string(r->attributes.get_int(RecruitGenerator::ATTRIBUTE_KEYS[i], 0));
      set((std::string("StatValue") + STAT_SUFFIXES[i]).c_str(), values[i]);
    }
    set("StatsLabel",
        engine::format("STR    DEX    CON    INT    WIS    CHA\n%s     %s     %s     "
                       "%s     %s     %s",
                       values[0], values[1], values[2], values[3], values[4], values[5]));
    set("QuirkLabel", "* " + r->quirk);
    // The hired test must come first: can_hire_current is false for a hired recruit, who would
    // otherwise read as too expensive. The colour below follows the same order.
    const char* status = r->hired             ? "* Hired"
                         : can_hire_current() ? "* Available"
                                              : "* Too expensive";
    set("StatusLabel", status);
    if (engine::Label* s = label("StatusLabel"))
      s->add_theme_color_override("font_color", r->hired             ? hex(COLOR_GOLD)
                                                : can_hire_current() ? hex(COLOR_INK)
                                                                     : hex(COLOR_DISABLED));
  }
  // Comes after the texts are set, because the height depends on how the new quirk wraps.
  layout_content();
  queue_redraw();
}

void RecruitBoardPanel::layout_content() {
  engine::Label* quirk = label("QuirkLabel");
  double bottom = quirk_base_.position.y + quirk_base_.size.y;
  if (quirk) {
    double height = quirk_base_.size.y;
    std::shared_ptr<engine::Font> font = quirk->get_theme_font();
    const std::string& text = quirk->get_text();
    // Blank text keeps the authored height. Other text may grow the box but not shrink it: in a
    // box 80 high, text measured at 96 gives 96 + 4 = 100, while text measured at 60 leaves it at
    // 80.
    if (font && !is_blank(text))
      height = std::max(
          height,
          font->get_wrapped_height(text, quirk_base_.size.x, quirk->get_theme_font_size()) + 4.0);
    quirk->set_position(quirk_base_.position);
    quirk->set_size(Vector2(quirk_base_.size.x, height));
    // The label may round its height up to whole lines; the rule follows it.
    bottom = quirk->get_position().y + quirk->get_size().y;
  }
  // Converted back to base units, because the drawn content is scaled again: a bottom of 540 is
  // stored as about 478.1.
  description_rule_height_ = bottom / LAYOUT_SCALE;
  const double row_top = bottom + DESCRIPTION_BUTTON_GAP;
  double lowest = 0.0;
  for (const char* name : ROW_BUTTONS) {
    engine::Button* b = button(name);
    if (!b) continue;
    // Only y changes. Adding the recorded offset to the new row top keeps the buttons' heights
    // relative to each other.
    b->set_position(Vector2(b->get_position().x, row_top + button_row_offsets_[name]));
    lowest = std::max(lowest, double(b->get_position().y + b->get_size().y));
  }
  // The width is fixed and the height has a floor of about 621.2. A row ending at 610 gives 610 +
  // 32 = 642; one ending at 580 gives 612, so the floor applies.
  Vector2 size(MIN_PANEL_WIDTH, std::max(MIN_PANEL_HEIGHT, lowest + BOTTOM_CONTROL_MARGIN));
  set_custom_minimum_size(size);
  set_size(size);
}

// --- snapshots --------------------------------------------------------------------------

bool RecruitBoardPanel::is_button_hovered(const std::string& key) const {
  auto it = hovered_.find(key);
  // An unknown key reads as not hovered and is not added to the map.
  return it != hovered_.end() && it->second;
}

Dictionary RecruitBoardPanel::get_state_snapshot() const {
  std::shared_ptr<RecruitCandidate> r = get_current_recruit();
  Dictionary d;
  d.set("current_index", current_index_);
  d.set("page_count", get_page_count());
  d.set("recruit_id", r ? r->id : "");
  d.set("display_name", r ? r->display_name : "");
  // With no recruit these two keys and weekly_salary are left out, while the other recruit fields
  // are present with empty, false or zero values. Readers must allow for the missing keys.
  if (r) {
    d.set("class_id", r->class_id);
    d.set("class_display_name", r->class_display_name);
  }
  engine::Label* stats = label("StatsLabel");
  d.set("stats_text", r && stats ? stats->get_text() : "");
  d.set("bank_balance", bank_ ? bank_->get_balance() : int64_t(0));
  d.set("hired", r ? r->hired : false);
  d.set("hire_enabled", can_hire_current());
  d.set("hire_cost", r ? r->hire_cost : int64_t(0));
  if (r) d.set("weekly_salary", r->weekly_salary);
  d.set("portrait_style", PORTRAIT_STYLE);
  d.set("portrait_image_path", portrait_path_for_current());
  d.set("control_style", CONTROL_STYLE_NAME);
  return d;
}

Dictionary RecruitBoardPanel::get_control_style_snapshot() const {
  int normals = 0, hovers = 0;
  for (const auto& [key, art] : art_) {
    normals += art.normal ? 1 : 0;
    hovers += art.hover ? 1 : 0;
  }
  // Stays true only if both page buttons exist, hold no text and are at most 76 units wide after
  // scaling, about 67.3 in base units.
  bool icons = true;
  for (const char* name : {"PreviousButton", "NextButton"}) {
    engine::Button* b = button(name);
    icons = icons && b && b->get_text().empty() && b->get_size().x <= 76.0;
  }
  Dictionary d;
  d.set("style_name", CONTROL_STYLE_NAME);
  d.set("paper_asset_path", asset(PAPER_IMAGE));
  // The counts are all or nothing: three of four normal pictures, or four without the paper, give
  // 0. Before the first showing art_ is empty, so both counts are 0.
  d.set("button_asset_count", int64_t(paper_ && normals == 4 ? 4 : 0));
  d.set("hover_asset_count", int64_t(hovers == 4 ? 4 : 0));
  d.set("hire_font_path", ROCKNROLL_FONT_ASSET);
  d.set("portrait_style", PORTRAIT_STYLE);
  d.set("portrait_asset_path", RecruitGenerator::BEEP_SOUTH_HEADSHOT_PORTRAIT_IMAGE_PATH);
  d.set("page_buttons_are_asset_icons", icons);
  return d;
}

engine::Rect2 RecruitBoardPanel::get_visible_paper_rect() const {
  // At the panel's width of 580 the visible paper ends at 580 * 1039 / 1122, about 537.1. The
  // height is not reduced.
  return engine::Rect2(Vector2(), Vector2(get_size().x * PAPER_VISIBLE_RIGHT_RATIO, get_size().y));
}

std::vector<engine::Rect2> RecruitBoardPanel::get_screen_piece_rects() const {
  if (!is_inside_tree() || !is_visible_in_tree()) return {};
  return {engine::transformed_bounds(get_global_transform_with_canvas(), get_visible_paper_rect())};
}

Dictionary RecruitBoardPanel::get_layout_snapshot() const {
  const double width = get_size().x;
  // Right margins are given both to the panel's edge and to where the paper visibly ends. At width
  // 580, a label ending at 500 has 80 to the first but only about 37.1 to the second.
  const double visible_right = width * PAPER_VISIBLE_RIGHT_RATIO;
  auto right_of = [](const engine::Control* c) {
    return double(c->get_position().x + c->get_size().x);
  };
  Dictionary d;
  d.set("panel_size", get_size());
  d.set("layout_scale", LAYOUT_SCALE);
  if (engine::Label* q = label("QuirkLabel")) {
    d.set("description_height", double(q->get_size().y));
    d.set("description_bottom", double(q->get_position().y + q->get_size().y));
    d.set("description_clips_to_bounds", q->is_clipping_text());
    std::shared_ptr<engine::Font> font = q->get_theme_font();
    double measured =
        font ? font->get_wrapped_height(q->get_text(), q->get_size().x, q->get_theme_font_size())
             : 0.0;
    // Text measured up to one unit taller than the label still counts as fitting.
    d.set("description_text_fits", measured <= q->get_size().y + 1.0);
    d.set("description_right_margin", width - right_of(q));
  }
  if (engine::Label* n = label("NameLabel")) {
    d.set("name_right_margin", width - right_of(n));
    d.set("name_visible_right_margin", visible_right - right_of(n));
  }
  // The starting value lies far above a real margin, so the first label found replaces it. If none
  // of the labels exists, 1e18 itself is reported.
  double margin = 1e18, visible_margin = 1e18;
  for (const char* name : RIGHT_COLUMN)
    if (engine::Label* l = label(name)) {
      margin = std::min(margin, width - right_of(l));
      visible_margin = std::min(visible_margin, visible_right - right_of(l));
    }
  d.set("right_column_right_margin", margin);
  d.set("right_column_visible_right_margin", visible_margin);
  double top = 1e18, bottom = -1e18;
  for (const char* name : ROW_BUTTONS)
    if (engine::Button* b = button(name)) {
      top = std::min(top, double(b->get_position().y));
      bottom = std::max(bottom, double(b->get_position().y + b->get_size().y));
    }
  d.set("bottom_button_top", top);
  d.set("bottom_button_bottom", bottom);
  int values = 0, headers = 0;
  bool aligned = true;
  for (const char* suffix : STAT_SUFFIXES) {
    engine::Label* v = label((std::string("StatValue") + suffix).c_str());
    engine::Label* h = label((std::string("StatHeader") + suffix).c_str());
    values += v ? 1 : 0;
    headers += h ? 1 : 0;
    // Compares centres, so a header and a value of different widths can still line up: x 100 with
    // width 40 and x 105 with width 30 both centre on 120. A difference of up to 1 unit passes.
    if (v && h)
      aligned = aligned && std::fabs((h->get_position().x + h->get_size().x / 2) -
                                     (v->get_position().x + v->get_size().x / 2)) <= 1.0;
  }
  d.set("stat_column_count", int64_t(values));
  // The counts must match because the centre test skips a column that lacks its header or value.
  // Having no columns at all does not count as aligned.
  d.set("stat_columns_aligned", aligned && headers == values && values >= 1);
  // Reports the larger width and height of the two page buttons, or 0 if neither exists.
  double pw = 0, ph = 0;
  for (const char* name : {"PreviousButton", "NextButton"})
    if (engine::Button* b = button(name)) {
      pw = std::max(pw, double(b->get_size().x));
      ph = std::max(ph, double(b->get_size().y));
    }
  d.set("page_button_width", pw);
  d.set("page_button_height", ph);
  // Without a hire button these two keys are absent rather than zero.
  if (engine::Button* h = button("HireButton")) {
    d.set("hire_button_width", double(h->get_size().x));
    d.set("hire_button_height", double(h->get_size().y));
  }
  return d;
}

}  // namespace vellicor
