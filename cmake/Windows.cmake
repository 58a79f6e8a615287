# The Windows build: the runtime is linked statically, so the shipped folder holds only our
# files and every library imports system DLLs alone.
add_link_options(-static)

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
