// What a render tool may know of the 3D cauldron demos: the scene paths it
// opens them by, the cauldron node it looks for, and the one setter each
// demo's root offers its renderer. A scene root without the setter is
// rendered as its start-up left it. A tool includes only this, never the
// demos themselves.
#pragma once

namespace vellicor {

inline constexpr const char* CAULDRON_3D_CHAIN_POUR_DEMO_SCENE =
    "scenes/experiments/cauldron_3d_chain_pour_demo";
inline constexpr const char* CAULDRON_3D_TIP_REFERENCE_SCENE =
    "scenes/experiments/cauldron_3d_tip_reference";
// The cauldron's node, under the tip pivot of both demos.
inline constexpr const char* DRUMMEL_CAULDRON_NODE = "DrummelCauldron";

class PullRatioHost {
 public:
  virtual ~PullRatioHost() = default;
  virtual void set_pull_ratio(double distance_ratio) = 0;
};

class TipFrameHost {
 public:
  virtual ~TipFrameHost() = default;
  virtual void set_tip_frame(int frame) = 0;
};

}  // namespace vellicor
