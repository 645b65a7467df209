# The puzzle book is made by hand with tools/makebook and committed; the build only puts
# it into the program folder beside the game.
set(TAVIMO_BOOK_SOURCE ${CMAKE_SOURCE_DIR}/assets/tavimo.dat)
set(TAVIMO_BOOK_OUTPUT ${CMAKE_BINARY_DIR}/tavimo.dat)
add_custom_command(
  OUTPUT ${TAVIMO_BOOK_OUTPUT}
  COMMAND ${CMAKE_COMMAND} -E copy ${TAVIMO_BOOK_SOURCE} ${TAVIMO_BOOK_OUTPUT}
  DEPENDS ${TAVIMO_BOOK_SOURCE}
  COMMENT "Copying the puzzle book into the program folder")
add_custom_target(book ALL DEPENDS ${TAVIMO_BOOK_OUTPUT})
add_dependencies(tavimo book)
