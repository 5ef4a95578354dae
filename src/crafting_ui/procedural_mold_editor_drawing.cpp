// The mold editor's draw pass and its self-description.
#include <algorithm>
#include <cmath>

#include "crafting_ui/procedural_mold_editor.h"
#include "engine/render/font.h"
#include "game_assets/game_fonts.h"

namespace vellicor {

using engine::Color;
using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;

namespace {

// Used for panel borders, idle tool slots, the mold outline, its point markers and the status line
// while the profile is valid.
const Color PANEL_INK_COLOR(0.105, 0.075, 0.055, 1.0);
const Color STATUS_RED(0.48, 0.04, 0.02, 1.0);

}  // namespace

// Looks the face up on each call instead of keeping it, so draw_label holds no font state.
std::shared_ptr<engine::Font> ProceduralMoldEditor::body_font() const {
  return get_font_face(FontFace::ROCKNROLL);
}

// Passes -1.0 as the width, so the text starts at the given position and is not aligned inside a
// box.
void ProceduralMoldEditor::draw_label(const std::string& text, Vector2 position, int font_size,
                                      Color color) {
  draw_string(body_font(), position, text, engine::HorizontalAlignment::LEFT, -1.0, font_size,
              color);
}

void ProceduralMoldEditor::_draw() {
  // Without a profile nothing is painted and layout_ keeps its earlier value. The rest of the pass
  // uses mold_profile unchecked, so this test has to stay first.
  if (!mold_profile) return;
  // Computed afresh on each draw, so a changed canvas size is picked up at the next redraw. The
  // reference below points into layout_, which must not be replaced during the pass.
  layout_ = MoldEditorLayout::compute(current_canvas_size());
  const MoldEditorLayout& l = *layout_;
  const double s = l.scale;
  draw_rect(Rect2(Vector2(), get_size()), Color(0.12, 0.08, 0.055, 1.0));
  for (int i = 0; i < MOLD_RECT_COUNT; ++i) {
    // This cell gets neither paper nor border, but it still has a rect, which get_layout_summary
    // reports as the station.
    if (MoldRect(i) == MoldRect::BLACKSMITH_GIRL) continue;
    draw_rect(l.rects[size_t(i)], Color(0.88, 0.76, 0.53, 0.98));
    // The border follows the fill so the paper can't cover it. Its width never drops under 1: at a
    // scale of 0.3, 2.0 * 0.3 gives 0.6 and 1.0 is used.
    draw_rect(l.rects[size_t(i)], PANEL_INK_COLOR, false, std::max(1.0, 2.0 * s));
  }
  for (int i = 0; i < 5; ++i) {
    draw_rect(l.tool_slot(i),
              is_visible_tool_slot_active(i) ? Color(0.99, 0.84, 0.48, 1.0) : PANEL_INK_COLOR,
              false, std::max(1.0, 1.8 * s));
  }
  std::vector<Vector2> outline;
  for (const Vector2& p : mold_profile->get_full_outline_points()) {
    outline.push_back(l.world_to_screen(p));
  }
  // With fewer than three points there is no area to enclose, so the outline is left out.
  if (outline.size() >= 3) draw_closed_polyline(outline, PANEL_INK_COLOR, std::max(1.0, 3.0 * s));
  // Only the stored half profile gets markers; the full outline above is asked for separately.
  for (const Vector2& p : mold_profile->half_profile_points) {
    const Vector2 c = l.world_to_screen(p);
    // Centres the square on its point: at scale 2 it is 12 wide and starts 6 left of and above the
    // point.
    draw_rect(Rect2(c - Vector2(3, 3) * s, Vector2(6, 6) * s), PANEL_INK_COLOR);
  }
  // The text offset is multiplied by the scale so it keeps its place in the panel as the canvas
  // grows or shrinks.
  const Rect2 status = l.rect(MoldRect::BOTTOM_STATUS);
  draw_label(get_status_text(), status.position + Vector2(18, 31) * s, l.panel_font(14, 8, 11),
             mold_profile->is_valid() ? PANEL_INK_COLOR : STATUS_RED);
}

// Every case compares the same tool_, so at most one slot is lit. Slot 3 has no case and falls to
// the default, so it stays in ink whichever tool is chosen.
bool ProceduralMoldEditor::is_visible_tool_slot_active(int index) const {
  switch (index) {
    case 0:
      return tool_ == TOOL_POUR;
    case 1:
      return tool_ == TOOL_MOVE;
    case 2:
      return tool_ == TOOL_ADD;
    case 4:
      return tool_ == TOOL_DELETE;
    default:
      return false;
  }
}

// Computes its own layout instead of reading layout_, so it works before the first draw and leaves
// the editor unchanged. It needs no mold profile either.
Dictionary ProceduralMoldEditor::get_layout_summary() const {
  const MoldEditorLayout l = MoldEditorLayout::compute(current_canvas_size());
  // Values are Variants, so one entry list can mix strings with the icon array and the station
  // rect.
  const auto words = [](std::initializer_list<std::pair<const char*, engine::Variant>> entries) {
    Dictionary d;
    for (const auto& [key, value] : entries) d.set(key, value);
    return d;
  };
  engine::Array icons;
  for (const std::string& icon : VISIBLE_TOOL_STRIP_ICONS) icons.push_back(icon);
  const double s = l.scale;
  // In portrait the ledger has a fixed size and offset from the frame, with no scaling here;
  // otherwise its reference coordinates go through the layout.
  const Rect2 ledger = l.portrait ? Rect2(l.frame.position + Vector2(5, 4), Vector2(76, 26))
                                  : l.reference_rect(Vector2(12, 7), Vector2(94, 54));
  (void)s;
  Dictionary d;
  d.set("style", "sennick_mockup");
  d.set("reference_size",
        Vector2(MoldEditorLayout::REFERENCE_WIDTH, MoldEditorLayout::REFERENCE_HEIGHT));
  d.set("frame", l.frame);
  d.set("responsive_layout_style", l.responsive_style());
  d.set("rects", l.rects_record());
  d.set("fonts", words({{"body", ROCKNROLL_FONT_ASSET}, {"title", TITLE_FONT_ASSET}}));
  d.set("top_left_ledger_rect", ledger);
  d.set("mold_maker_style", words({{"board", "ragged_light_paper_canvas"},
                                   {"cavity", "dark_filled_dashed_outline"},
                                   {"grid", "faint_half_unit_grid"}}));
  d.set("tool_strip_style", words({{"panel", "ragged_paper_strip"},
                                   {"icons", icons},
                                   {"active_slot", "warm_highlight_with_wash"}}));
  // The style words are literals, not values read back from _draw, so a change to the drawing does
  // not alter them.
  d.set("procedural_box_style",
        words({{"shape", "ragged_eight_point_panel"}, {"shadow", "offset_dark_brown"}}));
  d.set("class_badge_style",
        words({{"panel", "translucent_ragged_badge"}, {"class_name", "fixed_longsword"}}));
  d.set("stats_panel_style", words({{"materials", "four_material_slots"},
                                    {"stats", "fixed_pip_rows"},
                                    {"counts", "fixed_zero_of_zero"}}));
  d.set("top_left_ledger_style",
        words({{"panel", "dark_ragged_badge"}, {"day", "Day 18"}, {"coins", "1,275"}}));
  d.set("finish_action_style",
        words({{"plaque", "enamel_plaque_with_bolts"}, {"label", "gold_centered_label"}}));
  d.set("blacksmith_girl_style", words({{"node", BLACKSMITH_SPRITE_NAME},
                                        {"texture", BLACKSMITH_GIRL_MOLD_POSE_TEXTURE},
                                        {"station", l.rect(MoldRect::BLACKSMITH_GIRL)}}));
  d.set("pouring_style", words({{"metal", "merged_smoothed_pool"}, {"fallback", "bucket_bands"}}));
  d.set("pour_prep_style",
        words({{"hotspot", "blade_material_slot"}, {"marker", "furnace_mouth_and_cauldron"}}));
  d.set("pour_live_feedback_style",
        words({{"meter", "cauldron_fill_meter"}, {"text", "status_plaque_line"}}));
  d.set("idle_status_style",
        words({{"plaque", "paper_plaque_with_bolts"}, {"text", "mold_stats_line"}}));
  d.set("pour_stream_feedback_style",
        words({{"marker", "landing_band_outline"}, {"spill", "ringed_cross"}}));
  d.set("pour_result_style",
        words({{"panel", "stat_panel_result_rows"}, {"pips", "eight_amber_pips"}}));
  d.set("pour_transition_style", words({{"primary_action", "finish_button_as_cool_blade"},
                                        {"secondary_action", "reset_slot_as_retry_pour"},
                                        {"accepted_step", "cooling_pending"}}));
  return d;
}

}  // namespace vellicor
