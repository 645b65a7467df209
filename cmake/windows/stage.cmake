# cmake -P: fills STAGE (the zip's one folder) and packs it into ZIP. Run by windows_zip.
foreach(need STAGE ZIP PROGRAM ASSET_DIR SOURCE_DIR BINARY_DIR DEPS_DIR FONT_DIR PYTHON VERSION)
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
file(MAKE_DIRECTORY ${STAGE}/fonts ${STAGE}/licenses)
file(COPY ${PROGRAM} ${DLLS} DESTINATION ${STAGE})
file(COPY ${ASSET_DIR}/sounds ${ASSET_DIR}/system ${ASSET_DIR}/themes.des DESTINATION ${STAGE})
file(COPY ${BINARY_DIR}/tavimo.dat ${BINARY_DIR}/captions.txt ${SOURCE_DIR}/assets/title.bmp DESTINATION ${STAGE})
file(COPY ${FONT_DIR}/DejaVuSans.ttf ${FONT_DIR}/DejaVuSans-Bold.ttf DESTINATION ${STAGE}/fonts)
# The player's guide for Windows: plain prose, the Windows steps first, nothing of Linux.
execute_process(COMMAND ${PYTHON} ${SOURCE_DIR}/tools/windows_guide.py ${SOURCE_DIR}/README.md ${STAGE}/README.txt ${VERSION}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "README.txt could not be made")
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

get_filename_component(parent ${STAGE} DIRECTORY)
get_filename_component(folder ${STAGE} NAME)
file(REMOVE ${ZIP})
# -X: no Unix owners or times beyond the basic ones; the same files give the same listing.
execute_process(COMMAND zip -q -r -X ${ZIP} ${folder} WORKING_DIRECTORY ${parent} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "zip failed (${failed})")
endif()
file(SIZE ${ZIP} size)
math(EXPR kib "${size} / 1024")
message(STATUS "${ZIP}: ${kib} KiB")
