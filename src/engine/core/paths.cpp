#include "engine/core/paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/files.h"

namespace vellicor::engine {

namespace fs = std::filesystem;

namespace {

std::string& root_override() {
  static std::string dir;
  return dir;
}

bool looks_like_data_root(const fs::path& dir) {
  std::error_code ec;
  for (const char* sub : {"assets", "data", "shaders", "docs/reference", "scenes"})
    if (fs::is_directory(dir / sub, ec)) return true;
  return false;
}

}  // namespace

void set_data_root_override(const std::string& dir) {
  root_override() = dir;
}

std::string executable_path() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

std::string find_data_root_from(const std::string& exe) {
  if (exe.empty()) return "";
  // Walk up from the executable: the source tree above build/<preset>/...,
  // or <prefix>/share/vellicor beside <prefix>/bin.
  fs::path dir = fs::path(exe).parent_path();
  for (int depth = 0; depth < 6 && !dir.empty(); ++depth) {
    std::error_code ec;
    bool source_tree = fs::exists(dir / "CMakeLists.txt", ec) && fs::is_directory(dir / "src", ec);
    if (source_tree) return dir.string();
    fs::path share = dir / "share" / "vellicor";
    if (looks_like_data_root(share)) return share.string();
    if (dir == dir.parent_path()) break;
    dir = dir.parent_path();
  }
  return "";
}

std::string data_root() {
  if (!root_override().empty()) return root_override();
  // The environment names the same root for programs without --data-dir
  // (tools, test runners); read each time so a test can set it.
  if (const char* env = std::getenv("VELLICOR_ROOT"); env && *env) return env;
  static const std::string found = [] {
    std::string r = find_data_root_from(executable_path());
    if (!r.empty()) return r;
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    return ec ? std::string(".") : cwd.string();
  }();
  return found;
}

std::string data_path(const std::string& relative) {
  return path_join(data_root(), relative);
}

std::string user_data_dir() {
  // The base directory rule: a relative path is invalid and is ignored
  // (it would name a different folder from every working folder).
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return path_join(xdg, "vellicor");
  const char* home = std::getenv("HOME");
  if (home && *home) return path_join(path_join(home, ".local/share"), "vellicor");
  return "vellicor-data";
}

std::string user_data_path(const std::string& file_name) {
  std::string dir = user_data_dir();
  make_dirs(dir);
  return path_join(dir, file_name);
}

}  // namespace vellicor::engine
