# The translations: each po/CODE.po, checked by msgfmt --check, becomes locale/CODE.mo in
# the program folder, where the game looks for its languages. English needs no catalog.
find_program(TAVIMO_MSGFMT msgfmt REQUIRED)
file(GLOB TAVIMO_PO_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/*.po)
set(TAVIMO_MO_FILES "")
foreach(po ${TAVIMO_PO_FILES})
  get_filename_component(code ${po} NAME_WE)
  set(mo ${CMAKE_BINARY_DIR}/locale/${code}.mo)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/locale
    COMMAND ${TAVIMO_MSGFMT} --check -o ${mo} ${po}
    DEPENDS ${po}
    COMMENT "Catalog ${code}"
    VERBATIM)
  list(APPEND TAVIMO_MO_FILES ${mo})
endforeach()
add_custom_target(catalogs ALL DEPENDS ${TAVIMO_MO_FILES})
add_dependencies(tavimo catalogs)
