# The words of every spoken recording, from the recordings' manifest: the game hands them to
# the system speech when the player chose it, so the two voices never say different things.
# generated/audio/words_table.inc: one {"path", "words"} line per spoken sound.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/manifest)
file(STRINGS ${CMAKE_SOURCE_DIR}/assets/manifest TAVIMO_WORD_LINES)
set(TAVIMO_WORDS "// Made from assets/manifest by cmake/Words.cmake.\n")
foreach(line IN LISTS TAVIMO_WORD_LINES)
  # path store kind max_ms say VOICE words...; cells stay recorded whatever their words.
  if(line MATCHES "^([^ #]+)[ ]+[a-z]+[ ]+(speech|number|spell|title)[ ]+[0-9]+[ ]+say[ ]+[^ ]+[ ]+(.*)$")
    set(path "${CMAKE_MATCH_1}")
    string(STRIP "${CMAKE_MATCH_3}" words)
    string(REPLACE "\\" "\\\\" words "${words}")
    string(REPLACE "\"" "\\\"" words "${words}")
    string(APPEND TAVIMO_WORDS "{\"${path}\", \"${words}\"},\n")
  endif()
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/audio/words_table.inc CONTENT "${TAVIMO_WORDS}")
