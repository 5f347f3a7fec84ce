# The two packages of a release, in PINWALL_DIST_DIR: PinWall-<version>.zip,
# which runs from whatever folder it is unpacked into, and
# PinWall-<version>-setup.exe, NSIS's installer of the same files. Both come
# from one staged folder (cmake/dist-build.cmake) whose file list is defined
# here once: the installer copies it, the uninstaller removes it, the tests
# compare the packages with it.
find_program(PINWALL_MAKENSIS makensis)
find_program(PINWALL_UNZIP unzip)
if(NOT PINWALL_MAKENSIS OR NOT PINWALL_UNZIP)
  message(FATAL_ERROR "makensis or unzip is missing: install nsis and unzip (tools/ensure-packages.sh does)")
endif()

set(PINWALL_DIST_DIR "${CMAKE_BINARY_DIR}/dist" CACHE PATH "folder of the zip and the installer")
set(PINWALL_DIST_NAME PinWall-${PROJECT_VERSION})
set(PINWALL_DIST_ZIP ${PINWALL_DIST_DIR}/${PINWALL_DIST_NAME}.zip)
set(PINWALL_DIST_SETUP ${PINWALL_DIST_DIR}/${PINWALL_DIST_NAME}-setup.exe)
set(PINWALL_DIST_WORK ${CMAKE_BINARY_DIR}/dist-work)

# The licences of everything linked into the program and the plug-ins, from
# the very sources built (tools/build-deps.sh) and from the mingw-w64 packages
# whose zlib and runtime (winpthreads) are linked in statically.
set(deps_src ${PINWALL_DEPS_ROOT}/src)
set(deps_doc ${PINWALL_DEPS_DIR}/share/doc)
set(PINWALL_DIST_LICENCES
    "licenses/libjpeg-turbo.txt=${deps_src}/libjpeg-turbo/LICENSE.md"
    "licenses/libjpeg-turbo-IJG.txt=${deps_src}/libjpeg-turbo/README.ijg"
    "licenses/libpng.txt=${deps_src}/libpng/LICENSE"
    "licenses/libdeflate.txt=${deps_doc}/libdeflate/COPYING"
    "licenses/libwebp.txt=${deps_doc}/libwebp/COPYING"
    "licenses/libwebp-PATENTS.txt=${deps_doc}/libwebp/PATENTS"
    "licenses/mingw-w64.txt=/usr/share/doc/mingw-w64-i686-dev/copyright")
# zlib's notice is the opening comment of the zlib.h the build compiles with.
find_file(PINWALL_ZLIB_HEADER zlib.h PATHS ${ZLIB_INCLUDE_DIRS} REQUIRED)
list(APPEND PINWALL_DIST_LICENCES "licenses/zlib.txt=${PINWALL_ZLIB_HEADER}")

# "name in the package=file": the build script copies each file, writes texts
# with CRLF, the read-me in Shift_JIS and a header's opening notice alone.
set(PINWALL_DIST_README ${PROJECT_SOURCE_DIR}/dist/readme.txt)
set(PINWALL_DIST_ENTRIES "PinWall.exe=$<TARGET_FILE:PinWall>" "PinWall.chm=${PINWALL_HELP_FILE}"
    "readme.txt=${PINWALL_DIST_README}")
foreach(plugin ${own_plugins})  # cmake/plugins.cmake
  list(APPEND PINWALL_DIST_ENTRIES "plugins/$<TARGET_FILE_NAME:${plugin}>=$<TARGET_FILE:${plugin}>")
endforeach()
list(APPEND PINWALL_DIST_ENTRIES ${PINWALL_DIST_LICENCES})
set(PINWALL_DIST_MANIFEST ${PINWALL_DIST_WORK}/entries.cmake)
file(GENERATE OUTPUT ${PINWALL_DIST_MANIFEST} CONTENT "set(ENTRIES [[${PINWALL_DIST_ENTRIES}]])\n")

