// Each folder that builds scenes hands them to src/scenes through one call,
// register_<folder>_scenes, so a newcomer finds every folder's scenes the
// same way. A scan of the headers of each folder under src (apart from the
// engine, the app and src/scenes, which calls them all) finds the functions
// that take a SceneRegistry: a folder with any must declare
// register_<folder>_scenes once, and no other register_* of a registry. The
// scan is also run over samples it must refuse, so a broken scan cannot pass
// quietly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace vellicor {
namespace {

// What is wrong with one folder's headers (their texts), one line a fault.
std::vector<std::string> registration_faults(const std::string& folder,
                                             const std::vector<std::string>& headers) {
  static const std::regex takes_registry(R"re(\b(\w+)\s*\(\s*(engine::)?SceneRegistry\s*&)re");
  const std::string wanted = "register_" + folder + "_scenes";
  int exported = 0;
  bool builds_scenes = false;
  std::vector<std::string> out;
  for (const std::string& text : headers)
    for (auto it = std::sregex_iterator(text.begin(), text.end(), takes_registry);
         it != std::sregex_iterator(); ++it) {
      const std::string name = (*it)[1].str();
      builds_scenes = true;
      if (name == wanted)
        ++exported;
      else if (name.rfind("register_", 0) == 0)
        out.push_back(folder + ": exports " + name + " beside " + wanted);
    }
  if (builds_scenes && exported == 0) out.push_back(folder + ": exports no " + wanted);
  if (exported > 1) out.push_back(folder + ": declares " + wanted + " more than once");
  return out;
}

TEST(SceneRegistrationLint, EachFolderExportsOneRegisterFolderScenes) {
  namespace fs = std::filesystem;
  const fs::path src = fs::path(VELLICOR_SOURCE_DIR) / "src";
  std::vector<std::string> faults;
  int folders = 0;
  for (const auto& dir : fs::directory_iterator(src)) {
    const std::string folder = dir.path().filename().string();
    if (!dir.is_directory() || folder == "engine" || folder == "app" || folder == "scenes")
      continue;
    std::vector<std::string> headers;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
      if (!entry.is_regular_file() || entry.path().extension() != ".h") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      headers.push_back(text.str());
    }
    ++folders;
    for (std::string& f : registration_faults(folder, headers)) faults.push_back(std::move(f));
  }
  EXPECT_GT(folders, 20) << "the scan found the folders";
  std::string all;
  for (const std::string& f : faults) all += "  " + f + "\n";
  EXPECT_TRUE(faults.empty()) << "src/scenes reaches a folder's scenes through one call:\n" << all;
}

TEST(SceneRegistrationLint, TheScanRefusesASecondExportAndAMissingOne) {
  struct Case {
    const char* folder;
    std::vector<std::string> headers;
    std::vector<std::string> faults;
  };
  const std::vector<Case> cases = {
      {"forge_ui",
       {"void register_forge_ui_scenes(engine::SceneRegistry& registry);\n",
        "void add_forge_dev_scenes(engine::SceneRegistry& registry);\n"},
       {}},
      {"map_ui",
       {"void register_map_ui_scenes(engine::SceneRegistry& registry);\n"
        "void register_map_canvas_scenes(SceneRegistry &registry);\n"},
       {"map_ui: exports register_map_canvas_scenes beside register_map_ui_scenes"}},
      {"casting_ui",
       {"void register_crafting_scenes(engine::SceneRegistry& registry);\n"},
       {"casting_ui: exports register_crafting_scenes beside register_casting_ui_scenes",
        "casting_ui: exports no register_casting_ui_scenes"}},
      {"combat_ui",
       {"void add_dice_roll_scene(engine::SceneRegistry& registry);\n"},
       {"combat_ui: exports no register_combat_ui_scenes"}},
      {"dice", {"int roll(Rng& rng);\n"}, {}},  // no scenes: nothing to export
  };
  for (const Case& c : cases)
    EXPECT_EQ(registration_faults(c.folder, c.headers), c.faults) << c.folder;
}

}  // namespace
}  // namespace vellicor
