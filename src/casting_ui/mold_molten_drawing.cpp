// The molten metal in the mold: the cell field as a merged pool or as
// connected blobs, the bucket bands without one, the flow rivulets, the
// valve's stream, and the direct pour's landing marker, ladle stream and
// spill puddle.
#include "casting_ui/mold_molten_drawing.h"

#include "casting_ui/mold_editor_draw_kit.h"
#include "casting_ui/mold_editor_layout.h"
#include "casting_ui/mold_editor_view.h"
#include "casting_ui/mold_molten_fill.h"
#include "engine/canvas/canvas_item.h"
#include "engine/ui/control.h"

namespace vellicor {

using namespace mold_draw;

// Solid metal takes the crust colour whatever its heat or fill. Otherwise heat counts more than
// fill in the shift toward the hot colour: 0.5 and 0.5 give 0.45, while 1 and 1 would give 0.9 and
// are held to 0.78, so the hot core drawn over the body still stands out.
Color mold_molten_surface_color(double fill, double heat, bool solidified) {
  if (solidified) return SOLIDIFIED_CRUST;
  const Color base = MOLTEN_DARK_COLOR.lerp(MOLTEN_FILL_COLOR, 0.84);
  const double t = std::min(0.78, unit_value(heat) * 0.62 + unit_value(fill) * 0.28);
  return base.lerp(MOLTEN_HOT_COLOR, t).with_alpha(0.94);
}

// Turns scattered blobs into the outline of one pool: sorts them left to right, merges them into
// columns, smooths the columns and adds a pinched tip at both ends. With fewer than two columns
// there is no outline to build, and the raw samples go back for the caller to choose another way
// of drawing.
std::vector<MoldSurfaceSample> mold_molten_surface_samples(const std::vector<MoldScreenBlob>& blobs,
                                                           double column_width) {
  std::vector<MoldScreenBlob> sorted = blobs;
  std::sort(sorted.begin(), sorted.end(), [](const MoldScreenBlob& a, const MoldScreenBlob& b) {
    return a.center.x < b.center.x;
  });
  std::vector<MoldSurfaceSample> samples;
  size_t start = 0;
  const auto close = [&](size_t from, size_t to) {
    double weight = 0.0, x = 0.0, heat = 0.0, fill = 0.0, radius = 0.0;
    double top = 0.0, bottom = 0.0;
    for (size_t i = from; i < to; ++i) {
      const MoldScreenBlob& b = sorted[i];
      // The floor keeps a nearly dry cell from vanishing out of the column's averages.
      const double wgt = std::max(0.08, b.fill);
      // The square root lets thin metal show early: a fill of 0.25 already reaches 0.98 of the
      // radius, halfway between 0.74 and 1.22.
      const double reach = b.radius * engine::lerp(0.74, 1.22, std::sqrt(unit_value(b.fill)));
      const double t = b.center.y - reach;
      const double u = b.center.y + reach;
      // The first blob sets both bounds, as starting from 0 would stretch the column to the
      // screen's top edge. With y downward, the top is the smaller value.
      top = i == from ? t : std::min(top, t);
      bottom = i == from ? u : std::max(bottom, u);
      weight += wgt;
      x += wgt * b.center.x;
      heat += wgt * b.heat;
      fill += wgt * b.fill;
      radius += wgt * b.radius;
    }
    weight = std::max(0.001, weight);
    MoldSurfaceSample s;
    s.x = x / weight;
    s.top = top;
    s.bottom = bottom;
    s.heat = unit_value(heat / weight);
    s.fill = unit_value(fill / weight);
    s.radius = std::max(1.0, radius / weight);
    samples.push_back(s);
  };
  for (size_t i = 1; i <= sorted.size(); ++i) {
    // Distance is measured from the column's first blob, not its last, so a chain of close blobs
    // cannot grow one endless column. With width 10, blobs at 0, 6, 11 and 14 make the columns {0,
    // 6} and {11, 14}. The extra turn at i == size closes the last column.
    if (i == sorted.size() || sorted[i].center.x - sorted[start].center.x > column_width) {
      if (!sorted.empty()) close(start, i);
      start = i;
    }
  }
  if (samples.size() < 2) return samples;
  // Each pass weighs a sample twice against its neighbours and reads from a copy, so values
  // already smoothed do not leak to the right. Tops of 10, 30, 10 bring the middle to 20, then to
  // 15. The end samples keep their values.
  for (int pass = 0; pass < 2; ++pass) {
    const std::vector<MoldSurfaceSample> prev = samples;
    for (size_t i = 1; i + 1 < samples.size(); ++i) {
      samples[i].top = (prev[i - 1].top + 2 * prev[i].top + prev[i + 1].top) / 4;
      samples[i].bottom = (prev[i - 1].bottom + 2 * prev[i].bottom + prev[i + 1].bottom) / 4;
      samples[i].heat = (prev[i - 1].heat + 2 * prev[i].heat + prev[i + 1].heat) / 4;
      samples[i].fill = (prev[i - 1].fill + 2 * prev[i].fill + prev[i + 1].fill) / 4;
    }
  }
  // The tips lie a little over one radius outside and have no height, so the pool tapers instead
  // of ending in a wall. They are added after the smoothing, which would otherwise flatten the
  // outer columns toward them.
  MoldSurfaceSample first = samples.front();
  first.x -= 1.05 * first.radius;
  first.top = first.bottom = (samples.front().top + samples.front().bottom) / 2;
  MoldSurfaceSample last = samples.back();
  last.x += 1.05 * last.radius;
  last.top = last.bottom = (samples.back().top + samples.back().bottom) / 2;
  samples.insert(samples.begin(), first);
  samples.push_back(last);
  return samples;
}

// Traces a glint along the upper left part of the pool, leaving out the pinched tips. Ten samples
// give indices 1 to 7.
std::vector<Vector2> mold_pool_highlight(const std::vector<MoldSurfaceSample>& samples) {
  std::vector<Vector2> points;
  const int n = int(samples.size());
  if (n < 3) return points;
  const int from = std::max(1, int(std::floor(0.14 * n)));
  const int to = std::min(n - 2, int(std::ceil(0.66 * n)));
  for (int i = from; i <= to; ++i) {
    const MoldSurfaceSample& s = samples[size_t(i)];
    const double middle = (s.top + s.bottom) / 2;
    // Lies 36 percent of the way from the top to the middle: a top of 100 and a bottom of 200 give
    // 118.
    points.emplace_back(s.x, engine::lerp(s.top, middle, 0.36));
  }
  return points;
}

// The stream widens with the valve: half open it is 6.1 pixels at scale 1. The darker line goes
// first and is 1.42 times as wide, which leaves a rim on both sides.
void MoldMoltenDrawing::draw_valve_stream(Vector2 from, Vector2 to) const {
  const double s = f().layout.scale;
  const double v = unit_value(view().valve_opening);
  const double w = engine::lerp(2.2, 10.0, v) * s;
  const bool splash = v >= MoltenPourState::VALVE_SPLASH_OPEN_THRESHOLD;
  canvas().draw_line(from, to, MOLTEN_DARK_COLOR, std::max(2.0 * s, 1.42 * w), true);
  canvas().draw_line(from, to, splash ? SPLASH_RED : MOLTEN_HOT_COLOR, std::max(1.2 * s, w), true);
  if (splash) {
    const Color spray(1.0, 0.34, 0.08, 0.48);
    // Two strokes start left of the landing point and fan out to the right, one rising and one
    // falling.
    for (double side : {-1.0, 1.0}) {
      canvas().draw_line(to - Vector2(18, 0) * s, to + Vector2(24, 12 * side) * s, spray, 2.0 * s,
                         true);
    }
  }
}

// Draws the metal in one of three forms: a merged pool when the cells span several columns, linked
// blobs when they share one, or bucket bands when no cell is wet. The marker and the stream or
// puddle follow, so they lie on top. Without a pour state nothing is drawn, the marker included.
void MoldMoltenDrawing::draw_molten_pour() const {
  const MoltenPourState* pour_state = view().pour;
  if (!pour_state) return;
  const MoldEditorGeometry& l = f().layout;
  const double s = l.scale;
  const double unit = l.unit();
  const MoltenPourState& pour = *pour_state;
  // The cell field read straight from the pour state, as its render records
  // give it (wet cells, their fill, heat and crust), without building the
  // records: the pool is redrawn every frame of a pour.
  std::vector<MoldScreenBlob> blobs;
  const Vector2 cell = pour.cell_size();
  const double blob_base = std::min(cell.x, cell.y);
  for (int i = 0; i < int(pour.cell_count()); ++i) {
    if (!pour.is_mold_cell(i)) continue;
    const double fill = unit_value(pour.cell_fill(i));
    const Vector2 world = pour.cell_center(i);
    if (fill <= 0.004 || !is_finite(world)) continue;
    MoldScreenBlob blob;
    blob.center = l.world_to_screen(world);
    // Sized from the shorter cell side so that neighbours overlap: a fill of 0.25 gives 1.035
    // sides, and the 1.62 below makes it about 1.68. The lower bound keeps small drops visible and
    // also catches a size that is not finite.
    const double r = blob_base * engine::lerp(0.72, 1.35, std::sqrt(fill));
    blob.radius = std::max(2.8 * s, (std::isfinite(r) ? r : 0.0) * unit * 1.62);
    blob.fill = fill;
    blob.heat = unit_value(pour.cell_heat(i));
    blob.solidified = pour.cell_solidified(i);
    blob.body = mold_molten_surface_color(blob.fill, blob.heat, blob.solidified);
    blobs.push_back(blob);
  }
  const std::vector<PourFlowSegment>& segments = pour.flow_segments();

  // Called twice per picture: the dark, wide strokes go under the metal's body and the thin bright
  // ones over it, so a flow looks sunk into the pool. At full intensity the widths at scale 1 are
  // 8.5 and about 4.1 pixels.
  const auto draw_rivulets = [&](bool highlight) {
    for (const PourFlowSegment& seg : segments) {
      const Vector2 a = seg.from_world;
      const Vector2 b = seg.to_world;
      if (!is_finite(a) || !is_finite(b)) continue;
      const double intensity = unit_value(seg.intensity);
      const Color c = MOLTEN_FILL_COLOR.lerp(MOLTEN_HOT_COLOR, unit_value(seg.heat));
      const double w = engine::lerp(2.8, 8.5, intensity) * s;
      const Vector2 from = l.world_to_screen(a);
      const Vector2 to = l.world_to_screen(b);
      if (highlight) {
        canvas().draw_line(from, to, c.with_alpha(0.86), std::max(1.4, 0.48 * w), true);
      } else {
        canvas().draw_line(from, to, MOLTEN_DARK_COLOR.with_alpha(0.72), std::max(2.4, w), true);
        canvas().draw_line(from, to, Color(c.r, 0.72 * c.g, 0.42 * c.b, 0.32),
                           std::max(2.0, 1.45 * w), true);
      }
    }
  };

  if (!blobs.empty()) {
    const std::vector<MoldSurfaceSample> samples =
        mold_molten_surface_samples(blobs, std::max(7.0 * s, 0.13 * unit));
    if (samples.size() >= 2) {
      double mean_heat = 0.0, mean_fill = 0.0;
      for (const MoldSurfaceSample& p : samples) {
        mean_heat += unit_value(p.heat);
        mean_fill += unit_value(p.fill);
      }
      mean_heat /= double(samples.size());
      mean_fill /= double(samples.size());
      const double step = std::max(4.0, 5.0 * s);
      // Fills the pool's outline with its height scaled about the middle line. The three calls
      // nest: a half height of 50 becomes 58, 44 and 23.5, so the first shows as a dark rim and
      // the last as a hot core.
      const auto layer = [&](double factor, Color color) {
        std::vector<Vector2> upper, lower;
        // Adds points on the straight line between samples, at most seven per gap. A gap of 22
        // with a step of 5 is cut into five pieces. The last point is copied because push_back may
        // move the vector's storage.
        const auto densify = [&](std::vector<Vector2>& out, Vector2 p) {
          if (!out.empty()) {
            const Vector2 q = out.back();
            const int steps = std::clamp(int(std::ceil((p - q).length() / step)), 1, 8);
            for (int k = 1; k < steps; ++k) out.push_back(q.lerp(p, double(k) / steps));
          }
          out.push_back(p);
        };
        for (const MoldSurfaceSample& p : samples) {
          const double middle = (p.top + p.bottom) / 2;
          // At least one pixel before scaling, or the upper and lower edges would meet at the
          // pinched tips, where top equals bottom.
          const double half = std::max(1.0, (p.bottom - p.top) / 2) * factor;
          densify(upper, Vector2(p.x, middle - half));
          densify(lower, Vector2(p.x, middle + half));
        }
        std::vector<Vector2> polygon = upper;
        // The lower edge is joined in reverse so that the outline runs around the pool instead of
        // crossing itself.
        polygon.insert(polygon.end(), lower.rbegin(), lower.rend());
        if (polygon.size() >= 3) canvas().draw_colored_polygon(polygon, color);
      };
      layer(1.16, Color(0.18, 0.045, 0.015, 0.9));
      draw_rivulets(false);
      layer(0.88, mold_molten_surface_color(mean_fill, mean_heat, false));
      layer(0.47, MOLTEN_HOT_COLOR.with_alpha(engine::lerp(0.42, 0.72, mean_heat)));
      const std::vector<Vector2> highlight = mold_pool_highlight(samples);
      if (highlight.size() >= 2) {
        canvas().draw_polyline(highlight, MOLTEN_HOT_COLOR.with_alpha(0.58), std::max(1.2, 2.2 * s),
                               true);
      }
      draw_rivulets(true);
    } else {
      // All the metal in one column: connected blobs.
      enum Pass { EDGE, CORE, BODY };
      // Colours a link between two blobs; given the same blob twice, it yields that blob's own
      // colour. An edge turns to the crust tone only when both ends are solid.
      const auto pair_color = [&](Pass pass, const MoldScreenBlob& a, const MoldScreenBlob& b) {
        if (pass == EDGE) {
          return a.solidified && b.solidified ? Color(0.12, 0.07, 0.05, 0.92)
                                              : Color(0.16, 0.055, 0.025, 0.88);
        }
        if (pass == CORE) {
          return MOLTEN_HOT_COLOR.with_alpha(engine::lerp(0.4, 0.76, (a.heat + b.heat) / 2));
        }
        return a.body.lerp(b.body, 0.5);
      };
      // Links close blobs with thick lines, then lays ovals over the line ends. Two radii of 10
      // are joined up to 37 pixels apart, but only up to 27.6 in the core pass. Widths and ovals
      // shrink from edge to body to core, so a border of the earlier pass stays visible.
      const auto blob_pass = [&](Pass pass) {
        const double reach = pass == CORE ? 1.38 : 1.85;
        const double width = pass == EDGE ? 2.05 : pass == CORE ? 0.88 : 1.62;
        for (size_t i = 0; i < blobs.size(); ++i) {
          // Starting at i + 1 draws a pair once; a second translucent line would darken it.
          for (size_t j = i + 1; j < blobs.size(); ++j) {
            const MoldScreenBlob& a = blobs[i];
            const MoldScreenBlob& b = blobs[j];
            if (pass == CORE && (a.heat < 0.34 || b.heat < 0.34)) continue;
            if ((a.center - b.center).length() > (a.radius + b.radius) * reach) continue;
            canvas().draw_line(a.center, b.center, pair_color(pass, a, b),
                               std::max(1.0 * s, std::min(a.radius, b.radius) * width), true);
          }
        }
        const Vector2 radii = pass == EDGE   ? Vector2(1.58, 1.17)
                              : pass == CORE ? Vector2(0.66, 0.46)
                                             : Vector2(1.3, 0.96);
        for (const MoldScreenBlob& b : blobs) {
          if (pass == CORE && (b.solidified || b.heat < 0.34)) continue;
          const Vector2 r = radii * b.radius;
          pen().draw_oval(Rect2(b.center - r, r * 2.0), pair_color(pass, b, b));
        }
      };
      // All edges go before any body, otherwise a later blob's dark edge would cut across its
      // neighbour.
      blob_pass(EDGE);
      draw_rivulets(false);
      blob_pass(BODY);
      blob_pass(CORE);
      // The first five hot blobs in cell order get a glint, placed mostly above their middle.
      int glints = 0;
      for (const MoldScreenBlob& b : blobs) {
        if (glints >= 5) break;
        if (b.solidified || b.heat < 0.52) continue;
        pen().draw_oval(
            Rect2(b.center + Vector2(-0.42, -0.32) * b.radius, Vector2(0.92, 0.36) * b.radius),
            MOLTEN_HOT_COLOR.with_alpha(0.36));
        ++glints;
      }
      draw_rivulets(true);
    }
  } else {
    // No cell field to show: the fill buckets as bands across the mold.
    const double length = std::max(0.01, view().profile->compute_stats().length);
    const size_t n = pour.bucket_fills.size();
    for (size_t i = 0; i < n; ++i) {
      const double fill = unit_value(pour.bucket_fills[i]);
      if (fill <= 0.01) continue;
      const double y0 = length * double(i) / double(n);
      const double y1 = length * double(i + 1) / double(n);
      // Fill shows as width, since a band covers its bucket's full length: a quarter full gives
      // half the mold's width there.
      const double k = std::sqrt(fill);
      const double h0 = mold_half_width_at(*view().profile, y0) * k;
      const double h1 = mold_half_width_at(*view().profile, y1) * k;
      const std::vector<Vector2> band = {l.world_to_screen({-h0, y0}), l.world_to_screen({-h1, y1}),
                                         l.world_to_screen({h1, y1}), l.world_to_screen({h0, y0})};
      // A fuller bucket is brighter, and lost heat darkens it: heat 0.7 mixes in 0.3 of the dark
      // colour, while heat 0.2 would mix in 0.8 and is held to 0.55.
      const Color c = MOLTEN_FILL_COLOR.lerp(MOLTEN_HOT_COLOR, fill * 0.42)
                          .lerp(MOLTEN_DARK_COLOR, std::min(0.55, 1.0 - unit_value(pour.heat)));
      canvas().draw_colored_polygon(band, c);
      canvas().draw_closed_polyline(band, MOLTEN_DARK_COLOR, std::max(1.0, 1.4 * s), true);
    }
  }

  // A held chain pours at the inlet whatever the pointer does, so there is nothing to aim.
  if (!view().chain_held) {
    const MoldStreamFeedback& feedback = view().stream;
    if (feedback.visible) draw_landing_marker(feedback);
  }
  const Vector2 inlet = l.world_to_screen(MoldEditorLayout::CAULDRON_INLET_WORLD_POINT);
  if (pour.pouring) {
    if (view().chain_held) {
      draw_valve_stream(cauldron_spout(view().cauldron_machine), inlet);
    } else {
      draw_ladle_stream(view().last_pour_point, pour.last_result);
    }
  } else if (pour.last_result == "spill" || pour.last_result == "splash") {
    draw_spill_puddle(view().last_pour_point);
  }
}

// Marks the landing in one of three shapes: a crossed circle for a spill, the bucket's band where
// the mold has one, or else a plain box. The spill case returns early because its label is placed
// from the point and not from the target rectangle.
void MoldMoltenDrawing::draw_landing_marker(const MoldStreamFeedback& feedback) const {
  const double s = f().layout.scale;
  const std::string& state = feedback.state;
  const Color color = feedback.marker_color;
  const Rect2 target = feedback.target_rect;
  std::string label = feedback.label;
  if (label.empty()) label = "Aim";
  const int font = std::max(10, round_int(12 * s));
  if (state == "spill") {
    const Vector2 p = feedback.screen_point;
    canvas().draw_circle(p, 13 * s, color.with_alpha(0.16));
    canvas().draw_arc(p, 13 * s, 0.0, TAU, 24, color, 2.2 * s, true);
    canvas().draw_line(p + Vector2(-8, -8) * s, p + Vector2(8, 8) * s, color, 2 * s, true);
    canvas().draw_line(p + Vector2(-8, 8) * s, p + Vector2(8, -8) * s, color, 2 * s, true);
    pen().draw_label(label, p + Vector2(15, -12) * s, font, color);
    return;
  }
  const double y_min = feedback.band.bucket_y_min;
  const double y_max = feedback.band.bucket_y_max;
  // The band is drawn from the mold's outline and follows its curve; the target rectangle, which
  // bounds it, then only places the label.
  if (feedback.band.inside_mold && y_max > y_min) {
    const std::vector<Vector2> polygon =
        mold_band_polygon(*view().profile, f().layout, y_min, y_max);
    canvas().draw_colored_polygon(polygon, color.with_alpha(0.13));
    canvas().draw_closed_polyline(polygon, color, std::max(1.4, 2 * s), true);
  } else {
    canvas().draw_rect(target, color.with_alpha(0.13));
    canvas().draw_rect(target, color, false, 2 * s);
  }
  pen().draw_label(label, Vector2(target.position.x, target.position.y - 7 * s), font, color);
}

// The puddle lies just below the landing point. The lighter oval is 5 pixels narrower on each side
// at scale 1, leaving a dark rim.
void MoldMoltenDrawing::draw_spill_puddle(Vector2 p) const {
  const double s = f().layout.scale;
  pen().draw_oval(Rect2(p + Vector2(-18, 5) * s, Vector2(36, 14) * s), MOLTEN_DARK_COLOR);
  pen().draw_oval(Rect2(p + Vector2(-13, 7) * s, Vector2(26, 8) * s), MOLTEN_FILL_COLOR);
}

// Draws a tilted ladle up and to the left of the target, with its stream running down to it. At
// scale 1 the offset makes the stream 60 pixels long.
void MoldMoltenDrawing::draw_ladle_stream(Vector2 target, const std::string& last_result) const {
  const double s = f().layout.scale;
  const Vector2 source = target + Vector2(-36, -48) * s;
  Color stream = MOLTEN_HOT_COLOR;
  if (last_result == "spill") stream = Color(1.0, 0.24, 0.06, 0.9);
  if (last_result == "cold") stream = Color(0.72, 0.22, 0.06, 0.9);
  const Vector2 delta = target - source;
  // The direction of the stream, here (0.6, 0.8). The fallback avoids a division by nearly zero
  // when a tiny scale brings source and target together.
  const Vector2 f =
      delta.length() <= 0.001 ? Vector2(1, 0.35).normalized() : delta / delta.length();
  // A quarter turn from f. Every part of the ladle is placed as a distance along f and one across
  // it, so the bowl, lip and handle tilt together if the source's offset changes.
  const Vector2 n(-f.y, f.x);
  const Vector2 c = source - f * (9 * s);
  const double L = 38 * s;
  const double D = 24 * s;
  const std::vector<Vector2> bowl = {
      c - f * (0.42 * L) - n * (0.48 * D), c + f * (0.4 * L) - n * (0.42 * D),
      c + f * (0.54 * L) + n * (0.25 * D), c + n * (0.58 * D), c - f * (0.44 * L) + n * (0.36 * D)};
  canvas().draw_colored_polygon(bowl, Color(0.32, 0.3, 0.27, 1.0));
  canvas().draw_closed_polyline(bowl, PANEL_INK_COLOR, 2.3 * s, true);
  const Vector2 lip_a = c + f * (0.25 * L) - n * (0.18 * D);
  const Vector2 lip_b = c + f * (0.52 * L) + n * (0.16 * D);
  canvas().draw_line(lip_a, lip_b, Color(0.7, 0.68, 0.64, 1.0), 3.2 * s, true);
  canvas().draw_line(lip_a, lip_b, PANEL_INK_COLOR, 1.0 * s, true);
  const Vector2 h = c - f * (0.46 * L) + n * (2 * s);
  const Vector2 h_end = h - f * (44 * s) - n * (7 * s);
  // The ink line is wider than the wood drawn over it, which leaves an outline of 1.4 pixels on
  // each side at scale 1.
  canvas().draw_line(h, h_end, PANEL_INK_COLOR, 6 * s, true);
  canvas().draw_line(h, h_end, Color(0.39, 0.23, 0.13, 1.0), 3.2 * s, true);
  canvas().draw_circle(c + f * (0.05 * L) + n * (0.08 * D), 5.5 * s, stream);
  canvas().draw_circle(c + f * (0.17 * L) + n * (0.05 * D), 3.2 * s, MOLTEN_HOT_COLOR);
  // Drawn after the bowl so that the metal passes over the lip; the dark line again goes first as
  // a rim.
  canvas().draw_line(source, target, MOLTEN_DARK_COLOR, 9 * s, true);
  canvas().draw_line(source, target, stream, 5 * s, true);
  canvas().draw_circle(target, 7 * s, stream);
  if (last_result == "spill") draw_spill_puddle(target);
}

}  // namespace vellicor
