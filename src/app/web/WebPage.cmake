# The page: rivulet.html (from shell.html), rivulet.js, rivulet.wasm and rivulet.data, the
# content packed for the page to load before the game starts. Included from src/.

file(GLOB WEB_APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_executable(rivulet ${WEB_APP_SOURCES} ${CMAKE_CURRENT_SOURCE_DIR}/app/SceneList.cpp)
# The page and its files at the top of the build tree, ready to serve.
set_target_properties(rivulet PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_libraries(rivulet PRIVATE rivulet_game rivulet_warnings)
set(RIVULET_SHELL ${CMAKE_CURRENT_LIST_DIR}/shell.html)
target_link_options(rivulet PRIVATE
  --shell-file ${RIVULET_SHELL}
  # The content folder as the game reads it, at /content in the page's file system.
  --preload-file ${RIVULET_CONTENT_DIR}@/content
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -lidbfs.js -lopenal
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  # Nothing is ever thrown past main; keep the runtime for the animation-frame loop.
  -sEXIT_RUNTIME=0
  # The page stays as written (minifying it would need a Node module Debian does not ship).
  -sMINIFY_HTML=0)
set_property(TARGET rivulet APPEND PROPERTY LINK_DEPENDS ${RIVULET_SHELL})
