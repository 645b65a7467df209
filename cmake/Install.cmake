# cmake --install puts the game into PREFIX as one relocatable folder, PREFIX/lib/tavimo,
# holding the program with everything it reads beside it (it finds its files through its
# own location), plus a relative link PREFIX/bin/tavimo, a desktop entry and an icon.
# Whatever the umask of the one who builds, installed folders are rwxr-xr-x.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(TAVIMO_INSTALL_DIR "lib/tavimo" CACHE STRING "Program folder, relative to the install prefix")

install(TARGETS tavimo RUNTIME DESTINATION ${TAVIMO_INSTALL_DIR})
install(FILES README.md assets/title.bmp assets/tavimo.dat ${CMAKE_BINARY_DIR}/captions.txt
        DESTINATION ${TAVIMO_INSTALL_DIR})
# The translations the build compiled (cmake/Catalogs.cmake).
if(TAVIMO_MO_FILES)
  install(FILES ${TAVIMO_MO_FILES} DESTINATION ${TAVIMO_INSTALL_DIR}/locale)
endif()

# The recordings are made into the program folder of the build (or borrowed from another
# build when this one makes none).
if(TAVIMO_ASSETS)
  install(DIRECTORY ${TAVIMO_ASSET_DIR}/sounds ${TAVIMO_ASSET_DIR}/system DESTINATION ${TAVIMO_INSTALL_DIR})
  install(FILES ${TAVIMO_ASSET_DIR}/themes.des DESTINATION ${TAVIMO_INSTALL_DIR})
else()
  install(DIRECTORY ${TAVIMO_ASSET_DIR}/sounds ${TAVIMO_ASSET_DIR}/system
          DESTINATION ${TAVIMO_INSTALL_DIR} OPTIONAL)
  install(FILES ${TAVIMO_ASSET_DIR}/themes.des DESTINATION ${TAVIMO_INSTALL_DIR} OPTIONAL)
endif()

# A relative link keeps the prefix movable; the program resolves it to its real folder.
# Under /usr (the Debian package) the command of a game lives in /usr/games.
install(CODE "
  set(command_dir bin)
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(command_dir games)
  endif()
  set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${command_dir}\")
  file(MAKE_DIRECTORY \"\${bin}\")
  file(REMOVE \"\${bin}/tavimo\")
  file(CREATE_LINK \"../${TAVIMO_INSTALL_DIR}/tavimo\" \"\${bin}/tavimo\" SYMBOLIC)
  message(STATUS \"Installing: \${bin}/tavimo -> ../${TAVIMO_INSTALL_DIR}/tavimo\")
")

install(FILES assets/desktop/tavimo.desktop DESTINATION share/applications)
install(FILES assets/desktop/tavimo.svg DESTINATION share/icons/hicolor/scalable/apps)
