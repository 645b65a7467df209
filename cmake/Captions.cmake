# captions.txt: the words of every spoken menu sound, taken from the recordings' manifest, so
# the main window can print what the player hears. One line each: path, a tab, the words.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/manifest)
file(STRINGS ${CMAKE_SOURCE_DIR}/assets/manifest TAVIMO_MANIFEST_LINES)
set(TAVIMO_CAPTIONS "")
foreach(line IN LISTS TAVIMO_MANIFEST_LINES)
  # path store kind max_ms say VOICE words...; menus, their words, and the theme titles.
  if(line MATCHES "^((system/menu/|system/)[^ ]*|[a-z]+/title\\.wav)[ ]+[a-z]+[ ]+[a-z]+[ ]+[0-9]+[ ]+say[ ]+[^ ]+[ ]+(.*)$")
    string(APPEND TAVIMO_CAPTIONS "${CMAKE_MATCH_1}\t${CMAKE_MATCH_3}\n")
  endif()
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/captions.txt CONTENT "${TAVIMO_CAPTIONS}")
