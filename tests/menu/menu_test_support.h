// Shared fixtures for the start screen tests: a tree holding one node under
// test, a log catcher, a temporary data root.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/os.h"
#include "engine/core/paths.h"
#include "engine/render/resource_loader.h"
#include "engine/scene/scene_tree.h"
#include "test_support/scratch_folder.h"

namespace vellicor::testing {

struct CaptureLog : engine::LogSink {
  std::vector<std::string> lines;
  CaptureLog() { engine::set_log_sink(this); }
  ~CaptureLog() override { engine::set_log_sink(nullptr); }
  void write(bool, std::string_view line) override { lines.emplace_back(line); }
  int count_containing(std::string_view part) const {
    int n = 0;
    for (const std::string& l : lines) n += l.find(part) != std::string::npos ? 1 : 0;
    return n;
  }
};

// A data root of its own for one test (empty unless the test fills it);
// puts the previous root back afterwards.
class TempDataRoot {
 public:
  TempDataRoot() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = vellicor::test_support::scratch_folder().path() /
           ("vellicor_menu_" + std::string(info->test_suite_name()) + "_" + info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    saved_loader_root_ = engine::ResourceLoader::get_root();
    engine::set_data_root_override(dir_.string());
    engine::ResourceLoader::set_root(dir_.string());
    engine::ResourceLoader::clear_cache();
  }
  ~TempDataRoot() {
    engine::set_data_root_override("");
    engine::ResourceLoader::set_root(saved_loader_root_);
    engine::ResourceLoader::clear_cache();
    std::filesystem::remove_all(dir_);
  }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  std::string saved_loader_root_;
};

// Headless for the length of a test: bursts are counted, nothing plays.
struct HeadlessScope {
  bool was = engine::is_headless();
  HeadlessScope() { engine::set_headless(true); }
  ~HeadlessScope() { engine::set_headless(was); }
};

}  // namespace vellicor::testing
