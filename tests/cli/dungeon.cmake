# The dungeon view's command-line checks. A data root without the stone tile
# art: the view warns once for each of its twenty pictures and still runs,
# drawing flat (the headless test suite reads the flat drawing back).
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/cli_data_roots/no_tiles)
set(dungeon_tiles "assets/generated/dungeons/procedural_stone_tiles")
vellicor_cli_test(NAME dungeon_view_without_tile_art
                  ARGS --data-dir ${CMAKE_BINARY_DIR}/cli_data_roots/no_tiles --headless --scene
                       scenes/dungeon/post_apoc_dungeon_view --frames 3
                  PASS_REGEX "Dungeon tile texture could not be loaded: ${dungeon_tiles}/floors/procedural_floor_tile_01_wall_floor_slabs_01\\.png(.|\n)*floor_slabs_04\\.png(.|\n)*wall_autotile_00_isolated\\.png(.|\n)*wall_autotile_15_nesw\\.png")
set_tests_properties(cli.dungeon_view_without_tile_art PROPERTIES FAIL_REGULAR_EXPRESSION
                     "slabs_01\\.png(.|\n)*slabs_01\\.png|nesw\\.png(.|\n)*nesw\\.png|texture not found")
vellicor_cli_test(NAME render_screenshot_dungeon_view
                  ARGS render screenshot --scene scenes/dungeon/post_apoc_dungeon_view
                       --out ${CMAKE_BINARY_DIR}/dungeon_view.png --frames 3
                  PASS_REGEX "screenshot: wrote .*dungeon_view.png \\(1280x720")
set_tests_properties(cli.render_screenshot_dungeon_view PROPERTIES FAIL_REGULAR_EXPRESSION
                     "Dungeon tile texture could not be loaded")
