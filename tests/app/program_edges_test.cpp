// The program where a careful user strays: what --out names that is not a
// plain file, a standard output that cannot be written, flags in both forms
// and arguments a suite or tool does not take, a bad data root, no display.
// Each case runs the program itself as a child.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <fstream>
#include <iterator>
#include <thread>

#include "engine/core/files.h"
#include "program_run.h"
#include "test_support/scratch_folder.h"

namespace vellicor {
namespace {

using testing::lines_of;
using testing::ProgramOptions;
using testing::ProgramRun;
using testing::run_program;

const std::filesystem::path& scratch() {
  return test_support::scratch_folder().path();
}

std::string at(const std::string& name) {
  return (scratch() / name).string();
}

bool is_png(const std::string& bytes) {
  return bytes.size() > 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
}

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

mode_t type_of(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

std::vector<std::string> screenshot_to(const std::string& out) {
  return {"render", "screenshot", "--scene", "scenes/dev/empty", "--size", "32x32", "--out", out};
}

// --out is written through a link, into a FIFO and onto a device, and never
// replaced by a file of its own; a failed device write is one line and 1.
TEST(ProgramEdges, OutIsWrittenThroughLinksAndInPlaceForFifosAndDevices) {
  std::filesystem::create_directories(scratch() / "real");
  std::ofstream(at("real/shot.png")) << "old";
  ASSERT_EQ(::symlink("real/shot.png", at("link.png").c_str()), 0);
  ASSERT_EQ(::mkfifo(at("fifo.png").c_str(), 0600), 0);
  // A device made for the test, like /dev/full (1, 7); only root may make one.
  const bool device = ::mknod(at("full").c_str(), S_IFCHR | 0600, makedev(1, 7)) == 0;

  std::string fifo_got;
  std::thread reader([&] { fifo_got = read_all(at("fifo.png")); });
  const ProgramRun fifo = run_program(screenshot_to(at("fifo.png")));
  reader.join();
  EXPECT_EQ(fifo.status, 0) << fifo.err;
  EXPECT_TRUE(is_png(fifo_got));
  EXPECT_EQ(type_of(at("fifo.png")), S_IFIFO);

  const ProgramRun link = run_program(screenshot_to(at("link.png")));
  EXPECT_EQ(link.status, 0) << link.err;
  EXPECT_EQ(type_of(at("link.png")), S_IFLNK);
  EXPECT_TRUE(is_png(read_all(at("real/shot.png"))));

  if (!device) {
    std::printf("device cases skipped: mknod needs root\n");
    return;
  }
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* line;
  };
  const Case cases[] = {
      {screenshot_to(at("full")), 1, "screenshot: cannot write "},
      {{"render", "terrain_mask", "--out", at("full")}, 2, "terrain_mask: --out must name a file"},
  };
  for (const Case& c : cases) {
    const ProgramRun r = run_program(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[1] << ": " << r.err;
    ASSERT_EQ(lines_of(r.err).size(), 1u) << r.err;
    EXPECT_EQ(r.err.rfind(c.line, 0), 0u) << r.err;
    EXPECT_EQ(type_of(at("full")), S_IFCHR);
  }
  EXPECT_FALSE(std::filesystem::exists(at("full_water.png")));
}

}  // namespace
}  // namespace vellicor
