# --data-dir reaches every loader. An empty root: the gallery warns about
# each missing file and still runs. A root holding only a copy of the shaders:
# the gallery finds its shader there and reads nothing from the source tree's
# copy (the check runs from the source root, where shaders/ also exists).
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/cli_data_roots/empty)
file(REMOVE_RECURSE ${CMAKE_BINARY_DIR}/cli_data_roots/shaders_only)
file(COPY ${PROJECT_SOURCE_DIR}/shaders DESTINATION ${CMAKE_BINARY_DIR}/cli_data_roots/shaders_only)
vellicor_cli_test(NAME data_dir_empty_root
                  ARGS --data-dir ${CMAKE_BINARY_DIR}/cli_data_roots/empty --headless --scene
                       scenes/dev/ui_gallery --frames 3
                  PASS_REGEX "shader not found: shaders/dev/gallery_wave")
vellicor_cli_test(NAME data_dir_shaders_copy
                  ARGS --data-dir ${CMAKE_BINARY_DIR}/cli_data_roots/shaders_only render screenshot --scene
                       scenes/dev/ui_gallery --out ${CMAKE_BINARY_DIR}/cli_data_roots/ui_gallery.png
                       --size 320x180 --frames 3
                  PASS_REGEX "screenshot: wrote")
set_tests_properties(cli.data_dir_shaders_copy PROPERTIES FAIL_REGULAR_EXPRESSION "shader not found")
