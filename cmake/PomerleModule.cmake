# Warnings and sanitizers for the project's own targets.
add_library(pomerle_options INTERFACE)
target_compile_options(pomerle_options INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
if(POMERLE_WERROR)
  target_compile_options(pomerle_options INTERFACE -Werror)
endif()
if(POMERLE_SANITIZE)
  target_compile_options(pomerle_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                   -fno-sanitize-recover=undefined)
  target_link_options(pomerle_options INTERFACE -fsanitize=address,undefined)
endif()

# pomerle_module(NAME DIR [RECURSE] DEPS ...)
# A static library of every .cpp in DIR (a new file is picked up at the next build).
function(pomerle_module name dir)
  cmake_parse_arguments(M "RECURSE" "" "DEPS;INCLUDE" ${ARGN})
  if(M_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${M_DEPS} PRIVATE pomerle_options)
    target_include_directories(${name} PUBLIC ${M_INCLUDE})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${M_DEPS})
    target_include_directories(${name} INTERFACE ${M_INCLUDE})
  endif()
endfunction()

# pomerle_test(NAME DIR LIBS ...)
# One GoogleTest binary from every .cpp below DIR; each test case is a CTest test.
function(pomerle_test name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main pomerle_options)
  target_compile_definitions(${name} PRIVATE
    POMERLE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    POMERLE_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    POMERLE_BINARY_DIR="${PROJECT_BINARY_DIR}")
  include(GoogleTest)
  # NO_PRETTY_VALUES: a test is named by its case name, not by the raw bytes of its parameter.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endfunction()
