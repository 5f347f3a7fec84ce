# The whole-program walk: the built PinWall.exe started in a program folder of
# its own and driven from outside through its tray menu, mode after mode.
file(GLOB WALK_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/walk/*.cpp)
add_executable(program_walk ${WALK_SOURCES} ${PROJECT_SOURCE_DIR}/tests/win/TestFiles.cpp
               ${PROJECT_SOURCE_DIR}/tests/win/ChildProcess.cpp ${PROJECT_SOURCE_DIR}/tests/win/DialogDriver.cpp)
target_include_directories(program_walk PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_options(program_walk PRIVATE ${PINWALL_WARNINGS})
target_link_libraries(program_walk PRIVATE pinwall_shell GTest::gtest_main)
target_compile_definitions(program_walk PRIVATE PINWALL_PROGRAM="$<TARGET_FILE:PinWall>"
  PINWALL_PLUGIN_DIR="${CMAKE_BINARY_DIR}/plugins" PINWALL_HELP_FILE="${PINWALL_HELP_FILE}"
  PINWALL_TEST_PICTURES="${PINWALL_TEST_PICTURES}" PINWALL_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
set_target_properties(program_walk PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/program_walk)
# The library the walk plants beside the program under the names of system libraries.
add_library(planted_library SHARED ${PROJECT_SOURCE_DIR}/tests/walk/planted/PlantedLibrary.cpp)
set_target_properties(planted_library PROPERTIES PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/planted)
target_link_options(planted_library PRIVATE -static)
target_compile_definitions(program_walk PRIVATE PINWALL_PLANTED_LIBRARY="$<TARGET_FILE:planted_library>")
add_dependencies(program_walk planted_library)
# Always the program and help file of this build; the program brings its plug-ins.
add_dependencies(program_walk PinWall pinwall_help)
add_test(NAME program_walk COMMAND program_walk WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests/program_walk)
