include(GoogleTest)

# kelpra_test_program(NAME FOLDER LIBS...): one GoogleTest program made of every
# .cpp below tests/FOLDER and the shared tests/support/test_main.cpp, registered
# with ctest. The tests find the source tree, the build folder and their own
# fixtures through the three definitions; tests/support/ holds what they share.
function(kelpra_test_program name folder)
  set(dir ${CMAKE_SOURCE_DIR}/tests/${folder})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources} ${CMAKE_SOURCE_DIR}/tests/support/test_main.cpp)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock
                        $<TARGET_NAME_IF_EXISTS:kelpra_sanitizer_defaults>)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    KELPRA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    KELPRA_BINARY_DIR="${CMAKE_BINARY_DIR}"
    KELPRA_TEST_DIR="${dir}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
endfunction()
