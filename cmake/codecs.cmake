# libjpeg-turbo and libpng: Debian's for the native build, our own builds of
# the same releases for Windows (tools/build-deps.sh). Their tarballs' test
# pictures serve the tests of both builds.
set(PINWALL_DEPS_DIR "${PROJECT_SOURCE_DIR}/build/deps/install" CACHE PATH "dependency build for Windows")
get_filename_component(PINWALL_TEST_PICTURES "${PINWALL_DEPS_DIR}/../src" ABSOLUTE)

if(WIN32)
  add_library(pinwall_jpeg STATIC IMPORTED)
  set_target_properties(pinwall_jpeg PROPERTIES IMPORTED_LOCATION "${PINWALL_DEPS_DIR}/lib/libjpeg.a"
                                                INTERFACE_INCLUDE_DIRECTORIES "${PINWALL_DEPS_DIR}/include")
  add_library(pinwall_png STATIC IMPORTED)
  set_target_properties(pinwall_png PROPERTIES IMPORTED_LOCATION "${PINWALL_DEPS_DIR}/lib/libpng16.a"
                                               INTERFACE_INCLUDE_DIRECTORIES "${PINWALL_DEPS_DIR}/include"
                                               INTERFACE_LINK_LIBRARIES z)
  set(PINWALL_CODEC_LIBRARIES pinwall_png pinwall_jpeg)
else()
  find_package(PNG REQUIRED)
  find_package(JPEG REQUIRED)
  set(PINWALL_CODEC_LIBRARIES PNG::PNG JPEG::JPEG)
endif()
