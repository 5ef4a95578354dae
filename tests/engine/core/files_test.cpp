#include "engine/core/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"

using namespace vellicor::engine;
namespace fs = std::filesystem;

namespace {
// A fresh folder per test, removed afterwards.
struct TempDir : ::testing::Test {
  std::string dir;
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = (fs::temp_directory_path() /
           ("vellicor_" + std::string(info->name()) + "_" + std::to_string(ticks_usec())))
              .string();
    ASSERT_TRUE(make_dirs(dir).ok);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string at(const std::string& name) const { return path_join(dir, name); }
};
}  // namespace

TEST_F(TempDir, ReadWriteListAndMakeFolders) {
  ASSERT_TRUE(write_text_file_atomic(at("a.txt"), "one\ntwo").ok);
  TextFile t = read_text_file(at("a.txt"));
  ASSERT_TRUE(t.ok) << t.error;
  EXPECT_EQ(t.text, "one\ntwo");
  ASSERT_TRUE(write_text_file_atomic(at("a.txt"), "replaced").ok);
  EXPECT_EQ(read_text_file(at("a.txt")).text, "replaced");
  BytesFile b = read_bytes_file(at("a.txt"));
  ASSERT_TRUE(b.ok);
  EXPECT_EQ(b.bytes.size(), 8u);

  FileResult made = make_dirs(at("x/y/z"));
  EXPECT_TRUE(made.ok) << made.error;
  EXPECT_TRUE(make_dirs(at("x/y/z")).ok);  // an existing folder counts as made
  EXPECT_TRUE(dir_exists(at("x/y")));
  DirListing l = list_dir(dir);
  ASSERT_TRUE(l.ok);
  EXPECT_EQ(l.files, std::vector<std::string>{"a.txt"});
  EXPECT_EQ(l.dirs, std::vector<std::string>{"x"});

  // Each failure says why.
  struct Case {
    std::string error;
    const char* must_mention;
  };
  const Case cases[] = {
      {read_text_file(at("missing.txt")).error, "missing.txt"},
      {read_bytes_file(at("missing.bin")).error, "missing.bin"},
      {read_text_file(at("x")).error, "x"},  // a folder is not an empty file
      {write_text_file_atomic(at("no/such/folder/f.txt"), "x").error, "f.txt"},
      {make_dirs(at("a.txt/sub")).error, "a.txt/sub"},
      {list_dir(at("nowhere")).error, "nowhere"},
  };
  for (const Case& c : cases) {
    EXPECT_NE(c.error.find(c.must_mention), std::string::npos) << c.error;
    EXPECT_NE(c.error.find(": "), std::string::npos) << "no reason in: " << c.error;
  }
}

TEST_F(TempDir, AFailedAtomicWriteLeavesTheOldFileWhole) {
  const std::string path = at("save.json");
  ASSERT_TRUE(write_text_file_atomic(path, "{\"old\": true}").ok);

  // The write itself fails part way (a file size limit stands in for a full
  // disk): the old file stays as it was and no temporary file is left.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old_limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  rlimit small = old_limit;
  small.rlim_cur = 4;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  FileResult r = write_text_file_atomic(path, std::string(100000, 'x'));
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old_limit), 0);
  std::signal(SIGXFSZ, SIG_DFL);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.empty());
  EXPECT_EQ(read_text_file(path).text, "{\"old\": true}");

  // The writer gives up part way (an encoder that fails).
  FileResult gave_up = write_file_atomic(path, [](std::FILE* f) {
    std::fputs("{\"half", f);
    return false;
  });
  EXPECT_FALSE(gave_up.ok);
  EXPECT_EQ(read_text_file(path).text, "{\"old\": true}");

  // The rename fails (a folder stands where the file should go).
  ASSERT_TRUE(make_dirs(at("taken")).ok);
  ASSERT_TRUE(write_text_file_atomic(at("taken/keep.txt"), "inside").ok);
  FileResult over = write_text_file_atomic(at("taken"), "new");
  EXPECT_FALSE(over.ok);
  EXPECT_EQ(read_text_file(at("taken/keep.txt")).text, "inside");

  DirListing l = list_dir(dir);
  EXPECT_EQ(l.files, std::vector<std::string>{"save.json"});
}

