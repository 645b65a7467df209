# `make package`: a Debian package of the installed tree (see Install.cmake), installed
# under /usr. Version from project(); the library dependencies are found by dpkg-shlibdeps
# from what the program links, the font it draws with is added by hand.
set(TAVIMO_MAINTAINER "Tavimo developers <maintainers@tavimo.invalid>"
    CACHE STRING "Maintainer field of the Debian package")

# The Debian documentation folder: the player's guide, the copyright, a changelog (a
# native package's is changelog.gz) and a manual page.
set(TAVIMO_DOC_DIR share/doc/tavimo)
# The changelog is kept by hand; its newest entry must be the project's version.
file(STRINGS assets/debian/changelog TAVIMO_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT TAVIMO_CHANGELOG_TOP MATCHES "^tavimo \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "assets/debian/changelog has no entry for ${PROJECT_VERSION} at its top")
endif()
configure_file(assets/debian/changelog ${CMAKE_BINARY_DIR}/debian/changelog COPYONLY)
configure_file(assets/debian/tavimo.6 ${CMAKE_BINARY_DIR}/debian/tavimo.6 @ONLY)
find_program(GZIP_PROGRAM gzip REQUIRED)
# -n: no name or time stamp inside, so the same input gives the same bytes.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.gz ${CMAKE_BINARY_DIR}/debian/tavimo.6.gz
  COMMAND ${GZIP_PROGRAM} -9nkf changelog tavimo.6
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/debian
  DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog ${CMAKE_BINARY_DIR}/debian/tavimo.6)
add_custom_target(debian_docs ALL
  DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog.gz ${CMAKE_BINARY_DIR}/debian/tavimo.6.gz)

install(FILES README.md assets/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.gz
        DESTINATION ${TAVIMO_DOC_DIR})
install(FILES ${CMAKE_BINARY_DIR}/debian/tavimo.6.gz DESTINATION share/man/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavimo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tavimo developers")
set(CPACK_PACKAGE_CONTACT "${TAVIMO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Sudoku played entirely by ear and keyboard")
# Debian wants the long description in lines of at most 80 characters.
# (CPack puts the summary above it.)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tavimo is a Sudoku game for players who cannot see the screen. Every menu,
cell, move and verdict is a recorded sound, and the grid is laid out in
stereo. Untimed and timed games at seven levels on 9x9 and 16x16 grids,
custom puzzles, a saved game, eight sound themes and a solver that works like
a human solver. The window also shows the grid in large print for low-vision
players and sighted companions.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# The system speech option speaks through it; the recordings speak without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "speech-dispatcher")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