include(${PROJECT_SOURCE_DIR}/cmake/dist-files.cmake)
pinwall_dist_part(entry_files FILE "${PINWALL_DIST_ENTRIES}")
set(PINWALL_DIST_VARIABLES -DNAME=${PINWALL_DIST_NAME} -DVERSION=${PROJECT_VERSION} -DREADME=${PINWALL_DIST_README}
    -DICONV=${PINWALL_ICONV})
add_custom_command(OUTPUT ${PINWALL_DIST_ZIP} ${PINWALL_DIST_SETUP}
  COMMAND ${CMAKE_COMMAND} ${PINWALL_DIST_VARIABLES} -DMANIFEST=${PINWALL_DIST_MANIFEST} -DWORK=${PINWALL_DIST_WORK}
          -DZIP=${PINWALL_ZIP} -DMAKENSIS=${PINWALL_MAKENSIS} -DSCRIPT=${PROJECT_SOURCE_DIR}/dist/PinWall.nsi
          -DZIP_FILE=${PINWALL_DIST_ZIP} -DSETUP_FILE=${PINWALL_DIST_SETUP} -P ${PROJECT_SOURCE_DIR}/cmake/dist-build.cmake
  DEPENDS ${entry_files} ${PINWALL_DIST_MANIFEST}
          ${PROJECT_SOURCE_DIR}/dist/PinWall.nsi ${PROJECT_SOURCE_DIR}/cmake/dist-build.cmake
          ${PROJECT_SOURCE_DIR}/cmake/dist-files.cmake
  COMMENT "Packing ${PINWALL_DIST_NAME}.zip and ${PINWALL_DIST_NAME}-setup.exe"
  VERBATIM)
add_custom_target(pinwall_dist ALL DEPENDS ${PINWALL_DIST_ZIP} ${PINWALL_DIST_SETUP})
add_dependencies(pinwall_dist PinWall pinwall_help ${own_plugins})

# The zip read back by unzip: exactly the files above with the same bytes, the
# read-me in Shift_JIS; then unpacked into a fresh folder for package_tests.
set(PINWALL_DIST_UNPACKED ${CMAKE_BINARY_DIR}/tests/package_tests/unpacked)
add_test(NAME package_zip
  COMMAND ${CMAKE_COMMAND} ${PINWALL_DIST_VARIABLES} -DMANIFEST=${PINWALL_DIST_MANIFEST} -DZIP_FILE=${PINWALL_DIST_ZIP}
          -DUNZIP=${PINWALL_UNZIP} -DUNPACKED=${PINWALL_DIST_UNPACKED} -P ${PROJECT_SOURCE_DIR}/tests/dist/CheckZip.cmake)
set_tests_properties(package_zip PROPERTIES FIXTURES_SETUP package_unpacked)

# Under Wine: the unpacked program, and the installer and uninstaller run silently.
pinwall_dist_part(package_files NAME "${PINWALL_DIST_ENTRIES}")
list(JOIN package_files "|" package_files)
add_executable(package_tests ${PROJECT_SOURCE_DIR}/tests/dist/PackageTests.cpp ${PROJECT_SOURCE_DIR}/tests/win/TestFiles.cpp
               ${PROJECT_SOURCE_DIR}/tests/win/ChildProcess.cpp)
target_include_directories(package_tests PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(package_tests PRIVATE pinwall_shell GTest::gtest_main)
set_target_properties(package_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/package_tests)
target_compile_definitions(package_tests PRIVATE
  PINWALL_PACKAGE_FILES="${package_files}" PINWALL_DIST_VERSION="${PROJECT_VERSION}"
  PINWALL_UNPACKED_PROGRAM="Z:${PINWALL_DIST_UNPACKED}/${PINWALL_DIST_NAME}/PinWall.exe"
  PINWALL_SETUP="Z:${PINWALL_DIST_SETUP}" PINWALL_ALBUM_FIXTURE="Z:${PROJECT_SOURCE_DIR}/tests/fixtures/album/photo-100.ALB")
add_dependencies(package_tests pinwall_dist)
add_test(NAME package_tests COMMAND package_tests WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests/package_tests)
set_tests_properties(package_tests PROPERTIES FIXTURES_REQUIRED package_unpacked TIMEOUT 300)
