// Where font faces live on this machine. The engine itself knows one face,
// DejaVu Sans: the UI default and the fallback for any face that is missing
// (with one warning) and for glyphs a face lacks. A program names its own
// faces through a small registry it fills at start-up: an asset path stands
// for an installed file, and a face name stands for an asset path.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace vellicor::engine {

class Font;

// An asset path ("fonts/body.ttf") that may stand for a file installed
// elsewhere. A file at that path under the data root wins; otherwise the
// first candidate that exists. Relative candidates are under the data root,
// absolute ones are taken as they are. Registering a path again replaces its
// candidates.
void register_font_asset(const std::string& asset_path, const std::vector<std::string>& candidates);
// A named face ("title") read from an asset path; `display_name` is what a
// warning calls it when it is missing.
void register_font_face(const std::string& face, const std::string& asset_path,
                        const std::string& display_name);
bool is_font_face_registered(const std::string& face);
// Forgets every registration and the faces loaded through them (tests).
void clear_font_registry();

// The installed file an asset path stands for: the data-root file, else a
// registered candidate; "" when neither exists.
std::string font_file_for_asset(const std::string& asset_path);
// The installed file of a named face, "" when unknown or not installed.
std::string find_face_file(const std::string& face);
// The named face, loaded once; a missing or unknown face gives DejaVu Sans
// (warned once), and null only when even DejaVu Sans is missing.
std::shared_ptr<Font> get_named_font_face(const std::string& face);

// The installed DejaVu Sans file, "" when it is not there.
std::string find_default_font_file();
std::shared_ptr<Font> default_ui_font();
// DejaVu Sans, or null when it is not installed (warned once).
std::shared_ptr<Font> default_fallback_font();

}  // namespace vellicor::engine
