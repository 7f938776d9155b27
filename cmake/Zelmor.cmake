# Shared build settings for every target of the tree.

set(ZELMOR_WARNINGS -Wall -Wextra -Wpedantic -Werror -Wno-error=deprecated-declarations)
# GCC 12's optimiser reports two known false positives inside the standard library
# in optimised builds: -Wmaybe-uninitialized through std::optional's storage and
# -Wrestrict through std::string's operator+. There they stay warnings, not errors.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND ZELMOR_WARNINGS
       $<$<NOT:$<CONFIG:Debug>>:-Wno-error=maybe-uninitialized>
       $<$<NOT:$<CONFIG:Debug>>:-Wno-error=restrict>)
endif()

if(ZELMOR_SANITIZE)
  set(ZELMOR_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined
                             -fno-sanitize=vptr -fno-omit-frame-pointer)
  add_compile_options(${ZELMOR_SANITIZER_FLAGS})
  add_link_options(${ZELMOR_SANITIZER_FLAGS})
endif()

function(zelmor_target_defaults target)
  target_compile_options(${target} PRIVATE ${ZELMOR_WARNINGS})
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS QT_NO_CAST_FROM_BYTEARRAY
                                               QT_USE_QSTRINGBUILDER)
endfunction()

# zelmor_library(name [LIBS lib...] [SOURCES extra...])
# One library per directory: every .cpp and .h of the calling directory (not below).
function(zelmor_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;SOURCES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp"
       "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  add_library(${name} STATIC ${sources} ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}" "${PROJECT_BINARY_DIR}/generated")
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  zelmor_target_defaults(${name})
endfunction()

# zelmor_program(name [LIBS lib...]): a thin main.cpp over libraries, built into bin/.
function(zelmor_program name main)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${main})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
  zelmor_target_defaults(${name})
endfunction()

# zelmor_test(name [LIBS lib...]): one test program per area, every .cpp of the
# calling directory, run through CTest one test per process (each with a fresh home).
function(zelmor_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp"
       "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE zelmor_test_main ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE
    ZELMOR_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  zelmor_target_defaults(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 120)
endfunction()

# zelmor_benchmark(name source [LIBS lib...])
function(zelmor_benchmark name source)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bench")
  zelmor_target_defaults(${name})
endfunction()
