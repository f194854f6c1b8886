# Smoke tests of the real executable: offscreen screenshots checked by sampling pixels,
# and the command line's answers to good and odd arguments. Included from
# tests/CMakeLists.txt; the tests run `rivulet` itself, so they build it first.

file(GLOB SMOKE_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_executable(test_smoke ${SMOKE_SOURCES})
target_link_libraries(test_smoke PRIVATE rivulet_engine GTest::gtest GTest::gtest_main rivulet_warnings)
target_compile_definitions(test_smoke PRIVATE RIVULET_EXECUTABLE="$<TARGET_FILE:rivulet>"
  RIVULET_MAN_PAGE="${CMAKE_SOURCE_DIR}/packaging/rivulet.6")
add_dependencies(test_smoke rivulet)
rivulet_precompile(test_smoke TESTS)
# `rivulet --screenshot` picks SDL's offscreen video driver itself; a semicolon inside
# PROPERTIES would split the list, so only the audio driver is set here.
gtest_discover_tests(test_smoke DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" LABELS smoke)
