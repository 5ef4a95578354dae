# The parchment widget sheet: it runs headless and renders a frame.
vellicor_cli_test(NAME headless_parchment_widgets
                  ARGS --headless --scene scenes/dev/parchment_widgets --frames 5)
vellicor_cli_test(NAME render_screenshot_parchment_widgets
                  ARGS render screenshot --scene scenes/dev/parchment_widgets
                       --out ${CMAKE_BINARY_DIR}/parchment_widgets.png --size 1280x720 --frames 3
                  PASS_REGEX "screenshot: wrote .*1280x720")
