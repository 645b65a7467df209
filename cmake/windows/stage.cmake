# cmake -P: fills STAGE (the folder "Extract All" makes, named as the zip) and packs its
# contents into ZIP, with no folder above them. Run by windows_zip.
# At the top only the program, its DLLs, README.txt and folders: data (the book, the title
# picture, the captions and the recordings packed folder by folder), fonts and licenses.
foreach(need STAGE ZIP PROGRAM ASSET_DIR SOURCE_DIR BINARY_DIR DEPS_DIR FONT_DIR PYTHON VERSION MAKEPAK STRIP)
  if(NOT ${need})
    message(FATAL_ERROR "stage.cmake: ${need} is not set")
  endif()
endforeach()
foreach(need themes.des sounds system)
  if(NOT EXISTS ${ASSET_DIR}/${need})
    message(FATAL_ERROR "${ASSET_DIR}/${need} is missing: build the Linux program's recordings first (make build)")
  endif()
endforeach()

# A text file for Windows readers: CRLF line ends, whatever the source has.
function(copy_crlf from to)
  file(READ ${from} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${to} "${text}")
endfunction()

file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE}/data ${STAGE}/fonts ${STAGE}/licenses)
file(COPY ${PROGRAM} DESTINATION ${STAGE})
# The program is linked stripped; the DLLs lose their debug sections here.
foreach(dll ${DLLS})
  get_filename_component(name ${dll} NAME)
  execute_process(COMMAND ${STRIP} --strip-unneeded -o ${STAGE}/${name} ${dll} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${STRIP} failed on ${dll}")
  endif()
endforeach()
file(COPY ${ASSET_DIR}/themes.des DESTINATION ${STAGE}/data)
foreach(folder sounds system)
  execute_process(COMMAND ${MAKEPAK} --as-is ${ASSET_DIR}/${folder} ${STAGE}/data/${folder}.des
    RESULT_VARIABLE failed OUTPUT_QUIET)
  if(failed)
    message(FATAL_ERROR "${MAKEPAK} could not pack ${ASSET_DIR}/${folder} (it needs --as-is: make build first)")
  endif()
endforeach()
file(COPY ${BINARY_DIR}/tavimo.dat ${BINARY_DIR}/captions.txt ${SOURCE_DIR}/assets/title.bmp DESTINATION ${STAGE}/data)
file(COPY ${FONT_DIR}/DejaVuSans.ttf ${FONT_DIR}/DejaVuSans-Bold.ttf DESTINATION ${STAGE}/fonts)
# The player's guide for Windows: plain prose, the Windows steps first, nothing of Linux.
execute_process(COMMAND ${PYTHON} ${SOURCE_DIR}/tools/windows_guide.py ${SOURCE_DIR}/README.md ${STAGE}/README.txt ${VERSION}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "README.txt could not be made")
endif()
# The translations, compiled by this build.
if(EXISTS ${BINARY_DIR}/locale)
  file(COPY ${BINARY_DIR}/locale DESTINATION ${STAGE})
endif()

# The licences of everything inside: ours, the DLLs', the font's, and the compiler's runtime
# linked into the program (libstdc++, libgcc, winpthreads).
copy_crlf(${SOURCE_DIR}/assets/debian/copyright ${STAGE}/licenses/Tavimo.txt)
foreach(lib SDL2 SDL2_ttf FreeType)
  copy_crlf(${DEPS_DIR}/licenses/${lib}.txt ${STAGE}/licenses/${lib}.txt)
endforeach()
copy_crlf(/usr/share/doc/fonts-dejavu-core/copyright ${STAGE}/licenses/DejaVu.txt)
copy_crlf(/usr/share/doc/gcc-mingw-w64-base/copyright ${STAGE}/licenses/GCC-runtime.txt)
copy_crlf(/usr/share/doc/mingw-w64-x86-64-dev/copyright ${STAGE}/licenses/mingw-w64-runtime.txt)

file(REMOVE ${ZIP})
# -X: no Unix owners or times beyond the basic ones; the same files give the same listing.
execute_process(COMMAND zip -q -r -X ${ZIP} . WORKING_DIRECTORY ${STAGE} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "zip failed (${failed})")
endif()
file(SIZE ${ZIP} size)
math(EXPR kib "${size} / 1024")
message(STATUS "${ZIP}: ${kib} KiB")
