#include "engine/core/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace vellicor::engine {

namespace fs = std::filesystem;

TextFile read_text_file(const std::string& path) {
  TextFile r;
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    // fopen takes a folder on Linux and reads it as empty: refuse it here.
    r.error = "cannot read " + path + ": " + std::strerror(EISDIR);
    return r;
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    r.error = "cannot open " + path + ": " + std::strerror(errno);
    return r;
  }
  char buf[65536];
  size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) r.text.append(buf, n);
  const bool failed = std::ferror(f) != 0;
  const int err = errno;
  std::fclose(f);
  if (failed) {
    r.text.clear();
    r.error = "cannot read " + path + ": " + std::strerror(err);
    return r;
  }
  r.ok = true;
  return r;
}

BytesFile read_bytes_file(const std::string& path) {
  BytesFile r;
  TextFile t = read_text_file(path);
  if (!t.ok) {
    r.error = t.error;
    return r;
  }
  r.bytes.assign(t.text.begin(), t.text.end());
  r.ok = true;
  return r;
}

FileResult write_text_file_atomic(const std::string& path, const std::string& text) {
  return write_file_atomic(path, [&text](std::FILE* f) {
    return std::fwrite(text.data(), 1, text.size(), f) == text.size();
  });
}

namespace {

// A device or a FIFO: written in place, never replaced.
bool device_or_fifo(const struct stat& st) {
  return S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode);
}

// The file a path names once its symbolic links are followed (a link's
// relative target is read from the link's own folder), so the file is
// replaced where it lives and the link stays a link. A loop, or a chain
// longer than the system's own limit, gives "" and ELOOP.
std::string follow_links(const std::string& path) {
  fs::path at = path;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(at, ec))) return at.string();
    fs::path target = fs::read_symlink(at, ec);
    if (ec) return at.string();
    at = target.is_absolute() ? target : at.parent_path() / target;
  }
  errno = ELOOP;
  return "";
}

// Written whole in place: a device or a FIFO cannot be swapped for a file
// without taking it from whoever else uses it (the FIFO's reader, the
// device's users), and it has no old contents to keep.
FileResult write_in_place(const std::string& path, const std::string& target,
                          const std::function<bool(std::FILE*)>& write) {
  FileResult r;
  const int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  std::FILE* f = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
  if (!f) {
    r.error = "cannot write " + path + ": " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return r;
  }
  errno = 0;
  bool written = write(f);
  written = std::fflush(f) == 0 && !std::ferror(f) && written;
  const int err = errno;
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    r.error = "cannot write " + path + ": " + std::strerror(err ? err : errno ? errno : EIO);
    return r;
  }
  r.ok = true;
  return r;
}

// A new file beside `target`, made so that nothing already there (another
// run's file, a link planted under the name) is opened instead.
std::FILE* open_beside(const std::string& target, std::string& tmp) {
  static std::atomic<unsigned> serial{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    tmp = target + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(serial++);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      std::FILE* f = ::fdopen(fd, "wb");
      if (!f) {
        ::close(fd);
        std::remove(tmp.c_str());
      }
      return f;
    }
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

}  // namespace

FileResult write_file_atomic(const std::string& path,
                             const std::function<bool(std::FILE*)>& write) {
  FileResult r;
  const std::string target = follow_links(path);
  if (target.empty()) {
    r.error = "cannot write " + path + ": " + std::strerror(ELOOP);
    return r;
  }
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) {
    if (device_or_fifo(st)) return write_in_place(path, target, write);
    if (S_ISDIR(st.st_mode)) {
      r.error = "cannot write " + path + ": " + std::strerror(EISDIR);
      return r;
    }
    if (!S_ISREG(st.st_mode)) {
      r.error = "cannot write " + path + ": not a regular file, a character device or a FIFO";
      return r;
    }
  }
  std::string tmp;
  std::FILE* f = open_beside(target, tmp);
  if (!f) {
    r.error = "cannot write " + path + ": " + std::strerror(errno);
    return r;
  }
  bool written = write(f);
  written = (std::fflush(f) == 0) && written;
  written = (::fsync(fileno(f)) == 0 || errno == EINVAL) && written;
  bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    r.error = "cannot write " + path + ": " + std::strerror(errno);
    std::remove(tmp.c_str());
    return r;
  }
  if (std::rename(tmp.c_str(), target.c_str()) != 0) {
    r.error = "cannot replace " + path + ": " + std::strerror(errno);
    std::remove(tmp.c_str());
    return r;
  }
  r.ok = true;
  return r;
}

bool is_device_or_fifo(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && device_or_fifo(st);
}

FileResult make_dirs(const std::string& path) {
  FileResult r;
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    r.ok = true;
    return r;
  }
  fs::create_directories(path, ec);
  if (ec && !fs::is_directory(path)) {
    r.error = "cannot make folder " + path + ": " + ec.message();
    return r;
  }
  r.ok = true;
  return r;
}

bool file_exists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool dir_exists(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

DirListing list_dir(const std::string& path) {
  DirListing r;
  std::error_code ec;
  fs::directory_iterator it(path, ec);
  if (ec) {
    r.error = "cannot list " + path + ": " + ec.message();
    return r;
  }
  for (const auto& e : it) {
    std::string name = e.path().filename().string();
    if (e.is_directory(ec))
      r.dirs.push_back(name);
    else
      r.files.push_back(name);
  }
  std::sort(r.files.begin(), r.files.end());
  std::sort(r.dirs.begin(), r.dirs.end());
  r.ok = true;
  return r;
}

std::string path_join(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  if (a.back() == '/') return a + b;
  return a + "/" + b;
}

}  // namespace vellicor::engine
