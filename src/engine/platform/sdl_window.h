// The window platform: an SDL2 window (resizable, high-DPI aware) with the
// engine's OpenGL 3.3 core context, vsync pacing and the canvas renderer
// drawing the tree's root viewport into it every frame.
//
// The root viewport is the window's drawable area in pixels, which on a
// high-DPI screen is larger than the window's size in screen points; mouse
// positions arrive in points and are scaled to drawable pixels here, so
// input and drawing share one coordinate space.
//
// The window is the attached tree's cursor hook: the pointer takes the shape
// the controls ask for (the system arrow, I-beam or pointing hand).
#pragma once

#include <memory>
#include <string>

#include "engine/platform/frame_pacer.h"
#include "engine/platform/platform.h"
#include "engine/platform/sdl_event_pump.h"
#include "engine/scene/scene_tree.h"

struct SDL_Window;
struct SDL_Cursor;

namespace vellicor::engine {

class CanvasRenderer;
class SdlSensors;

class SdlWindowPlatform : public Platform, public CursorHook {
 public:
  // Null, with `error` set, when no window or GL context can be made here.
  static std::unique_ptr<SdlWindowPlatform> create(const PlatformOptions& options,
                                                   std::string* error);
  ~SdlWindowPlatform() override;

  bool is_headless() const override { return false; }
  bool poll_events(SceneTree& tree) override;
  double next_frame_delta() override;
  void end_frame(SceneTree& tree) override;

  Vector2i get_drawable_size() const;
  Vector2i get_window_size() const;
  // Drawable pixels per window point (1 on ordinary screens).
  Vector2 get_pixel_scale() const;
  // Whether the swap waits for the display (false once the pacer has seen
  // it return at once, frame after frame).
  bool has_vsync() const { return pacer_.trusts_vsync(); }
  void set_cursor_shape(CursorShape shape) override;
  void detach(SceneTree& tree) override;
  CanvasRenderer& renderer() { return *renderer_; }

 private:
  SdlWindowPlatform() = default;
  std::shared_ptr<const InputEvent> scale_input(const std::shared_ptr<const InputEvent>& e) const;

  SDL_Window* window_ = nullptr;
  // Made once with the window, freed with it; null where the system has none
  // (the default arrow is shown instead).
  SDL_Cursor* hand_cursor_ = nullptr;
  SDL_Cursor* ibeam_cursor_ = nullptr;
  std::unique_ptr<CanvasRenderer> renderer_;
  // Motion sensors and rumble, fed to Input while the window lives.
  std::unique_ptr<SdlSensors> sensors_;
  SdlEventTranslator translator_;
  SceneTree* attached_ = nullptr;
  bool started_video_ = false;
  FramePacer pacer_{60.0, false};
  uint64_t last_counter_ = 0;
};

}  // namespace vellicor::engine
