// The tavern hub scene: the room on its 1280 x 720 stage inside the hub
// frame, the passers-by behind the window, the blacksmith at her strip idle,
// the walking customer with its three anchors, the four clickable places
// with their shapes and outlines, and, on a screen-space layer, the recruit
// board, the crown display and the host that owns the purse and roster.
//
// Node paths (from the frame): "BlacksmithGirl/CharacterSprite",
// "CustomerPathPositions/{CustomerMoveStart, CustomerTransactionStop,
// CustomerPostTransactionMove}", "{Furnace, WeaponRack, Corkboard,
// CheckoutWindow}Button/<Place>{Collision, Outline}",
// "CheckoutWindowButton/ServiceBellPlayer" and "HubOverlay/{RecruitBoardHost,
// RecruitBoardPanel, CrownBankDisplay}".
#pragma once

#include <memory>

#include "engine/scene/node.h"
#include "engine/scene/scene_registry.h"

namespace vellicor {

inline constexpr const char* TAVERN_HUB_SCENE = "scenes/tavern/tavern_hub";
inline constexpr const char* TAVERN_HUB_FRAME_NAME = "TavernHubViewportFrame";
inline constexpr const char* TAVERN_ROOM_PICTURE = "assets/generated/tavern/tavern_room.png";
inline constexpr const char* TAVERN_BLACKSMITH_STRIP_PICTURE =
    "assets/generated/tavern/blacksmith_girl_idle_strip.png";
inline constexpr const char* TAVERN_PASSER_BY_PICTURE = "assets/generated/tavern/passer_by.png";
inline constexpr const char* TAVERN_WALKING_CUSTOMER_PICTURE =
    "assets/generated/tavern/walking_customer.png";

std::unique_ptr<engine::Node> build_tavern_hub_scene();

// Registers the tavern hub under TAVERN_HUB_SCENE.
void register_tavern_scenes(engine::SceneRegistry& registry);

}  // namespace vellicor
