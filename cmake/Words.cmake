# What the build and the tests take from the recordings' manifest, written by its one reader,
# assets/make_sounds (see its write_tables): the words of the spoken sounds, which the game
# hands to the system speech when the player chose it, so the two voices never say different
# things; captions.txt, the words of the menus printed in the main window; and the list of
# every recording the tests hold the code and the made files against. Written again when the
# manifest or the script changes; a table that comes out the same is left as it was, so that
# a change to how a sound is made rebuilds nothing.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(TAVIMO_MANIFEST_STAMP ${CMAKE_BINARY_DIR}/generated/manifest_tables.stamp)
add_custom_command(
  OUTPUT ${TAVIMO_MANIFEST_STAMP}
  BYPRODUCTS ${CMAKE_BINARY_DIR}/generated/audio/words_table.inc
             ${CMAKE_BINARY_DIR}/generated/assets/recordings.inc
             ${CMAKE_BINARY_DIR}/captions.txt
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/assets/make_sounds
          --manifest ${CMAKE_SOURCE_DIR}/assets/manifest --tables ${CMAKE_BINARY_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${TAVIMO_MANIFEST_STAMP}
  DEPENDS ${CMAKE_SOURCE_DIR}/assets/manifest ${CMAKE_SOURCE_DIR}/assets/make_sounds
  COMMENT "Reading the recordings' manifest (assets/make_sounds --tables)"
  VERBATIM)
add_custom_target(manifest_tables ALL DEPENDS ${TAVIMO_MANIFEST_STAMP})
# audio/words.cpp includes the words; the tests that link the core find the list.
add_dependencies(tavimo_core manifest_tables)
