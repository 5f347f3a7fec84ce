# The Windows build: the windowing layer, the program and its tests under Wine.
enable_language(RC)
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -c 65001")
set(CMAKE_RC_COMPILE_OBJECT
    "<CMAKE_RC_COMPILER> <DEFINES> <INCLUDES> <FLAGS> -O coff -i <SOURCE> -o <OBJECT>")

add_executable(PinWall WIN32 ${PROJECT_SOURCE_DIR}/shell/WinMain.cpp ${PROJECT_SOURCE_DIR}/resources/PinWall.rc)
target_link_libraries(PinWall PRIVATE pinwall_shell)
pinwall_layer_rules(PinWall)
# Album creation holds up to twenty decoded photos and their as-loaded copies:
# on a 64-bit Windows the program gets 4 GB of address space instead of 2.
# Sections aligned to pages in the file too: Wine then maps the image instead of
# reading all of it, so only the pages the program touches stay resident.
target_link_options(PinWall PRIVATE -Wl,--large-address-aware -Wl,--file-alignment=0x1000)
# pinwall_split_debug_info(<target> <folder>): the debug information of a
# program or plug-in goes into <folder>/<name>.dbg: Wine reads a whole image
# into memory, so debug sections left in it would stay resident (in the idle
# tray process, in every process that loads a plug-in) and would be shipped.
# Debuggers find the file through the debug link.
function(pinwall_split_debug_info target folder)
  set(debug_file ${folder}/$<TARGET_FILE_BASE_NAME:${target}>.dbg)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> ${debug_file}
    COMMAND ${CMAKE_OBJCOPY} --strip-debug --add-gnu-debuglink=${debug_file} $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()
pinwall_split_debug_info(PinWall ${CMAKE_BINARY_DIR})

# Windows tests: real windows driven in-process, run under Wine. Each test
# program runs in a folder of its own, which is its program folder.
file(GLOB WIN_TEST_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/win/*.cpp)
add_executable(win_tests ${WIN_TEST_SOURCES} ${PROJECT_SOURCE_DIR}/tests/win/WinTests.rc)
target_include_directories(win_tests PRIVATE ${PROJECT_SOURCE_DIR})
# libwebp: the version page's test compares its line with the library's own answer.
target_link_libraries(win_tests PRIVATE pinwall_shell pinwall_webp GTest::gtest comctl32 version)
target_compile_definitions(win_tests PRIVATE PINWALL_TEST_PICTURES="${PINWALL_TEST_PICTURES}" PINWALL_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
# Photos made by other programs: Debian's mate-backgrounds (tools/ensure-packages.sh).
set(PINWALL_MATE_PHOTOS /usr/share/backgrounds/mate)
target_compile_definitions(win_tests PRIVATE PINWALL_PACKAGE_PHOTOS="${PINWALL_MATE_PHOTOS}/nature")
set_target_properties(win_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/win_tests)
# The album editor's tests pin twenty large photos, as the program may.
target_link_options(win_tests PRIVATE -Wl,--large-address-aware)
# The README's pictures are taken by make pictures (tools/pictures.sh), not by the tests.
add_test(NAME win_tests COMMAND win_tests --gtest_filter=-ReadmePictures*
         WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests/win_tests)
set_target_properties(core_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/core_tests)
set_tests_properties(core_tests PROPERTIES WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests/core_tests)

# A photo of today's size (MATE's 5640 x 3172 elephants) and ImageMagick's
# resize of it to the size a new panel starts at on the tests' 1024 x 768
# desktop (18 %): the composed album is compared with it. Wine cannot run convert.
set(PINWALL_LARGE_PHOTO ${PINWALL_MATE_PHOTOS}/abstract/Elephants_5640x3172.jpg)
if(NOT EXISTS ${PINWALL_LARGE_PHOTO})
  message(FATAL_ERROR "No ${PINWALL_LARGE_PHOTO}: install mate-backgrounds (tools/ensure-packages.sh)")
endif()
find_program(PINWALL_CONVERT convert REQUIRED)
set(large_photo_reference ${CMAKE_BINARY_DIR}/tests/win_tests/large-photo-1015x570.ppm)
add_custom_command(
  OUTPUT ${large_photo_reference}
  COMMAND ${PINWALL_CONVERT} ${PINWALL_LARGE_PHOTO} -resize 1015x570! ${large_photo_reference}
  DEPENDS ${PINWALL_LARGE_PHOTO}
  VERBATIM)
add_custom_target(large_photo_reference DEPENDS ${large_photo_reference})
add_dependencies(win_tests large_photo_reference)
target_compile_definitions(win_tests PRIVATE PINWALL_LARGE_PHOTO="Z:${PINWALL_LARGE_PHOTO}"
                                             PINWALL_LARGE_PHOTO_REFERENCE="${large_photo_reference}")

# Copied into other folders by the settings tests: which PinWall.ini does it read?
add_executable(settings_probe ${PROJECT_SOURCE_DIR}/tests/win/probe/SettingsProbe.cpp)
target_link_libraries(settings_probe PRIVATE pinwall_shell)
set_target_properties(settings_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/win_tests)
add_dependencies(win_tests settings_probe)

# The start-up tests run copies of the program itself.
target_compile_definitions(win_tests PRIVATE PINWALL_PROGRAM="$<TARGET_FILE:PinWall>")
add_dependencies(win_tests PinWall)

# The help file beside the program.
include(${PROJECT_SOURCE_DIR}/cmake/help.cmake)
include(${PROJECT_SOURCE_DIR}/cmake/walk.cmake)
