# The start screen opens by default and runs headless; so do the ritual
# cavern backdrop and the map scene PLAY leads to. With a data root that
# holds no content at all, every screen still runs (missing files warn).
vellicor_cli_test(NAME menu_opens_by_default ARGS --headless --frames 120)
vellicor_cli_test(NAME menu_main_menu ARGS --headless --scene scenes/menu/main_menu --frames 120)
vellicor_cli_test(NAME menu_without_content ARGS --headless --data-dir tests/cli --frames 120
                  PASS_REGEX "title_rope_tension_creak_01")
vellicor_cli_test(NAME menu_ritual_backdrop ARGS --headless --scene scenes/dev/ritual_backdrop
                  --frames 30)
vellicor_cli_test(NAME menu_play_scene_map ARGS --headless --scene scenes/map/parchment_canvas
                  --frames 30)
vellicor_cli_test(NAME guild_recruit_board ARGS --headless --scene scenes/dev/recruit_board
                  --frames 30)
