// scenes/dev/content_sheet: every generated picture under the data root on
// one sheet (assets/generated and docs/reference), each fitted into its own
// cell in path order, so the whole set can be judged as one style at once.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dev_galleries/design_fit.h"
#include "dev_galleries/gallery_scenes.h"
#include "engine/canvas/node_2d.h"
#include "engine/render/resource_loader.h"
#include "engine/render/texture.h"
#include "engine/scene/viewport.h"

namespace vellicor {

namespace {

using namespace engine;

// Cells and captions are placed in these units; only the node's own scale and position relate them
// to the window.
constexpr double SHEET_W = 1920.0;
constexpr double SHEET_H = 1080.0;
const Color SHEET_PAPER(0.93f, 0.89f, 0.8f);
const Color SHEET_INK(0.25f, 0.16f, 0.09f);

// Picture paths (relative to the data root) under the generated folders.
std::vector<std::string> list_pictures() {
  namespace fs = std::filesystem;
  std::vector<std::string> out;
  const fs::path root = ResourceLoader::get_root();
  for (const char* folder : {"assets/generated", "docs/reference"}) {
    // With an error code a missing folder gives an end iterator instead of an exception, so the
    // loop is skipped and the next folder is still read.
    std::error_code ec;
    fs::recursive_directory_iterator it(root / folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      std::string ext = it->path().extension().string();
      // The comparison is case-sensitive, so a name ending in .PNG is passed over.
      if (ext != ".png" && ext != ".webp") continue;
      out.push_back(fs::relative(it->path(), root, ec).generic_string());
    }
  }
  // Directory iteration has no promised order; sorting keeps each picture in the same cell from
  // run to run.
  std::sort(out.begin(), out.end());
  return out;
}

class ContentSheet : public Node2D {
 public:
  ContentSheet() : Node2D("ContentSheet") {
    for (const std::string& path : list_pictures()) {
      // Textures that fail to load are dropped here, so the caption counts loaded pictures, not
      // files found.
      if (auto tex = ResourceLoader::load_texture(path)) pictures_.push_back(tex);
    }
  }

  void _ready() override {
    fit_design_to_viewport(*this, SHEET_W, SHEET_H);
    get_viewport()->size_changed.connect(
        this, [this] { fit_design_to_viewport(*this, SHEET_W, SHEET_H); });
  }

  void _draw() override {
    draw_rect(Rect2(0, 0, SHEET_W, SHEET_H), SHEET_PAPER);
    const double caption_h = 28.0;
    size_t n = pictures_.size();
    // Returning here also keeps the division by rows below from meeting zero.
    if (n == 0) {
      draw_string(nullptr, Vector2(40, 80),
                  "No generated pictures under the data root: build first.",
                  HorizontalAlignment::LEFT, -1, 28, SHEET_INK);
      return;
    }
    double area_h = SHEET_H - caption_h;
    // The most columns that still keep cells near square.
    int cols = std::max(1, int(std::ceil(std::sqrt(double(n) * SHEET_W / area_h))));
    // Integer division rounded up, so a partly filled last row still counts.
    int rows = int((n + size_t(cols) - 1) / size_t(cols));
    double cw = SHEET_W / cols, ch = area_h / rows;
    for (size_t i = 0; i < n; ++i) {
      const auto& tex = pictures_[i];
      Vector2 size = tex->get_size();
      // Avoids dividing by zero below; the cell stays blank because the index still advances.
      if (size.x <= 0 || size.y <= 0) continue;
      double x = (i % size_t(cols)) * cw, y = (i / size_t(cols)) * ch;
      // The smaller ratio keeps the whole picture visible with its proportions, and the 4 leaves 2
      // units on each side. Small pictures are enlarged too.
      double k = std::min((cw - 4) / size.x, (ch - 4) / size.y);
      double w = size.x * k, h = size.y * k;
      Rect2 cell(x + (cw - w) / 2, y + (ch - h) / 2, w, h);
      // Inset by 1, so a thin line of sheet paper separates neighbouring cells.
      draw_rect(Rect2(x + 1, y + 1, cw - 2, ch - 2), Color(0.86f, 0.8f, 0.68f));
      draw_texture_rect(tex, cell);
    }
    draw_string(nullptr, Vector2(12, SHEET_H - 8),
                "scenes/dev/content_sheet: " + std::to_string(n) + " generated pictures",
                HorizontalAlignment::LEFT, -1, 18, SHEET_INK);
  }

 private:
  std::vector<std::shared_ptr<Texture>> pictures_;
};

}  // namespace

void add_content_sheet_scene(SceneRegistry& registry) {
  registry.add("scenes/dev/content_sheet", [] { return std::make_unique<ContentSheet>(); });
}

}  // namespace vellicor
