# The dotted route demos and the manual map designer, opened headless.
vellicor_cli_test(NAME headless_dotted_path_demo
                  ARGS --headless --scene scenes/map/dotted_path_demo --frames 120)
vellicor_cli_test(NAME headless_dotted_path_reveal_demo
                  ARGS --headless --scene scenes/map/dotted_path_reveal_demo --frames 120)
vellicor_cli_test(NAME headless_manual_map_designer
                  ARGS --headless --scene scenes/map/manual_map_designer --frames 3)
vellicor_cli_test(NAME headless_rocky_spiral ARGS --headless --scene scenes/dev/rocky_spiral --frames 3)
