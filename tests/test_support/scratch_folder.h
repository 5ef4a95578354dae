// A folder a test writes in, its own: made fresh under $TMPDIR (else /tmp)
// with a name no other run or user holds, and removed with all it holds when
// the test program ends. Fixed names inside it are safe; fixed names in the
// shared temporary folder are not (another user's leftovers cannot be
// written over, and two runs at once trample each other).
//
//   scratch_folder()            the process's folder (ctest runs each case in
//                               a process of its own)
//   scratch_folder() / "x.png"  a path in it
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace vellicor::test_support {

class ScratchFolder {
 public:
  ScratchFolder() : owner_(::getpid()) {
    const char* env = std::getenv("TMPDIR");
    std::string pattern = std::string(env && *env ? env : "/tmp") + "/vellicor_test_XXXXXX";
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  // A forked child that exits normally must not take the parent's folder.
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty() && ::getpid() == owner_) std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  operator const std::filesystem::path&() const { return path_; }

 private:
  std::filesystem::path path_;
  pid_t owner_;
};

inline const ScratchFolder& scratch_folder() {
  static const ScratchFolder folder;
  return folder;
}

}  // namespace vellicor::test_support
