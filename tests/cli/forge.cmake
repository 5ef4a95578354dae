# The forge screen's command-line checks.
vellicor_cli_test(NAME headless_procedural_sword_forge
                  ARGS --headless --scene scenes/crafting/procedural_sword_forge --frames 30)
vellicor_cli_test(NAME render_screenshot_procedural_sword_forge
                  ARGS render screenshot --scene scenes/crafting/procedural_sword_forge
                       --out ${CMAKE_BINARY_DIR}/procedural_sword_forge.png --size 800x600 --frames 3
                  PASS_REGEX "screenshot: wrote .*800x600")
foreach(state held finished broken)
  vellicor_cli_test(NAME render_screenshot_forge_${state}
                    ARGS render screenshot --scene scenes/dev/forge_${state}
                         --out ${CMAKE_BINARY_DIR}/forge_${state}.png --size 1280x720 --frames 3
                    PASS_REGEX "screenshot: wrote .*1280x720")
endforeach()
