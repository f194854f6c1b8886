# Installing and packaging: `cmake --install` puts the game, its content, the desktop entry,
# the icon theme, the AppStream metainfo and the man page under the prefix; `cpack -G DEB`
# makes a Debian package of the same tree. The game finds its content relative to its own
# executable, so any prefix works. Included from the top-level CMakeLists.txt.

set(RIVULET_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(RIVULET_GENERATED_DIR ${CMAKE_BINARY_DIR}/packaging)

configure_file(${RIVULET_PACKAGING_DIR}/rivulet.desktop.in ${RIVULET_GENERATED_DIR}/${RIVULET_APP_ID}.desktop @ONLY)
configure_file(${RIVULET_PACKAGING_DIR}/rivulet.metainfo.xml.in
  ${RIVULET_GENERATED_DIR}/${RIVULET_APP_ID}.metainfo.xml @ONLY)

if(TARGET rivulet)
  install(TARGETS rivulet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${RIVULET_INSTALL_CONTENT_DIR})
install(FILES ${RIVULET_GENERATED_DIR}/${RIVULET_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${RIVULET_GENERATED_DIR}/${RIVULET_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Man pages install compressed, as Debian's policy asks (reproducibly: no name or time inside).
add_custom_command(OUTPUT ${RIVULET_GENERATED_DIR}/rivulet.6.gz
  COMMAND gzip -9 -n -c ${RIVULET_PACKAGING_DIR}/rivulet.6 > ${RIVULET_GENERATED_DIR}/rivulet.6.gz
  DEPENDS ${RIVULET_PACKAGING_DIR}/rivulet.6 VERBATIM)
add_custom_target(rivulet_man_page ALL DEPENDS ${RIVULET_GENERATED_DIR}/rivulet.6.gz)
install(FILES ${RIVULET_GENERATED_DIR}/rivulet.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
if(TARGET rivulet_icons)
  install(DIRECTORY ${RIVULET_ICON_FOLDER} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endif()

set(CPACK_PACKAGE_NAME rivulet)
set(CPACK_PACKAGE_VENDOR "The Rivulet developers")
set(CPACK_PACKAGE_CONTACT "The Rivulet developers <rivulet@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D water channel puzzle game")
set(CPACK_PACKAGE_DESCRIPTION "Turn the channel pieces and lead the water to the outlet. \
Levels come in chapters on a 3D menu, with unlimited turns, a budget of turns or a budget of \
spilt water, and up to three stars for each won level.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the executable links decide the dependencies (dpkg-shlibdeps); Mesa's
# drivers and libcurl (for a configuration URL) are loaded at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, libcurl4")
include(CPack)
