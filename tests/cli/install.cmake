# A real install: `cmake --install` into a new prefix outside the source
# tree, then the installed program run from another folder without
# VELLICOR_ROOT, on the start screen and through one verify suite.
add_test(NAME cli.install_runs_from_anywhere
         COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -P
                 ${PROJECT_SOURCE_DIR}/cmake/run_install_test.cmake)
set_tests_properties(cli.install_runs_from_anywhere PROPERTIES TIMEOUT 600)
