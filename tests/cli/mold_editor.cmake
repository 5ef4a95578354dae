# The mold editor's command-line checks.
vellicor_cli_test(NAME headless_procedural_mold_editor
                  ARGS --headless --scene scenes/crafting/procedural_mold_editor --frames 30)
vellicor_cli_test(NAME render_screenshot_procedural_mold_editor
                  ARGS render screenshot --scene scenes/crafting/procedural_mold_editor
                       --out ${CMAKE_BINARY_DIR}/procedural_mold_editor.png --size 1280x720 --frames 3
                  PASS_REGEX "screenshot: wrote .*1280x720")
vellicor_cli_test(NAME render_screenshot_procedural_mold_editor_portrait
                  ARGS render screenshot --scene scenes/crafting/procedural_mold_editor
                       --out ${CMAKE_BINARY_DIR}/procedural_mold_editor_portrait.png --size 390x844
                       --frames 3
                  PASS_REGEX "screenshot: wrote .*390x844")
vellicor_cli_test(NAME render_screenshot_mold_editor_pour
                  ARGS render screenshot --scene scenes/dev/mold_editor_pour
                       --out ${CMAKE_BINARY_DIR}/mold_editor_pour.png --size 1280x1440 --frames 4
                  PASS_REGEX "screenshot: wrote .*1280x1440")
