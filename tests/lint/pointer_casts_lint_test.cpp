// Screens read mouse buttons, mouse motion, touches and finger drags through
// engine::read_pointer, which turns all four into one pointer, and so do the
// engine's own controls. A scan of every source under src but the input
// layer finds any cast of an input event to one of the four classes and any
// test of an event's kind against one of them, the signs of a screen or a
// control telling mouse from touch by hand again. The
// scan is also run over a small text it must refuse, so a broken scan cannot
// pass quietly.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace vellicor {
namespace {

// "file:line: casts to InputEventX" for each cast and "file:line: tests
// Kind::X" for each kind named, in one source text.
std::vector<std::string> pointer_casts_in(const std::string& name, const std::string& text) {
  static const std::regex cast(
      R"re((dynamic|static|reinterpret)_cast\s*<\s*(const\s+)?(vellicor::)?(engine::)?(InputEvent(MouseButton|MouseMotion|ScreenTouch|ScreenDrag))\b)re");
  // The pan and magnify gestures truly differ from a press, so they stay free.
  static const std::regex kind(
      R"re(\bKind\s*::\s*(MOUSE_BUTTON|MOUSE_MOTION|SCREEN_TOUCH|SCREEN_DRAG)\b)re");
  std::vector<std::string> out;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    const std::string at = name + ":" + std::to_string(number);
    for (auto it = std::sregex_iterator(line.begin(), line.end(), cast);
         it != std::sregex_iterator(); ++it)
      out.push_back(at + ": casts to " + (*it)[5].str());
    for (auto it = std::sregex_iterator(line.begin(), line.end(), kind);
         it != std::sregex_iterator(); ++it)
      out.push_back(at + ": tests Kind::" + (*it)[1].str());
  }
  return out;
}

TEST(PointerCastsLint, NoSourceOutsideTheInputLayerCastsToAMouseOrTouchEvent) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(VELLICOR_SOURCE_DIR);
  const fs::path engine = root / "src" / "engine";
  // The input layer: the four classes and the reader that hides them, the
  // platforms that make them, and the router that moves each kind into a
  // control's own coordinates.
  const std::vector<fs::path> input_layer = {engine / "input", engine / "platform",
                                             engine / "ui" / "gui_router.cpp"};
  auto under = [](const fs::path& path, const fs::path& base) {
    return std::mismatch(base.begin(), base.end(), path.begin()).first == base.end();
  };
  std::vector<std::string> faults;
  int scanned = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root / "src")) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const fs::path& path = entry.path();
    if (std::any_of(input_layer.begin(), input_layer.end(),
                    [&](const fs::path& base) { return under(path, base); }))
      continue;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    ++scanned;
    for (std::string& f : pointer_casts_in(fs::relative(path, root).string(), text.str()))
      faults.push_back(std::move(f));
  }
  EXPECT_GT(scanned, 100) << "the scan found the sources";
  std::string all;
  for (const std::string& f : faults) all += "  " + f + "\n";
  EXPECT_TRUE(faults.empty()) << "read the event with engine::read_pointer instead:\n" << all;
}

TEST(PointerCastsLint, TheScanRefusesEveryCastToTheFourClassesAndEveryTestOfTheirKinds) {
  const std::string text =
      "if (auto* mb = dynamic_cast<const engine::InputEventMouseButton*>(&event)) {}\n"
      "const auto& t = static_cast<const engine::InputEventScreenTouch&>(event);\n"
      "auto* m = dynamic_cast<InputEventMouseMotion*>(e); auto* d = "
      "dynamic_cast < const vellicor::engine::InputEventScreenDrag * >(e);\n"
      "const auto* key = dynamic_cast<const engine::InputEventKey*>(&event);\n"  // keys: fine
      "const auto p = engine::read_pointer(event);\n"                            // fine
      "InputEventMouseButton press(MouseButton::LEFT, true, at);\n"              // making one: fine
      "if (event.kind() == engine::InputEvent::Kind::SCREEN_TOUCH) return;\n"
      "switch (e.kind()) { case Kind::MOUSE_BUTTON: case Kind :: SCREEN_DRAG: break; }\n"
      "if (e.kind() != Kind::MOUSE_MOTION) return;\n"
      "case Kind::PAN_GESTURE: case Kind::MAGNIFY_GESTURE: case Kind::KEY:\n";  // fine
  EXPECT_EQ(pointer_casts_in("sample.cpp", text),
            (std::vector<std::string>{
                "sample.cpp:1: casts to InputEventMouseButton",
                "sample.cpp:2: casts to InputEventScreenTouch",
                "sample.cpp:3: casts to InputEventMouseMotion",
                "sample.cpp:3: casts to InputEventScreenDrag",
                "sample.cpp:7: tests Kind::SCREEN_TOUCH",
                "sample.cpp:8: tests Kind::MOUSE_BUTTON",
                "sample.cpp:8: tests Kind::SCREEN_DRAG",
                "sample.cpp:9: tests Kind::MOUSE_MOTION",
            }));
}

}  // namespace
}  // namespace vellicor
