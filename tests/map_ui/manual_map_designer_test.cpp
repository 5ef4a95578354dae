// The manual map designer: palette geometry and clicks, removal, shortcuts,
// the stamp textures, and the layout file (round trip, failed saves, and a
// table of junk files that must never crash or change the layout).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/input/input_event.h"
#include "engine/render/shader_material.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"
#include "map_ui/manual_map_designer.h"

namespace vellicor {
namespace {

namespace fs = std::filesystem;
using engine::InputEventKey;
using engine::InputEventMouseButton;
using engine::Key;
using engine::MouseButton;
using engine::Vector2;

// The path is built from a compile-time macro, so the tests read the project's real symbol data.
// The counts below (86 palette entries, 87 cached textures) come from that file and change when
// symbols are added or dropped there.
const std::string SYMBOLS = std::string(VELLICOR_SOURCE_DIR) + "/data/relief_symbols.json";

// A fresh folder per test under the system's temporary folder.
struct TempDir {
  fs::path path;
  // The process id and the running test's name keep parallel runs and neighbouring tests apart.
  // Create it inside a test body: GoogleTest has no current test elsewhere, and the name lookup
  // would go through a null pointer. Removing first clears what an earlier process with the same
  // id may have left.
  TempDir() {
    path = fs::temp_directory_path() /
           ("vellicor_designer_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
  // Builds the path without creating anything, so a name such as "sub/layout.json" points into a
  // folder that does not exist yet.
  std::string file(const std::string& name) const { return (path / name).string(); }
};

std::string read(const std::string& path) {
  return engine::read_text_file(path).text;
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the next line reads it. Opening truncates an existing file, and binary mode keeps line
// ends as given.
void write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Receives what the designer left unconsumed (it runs after it).
class Probe : public engine::Node {
 public:
  Probe() : Node("Probe") {}
  void _unhandled_input(const engine::InputEvent&) override { ++received; }
  int received = 0;
};

// The designer in a 1280 × 720 window, moved so the screen point (x, y) is
// the designer's (x − 1200, y − 2300): the canvas's top-left corner sits at
// the window's.
struct DesignerScene {
  // The tree owns the nodes once the scene is handed over. The two pointers below only observe
  // them and are valid as long as this struct lives.
  engine::SceneTree tree;
  ManualMapDesigner* designer = nullptr;
  Probe* probe = nullptr;
  // The path is a parameter so that a test can start the designer without a symbol file.
  explicit DesignerScene(std::string symbols = SYMBOLS) {
    tree.get_root()->set_size(engine::Vector2i(1280, 720));
    auto scene = std::make_unique<engine::Node2D>("Scene");
    // The probe must be created before the designer: unhandled input reaches later siblings first,
    // so an event that gets here was left alone by the designer.
    probe = scene->create_child<Probe>();
    auto d = std::make_unique<ManualMapDesigner>("Designer", std::move(symbols));
    d->set_position(Vector2(1200, 2300));
    designer = scene->add_child(std::move(d));
    // Handed over last, so the designer has its position and symbol path before it enters the
    // tree. Moving the unique_ptr does not move the nodes, so the pointers taken above still hold.
    tree.set_current_scene(std::move(scene));
  }
  // The canvas corner (-1200, -2300) maps to (0, 0). Local (0, 0) maps to (1200, 2300), below the
  // 720 high window; the tests still use such points, as the event goes straight to the tree.
  static Vector2 screen(Vector2 local) { return local + Vector2(1200, 2300); }
  // True when the designer consumed the event.
  bool send(const engine::InputEvent& event) {
    // Judged by the probe's count before and after, so it relies on the dispatch delivering the
    // event before it returns.
    const int before = probe->received;
    tree.dispatch_input(event);
    return probe->received == before;
  }
  bool click(MouseButton button, Vector2 local) {
    return send(InputEventMouseButton(button, true, screen(local)));
  }
  // Sends a press with the given modifiers; `meta` stands for the Command key and `echo` for the
  // repeats of a held key.
  bool key(Key k, bool ctrl, bool shift = false, bool meta = false, bool echo = false) {
    InputEventKey e(k, true, echo);
    e.ctrl_pressed = ctrl;
    e.shift_pressed = shift;
    e.meta_pressed = meta;
    return send(e);
  }
};

TEST(ManualMapDesigner, PaletteGeometryAndClicks) {
  DesignerScene s;
  ManualMapDesigner& d = *s.designer;
  const std::vector<std::string> palette = d.get_palette_source_ids();
  ASSERT_EQ(palette.size(), 86u);
  // The first palette entry is selected from the start, before any click.
  EXPECT_EQ(d.get_selected_source_id(), palette.front());
  EXPECT_EQ(d.get_palette_cell_rect(0), engine::Rect2(-1168, -2248, 44, 44));
  // Index 8 is column 1, row 1 with 7 columns. Cells repeat every 44 + 8 = 52, so it starts at
  // -1168 + 52 = -1116 and -2248 + 52 = -2196. The whole palette is 7 × 44 + 6 × 8 = 356 wide and
  // 13 × 44 + 12 × 8 = 668 high; 86 entries leave 2 cells in the last row.
  EXPECT_EQ(d.get_palette_cell_rect(8), engine::Rect2(-1116, -2196, 44, 44));
  // 7 columns of 44 with gaps of 8; 13 rows.
  EXPECT_EQ(d.get_palette_rect(), engine::Rect2(-1168, -2248, 356, 668));

  // A cell selects and is consumed.
  EXPECT_TRUE(s.click(MouseButton::LEFT, Vector2(-1116 + 5, -2196 + 5)));
  EXPECT_EQ(d.get_selected_source_id(), palette[8]);
  EXPECT_TRUE(d.get_placed_symbols().empty());
  // The gap between two cells lies inside the canvas: a stamp goes there.
  EXPECT_TRUE(s.click(MouseButton::LEFT, Vector2(-1168 + 46, -2240)));
  // Cell 0 ends at x = -1124 and cell 1 starts at -1116, so the click at -1122 hits neither. The
  // stamp takes the symbol chosen just before and lands exactly on the click, without snapping.
  ASSERT_EQ(d.get_placed_symbols().size(), 1u);
  EXPECT_EQ(d.get_placed_symbols()[0].source_id, palette[8]);
  EXPECT_EQ(d.get_placed_symbols()[0].position, Vector2(-1122, -2240));
  // Outside the canvas: nothing, and the event goes on.
  EXPECT_FALSE(s.click(MouseButton::LEFT, Vector2(-1250, 0)));
  // Releases do nothing; a touch press stamps like the left button.
  EXPECT_FALSE(s.send(InputEventMouseButton(MouseButton::LEFT, false, s.screen(Vector2()))));
  EXPECT_TRUE(s.send(engine::InputEventScreenTouch(0, true, s.screen(Vector2(10, 20)))));
  EXPECT_EQ(d.get_placed_symbols().size(), 2u);
  // Records and scene nodes are two separate lists that have to stay the same length.
  EXPECT_EQ(d.get_placed_symbol_nodes().size(), 2u);

  EXPECT_FALSE(d.select_source_symbol("relief-unknown-9"));
  EXPECT_FALSE(d.place_symbol("relief-unknown-9", Vector2()));
}

TEST(ManualMapDesigner, RemovalTakesTheNearestTheLaterOnATieAndReachesSeventyTwo) {
  DesignerScene s;
  ManualMapDesigner& d = *s.designer;
  d.place_symbol("relief-hill-1", Vector2(0, 0));
  d.place_symbol("relief-hill-2", Vector2(100, 0));
  d.place_symbol("relief-hill-3", Vector2(300, 0));
  // The click is 50 away from both hill-1 and hill-2 and 250 from hill-3. The tie goes to hill-2,
  // placed later, which moves hill-3 to index 1.
  EXPECT_TRUE(s.click(MouseButton::RIGHT, Vector2(50, 0)));
  ASSERT_EQ(d.get_placed_symbols().size(), 2u);
  EXPECT_EQ(d.get_placed_symbols()[1].source_id, "relief-hill-3");
  EXPECT_FALSE(s.click(MouseButton::RIGHT, Vector2(300, 72.01f)));  // not consumed
  // The reach includes its limit: a distance of exactly 72 removes the stamp, while 72.01 above
  // did not. Hill-1 is over 300 away and plays no part.
  EXPECT_TRUE(s.click(MouseButton::RIGHT, Vector2(300, 72)));
  ASSERT_EQ(d.get_placed_symbols().size(), 1u);
  EXPECT_EQ(d.get_placed_symbol_nodes().size(), 1u);
  EXPECT_EQ(d.get_placed_symbol_nodes()[0]->get_name(), "relief-hill-1");
}

TEST(ManualMapDesigner, ShortcutsWithCtrlOrCommandOnlyOnAFreshPress) {
  TempDir dir;
  DesignerScene s;
  ManualMapDesigner& d = *s.designer;
  // The folder "sub" does not exist, so the save shortcut has to create it. The shortcuts take no
  // path and work on this field.
  d.layout_save_path = dir.file("sub/layout.json");
  d.place_symbol("relief-mount-2", Vector2(5, 5));

  EXPECT_FALSE(s.key(Key::S, false));
  EXPECT_FALSE(engine::file_exists(d.layout_save_path));
  EXPECT_FALSE(s.key(Key::S, true, false, false, true));  // held: no repeat
  EXPECT_FALSE(engine::file_exists(d.layout_save_path));
  EXPECT_TRUE(s.key(Key::S, true, true));  // Ctrl + Shift + S saves too
  EXPECT_TRUE(engine::file_exists(d.layout_save_path));

  EXPECT_TRUE(s.key(Key::BACKSPACE, false, false, true));  // Command
  // Clearing empties the canvas but leaves the saved file, which is why the load shortcut can
  // bring the one stamp back.
  EXPECT_TRUE(d.get_placed_symbols().empty());
  EXPECT_TRUE(s.key(Key::L, true));
  EXPECT_EQ(d.get_placed_symbols().size(), 1u);
  EXPECT_TRUE(s.key(Key::G, true));
  EXPECT_EQ(d.get_generation_pockets().size(), 7u);
  EXPECT_GT(d.get_placed_symbols().size(), 100u);
  // A Ctrl combination without a binding is passed on, not swallowed.
  EXPECT_FALSE(s.key(Key::X, true));
}

TEST(ManualMapDesigner, StampTexturesAreCachedPerSizeAndShareOneMaterial) {
  DesignerScene s;
  ManualMapDesigner& d = *s.designer;
  d.place_symbol("relief-hill-1", Vector2());
  d.place_symbol("relief-hill-1", Vector2(200, 0));
  // Drawing fills the cache with one 44 × 44 icon per palette entry. Without this call the counts
  // below would lack them.
  s.designer->redraw_now();  // the palette icons
  const std::vector<std::string> keys = d.get_texture_cache_keys();
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "relief-hill-1:44,44"), 1);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "relief-hill-1:96,96"), 1);
  // 86 icons at 44 × 44 plus one 96 × 96 texture, which both placed stamps share.
  EXPECT_EQ(keys.size(), 87u);
  // A request below the smallest size is raised, here from 2 × 2 to 4 × 4 pixels. It also adds an
  // entry to the cache, hence 88 keys next.
  EXPECT_EQ(d.texture_for_source_id("relief-hill-1", engine::Vector2i(2, 2))->get_pixel_size(),
            engine::Vector2i(4, 4));
  EXPECT_TRUE(d.get_texture_cache_keys().size() == 88u);

