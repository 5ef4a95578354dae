# The dice roll dev scene: headless through two rolls, and the rolling
# phase drawn offscreen at 1280x720.
vellicor_cli_test(NAME headless_dice_roll ARGS --headless --scene scenes/dev/dice_roll --frames 200)
vellicor_cli_test(NAME render_screenshot_dice_roll
                  ARGS render screenshot --scene scenes/dev/dice_roll
                       --out ${CMAKE_BINARY_DIR}/dice_roll.png --size 1280x720 --frames 40
                  PASS_REGEX "screenshot: wrote .*1280x720, scenes/dev/dice_roll")
