/*
 * Builds the texts of the combat hover panel, finds a place for it and draws it. The description
 * functions copy a base description and replace the parts that change for targeting, a preview, a
 * move or a target out of reach. panel_rect gives the usual place and panel_rect_clear_of moves or
 * shrinks it away from given rects; the resulting height decides whether draw_panel uses its full
 * or its compact layout. The closing "Tap ... confirm" words in a body matter to drawing:
 * confirm_sentence looks for them so that they survive when the rest is cut.
 */
#include "combat_ui/combat_action_hover_text.h"

#include <algorithm>
#include <cmath>

#include "combat/combat_encounter_state.h"
#include "engine/canvas/canvas_item.h"
#include "engine/core/text.h"
#include "engine/render/font.h"
#include "engine/render/font_finder.h"

namespace vellicor {

using engine::Color;
using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;
using engine::Vector2i;

namespace {

std::string filled(const std::string& text, const std::string& fallback) {
  return text.empty() ? fallback : text;
}

// The id is needed just when there is no title: the description's own id first, then the
// preview's.
std::string title_for(const ActionDescription& d, const std::string& preview_action_id = "") {
  const std::string& id = d.action_id.empty() ? preview_action_id : d.action_id;
  return filled(d.title, engine::capitalize_words(id));
}

// Opaque: the panel stands over the board, and units showing through
// its text made it hard to read.
const Color PANEL_FILL{0.42, 0.29, 0.16, 1.0};
const Color PANEL_INNER{0.13, 0.08, 0.04, 0.97};
const Color PANEL_OUTLINE{0.13, 0.075, 0.035, 0.78};
const Color PANEL_GLINT{0.98, 0.84, 0.48, 0.12};
const Color TITLE_COLOR{0.99, 0.88, 0.62, 0.94};
const Color META_COLOR{0.99, 0.78, 0.4, 0.72};
const Color BODY_COLOR{0.98, 0.9, 0.72, 0.82};

}  // namespace

bool CombatActionHoverText::is_movement_action(std::string_view action_id) {
  return action_id == CombatEncounterState::ACTION_STRIDE ||
         action_id == CombatEncounterState::ACTION_STEP;
}

ActionDescription CombatActionHoverText::targeting_description(
    std::string_view action_id, const ActionDescription* bar_description) {
  ActionDescription d;
  if (bar_description) {
    d = *bar_description;
  } else {
    d.title = engine::capitalize_words(action_id);
    d.action_id = std::string(action_id);
  }
  // The bar's body explains the action, so it is replaced even when the rest of the bar's
  // description is kept.
  d.body = is_movement_action(action_id) ? MOVEMENT_TAP_BODY : TARGET_TAP_BODY;
  return d;
}

ActionDescription CombatActionHoverText::out_of_reach_description(const ActionDescription& action,
                                                                  int64_t nearest_feet) {
  ActionDescription d = action;
  // A preview copied from the base would make has_preview true for a target that cannot be
  // reached.
  d.preview = {};
  // A negative distance means there is none to tell, so the second sentence is left out; 0 would
  // still be printed.
  d.body = nearest_feet < 0 ? std::string(NO_TARGET_IN_REACH_BODY)
                            : engine::format("%s The nearest enemy is %d ft away.",
                                             NO_TARGET_IN_REACH_BODY, nearest_feet);
  return d;
}

// Gives for example "Hit 55% | Crit 5% | DC 18 | Roll 10+". A minimum roll of 0 or less reads "No
// success roll".
std::string CombatActionHoverText::preview_meta(const ActionPreview& preview) {
  const int64_t roll = preview.minimum_success_roll;
  const std::string roll_text = roll > 0 ? engine::format("Roll %d+", roll) : "No success roll";
  return engine::format("%s %d%% | %s %d%% | %s %d | %s", preview.success_label,
                        preview.success_chance(), preview.critical_label, preview.critical_chance(),
                        preview.dc_label, preview.target_dc, roll_text);
}

std::string CombatActionHoverText::preview_body(const ActionPreview& preview) {
  // Blank labels get a fallback word, because the sentences below would otherwise start with
  // nothing. The success label is lowered again where it stands inside a sentence.
  const std::string success = filled(engine::strip(preview.success_label), "Success");
  const std::string critical = filled(engine::strip(preview.critical_label), "Crit");
  const int64_t roll = preview.minimum_success_roll;
  const std::string roll_text =
      roll > 0 ? engine::format("Roll %d+ to %s.", roll, engine::lower(success))
               : std::string("No success roll.");
  return engine::format("%s chance: %d%%. %s chance: %d%%. %s %d. %s Tap again to confirm.",
                        success, preview.success_chance(), critical, preview.critical_chance(),
                        preview.dc_label, preview.target_dc, roll_text);
}

ActionDescription CombatActionHoverText::preview_description(const ActionDescription& targeting,
                                                             const ActionPreview& preview) {
  ActionDescription d = targeting;
  d.preview = preview.to_dictionary();
  // meta_line joins cost and target with " - ". The cost takes the whole preview line here, so the
  // target is emptied to keep it from trailing behind.
  d.target = "";
  if (preview.available) {
    // The title falls back from the preview's own to the targeting title and then to the
    // capitalised action id; the target falls back from name to id.
    const std::string title = filled(preview.title, title_for(targeting, preview.action_id));
    const std::string target = filled(preview.target_name, preview.target_id);
    d.title = engine::format("%s -> %s", title, target);
    d.cost = preview_meta(preview);
    d.body = preview_body(preview);
  } else {
    d.title =
        engine::format("%s -> %s", title_for(targeting, preview.action_id), preview.target_id);
    d.cost = PREVIEW_UNAVAILABLE_COST;
    d.body = PREVIEW_UNAVAILABLE_BODY;
  }
  return d;
}

ActionDescription CombatActionHoverText::preview_description(const ActionDescription& targeting,
                                                             const Dictionary& preview) {
  ActionDescription d = preview_description(targeting, ActionPreview::from_dictionary(preview));
  // Puts the caller's record in place of the one rebuilt from the typed view, so the description
  // carries exactly what was passed in.
  d.preview = preview;
  return d;
}

std::string CombatActionHoverText::preview_meta(const Dictionary& preview) {
  return preview_meta(ActionPreview::from_dictionary(preview));
}

std::string CombatActionHoverText::preview_body(const Dictionary& preview) {
  return preview_body(ActionPreview::from_dictionary(preview));
}

int64_t CombatActionHoverText::tile_distance_feet(Vector2i from, Vector2i to) {
  // A negative x marks a tile that is not set; its distance is 0, which movement_description shows
  // as "Movement" instead of a number of feet.
  if (from.x < 0 || to.x < 0) return 0;
  return CombatEncounterState::grid_distance_feet(from, to);
}

ActionDescription CombatActionHoverText::movement_description(const ActionDescription& targeting,
                                                              Vector2i origin, Vector2i tile) {
  ActionDescription d = targeting;
  const int64_t feet = tile_distance_feet(origin, tile);
  d.title = engine::format("%s -> Tile %d,%d", title_for(targeting), tile.x, tile.y);
  d.cost = "1 Action";
  d.target = feet > 0 ? engine::format("%d ft", feet) : std::string("Movement");
  // The stride id alone gets the warning about reactions; another id reads as avoiding them. The
  // last sentence is the one confirm_sentence finds.
  d.body = engine::format(
      "Move from tile %d,%d to %d,%d. %s Tap again to confirm.", origin.x, origin.y, tile.x, tile.y,
      targeting.action_id == CombatEncounterState::ACTION_STRIDE ? "Can trigger movement reactions."
                                                                 : "Avoids movement reactions.");
  return d;
}

// Centres the panel across the stage, 0.18 of the way down. The width is 0.62 of the stage up to a
// maximum, and the minimum width gives way on a narrow stage so that 12 stay free on each side.
Rect2 CombatActionHoverText::panel_rect(Rect2 stage) {
  const double sw = stage.size.x, sh = stage.size.y;
  double width = std::min(ACTION_HOVER_PANEL_MAX_WIDTH, 0.62 * sw);
  width = std::max(std::min(width, sw - 42.0), std::min(ACTION_HOVER_PANEL_MIN_WIDTH, sw - 24.0));
  // Keeps 44 of the stage's height free, and stays at least 1 high on a tiny stage.
  const double height = std::min(ACTION_HOVER_PANEL_HEIGHT, std::max(sh - 44.0, 1.0));
  const double x = stage.position.x + sw / 2.0 - width / 2.0;
  const double top = stage.position.y;
  double y = top + 0.18 * sh;
  if (y < top + 20.0)
    y = top + 20.0;
  else if (y > top + sh - height - 92.0)
    y = top + sh - height - 92.0;
  // Comes last so that the top margin wins on a short stage. For a stage 200 high and a panel of
  // 150, the limit above gives 200 - 150 - 92 = -42, and this lifts it to 12.
  if (y < top + 12.0) y = top + 12.0;
  return Rect2(x, y, width, height);
}

namespace {

// A touched rect counts at least 1, so a thin overlap is not lost and the sum is exactly 0 just
// when nothing intersects. Rects that overlap one another are counted separately.
double cover_of(const Rect2& panel, const std::vector<Rect2>& rects) {
  double cover = 0.0;
  for (const Rect2& r : rects)
    if (panel.intersects(r)) cover += std::max<double>(panel.intersection(r).get_area(), 1.0);
  return cover;
}

}  // namespace

// Tries in turn the usual place, other places at full size, places at compact height, a dock
// outside the stage, and last a strip at the top. Rects in must are not covered by the stage and
// dock places; prefer is covered as little as possible, and others decides between equals.
Rect2 CombatActionHoverText::panel_rect_clear_of(Rect2 stage, const KeepClear& keep) {
  const Rect2 own = panel_rect(stage);
  if (cover_of(own, keep.must) == 0.0 && cover_of(own, keep.prefer) == 0.0 &&
      cover_of(own, keep.others) == 0.0)
    return own;
  // The box around the rects in must; its four sides give further places beside, above and below
  // the units.
  Rect2 units;
  for (size_t i = 0; i < keep.must.size(); ++i)
    units = i == 0 ? keep.must[i] : units.merge(keep.must[i]);
  const double inset = 12.0, gap = 6.0;
  // The places for a panel of one size: the first that covers nothing it
  // must keep clear of and lies in the stage, covering the least of the rest.
  auto place = [&](Vector2 size, Rect2& out) {
    // Order matters, since the earlier of two equal places wins: centre, left edge, right edge,
    // then beside the units. The usual height is tried first across these positions.
    const double xs[] = {stage.get_center().x - size.x / 2.0, stage.position.x + inset,
                         stage.end().x - inset - size.x, units.position.x - gap - size.x,
                         units.end().x + gap};
    const double ys[] = {own.position.y, stage.position.y + inset, stage.end().y - inset - size.y,
                         units.position.y - gap - size.y, units.end().y + gap};
    // A negative best means that no place has been accepted yet; real covers are 0 or more.
    double best = -1.0, best_others = 0.0;
    for (double y : ys) {
      for (double x : xs) {
        const Rect2 c(x, y, size.x, size.y);
        // Places derived from the units can lie partly outside the stage, so they are filtered
        // here.
        if (!stage.encloses(c) || cover_of(c, keep.must) > 0.0) continue;
        const double rest = cover_of(c, keep.prefer);
        const double others = cover_of(c, keep.others);
        if (best < 0.0 || rest < best || (rest == best && others < best_others))
          out = c, best = rest, best_others = others;
        // Nothing later can beat a cover of 0, and this place was just stored in out.
        if (rest == 0.0 && others == 0.0) return true;
      }
    }
    return best >= 0.0;
  };
  Rect2 found;
  // A full-size place is taken even if it covers preferred rects; the compact size is tried just
  // when no full-size place clears must.
  if (place(own.size, found)) return found;
  const Vector2 compact(own.size.x, std::min<double>(own.size.y, COMPACT_PANEL_HEIGHT));
  if (place(compact, found)) return found;
  // Nothing in the stage is clear: a band outside it, in the room its
  // fixed pieces leave, as wide as that room allows.
  for (const Rect2& dock : keep.docks) {
    if (dock.size.y < compact.y) continue;
    // Starts as the dock's whole width, and the fixed pieces cut it into free stretches. A piece
    // that touches the dock blocks its columns over the full height.
    std::vector<std::pair<double, double>> spans = {{dock.position.x, dock.end().x}};
    for (const Rect2& f : keep.fixed) {
      if (!f.intersects(dock)) continue;
      std::vector<std::pair<double, double>> cut;
      for (const auto& [a, b] : spans) {
        // A piece from 300 to 400 turns a stretch from 0 to 800 into 0 to 300 and 400 to 800. A
        // piece wholly to one side leaves the stretch as it was, thanks to the min and max.
        if (f.position.x > a) cut.emplace_back(a, std::min<double>(b, f.position.x));
        if (f.end().x < b) cut.emplace_back(std::max<double>(a, f.end().x), b);
      }
      spans = std::move(cut);
    }
    for (const auto& [a, b] : spans) {
      // Leaves the gap of 6 at both ends: a stretch of 300 offers 288. The first stretch wide
      // enough is used, not the widest.
      const double w = std::min<double>(compact.x, b - a - 2.0 * gap);
      if (w < MIN_DOCKED_WIDTH) continue;
      const Rect2 c(a + (b - a - w) / 2.0, dock.position.y + (dock.size.y - compact.y) / 2.0, w,
                    compact.y);
      // The stretches were cut by fixed alone, so the units in must still have to be checked.
      if (cover_of(c, keep.must) == 0.0 && cover_of(c, keep.fixed) == 0.0) return c;
    }
  }
  // Nor there: over the top strip, which shows only the turn order for
  // the moment.
  return Rect2(own.position.x, std::max(2.0, double(stage.position.y) - compact.y - 2.0), compact.x,
               compact.y);
}

std::vector<std::string> CombatActionHoverText::wrap_body(const std::string& body,
                                                          double panel_width) {
  // Estimates 8.2 per character, with at least 34 characters: a panel 500 wide allows 456 / 8.2 =
  // 55, while one 300 wide would give 31 and gets 34. draw_panel measures the result with the font
  // and wraps again if a line is too wide.
  const size_t limit = size_t(std::floor(std::max((panel_width - 44.0) / 8.2, 34.0)));
  std::vector<std::string> lines;
  std::string line;
  for (const std::string& word : engine::split(body, " ")) {
    if (line.empty()) {
      line = word;
    } else if (line.size() + 1 + word.size() > limit) {
      lines.push_back(line);
      line = word;
    } else {
      line += " " + word;
    }
  }
  if (!line.empty()) lines.push_back(line);
  if (lines.size() > size_t(MAX_BODY_LINES)) lines.resize(MAX_BODY_LINES);
  return lines;
}

std::string CombatActionHoverText::confirm_sentence(const std::string& body) {
  // Sentences end in ". "; the last one that speaks of confirming is it.
  const size_t at = body.rfind("Tap ");
  if (at == std::string::npos) return "";
  const std::string tail = body.substr(at);
  return tail.find("confirm") != std::string::npos ? tail : "";
}

std::string CombatActionHoverText::meta_line(const ActionDescription& d) {
  if (d.target.empty()) return d.cost;
  if (d.cost.empty()) return d.target;
  return d.cost + " - " + d.target;
}

void CombatActionHoverText::draw_panel(engine::CanvasItem& canvas, Rect2 panel,
                                       const ActionDescription& d,
                                       std::shared_ptr<engine::Font> font) {
  if (d.is_empty()) return;
  canvas.draw_rect(panel, PANEL_FILL);
  // A negative grow shrinks the rect, so 5 of the outer fill shows as a frame around the inner
  // one.
  canvas.draw_rect(panel.grow(-5.0), PANEL_INNER);
  canvas.draw_rect(panel, PANEL_OUTLINE, false, 3.0);
  canvas.draw_rect(panel.grow(-8.0), PANEL_GLINT, false, 1.5);

  if (!font) font = engine::default_ui_font();
  const double left = panel.position.x + 22.0;
  // 22 is kept free at the left and as much at the right.
  const double width = panel.size.x - 44.0;
  const double top = panel.position.y;
  auto line = [&](double baseline, const std::string& text, double size, Color color) {
    if (text.empty()) return;
    // The last guard for text that is too wide even at the smallest size.
    const std::string shown = font ? font->cut_line_to_width(text, width, size) : text;
    canvas.draw_string(font, Vector2(left, top + baseline), shown,
                       engine::HorizontalAlignment::LEFT, width, size, color);
  };
  auto fits = [&](const std::string& text, double size) {
    // Without a font nothing can be measured, so a line counts as fitting and the shrinking loops
    // stop at once.
    return !font || font->get_string_size(text, size).x <= width;
  };
  // A narrow panel (a window held upright) would cut its lines: the meta
  // line and the body shrink, down to 11 pixels, until their words fit.
  const std::string meta = meta_line(d);
  double meta_size = 15.0;
  while (meta_size > 11.0 && !fits(meta, meta_size)) meta_size -= 1.0;
  std::vector<std::string> body = wrap_body(d.body, panel.size.x);
  double body_size = 14.0;
  auto all_fit = [&] {
    for (const std::string& l : body)
      if (!fits(l, body_size)) return false;
    return true;
  };
  // Shrinks from 14 towards 11 and wraps again by measured width at each step. A single word wider
  // than the panel still fails at 11, so the size limit is what ends the loop.
  while (font && !all_fit() && body_size > 11.0) {
    body_size -= 1.0;
    body = wrap_to_width(d.body, *font, body_size, width);
  }
  const std::string instruction = confirm_sentence(d.body);
  // wrap_to_width does not limit its lines, so a body wrapped again can be longer than the panel
  // holds.
  if (body.size() > size_t(MAX_BODY_LINES) && !instruction.empty()) {
    // A body longer than the panel holds keeps its last lines for how to
    // confirm; what it cuts before them ends in "...".
    const std::vector<std::string> tail = font ? wrap_to_width(instruction, *font, body_size, width)
                                               : wrap_body(instruction, panel.size.x);
    const std::string rest = engine::strip(d.body.substr(0, d.body.size() - instruction.size()));
    std::vector<std::string> head =
        font ? wrap_to_width(rest, *font, body_size, width) : wrap_body(rest, panel.size.x);
    // Compared before subtracting, because the unsigned difference would wrap round to a huge
    // number if the instruction alone filled the panel.
    const size_t keep = size_t(MAX_BODY_LINES) > tail.size() ? MAX_BODY_LINES - tail.size() : 0;
    if (head.size() > keep) {
      head.resize(keep);
      if (!head.empty()) {
        std::string& last = head.back();
        // Drops whole words from the end until the dots fit too. If no space is left the line
        // becomes empty and shows just "...".
        while (!last.empty() && !fits(last + "...", body_size)) {
          const size_t space = last.find_last_of(' ');
          last.resize(space == std::string::npos ? 0 : space);
        }
        last += "...";
      }
    }
    body = head;
    body.insert(body.end(), tail.begin(), tail.end());
  }
  // Covers a long body without an instruction, and an instruction that is itself too long.
  if (body.size() > size_t(MAX_BODY_LINES)) body.resize(MAX_BODY_LINES);
  // The extra 0.5 absorbs rounding in the rect's height.
  if (panel.size.y <= COMPACT_PANEL_HEIGHT + 0.5) {
    // Crowded or docked: the title and how to go on, the body's closing
    // sentence that says how to confirm (after the cost and reach where
    // they fit beside it); a body without one shows its first line, ending
    // in "..." where more follows, so a cut sentence reads as cut on purpose.
    line(30.0, d.title, 22.0, TITLE_COLOR);
    if (!instruction.empty()) {
      const std::string both = meta.empty() ? instruction : meta + "  \u2022  " + instruction;
      // Tries cost and instruction together from the body size down to 11; if that is still too
      // wide, the instruction stands alone at the body size.
      double size = body_size;
      while (size > 11.0 && !fits(both, size)) size -= 1.0;
      line(52.0, fits(both, size) ? both : instruction, fits(both, size) ? size : body_size,
           BODY_COLOR);
      return;
    }
    if (body.empty()) return;
    std::string first = body.front();
    // Further lines exist but are not shown, so the first one has to give up words for the dots.
    if (body.size() > 1) {
      while (!first.empty() && !fits(first + "...", body_size)) {
        const size_t space = first.find_last_of(' ');
        first.resize(space == std::string::npos ? 0 : space);
      }
      first += "...";
    }
    line(52.0, first, body_size, BODY_COLOR);
    return;
  }
  line(34.0, d.title, 24.0, TITLE_COLOR);
  line(58.0, meta, meta_size, META_COLOR);
  double baseline = 82.0;
  for (const std::string& body_line : body) {
    line(baseline, body_line, body_size, BODY_COLOR);
    // Line spacing follows the size: at 14 the baselines are 82, 100 and 118.
    baseline += body_size + 4.0;
  }
}

std::vector<std::string> CombatActionHoverText::wrap_to_width(const std::string& body,
                                                              const engine::Font& font, double size,
                                                              double width) {
  std::vector<std::string> lines;
  std::string line;
  for (const std::string& word : engine::split(body, " ")) {
    // Double spaces yield empty words, which would add blanks to the measured line.
    if (word.empty()) continue;
    const std::string longer = line.empty() ? word : line + " " + word;
    // A line takes at least one word, so a word wider than the panel gets its own line and is cut
    // when drawn.
    if (!line.empty() && font.get_string_size(longer, size).x > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void CombatActionHoverPanel::show_description(const ActionDescription& description, Rect2 panel,
                                              std::shared_ptr<engine::Font> font) {
  // Repeated calls with the same content cost no redraw. The font is compared by pointer, so
  // another font object counts as a change.
  if (description == description_ && panel == panel_ && font == font_) return;
  description_ = description;
  panel_ = panel;
  font_ = std::move(font);
  queue_redraw();
}

void CombatActionHoverPanel::_draw() {
  // An empty description draws nothing, so showing one is how the panel is hidden.
  CombatActionHoverText::draw_panel(*this, panel_, description_, font_);
}

}  // namespace vellicor
