# The map's command-line checks.
vellicor_cli_test(NAME render_terrain_mask
                  ARGS render terrain_mask --out ${CMAKE_BINARY_DIR}/terrain_mask.png
                  PASS_REGEX "terrain_mask: wrote .*terrain_mask.png and .*terrain_mask_water.png \\(768x384")
vellicor_cli_test(NAME render_terrain_mask_no_symbols
                  ARGS render terrain_mask --out ${CMAKE_BINARY_DIR}/terrain_mask_painted.png --no-symbols
                  PASS_REGEX "terrain_mask: wrote .*painted icons only")
vellicor_cli_test(NAME render_terrain_mask_bad_argument
                  ARGS render terrain_mask --out ${CMAKE_BINARY_DIR}/unused_mask.png --contours 3
                  WILL_FAIL ONE_ERROR_LINE PASS_REGEX "terrain_mask: unknown argument --contours")
vellicor_cli_test(NAME headless_map_canvas ARGS --headless --scene scenes/dev/map_canvas --frames 3)
vellicor_cli_test(NAME headless_map_canvas_chunks
                  ARGS --headless --scene scenes/dev/map_canvas_chunks --frames 3)
vellicor_cli_test(NAME headless_act_map ARGS --headless --scene scenes/dev/act_map --frames 30)
vellicor_cli_test(NAME headless_act_map_walk ARGS --headless --scene scenes/dev/act_map_walk --frames 300)
