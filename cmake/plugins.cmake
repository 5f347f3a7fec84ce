# Our own Susie plug-ins. Their format code (plugins/core) has no Windows
# header and is tested natively under the sanitizers like the portable core.
if(WIN32)
  # The static zlib of libz-mingw-w64-dev: neither PinWall.exe nor a plug-in may need zlib1.dll.
  find_library(ZLIB_LIBRARY NAMES libz.a REQUIRED)
endif()
find_package(ZLIB REQUIRED)

# Natively only: the tests make their archives and pictures with Debian's zip
# and ImageMagick, which Wine cannot run; under Wine the DLLs are tested whole.
if(NOT WIN32)
  file(GLOB PLUGIN_TEST_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/plugins/*.cpp)
  add_executable(plugin_tests ${PLUGIN_TEST_SOURCES})
  target_link_libraries(plugin_tests PRIVATE pinwall_plugin_core GTest::gtest_main)
  target_include_directories(plugin_tests PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(plugin_tests PRIVATE ${PINWALL_WARNINGS})
  target_compile_definitions(plugin_tests PRIVATE PINWALL_TEST_PICTURES="${PINWALL_TEST_PICTURES}" PINWALL_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
  set_target_properties(plugin_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/plugin_tests)
  add_test(NAME plugin_tests COMMAND plugin_tests WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests/plugin_tests)
endif()

if(WIN32)
  # pinwall_add_susie_plugin(<target> <file name> <folder> <sources...>): a
  # 32-bit Susie plug-in DLL named <file name> (".spi" unless it has a suffix)
  # in <folder>. Exports keep their plain names (--kill-at, or a .def among
  # the sources) and the runtime is linked in, so the DLL needs nothing but
  # the system's own libraries.
  function(pinwall_add_susie_plugin target file_name folder)
    add_library(${target} SHARED ${ARGN})
    get_filename_component(base ${file_name} NAME_WLE)
    get_filename_component(suffix ${file_name} LAST_EXT)
    if(NOT suffix)
      set(suffix .spi)
    endif()
    # The import library nobody links stays out of the plug-in folder.
    set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${base} SUFFIX ${suffix}
                          RUNTIME_OUTPUT_DIRECTORY ${folder}
                          ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/susie-import-libraries)
    target_compile_definitions(${target} PRIVATE ${PINWALL_WIN32_DEFINITIONS})
    target_compile_options(${target} PRIVATE ${PINWALL_WARNINGS})
    pinwall_layer_rules(${target})
    target_link_options(${target} PRIVATE -static -Wl,--kill-at)
    pinwall_split_debug_info(${target} ${CMAKE_BINARY_DIR}/plugin-debug)
  endfunction()

  # Our own plug-ins, beside PinWall.exe in plugins/.
  set(folder ${CMAKE_BINARY_DIR}/plugins)
  set(common ${PROJECT_SOURCE_DIR}/plugins/common)
  # The plug-ins see the Susie interface and the portable helpers below it, nothing of the host.
  pinwall_layer(pinwall_spi_common plugins/common EXCLUDE PicturePlugin.cpp ArchivePlugin.cpp
                LINKS pinwall_susie pinwall_base)
  target_compile_definitions(pinwall_spi_common PUBLIC ${PINWALL_WIN32_DEFINITIONS})
  # The exports of each kind, compiled into every plug-in of that kind.
  foreach(kind Picture Archive)
    string(TOLOWER ${kind} lower)
    add_library(pinwall_spi_${lower} INTERFACE)
    target_sources(pinwall_spi_${lower} INTERFACE ${common}/${kind}Plugin.cpp)
    target_link_libraries(pinwall_spi_${lower} INTERFACE pinwall_spi_common)
  endforeach()

  set(own_plugins)
  foreach(plugin "zip;axpwzip;Zip;archive" "gif;ifpwgif;Gif;picture" "pnm;ifpwpnm;Pnm;picture"
                "webp;ifpwwebp;Webp;picture")
    list(GET plugin 0 dir)
    list(GET plugin 1 file)
    list(GET plugin 2 source)
    list(GET plugin 3 kind)
    pinwall_add_susie_plugin(spi_${dir} ${file}.spi ${folder}
                             ${PROJECT_SOURCE_DIR}/plugins/${dir}/${source}Plugin.cpp)
    target_link_libraries(spi_${dir} PRIVATE pinwall_spi_${kind} pinwall_plugin_core)
    list(APPEND own_plugins spi_${dir})
  endforeach()
  add_dependencies(PinWall ${own_plugins})
  add_dependencies(win_tests ${own_plugins})

  # A ZIP made by Debian's zip from real pictures, with the files it holds
  # beside it: Wine cannot run zip.
  find_program(PINWALL_ZIP zip REQUIRED)
  set(fixtures ${CMAKE_BINARY_DIR}/tests/win_tests/plugin-fixtures)
  set(pictures ${PINWALL_TEST_PICTURES}/libjpeg-turbo)
  add_custom_command(
    OUTPUT ${fixtures}/pictures.zip
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${fixtures}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${fixtures}/members/sub
    COMMAND ${CMAKE_COMMAND} -E copy ${pictures}/testimages/testorig.jpg ${fixtures}/members/
    COMMAND ${CMAKE_COMMAND} -E copy ${pictures}/testimages/testorig.ppm ${fixtures}/members/sub/
    COMMAND ${CMAKE_COMMAND} -E copy ${pictures}/java/doc/resources/titlebar.gif ${fixtures}/members/sub/
    COMMAND ${CMAKE_COMMAND} -E chdir ${fixtures}/members ${PINWALL_ZIP} -q -X -0 ../pictures.zip testorig.jpg
    COMMAND ${CMAKE_COMMAND} -E chdir ${fixtures}/members ${PINWALL_ZIP} -q -X -r ../pictures.zip sub
    DEPENDS ${pictures}/testimages/testorig.jpg ${pictures}/testimages/testorig.ppm
            ${pictures}/java/doc/resources/titlebar.gif
    VERBATIM)
  add_custom_target(plugin_fixtures DEPENDS ${fixtures}/pictures.zip)
  add_dependencies(win_tests plugin_fixtures)
  # Plug-ins load from folders given in full only: the tests name ours through
  # the Wine drive that maps the root of the build machine.
  target_compile_definitions(win_tests PRIVATE PINWALL_PLUGIN_DIR="Z:${folder}" PINWALL_PLUGIN_FIXTURES="${fixtures}")
  # The tests compare what the DLLs deliver with the decoders' own blocks.
  target_link_libraries(win_tests PRIVATE pinwall_plugin_core)

  # Plug-ins that misbehave on purpose, for the host's tests.
  set(test_plugins ${CMAKE_BINARY_DIR}/tests/test-plugins)
  foreach(name LongName NoPreview BadPicture BadArchive)
    string(TOLOWER ${name} file)
    pinwall_add_susie_plugin(test_spi_${file} ${file}.spi ${test_plugins}
                             ${PROJECT_SOURCE_DIR}/tests/win/plugins/${name}.cpp)
    target_link_libraries(test_spi_${file} PRIVATE pinwall_spi_common)
    target_include_directories(test_spi_${file} PRIVATE ${PROJECT_SOURCE_DIR})
    add_dependencies(win_tests test_spi_${file})
  endforeach()
  target_compile_definitions(win_tests PRIVATE PINWALL_TEST_PLUGIN_DIR="${test_plugins}")
endif()
