# The command line's own refusals: one line each, the path said once.
vellicor_cli_test(NAME render_screenshot_unwritable
                  ARGS render screenshot --scene scenes/dev/empty --out /nonexistent-dir/shot.png
                       --size 64x64 --frames 1
                  WILL_FAIL ONE_ERROR_LINE
                  PASS_REGEX "screenshot: cannot write /nonexistent-dir/shot.png: No such file or directory")
