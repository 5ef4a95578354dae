// Where the game finds its content and where it keeps per-user files.
//
// The data root holds assets/, shaders/, data/, docs/reference/ and scenes/.
// It is found next to the executable's tree: the source tree above a build
// folder (build/<preset>/src/vellicor), or an installed share/vellicor beside
// bin/. `--data-dir` overrides it, else the environment's VELLICOR_ROOT.
// Every reader (pictures, fonts, shaders, sounds, data files) takes this root. The per-user folder
// is $XDG_DATA_HOME/vellicor (~/.local/share/vellicor without it), so tests point XDG_DATA_HOME at
// a temporary folder.
#pragma once

#include <string>

namespace vellicor::engine {

// Sets an explicit data root (from --data-dir); empty returns to searching.
void set_data_root_override(const std::string& dir);
// The data root: the override, else $VELLICOR_ROOT, else the source tree above the executable,
// else an installed share/vellicor with one of assets/, data/, shaders/,
// docs/reference/ or scenes/, else the current directory.
std::string data_root();
// data_root() joined with a relative path ("assets/x.png").
std::string data_path(const std::string& relative);
// Candidates searched for a given executable path, best first (for tests).
std::string find_data_root_from(const std::string& executable_path);
// The running executable (from /proc/self/exe), empty when unknown.
std::string executable_path();

// The per-user data folder (not created here).
std::string user_data_dir();
// user_data_dir() joined with a file name; makes the folder when missing.
std::string user_data_path(const std::string& file_name);

}  // namespace vellicor::engine
