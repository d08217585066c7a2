# Build settings shared by every target, and the helpers that declare tests,
# fuzz targets and benchmarks.

if(WIN32)
  enable_language(RC)
  set(TANSY_PLATFORM_DIR win32)
  # Wide-character Win32 calls only; nothing of the ANSI side.
  add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
else()
  set(TANSY_PLATFORM_DIR posix)
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

# A 32-bit Windows program gets 2 GB of address space unless its header says
# it handles addresses above 2 GB; then 64-bit Windows gives it 4 GB. A
# conversion of a million commands holds its input, the database and the
# output at once, which does not fit into 2 GB.
if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
  add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-Wl,--large-address-aware>")
endif()

# The static libraries also end up inside the native filter library, a
# shared object.
if(NOT WIN32)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()

if(TANSY_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
# ThreadSanitizer, for the code that two threads share; scripts/test builds
# and runs only the test programs declared THREADED (target threaded_tests).
option(TANSY_TSAN "Build with ThreadSanitizer" OFF)
if(TANSY_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
if(TANSY_FUZZ)
  # Coverage for the fuzzers reaches into every library they link.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Boost is header-only here (numeric_cast). The mingw builds must not see the
# host's /usr/include, so they get a folder that holds only a link to Boost.
find_path(TANSY_BOOST_DIR boost/numeric/conversion/cast.hpp
  PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
if(NOT TANSY_BOOST_DIR)
  message(FATAL_ERROR "Boost headers not found (run scripts/setup)")
endif()
if(CMAKE_CROSSCOMPILING)
  set(_boost_shim ${CMAKE_BINARY_DIR}/boost-include)
  file(MAKE_DIRECTORY ${_boost_shim})
  file(CREATE_LINK ${TANSY_BOOST_DIR}/boost ${_boost_shim}/boost SYMBOLIC)
  add_library(boost_headers INTERFACE)
  target_include_directories(boost_headers SYSTEM INTERFACE ${_boost_shim})
else()
  add_library(boost_headers INTERFACE)
  target_include_directories(boost_headers SYSTEM INTERFACE ${TANSY_BOOST_DIR})
endif()

# GoogleTest: the system package natively; for mingw, built from the sources
# that Debian's googletest package installs.
if(CMAKE_CROSSCOMPILING)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  foreach(lib gtest gtest_main gmock gmock_main)
    if(NOT TARGET GTest::${lib})
      add_library(GTest::${lib} ALIAS ${lib})
    endif()
  endforeach()
else()
  find_package(GTest REQUIRED)
endif()

# Warnings are errors in our own code, in every configuration. GoogleTest
# (built above for mingw) keeps the compiler's own judgement.
add_compile_options(-Werror)

# The parts of the utility library, each a static library tansy_<name>.
set(TANSY_COMPONENTS text stream file xml system shell)

set(TANSY_TEST_RESULTS ${CMAKE_BINARY_DIR}/test-results)
file(MAKE_DIRECTORY ${TANSY_TEST_RESULTS})
# Test programs of the mingw builds see the Linux file system through Wine's
# drive Z:: every build-folder path handed to them starts with this.
if(CMAKE_CROSSCOMPILING)
  set(TANSY_WINE_DRIVE "Z:")
else()
  set(TANSY_WINE_DRIVE "")
endif()
set(TANSY_TEST_RESULTS_ARG "${TANSY_WINE_DRIVE}${TANSY_TEST_RESULTS}")

# tansy_add_test(name [THREADED] SOURCES a.cpp ... LIBS lib ...)
# One test program, registered as one CTest test; the per-case results go to
# test-results/<name>.xml, which scripts/test counts. THREADED marks a program
# that exercises code two threads share: it gets the CTest label "threads"
# and belongs to the target threaded_tests, which is what the
# ThreadSanitizer build builds and runs.
set_property(GLOBAL PROPERTY TANSY_THREADED_TESTS "")
function(tansy_add_test name)
  cmake_parse_arguments(T "THREADED" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} test_support GTest::gtest_main GTest::gmock)
  add_test(NAME ${name} COMMAND ${name} --gtest_output=xml:${TANSY_TEST_RESULTS_ARG}/${name}.xml)
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  if(T_THREADED)
    set_tests_properties(${name} PROPERTIES LABELS threads)
    set_property(GLOBAL APPEND PROPERTY TANSY_THREADED_TESTS ${name})
  endif()
endfunction()

# Called once after every test is declared.
function(tansy_add_threaded_tests_target)
  get_property(names GLOBAL PROPERTY TANSY_THREADED_TESTS)
  add_custom_target(threaded_tests)
  if(names)
    add_dependencies(threaded_tests ${names})
  endif()
endfunction()

# tansy_add_fuzzer(name SOURCES a.cpp ... LIBS lib ... [MAX_LEN bytes])
# The seed corpus is corpus/<name>/ beside the CMakeLists.txt that declares
# the target; scripts/test runs every target listed in fuzz-targets.txt.
set_property(GLOBAL PROPERTY TANSY_FUZZER_LINES "")
function(tansy_add_fuzzer name)
  cmake_parse_arguments(F "" "MAX_LEN" "SOURCES;LIBS" ${ARGN})
  if(NOT F_MAX_LEN)
    set(F_MAX_LEN 65536)
  endif()
  add_executable(${name} ${F_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  set_property(GLOBAL APPEND PROPERTY TANSY_FUZZER_LINES
    "${name}|$<TARGET_FILE:${name}>|${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name}|${F_MAX_LEN}")
endfunction()

# Called once after every fuzz target is declared.
function(tansy_write_fuzzer_list)
  get_property(lines GLOBAL PROPERTY TANSY_FUZZER_LINES)
  list(JOIN lines "\n" content)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz-targets.txt CONTENT "${content}\n")
endfunction()

# tansy_add_bench(name SOURCES a.cpp ... LIBS lib ...)
function(tansy_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
endfunction()

# The version as the programs see it: ruvo_version.h, generated from the
# project's version, for the version resources and the texts that name it.
configure_file(${CMAKE_CURRENT_LIST_DIR}/ruvo_version.h.in ${CMAKE_BINARY_DIR}/generated/ruvo_version.h @ONLY)
add_library(ruvo_version INTERFACE)
target_include_directories(ruvo_version INTERFACE ${CMAKE_BINARY_DIR}/generated)
# The folder of version_info.rc, which the programs' and libraries' resource
# scripts include for their version resource.
set(RUVO_VERSION_RC_DIR ${CMAKE_CURRENT_LIST_DIR})

# ruvo_add_version_resource(target rc-file)
# A resource script of its own for a target without other resources: it
# defines the names of version_info.rc and includes it.
function(ruvo_add_version_resource target rc)
  target_sources(${target} PRIVATE ${rc})
  target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/generated ${RUVO_VERSION_RC_DIR})
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS
    ${CMAKE_BINARY_DIR}/generated/ruvo_version.h ${RUVO_VERSION_RC_DIR}/version_info.rc)
endfunction()

# The shipped programs are the same bytes whoever builds them where: no
# folder of the source tree or the build folder inside them (__FILE__ in the
# headers we use, Boost's through the build folder's link), and no link time
# in the PE headers.
if(CMAKE_CROSSCOMPILING)
  add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
                      -ffile-prefix-map=${CMAKE_BINARY_DIR}/=)
  add_link_options(-Wl,--no-insert-timestamp)
endif()
