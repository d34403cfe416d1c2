# Test registration shared by both configurations.
#
# suite_add_test(NAME SOURCES src... [LIBS lib...] [GUI | SCREEN])
#   One executable, one ctest test: on Windows one Wine process then runs all its cases,
#   which matters because each Wine process start costs a fraction of a second.
#   GUI marks tests that need a display; `make test` runs every test under xvfb-run. SCREEN
#   marks tests whose windows show on that display: they run one at a time.
#
# suite_add_fuzzer(NAME SOURCES src... [LIBS lib...] [SECONDS n])
#   A libFuzzer target, built and run briefly only in the fuzz configuration.

if(CMAKE_CROSSCOMPILING)
  # Windows executables run under Wine with this build folder's own prefix.
  set(SUITE_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix")
  configure_file("${CMAKE_CURRENT_LIST_DIR}/../testing/wine/wine-run.in" "${CMAKE_BINARY_DIR}/wine-run" @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_BINARY_DIR}/wine-run")
endif()

if(SUITE_FUZZ)
  add_custom_target(fuzzers)
else()
  if(CMAKE_CROSSCOMPILING)
    # The distribution ships GoogleTest's sources; build them with the cross compiler.
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/_googletest" EXCLUDE_FROM_ALL)
  else()
    find_package(GTest REQUIRED)
  endif()
endif()

function(suite_add_test name)
  if(SUITE_FUZZ)
    return()
  endif()
  cmake_parse_arguments(T "GUI;SCREEN" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  if(T_GUI OR T_SCREEN)
    set_property(TEST ${name} APPEND PROPERTY LABELS gui)
  endif()
  # SCREEN: the test shows windows on the one virtual display that the whole run shares. A
  # window of one test can cover another's, whose screenshots and pointer moves then go
  # wrong, so such tests take turns.
  if(T_SCREEN)
    set_property(TEST ${name} APPEND PROPERTY RESOURCE_LOCK screen)
  endif()
endfunction()

function(suite_add_fuzzer name)
  if(NOT SUITE_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "SECONDS" "SOURCES;LIBS" ${ARGN})
  if(NOT F_SECONDS)
    set(F_SECONDS 10)
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(corpus "${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus")
  file(MAKE_DIRECTORY "${corpus}")
  add_dependencies(fuzzers ${name})
  add_test(NAME ${name} COMMAND ${name} -max_total_time=${F_SECONDS} -rss_limit_mb=2048 "${corpus}")
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 LABELS fuzz)
endfunction()
