# The combat board and the creature showcase, headless and drawn.
vellicor_cli_test(NAME headless_combat_board ARGS --headless --scene scenes/dev/combat_board --frames 30)
vellicor_cli_test(NAME headless_creature_showcase
                  ARGS --headless --scene scenes/dev/creature_showcase --frames 30)
vellicor_cli_test(NAME render_screenshot_combat_board
                  ARGS render screenshot --scene scenes/dev/combat_board
                       --out ${CMAKE_BINARY_DIR}/combat_board.png --size 1152x648 --frames 3
                  PASS_REGEX "screenshot: wrote .*1152x648")
vellicor_cli_test(NAME render_screenshot_creature_showcase
                  ARGS render screenshot --scene scenes/dev/creature_showcase
                       --out ${CMAKE_BINARY_DIR}/creature_showcase.png --size 1152x648 --frames 3
                  PASS_REGEX "screenshot: wrote .*1152x648")

# The battle scene, headless for 120 frames and drawn after 30.
vellicor_cli_test(NAME headless_combat_ui_state
                  ARGS --headless --scene scenes/combat/combat_ui_state --frames 120)
vellicor_cli_test(NAME render_screenshot_combat_ui_state
                  ARGS render screenshot --scene scenes/combat/combat_ui_state
                       --out ${CMAKE_BINARY_DIR}/combat_ui_state.png --size 1152x648 --frames 30
                  PASS_REGEX "screenshot: wrote .*1152x648")
