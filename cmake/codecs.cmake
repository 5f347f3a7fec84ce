# libjpeg-turbo, libpng and libdeflate (the PNG writer's compressor), and
# libwebp with its demuxer for the WebP plug-in's decoder: Debian's
# for the native build, our own builds of the same releases for Windows
# (tools/build-deps.sh). The first two tarballs' test pictures serve the tests
# of both builds.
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
  add_library(pinwall_deflate STATIC IMPORTED)
  set_target_properties(pinwall_deflate PROPERTIES IMPORTED_LOCATION "${PINWALL_DEPS_DIR}/lib/libdeflatestatic.lib"
                                                   INTERFACE_INCLUDE_DIRECTORIES "${PINWALL_DEPS_DIR}/include")
  set(PINWALL_CODEC_LIBRARIES pinwall_png pinwall_jpeg pinwall_deflate)
  add_library(pinwall_webp STATIC IMPORTED)
  set_target_properties(pinwall_webp PROPERTIES IMPORTED_LOCATION "${PINWALL_DEPS_DIR}/lib/libwebp.a"
                                                INTERFACE_INCLUDE_DIRECTORIES "${PINWALL_DEPS_DIR}/include")
  add_library(pinwall_webpdemux STATIC IMPORTED)
  set_target_properties(pinwall_webpdemux PROPERTIES IMPORTED_LOCATION "${PINWALL_DEPS_DIR}/lib/libwebpdemux.a"
                                                     INTERFACE_LINK_LIBRARIES pinwall_webp)
  # The releases the dependency build made and the Debian revision whose patches libwebp carries.
  if(NOT EXISTS "${PINWALL_DEPS_DIR}/pinwall-sources.cmake")
    get_filename_component(deps_root "${PINWALL_DEPS_DIR}/.." ABSOLUTE)
    message(FATAL_ERROR "No ${PINWALL_DEPS_DIR}/pinwall-sources.cmake: run  tools/build-deps.sh ${deps_root}  \
(tools/build.sh does), or point PINWALL_DEPS_DIR at the install folder of such a build.")
  endif()
  include("${PINWALL_DEPS_DIR}/pinwall-sources.cmake")
  set(PINWALL_WEBP_VERSION "${PINWALL_DEPS_WEBP_VERSION}")
  set(PINWALL_WEBP_DEBIAN_VERSION "${PINWALL_DEPS_WEBP_DEBIAN_VERSION}")
else()
  find_package(PNG REQUIRED)
  find_package(JPEG REQUIRED)
  find_package(ZLIB REQUIRED)
  # libdeflate-dev has neither a CMake package nor a find module.
  find_path(PINWALL_DEFLATE_INCLUDE_DIR libdeflate.h)
  find_library(PINWALL_DEFLATE_LIBRARY deflate)
  if(NOT PINWALL_DEFLATE_INCLUDE_DIR OR NOT PINWALL_DEFLATE_LIBRARY)
    message(FATAL_ERROR "libdeflate is missing: install libdeflate-dev (tools/ensure-packages.sh does)")
  endif()
  add_library(pinwall_deflate UNKNOWN IMPORTED)
  set_target_properties(pinwall_deflate PROPERTIES IMPORTED_LOCATION "${PINWALL_DEFLATE_LIBRARY}"
                                                   INTERFACE_INCLUDE_DIRECTORIES "${PINWALL_DEFLATE_INCLUDE_DIR}")
  set(PINWALL_CODEC_LIBRARIES PNG::PNG JPEG::JPEG ZLIB::ZLIB pinwall_deflate)
  # libwebp-dev's CMake package and pkg-config files vary between releases: the plain libraries.
  find_path(PINWALL_WEBP_INCLUDE_DIR webp/demux.h)
  find_library(PINWALL_WEBP_LIBRARY webp)
  find_library(PINWALL_WEBPDEMUX_LIBRARY webpdemux)
  if(NOT PINWALL_WEBP_INCLUDE_DIR OR NOT PINWALL_WEBP_LIBRARY OR NOT PINWALL_WEBPDEMUX_LIBRARY)
    message(FATAL_ERROR "libwebp is missing: install libwebp-dev (tools/ensure-packages.sh does)")
  endif()
  add_library(pinwall_webp UNKNOWN IMPORTED)
  set_target_properties(pinwall_webp PROPERTIES IMPORTED_LOCATION "${PINWALL_WEBP_LIBRARY}"
                                                INTERFACE_INCLUDE_DIRECTORIES "${PINWALL_WEBP_INCLUDE_DIR}")
  add_library(pinwall_webpdemux UNKNOWN IMPORTED)
  set_target_properties(pinwall_webpdemux PROPERTIES IMPORTED_LOCATION "${PINWALL_WEBPDEMUX_LIBRARY}"
                                                     INTERFACE_LINK_LIBRARIES pinwall_webp)
  # Debian's libwebp-dev: the release is its package version without the epoch and the revision.
  execute_process(COMMAND dpkg-query -W -f=\${Version} libwebp-dev OUTPUT_VARIABLE PINWALL_WEBP_DEBIAN_VERSION
                  RESULT_VARIABLE failed ERROR_QUIET)
  if(failed OR NOT PINWALL_WEBP_DEBIAN_VERSION MATCHES "^([0-9]+:)?(.+)-[^-]+$")
    message(FATAL_ERROR "No version of libwebp-dev from dpkg-query: install libwebp-dev (tools/ensure-packages.sh does)")
  endif()
  set(PINWALL_WEBP_VERSION "${CMAKE_MATCH_2}")
endif()
