# The help file PinWall.chm beside PinWall.exe, compiled by chmcmd (Free
# Pascal's fp-utils) from the pages in docs/help. The pages are kept in UTF-8
# and given to the compiler in Shift_JIS (code page 932), the code page the
# Windows help viewer reads a Japanese help file's contents and index in.
# Free Pascal's tools are installed as <tool>-<release> (chmcmd-3.2.2), the
# plain name an alternatives link: <tool>, else the newest release in PATH.
function(pinwall_find_fpc_tool variable tool)
  string(REPLACE ":" ";" path_folders "$ENV{PATH}")
  set(names)
  foreach(folder ${path_folders})
    file(GLOB found LIST_DIRECTORIES false "${folder}/${tool}-[0-9]*")
    foreach(file ${found})
      get_filename_component(name "${file}" NAME)
      list(APPEND names ${name})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES names)
  list(SORT names COMPARE NATURAL ORDER DESCENDING)
  find_program(${variable} NAMES ${tool} ${names})
endfunction()

pinwall_find_fpc_tool(PINWALL_CHMCMD chmcmd)
find_program(PINWALL_ICONV NAMES iconv)
if(NOT PINWALL_CHMCMD)
  message(FATAL_ERROR "chmcmd is missing: install fp-utils (tools/ensure-packages.sh does)")
endif()
if(NOT PINWALL_ICONV)
  message(FATAL_ERROR "iconv is missing: install libc-bin")
endif()

set(PINWALL_HELP_SOURCE ${PROJECT_SOURCE_DIR}/docs/help)
set(PINWALL_HELP_FILE ${CMAKE_BINARY_DIR}/PinWall.chm)
# The screenshots the pages show, taken from docs/.
set(PINWALL_HELP_PICTURES tray-menu album-editor album-list wallpaper-direct catalogue calendar-patterns
    holiday-dialog settings-basic settings-plugins settings-hotkeys changer-settings icon-colours)
file(GLOB PINWALL_HELP_PAGES CONFIGURE_DEPENDS ${PINWALL_HELP_SOURCE}/*.html ${PINWALL_HELP_SOURCE}/*.hhc
     ${PINWALL_HELP_SOURCE}/*.hhk ${PINWALL_HELP_SOURCE}/*.hhp ${PINWALL_HELP_SOURCE}/*.css)
set(PINWALL_HELP_PICTURE_FILES)
foreach(picture ${PINWALL_HELP_PICTURES})
  list(APPEND PINWALL_HELP_PICTURE_FILES ${PROJECT_SOURCE_DIR}/docs/${picture}.png)
endforeach()

add_custom_command(OUTPUT ${PINWALL_HELP_FILE}
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PINWALL_HELP_SOURCE} -DSTAGE=${CMAKE_BINARY_DIR}/help
          "-DPICTURES=${PINWALL_HELP_PICTURE_FILES}" -DCHMCMD=${PINWALL_CHMCMD} -DICONV=${PINWALL_ICONV}
          -DOUTPUT=${PINWALL_HELP_FILE} -P ${PROJECT_SOURCE_DIR}/cmake/help-build.cmake
  DEPENDS ${PINWALL_HELP_PAGES} ${PINWALL_HELP_PICTURE_FILES} ${PROJECT_SOURCE_DIR}/cmake/help-build.cmake
  COMMENT "Compiling the help file PinWall.chm"
  VERBATIM)
add_custom_target(pinwall_help ALL DEPENDS ${PINWALL_HELP_FILE})
add_dependencies(PinWall pinwall_help)
add_dependencies(win_tests pinwall_help)
target_compile_definitions(win_tests PRIVATE PINWALL_HELP_FILE="${PINWALL_HELP_FILE}")

# The compiled file read back by Free Pascal's own reader: its contents list
# every page of docs/help and every page is in the file.
pinwall_find_fpc_tool(PINWALL_CHMLS chmls)
if(PINWALL_CHMLS)
  add_test(NAME help_contents
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${PINWALL_HELP_SOURCE} -DCHM=${PINWALL_HELP_FILE} -DCHMLS=${PINWALL_CHMLS}
            -DICONV=${PINWALL_ICONV} -DWORK=${CMAKE_BINARY_DIR}/help-check -P ${PROJECT_SOURCE_DIR}/cmake/help-check.cmake)
endif()