  const auto nodes = d.get_placed_symbol_nodes();
  ASSERT_EQ(nodes.size(), 2u);
  // Two stamps of the same symbol get different node names, so a name alone does not tell the
  // source id of every stamp.
  EXPECT_NE(nodes[0]->get_name(), nodes[1]->get_name());
  EXPECT_EQ(nodes[0]->get_material(), nodes[1]->get_material());
  EXPECT_EQ(nodes[0]->get_texture(), nodes[1]->get_texture());
  EXPECT_EQ(d.get_stamp_material()->get_shader_parameter("grain_strength").as_float(), 0.12);

  // Ink only, then ink + full wash, then nothing.
  engine::Image mask = engine::Image::create(3, 1);
  mask.set_pixel(0, 0, engine::Color(1, 0, 0, 1));
  mask.set_pixel(1, 0, engine::Color(0.4, 1, 0, 1));
  // Values as faint as 0.01 are cut to an alpha of exactly 0, so near-black mask pixels leave no
  // haze on the parchment.
  mask.set_pixel(2, 0, engine::Color(0.01, 0.01, 0.01, 1));
  const engine::Image stamp = d.mask_to_parchment_stamp(mask);
  const engine::Color ink = stamp.get_pixel(0, 0);
  EXPECT_NEAR(ink.r, 0.16, 0.003);
  EXPECT_NEAR(ink.a, 1.0, 0.003);
  const engine::Color wash = stamp.get_pixel(1, 0);
  EXPECT_NEAR(wash.g, 0.26, 0.003);
  // The product of 1.85 is held to the alpha limit of 1.
  EXPECT_NEAR(wash.a, 1.0, 0.003);  // 1.85 × strength 1
  EXPECT_EQ(stamp.get_pixel(2, 0).a, 0.0f);
}

TEST(ManualMapDesigner, SavedLayoutLoadsBackAndSavesToTheSameBytes) {
  TempDir dir;
  DesignerScene s;
  ManualMapDesigner& d = *s.designer;
  d.generate_rocky_spiral(7);
  // 0.1 and -3.3 have no exact binary form, so this stamp shows whether the file keeps enough
  // digits. Its scale and rotation also differ from the defaults, so losing either would be
  // noticed.
  d.place_symbol("relief-vulcan-2", Vector2(0.1f, -3.3f), 1.15, -0.2);
  // Both lists are copies, not references, because clear_layout() below empties the designer's
  // own.
  const std::vector<PlacedSymbol> symbols = d.get_placed_symbols();
  const std::vector<GenerationPocket> pockets = d.get_generation_pockets();
  const std::string file = dir.file("deep/er/layout.json");
  ASSERT_TRUE(d.save_layout(file));
  const std::string text = read(file);
  // The file is indented with tabs and, by the next check, ends without a newline. The byte
  // comparison at the end depends on such details staying fixed.
  EXPECT_EQ(text.substr(0, 3), "{\n\t");
  EXPECT_NE(text.back(), '\n');
  EXPECT_LT(text.find("\"canvas_bounds\""), text.find("\"pockets\""));
  // Whole numbers are written with a decimal part, so 2700 appears as 2700.0.
  EXPECT_NE(text.find("\"height\": 2700.0"), std::string::npos);

  // Emptied first, so that everything compared below must have come from the file.
  d.clear_layout();
  ASSERT_TRUE(d.load_layout(file));
  ASSERT_EQ(d.get_placed_symbols().size(), symbols.size());
  EXPECT_EQ(d.get_placed_symbols(), symbols);  // positions are float32 both ways
  EXPECT_EQ(d.get_generation_pockets(), pockets);
  EXPECT_EQ(d.get_placed_symbol_nodes().size(), symbols.size());
  // Saving what was loaded must give identical text, which also catches reordered keys or numbers
  // that change form on the way through.
  ASSERT_TRUE(d.save_layout(file));
  EXPECT_EQ(read(file), text);

  // The default path is the per-user folder's layout file.
  EXPECT_EQ(fs::path(d.resolved_layout_path("")).filename(), "manual_map_layout.json");
}

TEST(ManualMapDesigner, AFailedSaveReportsFalseAndKeepsTheOldFile) {
  TempDir dir;
  DesignerScene s;
  ManualMapDesigner& d = *s.designer;
  const std::string file = dir.file("layout.json");
  write(file, "old layout");
  // The new file cannot be written whole (a file size limit stands in for
  // a full disk).
  d.place_symbol("relief-hill-1", Vector2());
  // Going over the file size limit raises SIGXFSZ, which ends the process by default. Ignored, it
  // lets the write fail with an error that the save can report.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old_limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  rlimit small = old_limit;
  // Four bytes are fewer than any layout needs. Only the soft limit is lowered; the hard limit
  // stays, so the process may raise the soft one again without special rights.
  small.rlim_cur = 4;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked later, because the limit holds for every file the process
  // writes, including a log the test output may go to. Restore the limit before any expectation.
  const bool saved = d.save_layout(file);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old_limit), 0);
  std::signal(SIGXFSZ, SIG_DFL);
  EXPECT_FALSE(saved);
  // The old bytes survive although the write broke off, so a save must not truncate the target
  // before the new text is complete.
  EXPECT_EQ(read(file), "old layout");
  // A folder in the way of the file, and a file in the way of its folder.
  fs::create_directories(dir.file("taken/x"));
  // The target is a folder with something in it; the save must neither replace nor empty it.
  EXPECT_FALSE(d.save_layout(dir.file("taken")));
  EXPECT_TRUE(fs::exists(dir.file("taken/x")));
  // The parent is a regular file, so the folder for inner.json cannot be made.
  EXPECT_FALSE(d.save_layout(dir.file("layout.json/inner.json")));
  EXPECT_EQ(read(file), "old layout");
}

