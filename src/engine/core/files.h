// File access that reports failures as values with a reason, and writes
// atomically (a temporary file renamed into place, so a failed write leaves
// the old file whole). Only a regular file (or a new one) is replaced: a
// symbolic link is followed to the file it names, which is replaced in its
// own folder; a character device or a FIFO is written in place; anything
// else is refused.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace vellicor::engine {

struct FileResult {
  bool ok = false;
  std::string error;  // why it failed, for one log line
};

struct TextFile {
  bool ok = false;
  std::string text;
  std::string error;
};

struct BytesFile {
  bool ok = false;
  std::vector<uint8_t> bytes;
  std::string error;
};

TextFile read_text_file(const std::string& path);
BytesFile read_bytes_file(const std::string& path);
FileResult write_text_file_atomic(const std::string& path, const std::string& text);
// Writes `path` whole or not at all: `write` fills a file beside it (true
// when all went in), which then replaces `path`. A device or a FIFO is
// written in place, where a failed write (a full device) is still an error.
FileResult write_file_atomic(const std::string& path, const std::function<bool(std::FILE*)>& write);
// True when `path` (its links followed) is a character device or a FIFO: a
// name written in place, with no folder of its own for files beside it.
bool is_device_or_fifo(const std::string& path);
// An existing folder counts as made.
FileResult make_dirs(const std::string& path);
bool file_exists(const std::string& path);
bool dir_exists(const std::string& path);
// Names of the entries of a folder, sorted; `ok` false when it cannot be read.
struct DirListing {
  bool ok = false;
  std::vector<std::string> files;
  std::vector<std::string> dirs;
  std::string error;
};
DirListing list_dir(const std::string& path);
std::string path_join(const std::string& a, const std::string& b);

}  // namespace vellicor::engine
