// What a render tool may ask of a demo scene's root: each demo offers the
// one setter its renderer drives. A scene root without them is rendered as
// its start-up left it.
#pragma once

namespace vellicor {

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
