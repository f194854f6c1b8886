# `rivulet --deliver-reminders` against a session bus of the test's own: the test starts
# dbus-daemon, runs the recording notification server on it, and reads what it received.
add_executable(recording-notifications ${CMAKE_CURRENT_LIST_DIR}/RecordingNotifications.cpp)
target_link_libraries(recording-notifications PRIVATE PkgConfig::SYSTEMD rivulet_warnings)

add_executable(test_reminder_bus ${CMAKE_CURRENT_LIST_DIR}/ReminderBusSmokeTest.cpp)
target_link_libraries(test_reminder_bus PRIVATE GTest::gtest GTest::gtest_main rivulet_warnings)
target_include_directories(test_reminder_bus PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
target_compile_definitions(test_reminder_bus PRIVATE RIVULET_EXECUTABLE="$<TARGET_FILE:rivulet>"
  RECORDING_NOTIFICATIONS="$<TARGET_FILE:recording-notifications>")
add_dependencies(test_reminder_bus rivulet recording-notifications)
gtest_discover_tests(test_reminder_bus DISCOVERY_TIMEOUT 60 PROPERTIES LABELS smoke)
