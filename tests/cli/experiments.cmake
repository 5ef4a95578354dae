# The prototype scenes open and run headless; --help lists them; and with a
# data root that holds no content they still run (missing pictures and
# shaders warn).
foreach(scene IN ITEMS pull_chain_demo pull_chain_cauldron_demo analog_clock_demo
                       smug_sword_presentation_scene)
  vellicor_cli_test(NAME experiments_${scene}
                    ARGS --headless --scene scenes/experiments/${scene} --frames 120)
endforeach()
foreach(scene IN ITEMS blade_outline_overlay sprite_attack_preview sprite_walk_preview
                       workshop_floor_zoom workshop_void)
  vellicor_cli_test(NAME experiments_${scene}
                    ARGS --headless --scene scenes/experiments/${scene} --frames 60)
endforeach()
vellicor_cli_test(NAME experiments_listed ARGS --help
                  PASS_REGEX "scenes/experiments/analog_clock_demo(.|\n)*scenes/experiments/blade_outline_overlay(.|\n)*scenes/experiments/pull_chain_cauldron_demo(.|\n)*scenes/experiments/pull_chain_demo(.|\n)*scenes/experiments/smug_sword_presentation_scene(.|\n)*scenes/experiments/sprite_attack_preview(.|\n)*scenes/experiments/sprite_walk_preview(.|\n)*scenes/experiments/workshop_floor_zoom(.|\n)*scenes/experiments/workshop_void")
vellicor_cli_test(NAME experiments_attack_preview_without_content
                  ARGS --headless --data-dir tests/cli --scene scenes/experiments/sprite_attack_preview
                       --frames 10
                  PASS_REGEX "Missing Beep attack frame directory: assets/generated/characters/beep/attack/north")
vellicor_cli_test(NAME experiments_void_without_content
                  ARGS --headless --data-dir tests/cli --scene scenes/experiments/workshop_void --frames 10
                  PASS_REGEX "void_tavern_furnace_flat_transparent")
vellicor_cli_test(NAME experiments_cauldron_without_content
                  ARGS --headless --data-dir tests/cli --scene scenes/experiments/pull_chain_cauldron_demo
                       --frames 30
                  PASS_REGEX "cauldron_tip_forward/frame_00")
vellicor_cli_test(NAME experiments_presentation_without_content
                  ARGS --headless --data-dir tests/cli --scene scenes/experiments/smug_sword_presentation_scene
                       --frames 30
                  PASS_REGEX "hero_sword_glow")

# The 3D cauldron demos open headless, and their render tools write their
# fixed folders offscreen; a second run of each, after the first, passes
# over the folders and files the first one left. $TMPDIR stands for /tmp in
# a folder of the build's own, so another user's /tmp folders are no bar.
foreach(scene IN ITEMS cauldron_3d_chain_pour_demo cauldron_3d_tip_reference)
  vellicor_cli_test(NAME experiments_${scene}
                    ARGS --headless --scene scenes/experiments/${scene} --frames 30)
endforeach()
foreach(run IN ITEMS first second)
  vellicor_cli_test(NAME render_cauldron_3d_chain_pour_demo_${run}
                    ARGS render render_cauldron_3d_chain_pour_demo
                    PASS_REGEX "render_cauldron_3d_chain_pour_demo: PASS ${CMAKE_BINARY_DIR}/cli_tmp/wendral-cauldron-chain-pour-demo/cauldron_3d_chain_pour_demo.png"
                    ENV TMPDIR=${CMAKE_BINARY_DIR}/cli_tmp)
  vellicor_cli_test(NAME render_cauldron_3d_tip_reference_${run}
                    ARGS render render_cauldron_3d_tip_reference
                    PASS_REGEX "render_cauldron_3d_tip_reference: PASS" ENV TMPDIR=${CMAKE_BINARY_DIR}/cli_tmp)
endforeach()
set_tests_properties(cli.render_cauldron_3d_chain_pour_demo_second PROPERTIES
                     DEPENDS cli.render_cauldron_3d_chain_pour_demo_first)
set_tests_properties(cli.render_cauldron_3d_tip_reference_second PROPERTIES
                     DEPENDS cli.render_cauldron_3d_tip_reference_first)
