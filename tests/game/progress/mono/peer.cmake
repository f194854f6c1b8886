# The platform serializer's side of the save-file format. Where Mono is installed, a C#
# peer (ProgressPeer.cs) is compiled with mcs, and the MonoPeer tests of test_game run it
# both ways: files the standard binary serializer writes must read as the same progress
# (and be byte for byte what we write), and files we write must deserialize there.
#
# Included from tests/CMakeLists.txt after the test_game target is defined.

find_program(RIVULET_MCS mcs)
find_program(RIVULET_MONO mono)

if(RIVULET_MCS AND RIVULET_MONO AND TARGET test_game)
  set(RIVULET_PROGRESS_PEER_DIR ${CMAKE_CURRENT_BINARY_DIR}/progress_peer)
  set(RIVULET_PROGRESS_PEER ${RIVULET_PROGRESS_PEER_DIR}/Rivulet.exe)
  add_custom_command(
    OUTPUT ${RIVULET_PROGRESS_PEER}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${RIVULET_PROGRESS_PEER_DIR}
    COMMAND ${RIVULET_MCS} -nologo -warnaserror+ -target:exe -out:${RIVULET_PROGRESS_PEER}
            ${CMAKE_CURRENT_LIST_DIR}/ProgressPeer.cs
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/ProgressPeer.cs
    COMMENT "Compiling the Mono progress peer"
    VERBATIM)
  add_custom_target(progress_mono_peer ALL DEPENDS ${RIVULET_PROGRESS_PEER})

  add_test(NAME progress.mono_peer COMMAND test_game --gtest_filter=MonoPeer.*)
  set_tests_properties(progress.mono_peer PROPERTIES
    ENVIRONMENT "RIVULET_MONO=${RIVULET_MONO};RIVULET_PROGRESS_PEER=${RIVULET_PROGRESS_PEER};RIVULET_REQUIRE_MONO_PEER=1")
else()
  message(STATUS "Mono (mcs, mono) not found: the save-file peer test is skipped")
endif()
