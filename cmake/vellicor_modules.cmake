# One static library per source folder, so a folder builds and tests on its
# own and the one-way ladder between folders is written down in one place.
#
#   vellicor_module(NAME engine_core DIR src/engine/core DEPS ...)
#
# Sources are globbed (CONFIGURE_DEPENDS) so adding a file needs no edit here.
function(vellicor_module)
  cmake_parse_arguments(M "" "NAME;DIR" "DEPS;PUBLIC_LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/${M_DIR}/*.cpp ${PROJECT_SOURCE_DIR}/${M_DIR}/*.c)
  if(NOT sources)
    add_library(vellicor_${M_NAME} INTERFACE)
    target_include_directories(vellicor_${M_NAME} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    foreach(dep IN LISTS M_DEPS)
      target_link_libraries(vellicor_${M_NAME} INTERFACE vellicor_${dep})
    endforeach()
    target_link_libraries(vellicor_${M_NAME} INTERFACE ${M_PUBLIC_LIBS})
    return()
  endif()
  add_library(vellicor_${M_NAME} STATIC ${sources})
  target_include_directories(vellicor_${M_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  foreach(dep IN LISTS M_DEPS)
    target_link_libraries(vellicor_${M_NAME} PUBLIC vellicor_${dep})
  endforeach()
  target_link_libraries(vellicor_${M_NAME} PUBLIC ${M_PUBLIC_LIBS})
endfunction()

# A test program per tests/<folder>: every *.cpp below it, linked with the
# libraries named. Tests run from the source tree so data files resolve.
function(vellicor_test_suite)
  cmake_parse_arguments(T "" "NAME;DIR" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${T_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${T_NAME} ${sources})
  target_link_libraries(test_${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(test_${T_NAME} PRIVATE VELLICOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # tests/test_support: helpers every test program may use (a scratch folder).
  target_include_directories(test_${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  gtest_discover_tests(test_${T_NAME} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                       DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
endfunction()
