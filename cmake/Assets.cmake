# The recordings: assets/make_sounds turns assets/manifest into the loose sound files of the
# program folder and a staging folder of theme sounds, which makepak packs into themes.des.
# Both steps rerun only when the manifest or the script changed.
if(NOT TAVIMO_ASSETS)
  return()
endif()

find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(TAVIMO_SOUNDS_STAMP ${CMAKE_BINARY_DIR}/assets/sounds.stamp)
set(TAVIMO_PAK_SOURCE ${CMAKE_BINARY_DIR}/assets/themes)
set(TAVIMO_PAK ${CMAKE_BINARY_DIR}/themes.des)

add_custom_command(
  OUTPUT ${TAVIMO_SOUNDS_STAMP}
  # A fresh staging folder, so a recording dropped from the manifest leaves the archive too.
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${TAVIMO_PAK_SOURCE}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/assets/make_sounds
          --manifest ${CMAKE_SOURCE_DIR}/assets/manifest --jobs 2
          ${CMAKE_BINARY_DIR} ${TAVIMO_PAK_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E touch ${TAVIMO_SOUNDS_STAMP}
  DEPENDS ${CMAKE_SOURCE_DIR}/assets/manifest ${CMAKE_SOURCE_DIR}/assets/make_sounds
  COMMENT "Making the recordings (assets/make_sounds)"
  VERBATIM)

if(TARGET makepak)
  add_custom_command(
    OUTPUT ${TAVIMO_PAK}
    COMMAND makepak ${TAVIMO_PAK_SOURCE} ${TAVIMO_PAK}
    DEPENDS ${TAVIMO_SOUNDS_STAMP} makepak
    COMMENT "Packing the theme sounds into themes.des"
    VERBATIM)
  add_custom_target(assets ALL DEPENDS ${TAVIMO_PAK})
else()
  message(WARNING "tools/makepak is missing: the recordings are made but themes.des is not")
  add_custom_target(assets ALL DEPENDS ${TAVIMO_SOUNDS_STAMP})
endif()
