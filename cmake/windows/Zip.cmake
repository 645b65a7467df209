# The Windows release: build-windows/tavimo-VERSION-windows-x64.zip holding, with no folder
# above them (Explorer's "Extract All" makes the folder, named as the zip), the program, the
# DLLs it loads, everything it reads (the recordings borrowed from the Linux build: they are
# data, made once), a DejaVu font for the large print, README.txt and the licences.
set(TAVIMO_ZIP_NAME tavimo-${PROJECT_VERSION})
set(TAVIMO_ZIP ${CMAKE_BINARY_DIR}/${TAVIMO_ZIP_NAME}-windows-x64.zip)
set(TAVIMO_DEPS_DIR "" CACHE PATH "The cross-built SDL2, SDL2_ttf and FreeType (cmake/windows/deps.sh)")
set(TAVIMO_FONT_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "Where DejaVuSans.ttf is (fonts-dejavu-core)")

# README.txt (tools/windows_guide.py) and the icon are made by Python.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# A window of its own, no console window beside it.
set_target_properties(tavimo PROPERTIES WIN32_EXECUTABLE ON)
# No debug sections in what players download.
target_link_options(tavimo PRIVATE -s)
set(TAVIMO_MAKEPAK "${TAVIMO_ASSET_DIR}/makepak" CACHE FILEPATH
  "The Linux build's makepak, which packs the loose recordings (it runs on the build machine)")

# The program's icon, manifest (per-monitor DPI aware: the large print stays sharp at any
# scaling) and version information, compiled by windres.
enable_language(RC)
set(TAVIMO_ICON ${CMAKE_BINARY_DIR}/generated/tavimo.ico)
set(TAVIMO_MANIFEST ${CMAKE_BINARY_DIR}/generated/tavimo.manifest)
configure_file(${CMAKE_SOURCE_DIR}/cmake/windows/tavimo.manifest.in ${TAVIMO_MANIFEST} @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/cmake/windows/tavimo.rc.in ${CMAKE_BINARY_DIR}/generated/tavimo.rc @ONLY)
add_custom_command(OUTPUT ${TAVIMO_ICON}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/windows/make_icon.py ${TAVIMO_ICON}
  DEPENDS ${CMAKE_SOURCE_DIR}/cmake/windows/make_icon.py
  COMMENT "Drawing tavimo.ico")
set_source_files_properties(${CMAKE_BINARY_DIR}/generated/tavimo.rc PROPERTIES
  OBJECT_DEPENDS "${TAVIMO_ICON};${TAVIMO_MANIFEST}")
target_sources(tavimo PRIVATE ${CMAKE_BINARY_DIR}/generated/tavimo.rc)

# SDL2.dll and SDL2_ttf.dll beside the built program too, so it runs from the build folder.
add_custom_command(TARGET tavimo POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_RUNTIME_DLLS:tavimo> $<TARGET_FILE_DIR:tavimo>
  COMMAND_EXPAND_LISTS)

add_custom_target(windows_zip
  COMMAND ${CMAKE_COMMAND}
    -DSTAGE=${CMAKE_BINARY_DIR}/zip/${TAVIMO_ZIP_NAME}-windows-x64
    -DZIP=${TAVIMO_ZIP}
    -DPROGRAM=$<TARGET_FILE:tavimo>
    "-DDLLS=$<TARGET_RUNTIME_DLLS:tavimo>"
    -DASSET_DIR=${TAVIMO_ASSET_DIR}
    -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
    -DBINARY_DIR=${CMAKE_BINARY_DIR}
    -DDEPS_DIR=${TAVIMO_DEPS_DIR}
    -DFONT_DIR=${TAVIMO_FONT_DIR}
    -DPYTHON=${Python3_EXECUTABLE}
    -DMAKEPAK=${TAVIMO_MAKEPAK}
    -DSTRIP=${CMAKE_STRIP}
    -DVERSION=${PROJECT_VERSION}
    -P ${CMAKE_SOURCE_DIR}/cmake/windows/stage.cmake
  DEPENDS tavimo book catalogs
  COMMENT "Packing ${TAVIMO_ZIP_NAME}-windows-x64.zip"
  VERBATIM)