// Only a regular file is replaced: a link is written through to the file it
// names (replaced in that file's folder, the link left a link), a FIFO's
// reader gets the bytes, a character device stays a device (a full one is
// an error), and a link loop or a socket is refused.
TEST_F(TempDir, AWriteReplacesOnlyARegularFileAndWritesDevicesAndFifosInPlace) {
  ASSERT_TRUE(make_dirs(at("real")).ok);
  ASSERT_TRUE(write_text_file_atomic(at("real/target.txt"), "old").ok);
  ASSERT_EQ(::symlink("real/target.txt", at("link").c_str()), 0);
  ASSERT_EQ(::symlink("link", at("link_to_link").c_str()), 0);
  ASSERT_EQ(::symlink("real/new.txt", at("dangling").c_str()), 0);
  ASSERT_EQ(::symlink("loop_b", at("loop_a").c_str()), 0);
  ASSERT_EQ(::symlink("loop_a", at("loop_b").c_str()), 0);
  ASSERT_EQ(::mkfifo(at("fifo").c_str(), 0600), 0);
  // Made for the test, like /dev/null (1, 3) and /dev/full (1, 7); only root may.
  const bool devices = ::mknod(at("null").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0 &&
                       ::mknod(at("full").c_str(), S_IFCHR | 0600, makedev(1, 7)) == 0;

  std::string fifo_got;
  std::thread reader([&] {
    std::ifstream in(at("fifo"), std::ios::binary);
    fifo_got.assign(std::istreambuf_iterator<char>(in), {});
  });
  struct Case {
    std::string path;
    bool ok;
    const char* error;  // part of the error, when it fails
    bool needs_devices = false;
  };
  const Case cases[] = {
      {at("link"), true, ""},
      {at("link_to_link"), true, ""},
      {at("dangling"), true, ""},
      {at("fifo"), true, ""},
      {at("loop_a"), false, "Too many levels of symbolic links"},
      {at("null"), true, "", true},
      {at("full"), false, "No space left on device", true},
  };
  for (const Case& c : cases) {
    if (c.needs_devices && !devices) continue;
    FileResult r = write_text_file_atomic(c.path, "new " + c.path);
    EXPECT_EQ(r.ok, c.ok) << c.path << ": " << r.error;
    if (!c.ok) {
      EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
  }
  reader.join();
  EXPECT_EQ(fifo_got, "new " + at("fifo"));

  auto is = [](const std::string& path, mode_t type) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == type;
  };
  EXPECT_TRUE(is(at("link"), S_IFLNK));
  EXPECT_TRUE(is(at("link_to_link"), S_IFLNK));
  EXPECT_TRUE(is(at("dangling"), S_IFLNK));
  EXPECT_TRUE(is(at("fifo"), S_IFIFO));
  EXPECT_EQ(read_text_file(at("real/target.txt")).text, "new " + at("link_to_link"));
  EXPECT_EQ(read_text_file(at("real/new.txt")).text, "new " + at("dangling"));
  // Nothing left beside the files written: no temporary, no stray copy.
  EXPECT_EQ(list_dir(at("real")).files, (std::vector<std::string>{"new.txt", "target.txt"}));
  if (devices) {
    EXPECT_TRUE(is(at("null"), S_IFCHR));
    EXPECT_TRUE(is(at("full"), S_IFCHR));
    EXPECT_TRUE(is_device_or_fifo(at("full")));
  } else {
    std::printf("device cases skipped: mknod needs root\n");
  }
  EXPECT_TRUE(is_device_or_fifo(at("fifo")));
  EXPECT_FALSE(is_device_or_fifo(at("link")));
  EXPECT_FALSE(is_device_or_fifo(at("missing")));
}

TEST_F(TempDir, DataRootAndUserFolder) {
  // A build tree below the source tree: the source root holds the data.
  ASSERT_TRUE(make_dirs(at("src/build/default/src")).ok);
  ASSERT_TRUE(make_dirs(at("src/assets")).ok);
  ASSERT_TRUE(write_text_file_atomic(at("src/CMakeLists.txt"), "").ok);
  ASSERT_TRUE(make_dirs(at("src/src")).ok);
  EXPECT_EQ(find_data_root_from(at("src/build/default/src/vellicor")), at("src"));
  // An installed program: <prefix>/bin/vellicor with <prefix>/share/vellicor.
  ASSERT_TRUE(make_dirs(at("prefix/bin")).ok);
  ASSERT_TRUE(make_dirs(at("prefix/share/vellicor/shaders")).ok);
  EXPECT_EQ(find_data_root_from(at("prefix/bin/vellicor")), at("prefix/share/vellicor"));
  EXPECT_EQ(find_data_root_from(""), "");

  set_data_root_override(at("prefix/share/vellicor"));
  EXPECT_EQ(data_path("shaders/x.glsl"), at("prefix/share/vellicor/shaders/x.glsl"));
  set_data_root_override("");
  // This test program runs from the build tree: the source tree is found.
  EXPECT_TRUE(dir_exists(path_join(data_root(), "src/engine")));

  const char* saved = std::getenv("XDG_DATA_HOME");
  std::string restore = saved ? saved : "";
  setenv("XDG_DATA_HOME", at("xdg").c_str(), 1);
  EXPECT_EQ(user_data_dir(), at("xdg/vellicor"));
  EXPECT_EQ(user_data_path("manual_map_layout.json"), at("xdg/vellicor/manual_map_layout.json"));
  EXPECT_TRUE(dir_exists(at("xdg/vellicor")));
  // A relative XDG_DATA_HOME is ignored, as the base directory rule says:
  // it would name another folder from each working folder.
  const char* home = std::getenv("HOME");
  if (home && *home) {
    setenv("XDG_DATA_HOME", "relative/data", 1);
    EXPECT_EQ(user_data_dir(), path_join(home, ".local/share/vellicor"));
  }
  if (saved)
    setenv("XDG_DATA_HOME", restore.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
}

TEST(Clock, TicksRiseAndTimeOfDayIsInRange) {
  const uint64_t a = ticks_usec();
  const uint64_t b = ticks_usec();
  EXPECT_LE(a, b);
  EXPECT_LE(ticks_msec(), ticks_usec() / 1000 + 1);
  EXPECT_GT(unix_time(), 1.6e9);
  TimeOfDay t = local_time_of_day();
  EXPECT_TRUE(t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 && t.second >= 0 &&
              t.second <= 60);
}

TEST(Log, WarnOnceAndTheSink) {
  struct Sink : LogSink {
    std::vector<std::string> lines;
    void write(bool err, std::string_view line) override {
      lines.push_back((err ? "err " : "out ") + std::string(line));
    }
  } sink;
  set_log_sink(&sink);
  print_line("hello");
  log_warn("careful");
  log_error("broken");
  log_warn_once("missing texture: x.png");
  log_warn_once("missing texture: x.png");
  set_log_sink(nullptr);
  EXPECT_EQ(sink.lines,
            (std::vector<std::string>{"out hello", "err WARNING: careful", "err ERROR: broken",
                                      "err WARNING: missing texture: x.png"}));
}
