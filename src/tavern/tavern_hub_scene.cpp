#include "tavern/tavern_hub_scene.h"

#include <algorithm>
#include <vector>

#include "engine/audio/audio_stream_player.h"
#include "engine/canvas/canvas_layer.h"
#include "engine/canvas/collision_polygon_2d.h"
#include "engine/canvas/line_2d.h"
#include "engine/canvas/sprite_2d.h"
#include "engine/render/resource_loader.h"
#include "engine/scene/viewport.h"
#include "guild_ui/crown_bank_display.h"
#include "guild_ui/recruit_board_panel.h"
#include "guild_ui/recruit_board_scene.h"
#include "parchment_widgets/window_parchment_surface.h"
#include "tavern/strip_idle_sprite.h"
#include "tavern/tavern_customer_passerby_controller.h"
#include "tavern/tavern_doll_walk_customer_controller.h"
#include "tavern/tavern_hub_clickables.h"
#include "tavern/tavern_hub_viewport_frame.h"
#include "tavern/tavern_recruit_board_host.h"

namespace vellicor {

using engine::ResourceLoader;
using engine::Vector2;

namespace {

// Keeps the recruit notice in the middle of the window, scaled to fit it,
// and the crown display in its top right corner, whatever the window's shape.
class HubOverlayLayout : public engine::Node {
 public:
  HubOverlayLayout() : Node("OverlayLayout") {}
  void _process(double) override {
    engine::Viewport* v = get_viewport();
    if (!v) return;
    const Vector2 window = v->get_visible_rect().size;
    if (auto* panel = get_node_as<RecruitBoardPanel>("../RecruitBoardPanel")) {
      // The notice's scrim is recorded against where the notice stood when
      // it drew: a move or a new window size needs a fresh recording.
      if (place_recruit_notice(*panel, window) || window != last_window_) panel->queue_redraw();
    }
    last_window_ = window;
    if (auto* display = get_node_as<CrownBankDisplay>("../CrownBankDisplay"))
      display->set_position(Vector2(window.x - display->get_size().x - 16, 16));
  }

