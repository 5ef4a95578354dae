# The impact feedback dev scene: a critical hit through the bus, the
# director and the impact layer, headless and on screen.
vellicor_cli_test(NAME headless_combat_impact
                  ARGS --headless --scene scenes/dev/combat_impact --frames 120)
vellicor_cli_test(NAME render_screenshot_combat_impact
                  ARGS render screenshot --scene scenes/dev/combat_impact
                       --out ${CMAKE_BINARY_DIR}/combat_impact.png --size 960x540 --frames 3
                  PASS_REGEX "screenshot: wrote .*960x540")