TEST(ManualMapDesigner, JunkLayoutFilesNeverCrashAndAreReadLeniently) {
  struct Case {
    const char* name;
    std::string text;
    // The expected result of load_layout(). Where it is false, the counts are 1 and 1: the layout
    // prepared before each case, left as it was.
    bool loads;
    size_t symbols, pockets;
    Vector2 first_position;  // of the first symbol, or the first pocket without one
    // Also the scale expected when the entry has none or an unusable one.
    double first_scale = 1.0;
  };
  // Text that does not parse, or whose top level is not an object, fails as a whole. Inside an
  // object each bad value falls back on its own: with position [1e300, 2] and scale 1e300, x
  // becomes 0, y stays 2 and the scale becomes 1.
  const Case cases[] = {
      {"truncated", R"({"symbols": [{"source_id": "relief-hill-1")", false, 1, 1, {}},
      {"not json", "hills and mountains", false, 1, 1, {}},
      {"top level array", "[1, 2]", false, 1, 1, {}},
      {"empty object", "{}", true, 0, 0, {}},
      {"not arrays", R"({"symbols": {"a": 1}, "pockets": "none"})", true, 0, 0, {}},
      {"entries not objects",
       R"({"symbols": [3, "x", null], "pockets": [[1, 2]]})",
       true,
       0,
       0,
       {}},
      {"object positions",
       R"({"symbols": [{"source_id": "relief-hill-1", "position": {"x": 4, "y": -6}}]})",
       true,
       1,
       0,
       {4, -6}},
      {"one-element position",
       R"({"symbols": [{"source_id": "relief-hill-1", "position": [9]}]})",
       true,
       1,
       0,
       {}},
      {"position not numbers",
       R"({"symbols": [{"source_id": "relief-hill-1", "position": ["a", true]}]})",
       true,
       1,
       0,
       {}},
      {"beyond the float range",
       R"({"symbols": [{"source_id": "relief-hill-1", "position": [1e300, 2], "scale": 1e300}]})",
       true,
       1,
       0,
       {0, 2}},
      {"scale not a number",
       R"({"symbols": [{"source_id": "relief-hill-1", "scale": "big", "rotation": [1]}]})",
       true,
       1,
       0,
       {}},
      {"unknown ids dropped",
       R"({"symbols": [{"source_id": "relief-none"}, {"position": [1, 1]},
                       {"source_id": "relief-mount-3", "position": [7, 8], "scale": 2}]})",
       true,
       1,
       0,
       {7, 8},
       2.0},
      {"pocket defaults",
       R"({"pockets": [{"radius": "wide"}, {"center": {"y": 3}, "kind": 5}]})",
       true,
       0,
       2,
       {0, 3}},
  };
  TempDir dir;
  DesignerScene s;
  ManualMapDesigner& d = *s.designer;
  for (const Case& c : cases) {
    d.clear_layout();
    d.place_symbol("relief-hill-1", Vector2(1, 1));
    // Loading replaces both lists, so the stamp just placed is passed back in beside the new
    // pocket. Every case thus starts with exactly one of each.
    d.load_layout_from_dictionary(
        engine::Dictionary{{"pockets", engine::Array{engine::Dictionary{{"radius", 5}}}},
                           {"symbols", engine::Array{d.get_placed_symbols()[0].to_dictionary()}}});
    const std::string file = dir.file("junk.json");
    write(file, c.text);
    EXPECT_EQ(d.load_layout(file), c.loads) << c.name;
    EXPECT_EQ(read(file), c.text) << c.name << ": a load never writes";
    // These two are ASSERTs because the checks below index into the lists.
    ASSERT_EQ(d.get_placed_symbols().size(), c.symbols) << c.name;
    ASSERT_EQ(d.get_generation_pockets().size(), c.pockets) << c.name;
    if (!c.loads) {
      EXPECT_EQ(d.get_placed_symbols()[0].position, Vector2(1, 1)) << c.name;
    } else if (c.symbols > 0) {
      EXPECT_EQ(d.get_placed_symbols()[0].position, c.first_position) << c.name;
      EXPECT_EQ(d.get_placed_symbols()[0].scale, c.first_scale) << c.name;
      EXPECT_EQ(d.get_placed_symbols()[0].rotation, 0.0) << c.name;
    } else if (c.pockets > 0) {
      // Just the "pocket defaults" case gets here, and it has two pockets, so index 1 exists. Its
      // centre lacks x and reads as (0, 3), the radius "wide" becomes 0, and the kind 5, not being
      // text, becomes the reserved kind.
      EXPECT_EQ(d.get_generation_pockets()[1].center, c.first_position) << c.name;
      EXPECT_EQ(d.get_generation_pockets()[0].radius, 0.0) << c.name;
      EXPECT_EQ(d.get_generation_pockets()[1].kind, RESERVED_CONTENT_POCKET) << c.name;
    }
  }
  EXPECT_FALSE(d.load_layout(dir.file("missing.json")));
}