 private:
  Vector2 last_window_;
};

// Shapes in stage units, traced round the places the room picture draws.
const std::vector<Vector2> FURNACE_SHAPE = {{48, 566}, {260, 566}, {247, 255}, {60, 255}};
const std::vector<Vector2> WEAPON_RACK_SHAPE = {{394, 450}, {394, 414}, {410, 414}, {410, 176},
                                                {598, 164}, {672, 172}, {672, 450}};
const std::vector<Vector2> CORKBOARD_SHAPE = {{712, 125}, {952, 125}, {952, 322}, {712, 322}};
const std::vector<Vector2> CHECKOUT_SHAPE = {{1020, 211}, {1234, 211}, {1234, 429}, {1257, 429},
                                             {1257, 478}, {995, 478},  {995, 429},  {1020, 429}};

// The stage bounds of the given shapes.
engine::Rect2 bounds_of(std::initializer_list<const std::vector<Vector2>*> shapes) {
  engine::Rect2 out;
  bool first = true;
  for (const std::vector<Vector2>* shape : shapes)
    for (Vector2 p : *shape) {
      out = first ? engine::Rect2(p, Vector2()) : out.expand(p);
      first = false;
    }
  return out;
}

template <typename Button>
Button* add_place(engine::Node& frame, const char* name, const std::vector<Vector2>& shape) {
  auto* button = frame.create_child<Button>(name);
  auto* collision =
      button->template create_child<engine::CollisionPolygon2D>(button->collision_polygon_path);
  collision->set_polygon(shape);
  auto* outline = button->template create_child<engine::Line2D>(button->outline_path);
  outline->set_closed(true);
  outline->set_antialiased(true);
  return button;
}

engine::Node2D* add_anchor(engine::Node& parent, const std::string& name, Vector2 at,
                           double scale) {
  auto* anchor = parent.create_child<engine::Node2D>(name);
  anchor->set_position(at);
  anchor->set_scale(Vector2(scale, scale));
  return anchor;
}

}  // namespace

std::unique_ptr<engine::Node> build_tavern_hub_scene() {
  auto root = std::make_unique<engine::Node2D>("TavernHub");
  // Shows above and below the room where a narrow window cannot be covered.
  root->create_child<WindowParchmentSurface>("ParchmentSurface");
  auto* frame = root->create_child<TavernHubViewportFrame>(TAVERN_HUB_FRAME_NAME);

  // Missing pictures warn once inside the loader; their pieces draw nothing.
  auto* room = frame->create_child<engine::Sprite2D>("TavernRoom");
  room->set_centered(false);
  room->set_texture(ResourceLoader::load_texture(TAVERN_ROOM_PICTURE));

  auto* passers = frame->create_child<TavernCustomerPasserbyController>("CustomerPasserby");
  passers->customer_texture = ResourceLoader::load_texture(TAVERN_PASSER_BY_PICTURE);

  // The places' outlines light on the room, behind the people standing in
  // front of them.
  add_place<TavernFurnaceButton>(*frame, "FurnaceButton", FURNACE_SHAPE);
  add_place<TavernWeaponRackButton>(*frame, "WeaponRackButton", WEAPON_RACK_SHAPE);
  add_place<TavernCorkboardButton>(*frame, "CorkboardButton", CORKBOARD_SHAPE);
  auto* checkout =
      add_place<TavernCheckoutWindowButton>(*frame, "CheckoutWindowButton", CHECKOUT_SHAPE);
  checkout->create_child<engine::AudioStreamPlayer>(checkout->audio_player_path);

  auto* blacksmith = frame->create_child<engine::Node2D>("BlacksmithGirl");
  blacksmith->set_position(Vector2(686, 262));
  blacksmith->set_scale(Vector2(0.7, 0.7));
  auto* strip = blacksmith->create_child<StripIdleSprite>("CharacterSprite");
  strip->set_texture(ResourceLoader::load_texture(TAVERN_BLACKSMITH_STRIP_PICTURE));
  // A window too narrow for the whole room still shows the corkboard and
  // the counter whole with their outlines, and across, the blacksmith; the
  // weapon rack then falls wholly outside rather than showing a sliver.
  const engine::Rect2 pieces = bounds_of({&CORKBOARD_SHAPE, &CHECKOUT_SHAPE}).grow(8);
  frame->keep_in_view = pieces.expand(Vector2(blacksmith->get_position().x, pieces.position.y));

  // The customer comes in from the right, waits at the counter and leaves
  // toward the viewer.
  auto* customers = frame->create_child<TavernDollWalkCustomerController>("CustomerPathPositions");
  customers->customer_texture = ResourceLoader::load_texture(TAVERN_WALKING_CUSTOMER_PICTURE);
  add_anchor(*customers, customers->start_anchor_path, Vector2(1400, 700), 0.5);
  add_anchor(*customers, customers->transaction_stop_anchor_path, Vector2(1122, 612), 0.46);
  add_anchor(*customers, customers->post_transaction_anchor_path, Vector2(1430, 740), 0.54);

  // Screen space: the board and the purse do not scale with the room. The
  // host comes after the display so the display has started when it is set.
  auto* overlay = frame->create_child<engine::CanvasLayer>("HubOverlay");
  overlay->add_child(build_recruit_board_panel());
  overlay->create_child<CrownBankDisplay>("CrownBankDisplay");
  overlay->create_child<TavernRecruitBoardHost>("RecruitBoardHost");
  overlay->create_child<HubOverlayLayout>();
  return root;
}

void register_tavern_scenes(engine::SceneRegistry& registry) {
  registry.add(TAVERN_HUB_SCENE, build_tavern_hub_scene);
}

}  // namespace vellicor
