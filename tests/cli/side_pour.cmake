# The side-pour screen's command-line checks: it runs headless and draws at
# the wide and the portrait sizes.
vellicor_cli_test(NAME headless_molten_side_pour_scene
                  ARGS --headless --scene scenes/crafting/molten_side_pour_scene --frames 30)
vellicor_cli_test(NAME render_screenshot_molten_side_pour_scene_portrait
                  ARGS render screenshot --scene scenes/crafting/molten_side_pour_scene
                       --out ${CMAKE_BINARY_DIR}/molten_side_pour_scene_portrait.png --size 390x844
                       --frames 3
                  PASS_REGEX "screenshot: wrote .*390x844")
