// Render benches on the offscreen GL context: the draw gallery frame at
// 1280×720, building and submitting 10,000 mixed draw commands (target:
// under 4 ms of CPU), and a text-heavy frame whose glyphs are all cached.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <memory>

#include "dev_galleries/dev_galleries_scenes.h"
#include "engine/canvas/canvas_renderer.h"
#include "engine/render/draw_list.h"
#include "engine/render/font.h"
#include "engine/render/font_finder.h"
#include "engine/render/gl_context.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"
#include "game_assets/game_fonts.h"
#include "offscreen_frame.h"
#include "scenes/all_scenes.h"

using namespace vellicor;
using namespace vellicor::engine;

namespace {

// Gives the drawing benches the renderer itself, so one null test covers both a skipped run and a
// missing renderer. A caller must return on null before it creates a target or touches GL.
Renderer* gl_or_skip(benchmark::State& state) {
  return vellicor::bench::gl_or_skip(state) ? Renderer::get() : nullptr;
}

void BM_GalleryFrame1280x720(benchmark::State& state) {
  if (!gl_or_skip(state)) return;
  vellicor::bench::OffscreenFrame f;
  vellicor::register_dev_galleries_scenes(f.scenes);
  f.open("scenes/dev/draw_gallery");
  // Three frames go by before the timed loop, so the work of opening the gallery stays out of the
  // figure.
  f.settle(3);
  for (auto _ : state) f.frame();
  state.counters["draw_calls"] = f.draw_calls();
  state.counters["vertices"] = f.renderer.last_stats().vertices;
}
BENCHMARK(BM_GalleryFrame1280x720)->Unit(benchmark::kMillisecond);

// 10,000 commands of the common kinds, as a busy screen records them.
void record_mixed(DrawList& list, const std::shared_ptr<Texture>& tex) {
  for (int i = 0; i < 10000; ++i) {
    // Positions follow from i alone, so each pass records the same list. For i = 100, x is 3700 %
    // 1240 = 1220 and y is 9100 % 680 = 260. With x at most 1239 and y at most 679, shapes that
    // reach 30 right and 20 down still end inside 1280×720.
    float x = float((i * 37) % 1240), y = float((i * 91) % 680);
    Color c(float(i % 7) / 7, float(i % 5) / 5, float(i % 3) / 3, 0.8f);
    // Each of the eight kinds comes up 1,250 times, and neighbouring commands always differ in
    // kind, so the list never holds a long run of one shape.
    switch (i % 8) {
      case 0:
        list.add_rect(Rect2(x, y, 24, 16), c);
        break;
      case 1:
        list.add_line(Vector2(x, y), Vector2(x + 30, y + 12), c, 2.0, true);
        break;
      case 2:
        list.add_circle(Vector2(x, y), 9, c, true, -1.0, true);
        break;
      case 3:
        list.add_polyline({{x, y}, {x + 10, y + 14}, {x + 20, y}, {x + 30, y + 14}}, c, 3.0, true);
        break;
      case 4:
        // The third point is pulled in to x + 10, which makes the outline concave, unlike the
        // plain rectangles.
        list.add_colored_polygon(
            {{x, y}, {x + 20, y}, {x + 10, y + 8}, {x + 20, y + 18}, {x, y + 18}}, c);
        break;
      case 5:
        list.add_texture_rect(tex, Rect2(x, y, 16, 16), false, c);
        break;
      case 6:
        list.add_rect(Rect2(x, y, 30, 20), c, false, 1.5, true);
        break;
      default:
        list.add_arc(Vector2(x, y), 12, 0, 3.0, 12, c, 2.0, true);
        break;
    }
  }
}

// Stops at the vertex stream and draws nothing, so unlike the other benches here it asks for no GL
// context.
void BM_Build10kCommands(benchmark::State& state) {
  auto tex = ImageTexture::create_from_image(Image::create(16, 16, Color(1, 1, 1)));
  DrawList list;
  VertexStream stream;
  for (auto _ : state) {
    // The list and the stream outlive the pass, so both are emptied here; otherwise the second
    // pass would tessellate 20,000 commands.
    list.clear();
    record_mixed(list, tex);
    stream.clear();
    tessellate(list, TessellateParams{}, stream);
    benchmark::DoNotOptimize(stream.indices.data());
  }
  state.counters["triangles"] = double(stream.indices.size() / 3);
}
BENCHMARK(BM_Build10kCommands)->Unit(benchmark::kMillisecond);

// Recording, tessellating and handing the stream to GL: the CPU side of a
// frame (the driver rasterises on its own threads).
void BM_BuildAndSubmit10kCommands(benchmark::State& state) {
  Renderer* r = gl_or_skip(state);
  if (!r) return;
  auto tex = ImageTexture::create_from_image(Image::create(16, 16, Color(1, 1, 1)));
  auto target = RenderTarget::create(Vector2i(1280, 720));
  DrawList list;
  VertexStream stream;
  for (auto _ : state) {
    list.clear();
    record_mixed(list, tex);
    stream.clear();
    tessellate(list, TessellateParams{}, stream);
    r->reset_stats();  // the counter below is one frame's, not the run's
    r->begin(target.get(), Vector2i(1280, 720), Color(0, 0, 0, 1));
    r->draw(stream);
    r->end();
    // The clock stops first, so waiting for the driver to finish is not charged to the recording
    // and submitting above.
    state.PauseTiming();
    glFinish();  // keep the GPU queue from growing between iterations
    state.ResumeTiming();
  }
  state.counters["draw_calls"] = r->stats().draw_calls;
}
BENCHMARK(BM_BuildAndSubmit10kCommands)->Unit(benchmark::kMillisecond);

void BM_TextHeavyFrame(benchmark::State& state) {
  Renderer* r = gl_or_skip(state);
  if (!r) return;
  std::shared_ptr<Font> ui = default_ui_font();
  std::shared_ptr<Font> round = get_font_face(FontFace::ROCKNROLL);
  if (!ui || !round) {
    state.SkipWithError("fonts are not installed");
    return;
  }
  auto target = RenderTarget::create(Vector2i(1280, 720));
  DrawList list;
  // The list is recorded once, outside the timing; the loop pays for tessellating and drawing it.
  // The last line sits at y = 14 + 47 × 14.5 = 695.5, still on the target. Odd lines use the
  // interface face at sizes 12 and 14, even lines the other at 11 and 13.
  for (int line = 0; line < 48; ++line) {
    list.add_string(line % 2 ? ui : round, Vector2(8, 14 + line * 14.5f),
                    "Line " + std::to_string(line) +
                        ": the quick brown fox jumps over the lazy dog 0123456789 — ÀÉÎÕÜ",
                    HorizontalAlignment::LEFT, -1, 11 + (line % 4), Color(1, 1, 1), line % 6 == 0);
  }
  VertexStream stream;
  auto frame = [&] {
    stream.clear();
    tessellate(list, TessellateParams{}, stream);
    r->reset_stats();  // the counter below is one frame's, not the run's
    r->begin(target.get(), Vector2i(1280, 720), Color(0, 0, 0, 1));
    r->draw(stream);
    r->end();
    // Here the wait lies inside the timed frame, so this figure includes the drawing, not just the
    // submission.
    glFinish();
  };
  frame();  // rasterises every glyph once
  // Taken after the warm-up frame, so the difference counts only glyphs rasterised during the
  // timed loop; 0 means the cache served them all.
  int before = ui->rasterised_glyph_count() + round->rasterised_glyph_count();
  for (auto _ : state) frame();
  int after = ui->rasterised_glyph_count() + round->rasterised_glyph_count();
  state.counters["glyphs_rasterised_in_loop"] = after - before;
  // Two triangles of three indices make a quad, hence the six.
  state.counters["quads"] = double(stream.indices.size() / 6);
}
BENCHMARK(BM_TextHeavyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
