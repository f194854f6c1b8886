# Precompiled headers: the standard library, glm and the test framework are parsed once per
# target instead of once per source file, which takes a fifth off a clean clang++ build.
# Only headers from outside the project go in, so every file still names what it uses; the
# g++ build below parses them per file and so still checks that each file compiles on its own.

# g++ 12's copy-size checks (-Wstringop-overflow, -Warray-bounds, -Wstringop-overread) lose
# track of libstdc++ being a system header when it comes from a precompiled header and
# report false faults inside char_traits, so g++ before 13 parses the headers per file. The
# browser build keeps to the plainest path of its toolchain.
if((CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13) OR EMSCRIPTEN)
  set(RIVULET_PCH_DEFAULT OFF)
else()
  set(RIVULET_PCH_DEFAULT ON)
endif()
option(RIVULET_PCH "Precompile the standard library, glm and test framework headers" ${RIVULET_PCH_DEFAULT})

set(RIVULET_PCH_STANDARD
  <algorithm> <array> <chrono> <cmath> <cstdint> <filesystem> <functional> <map> <memory>
  <optional> <string> <string_view> <unordered_map> <utility> <vector>)

# rivulet_precompile(target [GLM] [TESTS])
function(rivulet_precompile target)
  if(NOT RIVULET_PCH)
    return()
  endif()
  cmake_parse_arguments(PCH "GLM;TESTS" "" "" ${ARGN})
  set(headers ${RIVULET_PCH_STANDARD})
  if(PCH_GLM)
    list(APPEND headers <glm/glm.hpp>)
  endif()
  if(PCH_TESTS)
    list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
