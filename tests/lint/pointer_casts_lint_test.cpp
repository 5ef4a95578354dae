// Screens read mouse buttons, mouse motion, touches and finger drags through
// engine::read_pointer, which turns all four into one pointer. A scan of
// every source under src outside the engine finds any cast of an input event
// to one of the four classes, the sign of a screen telling mouse from touch
// by hand again. The scan is also run over a small text it must refuse, so a
// broken scan cannot pass quietly.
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

// "file:line: casts to InputEventX" for each cast in one source text.
std::vector<std::string> pointer_casts_in(const std::string& name, const std::string& text) {
  static const std::regex cast(
      R"re((dynamic|static|reinterpret)_cast\s*<\s*(const\s+)?(vellicor::)?(engine::)?(InputEvent(MouseButton|MouseMotion|ScreenTouch|ScreenDrag))\b)re");
  std::vector<std::string> out;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number)
    for (auto it = std::sregex_iterator(line.begin(), line.end(), cast);
         it != std::sregex_iterator(); ++it)
      out.push_back(name + ":" + std::to_string(number) + ": casts to " + (*it)[5].str());
  return out;
}

TEST(PointerCastsLint, NoSourceOutsideTheEngineCastsToAMouseOrTouchEvent) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(VELLICOR_SOURCE_DIR);
  const fs::path engine = root / "src" / "engine";
  std::vector<std::string> faults;
  int scanned = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root / "src")) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const fs::path& path = entry.path();
    // The engine owns the four classes and the reader that hides them.
    if (std::mismatch(engine.begin(), engine.end(), path.begin()).first == engine.end()) continue;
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

TEST(PointerCastsLint, TheScanRefusesEveryCastToTheFourClasses) {
  const std::string text =
      "if (auto* mb = dynamic_cast<const engine::InputEventMouseButton*>(&event)) {}\n"
      "const auto& t = static_cast<const engine::InputEventScreenTouch&>(event);\n"
      "auto* m = dynamic_cast<InputEventMouseMotion*>(e); auto* d = "
      "dynamic_cast < const vellicor::engine::InputEventScreenDrag * >(e);\n"
      "const auto* key = dynamic_cast<const engine::InputEventKey*>(&event);\n"  // keys: fine
      "const auto p = engine::read_pointer(event);\n"                            // fine
      "InputEventMouseButton press(MouseButton::LEFT, true, at);\n";             // making one: fine
  EXPECT_EQ(pointer_casts_in("sample.cpp", text),
            (std::vector<std::string>{
                "sample.cpp:1: casts to InputEventMouseButton",
                "sample.cpp:2: casts to InputEventScreenTouch",
                "sample.cpp:3: casts to InputEventMouseMotion",
                "sample.cpp:3: casts to InputEventScreenDrag",
            }));
}

}  // namespace
}  // namespace vellicor
