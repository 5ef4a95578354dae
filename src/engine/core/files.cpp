#include "engine/core/files.h"

#include <unistd.h>
#include <algorithm>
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

FileResult write_file_atomic(const std::string& path,
                             const std::function<bool(std::FILE*)>& write) {
  FileResult r;
  std::string tmp = path + ".tmp" + std::to_string(::getpid());
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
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
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    r.error = "cannot replace " + path + ": " + std::strerror(errno);
    std::remove(tmp.c_str());
    return r;
  }
  r.ok = true;
  return r;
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