TEST(ManualMapDesigner, WithoutTheSymbolFileThePaletteIsEmptyAndLoadsKeepPockets) {
  TempDir dir;
  // The folder is new and empty, so the designer is given a symbol path with no file behind it.
  DesignerScene s(dir.file("no_symbols.json"));
  ManualMapDesigner& d = *s.designer;
  EXPECT_TRUE(d.get_palette_source_ids().empty());
  EXPECT_EQ(d.get_selected_source_id(), "");
  EXPECT_FALSE(d.place_symbol("relief-hill-1", Vector2()));
  // With nothing selected, a left click inside the canvas is not consumed, unlike the same click
  // with a full palette.
  EXPECT_FALSE(s.click(MouseButton::LEFT, Vector2(0, 0)));
  d.load_layout_from_dictionary(engine::Dictionary{
      {"pockets", engine::Array{engine::Dictionary{{"center", Vector2(3, 4)}, {"radius", 9}}}},
      {"symbols", engine::Array{engine::Dictionary{{"source_id", "relief-hill-1"}}}}});
  // The stamp is dropped because its id is unknown here, while the pocket beside it is kept.
  EXPECT_TRUE(d.get_placed_symbols().empty());
  ASSERT_EQ(d.get_generation_pockets().size(), 1u);
  EXPECT_EQ(d.get_generation_pockets()[0].center, Vector2(3, 4));
  // The spiral still makes its pockets; no stamp can be placed.
  const engine::Dictionary result = d.generate_rocky_spiral(5);
  // The fallback of -1 tells a missing key from a real count of 0.
  EXPECT_EQ(result.get_int("placed_count", -1), 0);
  EXPECT_EQ(result.get_int("pocket_count", -1), 7);
  // Nothing is checked afterwards; drawing an empty palette just has to return.
  d.redraw_now();
}

TEST(ManualMapDesigner, AFailedLoadOnReadyLeavesTheCanvasEmpty) {
  TempDir dir;
  engine::SceneTree tree;
  auto d = std::make_unique<ManualMapDesigner>("Designer", SYMBOLS);
  // The flags and the path are set before the designer enters the tree, as they take effect when
  // it becomes ready.
  d->load_layout_on_ready = true;
  d->generate_spiral_on_ready = true;
  d->layout_save_path = dir.file("absent.json");
  ManualMapDesigner* designer = d.get();
  tree.set_current_scene(std::move(d));
  // With both flags on, the load decides: when it fails, the spiral is not generated in its place.
  EXPECT_TRUE(designer->get_placed_symbols().empty());
  EXPECT_TRUE(designer->get_generation_pockets().empty());
  // The parent node for stamps exists even though nothing was loaded.
  EXPECT_NE(designer->get_node_or_null("PlacedSymbols"), nullptr);
  EXPECT_FALSE(engine::file_exists(dir.file("absent.json")));
}

}  // namespace
}  // namespace vellicor
