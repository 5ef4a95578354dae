// The pour result in the stat panel, in the reference arrangement or fitted
// line by line to a smaller panel.
#include "casting_ui/mold_result_panel.h"

#include <algorithm>
#include <vector>

#include "casting_ui/mold_editor_draw_kit.h"
#include "casting_ui/mold_editor_steps.h"
#include "casting_ui/mold_molten_fill.h"
#include "engine/canvas/canvas_item.h"
#include "engine/render/font.h"

namespace vellicor {

using namespace mold_draw;

namespace {

const Color VALUE_COLOR(0.32, 0.15, 0.08, 1.0);
const Color DEFECT_COLOR(0.35, 0.16, 0.1, 1.0);

// One line of the result table. full is the value at which the row's eight pips count as full, and
// compact replaces label where the long word does not fit.
struct ResultRow {
  const char* label;
  const char* compact;
  int64_t value;
  double full;
};

// The order is fixed: draw_reference indexes these rows with its own three baselines and measures
// the same labels from literal lists, so a row added or renamed here has to be changed there too.
std::vector<ResultRow> result_rows(const PourResult& r) {
  return {{"Damage", "DMG", r.final_damage, 10},
          {"Handling", "HND", r.final_handling, 99},
          {"Value", "VAL", r.final_value, 120}};
}

std::string title_of(const MoldPourPreview& preview) {
  return preview.title.empty() ? std::string("Poured Blade") : preview.title;
}

std::string grade_of(const MoldPourPreview& preview) {
  return preview.result.grade.empty() ? std::string("Scrap") : preview.result.grade;
}

// The entries of the defect list, at most three, the most severe first.
std::vector<std::string> defect_lines(const MoldPourPreview& preview) {
  std::vector<std::string> out;
  for (const PourDefect& d : preview.result.top_defects) {
    // Takes the first three in the order top_defects holds them; nothing is sorted here, and an
    // empty list gives no lines, which the header shows as "Defects: none".
    if (out.size() == 3) break;
    out.push_back("- " + (d.label.empty() ? std::string("Defect") : d.label));
  }
  return out;
}

}  // namespace

// An upright layout is always fitted, whatever its scale. In a wide one, scale 0.85 still takes
// the reference arrangement and 0.84 is fitted.
void MoldResultPanel::draw(Rect2 stat, const MoldPourPreview& preview) const {
  if (!frame_.layout.portrait && frame_.layout.scale >= REFERENCE_MIN_SCALE) {
    draw_reference(stat, preview);
  } else {
    draw_fitted(stat, preview);
  }
}

// Without a body font the width is estimated at 0.6 of the font size per byte: "Damage" at size 15
// counts as 54 pixels.
double MoldResultPanel::width_of(const std::string& text, int font) const {
  const auto f = pen().body_font();
  return f ? f->get_string_width(text, font) : 0.6 * font * double(text.size());
}

double MoldResultPanel::ascent_of(int font) const {
  const auto f = pen().body_font();
  return f ? f->get_ascent(font) : 0.8 * font;
}

double MoldResultPanel::descent_of(int font) const {
  const auto f = pen().body_font();
  return f ? f->get_descent(font) : 0.2 * font;
}

// Sets everything at fixed offsets from the panel's corner, multiplied by the layout scale. Only
// the row labels are measured, so moving one offset means checking its neighbours by hand.
void MoldResultPanel::draw_reference(Rect2 stat, const MoldPourPreview& preview) const {
  const double s = frame_.layout.scale;
  const std::string title = title_of(preview);
  pen().draw_centered_label(title, at(stat, 22 * s, 20 * s, stat.size.x - 44 * s, 26 * s),
                            std::max(13, round_int(16 * s)), PANEL_INK_COLOR, pen().body_font());
  const Rect2 icon = at(stat, 42 * s, 60 * s, 78 * s, 70 * s);
  pen().draw_blade_icon(icon, PANEL_INK_COLOR);
  const std::string grade = grade_of(preview);
  pen().draw_centered_label(grade, at(icon, -10 * s, 68 * s, icon.size.x + 20 * s, 22 * s),
                            std::max(10, round_int(12 * s)), PANEL_INK_COLOR, pen().body_font());
  const std::vector<ResultRow> rows = result_rows(preview.result);
  const int font = std::max(12, round_int(15 * s));
  // On a small panel the floor on the font outgrows the label column, so the
  // labels are set smaller (all alike), or short, to end before their values.
  const double label_room = 88 * s;
  int label_font = pen().fit_font_size({"Damage", "Handling", "Value"}, font, label_room);
  // A zero from fit_font_size is taken to mean that no size fits the long labels. The short ones
  // then get at least size 8, even if that is wider than the room.
  const bool compact = label_font == 0;
  if (compact)
    label_font = std::max(8, pen().fit_font_size({"DMG", "HND", "VAL"}, font, label_room));
  const double baselines[] = {60, 96, 132};
  for (int i = 0; i < 3; ++i) {
    const Vector2 row = stat.position + Vector2(160, baselines[i]) * s;
    const ResultRow& r = rows[size_t(i)];
    pen().draw_label(compact ? r.compact : r.label, row, label_font, PANEL_INK_COLOR);
    // The value keeps the row font when the labels shrink. It starts 92 units after the label, 4
    // more than label_room, which keeps the two apart.
    pen().draw_label(std::to_string(r.value), row + Vector2(92 * s, 0), font, VALUE_COLOR);
    const int filled = mold_result_pip_count(double(r.value), r.full);
    for (int k = 0; k < 8; ++k) {
      // Each pip is 13 units wide on a pitch of 16 and rests on the row's baseline. The strip runs
      // from 160 + 126 = 286 to 286 + 7 * 16 + 13 = 411 units from the panel's left edge.
      const Rect2 pip(row + Vector2(126, -13) * s + Vector2(k * 16 * s, 0), Vector2(13, 13) * s);
      canvas().draw_rect(pip, k < filled ? PIP_FILLED : PIP_EMPTY);
      canvas().draw_rect(pip, PANEL_INK_COLOR, false, 1.3 * s);
    }
  }
  // The defects header takes the next row line, one row gap below Value, so
  // it clears that row's pips; its entries stack at their own line height so
  // three of them still end inside the panel.
  const std::vector<std::string> entries = defect_lines(preview);
  const double row_gap = baselines[1] - baselines[0];
  const Vector2 header = stat.position + Vector2(174, baselines[2] + row_gap) * s;
  pen().draw_label(entries.empty() ? "Defects: none" : "Defects", header,
                   std::max(10, round_int(12 * s)), PANEL_INK_COLOR);
  const int entry_font = std::max(9, round_int(10 * s));
  for (size_t i = 0; i < entries.size(); ++i) {
    // The first entry shares the header's baseline, 72 units to its right. At scale 1 the entry
    // font is 10, so three entries stand at 168, 180 and 192.
    pen().draw_label(entries[i], header + Vector2(72 * s, double(i) * 1.2 * entry_font), entry_font,
                     DEFECT_COLOR);
  }
}

// Measures all texts at their wanted sizes first, picks the arrangement from those sums, and only
// then draws, moving y down line by line. The drawing has to keep to the fonts and gaps measured
// here, or the chosen arrangement no longer fits.
void MoldResultPanel::draw_fitted(Rect2 stat, const MoldPourPreview& preview) const {
  const double s = frame_.layout.scale;
  // Inside the corner tacks (12 s in, 5 s wide).
  const Rect2 inner = shrink(stat, std::max(8.0, 17 * s));
  // Size 8 is the floor, also when fit_font_size returns 0, so a very long text can still be wider
  // than its room.
  const auto fitted = [&](const std::string& text, int font, double room) {
    return std::max(8, pen().fit_font_size({text.c_str()}, font, room));
  };
  const auto line_height = [&](int font) {
    return ascent_of(font) + descent_of(font) + 0.2 * font;
  };
  const std::string title = title_of(preview);
  const std::string grade = grade_of(preview);
  const std::vector<ResultRow> rows = result_rows(preview.result);
  const std::vector<std::string> entries = defect_lines(preview);
  const std::string header = entries.empty() ? "Defects: none" : "Defects";

  const int row_font = std::max(12, round_int(15 * s));
  const int head_font = std::max(10, round_int(12 * s));
  const int entry_font = std::max(9, round_int(10 * s));
  const double gap = 0.4 * row_font;
  // The value column is at least two digits wide and as wide as the widest value, so the pips of
  // all three rows start at the same x.
  double value_width = width_of("00", row_font);
  for (const ResultRow& r : rows) {
    value_width = std::max(value_width, width_of(std::to_string(r.value), row_font));
  }
  const auto label_width = [&](bool compact) {
    double w = 0.0;
    for (const ResultRow& r : rows)
      w = std::max(w, width_of(compact ? r.compact : r.label, row_font));
    return w;
  };
  // Pips no narrower than this pitch, or the rows take short labels.
  const double min_pitch = std::max(5.0, 9 * s);
  const auto rows_width = [&](bool compact, double pitch) {
    return label_width(compact) + gap + value_width + gap + 8 * pitch;
  };
  // Entries are set in from the header by this much, so their width counts with the indent when
  // the defects column is measured.
  const double indent = 0.8 * head_font;
  double defects_width = width_of(header, head_font);
  for (const std::string& e : entries) {
    defects_width = std::max(defects_width, indent + width_of(e, entry_font));
  }
  const double row_pitch = line_height(row_font);
  const double rows_height = 3 * row_pitch;
  const double defects_height =
      line_height(head_font) + double(entries.size()) * line_height(entry_font);

  const int title_font = std::max(13, round_int(16 * s));
  const int grade_font = std::max(10, round_int(12 * s));
  const double column_gap = 1.2 * row_font;
  // Side by side where the panel is wide and short: the title and grade on
  // one line, the rows on the left and the defects on the right.
  const bool one_header_line =
      width_of(title, title_font) + width_of(grade, grade_font) + column_gap <= inner.size.x;
  const double header_height = one_header_line ? line_height(std::max(title_font, grade_font))
                                               : line_height(title_font) + line_height(grade_font);
  // Tests the narrowest rows possible, with short labels and the smallest pitch; whether the long
  // labels fit after all is decided further down. The last condition asks for a wide shape: an
  // inner area of 300 by 120 passes (300 > 180), one of 200 by 150 does not (200 < 225).
  const bool side_by_side =
      rows_width(true, min_pitch) + column_gap + defects_width <= inner.size.x &&
      header_height + std::max(rows_height, defects_height) <= inner.size.y &&
      inner.size.x > 1.5 * inner.size.y;

  double y = inner.position.y;
  // Each call uses up one line: it returns that line's baseline and moves y below it, so the order
  // of calls is the order of lines on the panel.
  const auto next_baseline = [&](int font) {
    const double baseline = y + ascent_of(font);
    y += line_height(font);
    return baseline;
  };
  const auto centred = [&](const std::string& text, int font, double baseline, Color color) {
    canvas().draw_string(pen().body_font(), Vector2(inner.position.x, baseline), text,
                         engine::HorizontalAlignment::CENTER, inner.size.x, font, color);
  };
  if (side_by_side && one_header_line) {
    const int font = std::max(title_font, grade_font);
    // Both texts share the baseline of the larger font. They need no fitting, as one_header_line
    // already measured them together with the gap between them.
    const double baseline = y + ascent_of(font);
    y += line_height(font);
    pen().draw_label(title, Vector2(inner.position.x, baseline), title_font, PANEL_INK_COLOR);
    pen().draw_label(grade, Vector2(inner.end().x - width_of(grade, grade_font), baseline),
                     grade_font, PANEL_INK_COLOR);
  } else {
    const int tf = fitted(title, title_font, inner.size.x);
    centred(title, tf, next_baseline(tf), PANEL_INK_COLOR);
    const int gf = fitted(grade, grade_font, inner.size.x);
    centred(grade, gf, next_baseline(gf), PANEL_INK_COLOR);
  }

  double rows_x = inner.position.x;
  double rows_room = inner.size.x;
  double defects_x = inner.position.x;
  double defects_y = 0.0;
  if (side_by_side) {
    rows_room = inner.size.x - defects_width - column_gap;
    defects_x = inner.end().x - defects_width;
    // Kept because the row loop moves y on, while the defects column has to start level with the
    // first row.
    defects_y = y;
  } else {
    // The blade icon takes what the rows and the defects leave, up to its size beside the rows.
    const double leftover = inner.end().y - y - rows_height - defects_height;
    // One share of 0.4 row_font is held back as the gap under the icon. With row_font 12 and a
    // leftover of 40, the side is at most 35.2, and side plus gap use exactly the 40. A side under
    // 14, or a negative one, drops the icon and leaves y alone.
    const double side = std::min({leftover - 0.4 * row_font, 0.4 * inner.size.x, 78 * s});
    if (side >= 14.0) {
      pen().draw_blade_icon(Rect2(inner.get_center().x - 0.5 * side, y, side, side),
                            PANEL_INK_COLOR);
      y += side + 0.4 * row_font;
    }
  }
  // The long labels stay as long as the rows still fit with pips at min_pitch.
  const bool compact = rows_width(false, min_pitch) > rows_room;
  const double labels = label_width(compact);
  // The pips share what the labels, values and two gaps leave. With 200 of room, labels of 57.6,
  // values of 14.4 and gaps of 4.8, that is 118.4 / 8 = 14.8, cut to 11.2 at scale 0.7. The 0.6
  // keeps the upper bound at 9.6 or more, above the lower bound of 3, as std::clamp requires.
  const double pitch =
      std::clamp((rows_room - labels - value_width - 2 * gap) / 8.0, 3.0, 16.0 * std::max(s, 0.6));
  const double pip = 0.8 * pitch;
  // Declared outside the loop because the stacked header is placed from the last row's baseline.
  double baseline = 0.0;
  for (const ResultRow& r : rows) {
    baseline = y + ascent_of(row_font);
    y += row_pitch;
    pen().draw_label(compact ? r.compact : r.label, Vector2(rows_x, baseline), row_font,
                     PANEL_INK_COLOR);
    const double value_x = rows_x + labels + gap;
    pen().draw_label(std::to_string(r.value), Vector2(value_x, baseline), row_font, VALUE_COLOR);
    const int filled = mold_result_pip_count(double(r.value), r.full);
    // Centres the pips 0.38 of the font size above the baseline, so they stay level with the
    // digits whatever the pip size.
    const Vector2 first(value_x + value_width + gap, baseline - 0.38 * row_font - 0.5 * pip);
    for (int k = 0; k < 8; ++k) {
      const Rect2 box(first + Vector2(k * pitch, 0), Vector2(pip, pip));
      canvas().draw_rect(box, k < filled ? PIP_FILLED : PIP_EMPTY);
      canvas().draw_rect(box, PANEL_INK_COLOR, false, std::max(1.0, 1.3 * s));
    }
  }
  const double room = inner.end().x - defects_x;
  const int hf = fitted(header, head_font, room);
  double header_baseline = 0.0;
  if (side_by_side) {
    y = defects_y;
    header_baseline = next_baseline(hf);
  } else {
    // Under the rows the header takes the next row line, as in the reference.
    header_baseline = baseline + row_pitch;
    // The header's baseline did not come from next_baseline, so y is moved below the header by
    // hand, by the same descent and spacing that line_height counts.
    y = header_baseline + descent_of(hf) + 0.2 * hf;
  }
  pen().draw_label(header, Vector2(defects_x, header_baseline), hf, PANEL_INK_COLOR);
  for (const std::string& e : entries) {
    // Each entry is fitted on its own, so one long defect shrinks only its own line.
    const int ef = fitted(e, entry_font, room - indent);
    pen().draw_label(e, Vector2(defects_x + indent, next_baseline(ef)), ef, DEFECT_COLOR);
  }
}

}  // namespace vellicor
