# The Windows build: the runtime is linked statically, so the shipped folder holds only our
# files and every library imports system DLLs alone.
add_link_options(-static)

# The same source gives the same bytes wherever it is built: no time stamp in the PE header, and
# no path of the source or build folder in what the compiler writes (__FILE__, debug info).
add_link_options(-Wl,--no-insert-timestamp)
add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=>"
                    "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_BINARY_DIR}/=>")
# What Windows and its scanners look for in every PE file: ASLR (over the 64-bit address space
# where there is one) and DEP; and, read only on an executable, that it is terminal server aware,
# so that under Remote Desktop it runs without the shims for old programs (a Windows folder of
# each user's own, INI files and registry keys copied in and out).
add_link_options(-Wl,--dynamicbase -Wl,--nxcompat
                 "$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-Wl,--tsaware>")
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  add_link_options(-Wl,--high-entropy-va)
endif()

# The header alone: the driver loads the client DLL at run time and the tests build a fake one.
find_package(Firebird REQUIRED)

include(cmake/Layers.cmake)
# Before src: the executable takes its icon and version resource from there.
add_subdirectory(packaging/desktop)
add_subdirectory(src)
add_subdirectory(packaging/windows)

# Off where the bridge client library cannot be built or run (a 32-bit build on a machine
# that runs no i386 program): the tests that reach the server are then left out.
option(SALSENDCHECK_REAL_SERVER_TESTS
  "Windows tests over the real Firebird client and server, through a Winelib bridge" ON)
if(SALSENDCHECK_TESTS)
  enable_testing()
  add_subdirectory(tests/windows)
endif()
