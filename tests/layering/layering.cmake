# The layering test: the source tree's includes against its layers. It reads the checkout's
# src/ at test time, so a bad include fails the next `ctest` without a rebuild of the game.
add_executable(test_layering ${CMAKE_CURRENT_LIST_DIR}/LayeringTest.cpp ${CMAKE_CURRENT_LIST_DIR}/IncludeGraph.cpp)
target_include_directories(test_layering PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(test_layering PRIVATE GTest::gtest rivulet_warnings)
gtest_discover_tests(test_layering EXTRA_ARGS --source ${CMAKE_SOURCE_DIR}/src DISCOVERY_TIMEOUT 60)
