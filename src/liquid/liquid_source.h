// Where this liquid simulation comes from, for records that name their back end.
#pragma once

namespace vellicor::liquid {

inline constexpr const char* SOURCE_REPO = "vellicor/src/liquid";
inline constexpr const char* SOURCE_URL = "src/liquid";
inline constexpr const char* LICENSE = "Vellicor project licence";
inline constexpr const char* SERVER_CLASS = "vellicor::liquid::LiquidServer";
inline constexpr const char* CELL_CLASS = "vellicor::liquid::LiquidCell";

}  // namespace vellicor::liquid
