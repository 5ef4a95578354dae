# The prototype scenes open and run headless; --help lists them; and with a
# data root that holds no content they still run (missing pictures and
# shaders warn).
foreach(scene IN ITEMS pull_chain_demo pull_chain_cauldron_demo analog_clock_demo
                       smug_sword_presentation_scene)
  vellicor_cli_test(NAME experiments_${scene}
                    ARGS --headless --scene scenes/experiments/${scene} --frames 120)
endforeach()
vellicor_cli_test(NAME experiments_listed ARGS --help
                  PASS_REGEX "scenes/experiments/analog_clock_demo(.|\n)*scenes/experiments/pull_chain_cauldron_demo(.|\n)*scenes/experiments/pull_chain_demo(.|\n)*scenes/experiments/smug_sword_presentation_scene")
vellicor_cli_test(NAME experiments_cauldron_without_content
                  ARGS --headless --data-dir tests/cli --scene scenes/experiments/pull_chain_cauldron_demo
                       --frames 30
                  PASS_REGEX "cauldron_tip_forward/frame_00")
vellicor_cli_test(NAME experiments_presentation_without_content
                  ARGS --headless --data-dir tests/cli --scene scenes/experiments/smug_sword_presentation_scene
                       --frames 30
                  PASS_REGEX "hero_sword_glow")
