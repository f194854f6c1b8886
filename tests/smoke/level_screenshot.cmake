# The level scene as the player sees it: `rivulet --screenshot --level 0_6` after one frame
# and after 400, offscreen, compared over the board (pictures: the gtest in
# tests/game/scenes/LevelScreenshotTest.cpp, which runs the real executable).
if(TARGET test_game AND TARGET rivulet)
  add_dependencies(test_game rivulet)
  add_test(NAME level_screenshot_shows_water_rising
    COMMAND test_game --gtest_filter=LevelScreenshot.*)
  set_tests_properties(level_screenshot_shows_water_rising PROPERTIES
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;RIVULET_EXECUTABLE=$<TARGET_FILE:rivulet>" LABELS smoke)
endif()
