// vellicor_content: writes every generated picture, sound and data file of
// the content table under a data root. The build runs it; a failing row
// names its file in one line and fails the build.
//
//   vellicor_content --out DIR [--only PATH_PREFIX] [--threads N] [--stamp FILE]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "content/content_table.h"

int main(int argc, char** argv) {
  std::string out;
  std::string only;
  std::string stamp;
  int threads = int(std::max(1u, std::thread::hardware_concurrency()));
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool has_value = i + 1 < argc;
    if (a == "--out" && has_value) {
      out = argv[++i];
    } else if (a == "--only" && has_value) {
      only = argv[++i];
    } else if (a == "--stamp" && has_value) {
      stamp = argv[++i];
    } else if (a == "--threads" && has_value) {
      threads = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "vellicor_content: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  if (out.empty()) {
    std::fprintf(stderr, "vellicor_content: --out DIR is required\n");
    return 2;
  }
  std::string error;
  if (!vellicor::content::generate_content(out, threads, only, &error)) {
    std::fprintf(stderr, "vellicor_content: %s\n", error.c_str());
    return 1;
  }
  if (!stamp.empty()) {
    std::ofstream s(stamp, std::ios::trunc);
    s << vellicor::content::content_table().size() << " files\n";
  }
  return 0;
}
