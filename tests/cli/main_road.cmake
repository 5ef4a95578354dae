# The points the in-window play script clicks come from the game: the tool
# walks the road headless by those very points, one line each in the order
# the script clicks them, and fails when a step does not happen.
set(road_points play focus confirm start_node next_node combat stride tile tile)
list(TRANSFORM road_points APPEND " [0-9]+ [0-9]+\n")
string(JOIN "" road_points_regex ${road_points})
vellicor_cli_test(NAME main_road_points ARGS render main_road_points --size 1152x648
                  PASS_REGEX "^${road_points_regex}main_road_points: walked the road to the battle\n")
vellicor_cli_test(NAME main_road_points_bad_size ARGS render main_road_points --size=9x9 WILL_FAIL
                  ONE_ERROR_LINE PASS_REGEX "main_road_points: --size wants WxH")
