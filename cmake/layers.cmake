# The layers, each folder a library of its own (README, "Layout"). A library
# sees its own folder and the folders of the libraries it links, nothing else:
# its include path holds one root per folder (a link in the build tree), and
# after them a folder of stubs, one per project header, each stopping the
# compiler with the rule. So an include of a layer above or beside fails at
# the line that makes it. Portable libraries also find a stub for each Windows
# header before the system's own, in the native and the mingw build alike.

set(PINWALL_LAYER_ROOTS ${PROJECT_BINARY_DIR}/layer-roots)
set(PINWALL_LAYER_RULES ${PROJECT_BINARY_DIR}/layer-rules)
set(PINWALL_LAYER_RULE_TEXT "a folder includes only itself and the layers below it that its library links (README, Layout)")

# The project's stubs: every header of the layered folders.
file(GLOB_RECURSE pinwall_layered_headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
     ${PROJECT_SOURCE_DIR}/base/*.h ${PROJECT_SOURCE_DIR}/susie/*.h ${PROJECT_SOURCE_DIR}/framework/*.h
     ${PROJECT_SOURCE_DIR}/image/*.h ${PROJECT_SOURCE_DIR}/services/*.h ${PROJECT_SOURCE_DIR}/album/*.h
     ${PROJECT_SOURCE_DIR}/calendar/*.h ${PROJECT_SOURCE_DIR}/catalogue/*.h ${PROJECT_SOURCE_DIR}/changer/*.h
     ${PROJECT_SOURCE_DIR}/direct/*.h ${PROJECT_SOURCE_DIR}/shell/*.h ${PROJECT_SOURCE_DIR}/plugins/*.h
     ${PROJECT_SOURCE_DIR}/resources/*.h)
file(REMOVE_RECURSE ${PINWALL_LAYER_RULES})
foreach(header ${pinwall_layered_headers})
  file(WRITE ${PINWALL_LAYER_RULES}/project/${header}
       "#error \"layer rule: ${header} lies above or beside this file; ${PINWALL_LAYER_RULE_TEXT}\"\n")
endforeach()
foreach(header windows.h windef.h winbase.h winuser.h wingdi.h winreg.h commctrl.h commdlg.h shlobj.h shellapi.h
               shlwapi.h objbase.h vfw.h mmsystem.h colordlg.h dlgs.h prsht.h tlhelp32.h wincodec.h)
  file(WRITE ${PINWALL_LAYER_RULES}/portable/${header}
       "#error \"layer rule: <${header}> in portable code; base/ and every core/ include no Windows header (README, Layout)\"\n")
endforeach()

# pinwall_layer_root(<name> <folder>): the include root that shows <folder> alone.
function(pinwall_layer_root name folder)
  set(root ${PINWALL_LAYER_ROOTS}/${name})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT IS_SYMLINK ${root}/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  set(PINWALL_LAYER_ROOT ${root} PARENT_SCOPE)
endfunction()

# pinwall_layer_rules(<target> [PORTABLE]): the stubs after the target's roots.
function(pinwall_layer_rules target)
  target_compile_options(${target} PRIVATE -I${PINWALL_LAYER_RULES}/project)
  if("${ARGN}" STREQUAL PORTABLE)
    target_compile_options(${target} PRIVATE -I${PINWALL_LAYER_RULES}/portable)
  endif()
endfunction()

# pinwall_layer(<target> <folder> [PORTABLE] [EXCLUDE <file>...] [LINKS <library>...]):
# the library of one folder's sources (an interface library when it has none),
# linking the libraries below it that it uses.
function(pinwall_layer target folder)
  cmake_parse_arguments(LAYER "PORTABLE" "" "EXCLUDE;LINKS" ${ARGN})
  pinwall_layer_root(${target} ${folder})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  foreach(file ${LAYER_EXCLUDE})
    list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/${folder}/${file})
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PINWALL_LAYER_ROOT})
    target_link_libraries(${target} PUBLIC ${LAYER_LINKS})
    target_compile_options(${target} PRIVATE ${PINWALL_WARNINGS})
    if(LAYER_PORTABLE)
      pinwall_layer_rules(${target} PORTABLE)
    else()
      pinwall_layer_rules(${target})
    endif()
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PINWALL_LAYER_ROOT})
    target_link_libraries(${target} INTERFACE ${LAYER_LINKS})
  endif()
  if(LAYER_PORTABLE)
    set_property(GLOBAL APPEND PROPERTY PINWALL_PORTABLE_LIBRARIES ${target})
  endif()
endfunction()

# The portable libraries, native and mingw alike.
pinwall_layer(pinwall_base base PORTABLE)
target_compile_options(pinwall_base PUBLIC ${PINWALL_CHARSET})
pinwall_layer(pinwall_susie susie LINKS pinwall_base)
pinwall_layer(pinwall_image_core image/core PORTABLE LINKS pinwall_base pinwall_susie ${PINWALL_CODEC_LIBRARIES})
pinwall_layer(pinwall_services_core services/core PORTABLE LINKS pinwall_base)
set(PINWALL_MODES album calendar catalogue changer direct)
foreach(mode ${PINWALL_MODES})
  pinwall_layer(pinwall_${mode}_core ${mode}/core PORTABLE LINKS pinwall_image_core pinwall_services_core)
endforeach()
pinwall_layer(pinwall_shell_core shell/core PORTABLE LINKS pinwall_changer_core pinwall_direct_core)
# libwebp's headers carry no version: the version page takes it from the build (cmake/codecs.cmake).
target_compile_definitions(pinwall_shell_core PRIVATE PINWALL_WEBP_VERSION="${PINWALL_WEBP_VERSION}"
                                                      PINWALL_WEBP_DEBIAN_VERSION="${PINWALL_WEBP_DEBIAN_VERSION}")
pinwall_layer(pinwall_plugin_core plugins/core PORTABLE LINKS pinwall_base pinwall_susie ZLIB::ZLIB pinwall_webpdemux)
# The plain forms the fast picture code is checked against, for the tests and
# the benchmarks (through pinwall_core): outside the program's folders, so no
# library of the program finds their headers.
pinwall_layer(pinwall_reference tests/reference PORTABLE LINKS pinwall_image_core)

# The picture loops rely on the vectoriser, which -O2 applies only where no
# scalar remainder is left: the program gets the code the benchmarks measure,
# and the references they are measured against are built alike.
file(GLOB PINWALL_PICTURE_LOOP_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/image/core/*.cpp
     ${PROJECT_SOURCE_DIR}/tests/reference/*.cpp)
set_property(SOURCE ${PINWALL_PICTURE_LOOP_SOURCES} APPEND PROPERTY COMPILE_OPTIONS $<$<NOT:$<CONFIG:Debug>>:-O3>)
# The colour filters' AVX2 blocks, entered only after a run-time check.
set_property(SOURCE ${PROJECT_SOURCE_DIR}/image/core/ColourKernelsAvx2.cpp APPEND PROPERTY COMPILE_OPTIONS -mavx2)

# Every portable library, for the tests, the fuzzers and the Clang check.
get_property(PINWALL_PORTABLE_LIBRARIES GLOBAL PROPERTY PINWALL_PORTABLE_LIBRARIES)
add_library(pinwall_core INTERFACE)
target_link_libraries(pinwall_core INTERFACE ${PINWALL_PORTABLE_LIBRARIES})
add_custom_target(pinwall_portable DEPENDS ${PINWALL_PORTABLE_LIBRARIES})

if(NOT WIN32)
  return()
endif()

# The Windows libraries, from the windowing layer up to the shell.
set(PINWALL_WIN32_DEFINITIONS WINVER=0x0601 _WIN32_WINNT=0x0601 _WIN32_IE=0x0700 NOMINMAX STRICT)
# Known DLLs only, which Windows takes from the system folder whatever lies
# beside the program. Every other system library (the common controls, the
# multimedia and version libraries, video for Windows) is loaded on first use
# through framework/SystemLibrary.h.
set(PINWALL_SYSTEM_LIBRARIES comdlg32 shell32 shlwapi ole32 gdi32 user32 advapi32)
pinwall_layer(pinwall_resources resources)
target_include_directories(pinwall_resources INTERFACE ${PINWALL_GENERATED_DIR})
pinwall_layer(pinwall_framework framework LINKS pinwall_base ${PINWALL_SYSTEM_LIBRARIES})
target_compile_definitions(pinwall_framework PUBLIC ${PINWALL_WIN32_DEFINITIONS})
pinwall_layer(pinwall_image image LINKS pinwall_framework pinwall_image_core pinwall_susie pinwall_resources)
pinwall_layer(pinwall_services services LINKS pinwall_image pinwall_services_core)
set(PINWALL_MODE_LIBRARIES)
foreach(mode ${PINWALL_MODES})
  pinwall_layer(pinwall_${mode} ${mode} LINKS pinwall_services pinwall_${mode}_core)
  list(APPEND PINWALL_MODE_LIBRARIES pinwall_${mode})
endforeach()
pinwall_layer(pinwall_shell shell EXCLUDE WinMain.cpp LINKS ${PINWALL_MODE_LIBRARIES} pinwall_shell_core)

# Every window's source includes the Windows headers: parsed once.
target_precompile_headers(pinwall_framework PRIVATE <windows.h> <commctrl.h>)
foreach(library pinwall_image pinwall_services ${PINWALL_MODE_LIBRARIES} pinwall_shell)
  target_precompile_headers(${library} REUSE_FROM pinwall_framework)
endforeach()
