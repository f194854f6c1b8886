# What the browser build takes from Debian's packages: only header-only libraries, each
# reached through a folder of links in the build tree (never /usr/include itself, whose C
# library headers are not the browser's). Everything else comes with Emscripten: WebGL 2,
# OpenAL, html5.h and the IndexedDB file system.

set(RIVULET_WEB_HEADERS ${CMAKE_BINARY_DIR}/debian-headers)
file(MAKE_DIRECTORY ${RIVULET_WEB_HEADERS})
foreach(folder nlohmann spdlog fmt glm stb)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} is missing: ./dev web installs the packages the page needs")
  endif()
  file(CREATE_LINK /usr/include/${folder} ${RIVULET_WEB_HEADERS}/${folder} SYMBOLIC)
endforeach()

set(GLM_INCLUDE_DIR ${RIVULET_WEB_HEADERS})
set(STB_INCLUDE_DIR ${RIVULET_WEB_HEADERS}/stb)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${RIVULET_WEB_HEADERS})
# spdlog and fmt compiled into each file that uses them, as Debian's headers allow.
add_library(spdlog::spdlog INTERFACE IMPORTED)
target_include_directories(spdlog::spdlog SYSTEM INTERFACE ${RIVULET_WEB_HEADERS})
target_compile_definitions(spdlog::spdlog INTERFACE FMT_HEADER_ONLY)
# A page has no threads (they would need a cross-origin-isolated server); background work
# runs deferred instead (engine/core/Background.h).
add_library(Threads::Threads INTERFACE IMPORTED)

# Exceptions are part of the game's error handling (records, saves): caught, not aborted.
# Routines hand over to each other with tail calls, which browsers have had since 2023.
add_compile_options(-fexceptions -mtail-call)
add_link_options(-fexceptions -mtail-call)
# Emscripten's C++ library keeps coroutines under std::experimental; compat/ lifts them
# into std, which the compiler then reports as a deprecated spelling of its own.
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/compat)
# EM_ASM blocks name their arguments $0, $1, ... Both after the project's own warnings.
target_compile_options(rivulet_warnings INTERFACE -Wno-deprecated-experimental-coroutine
  -Wno-dollar-in-identifier-extension)
