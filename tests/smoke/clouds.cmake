# The clouds over a scene change, drawn offscreen by the real renderer: the scenery tests
# render the start-up scene with the clouds at their peak and once the sky has cleared,
# and check how much of the frame the clouds hide (pictures: tests/clouds-*.png).
# Listed with the smoke tests, so `ctest -L smoke` looks at the game's pictures as a whole.
if(TARGET test_game)
  add_test(NAME clouds_cover_the_frame_at_their_peak
    COMMAND test_game --gtest_filter=CloudsCoverageTest.*)
  set_tests_properties(clouds_cover_the_frame_at_their_peak PROPERTIES
    ENVIRONMENT "SDL_AUDIODRIVER=dummy" LABELS smoke)
endif()
