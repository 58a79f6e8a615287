# The Windows build: the runtime is linked statically, so the shipped folder holds only our
# files and every library imports system DLLs alone.
add_link_options(-static)

# The Firebird client header is the same C on Windows; it is copied alone, so that none of the
# build machine's other headers reach the cross compiler.
find_file(FIREBIRD_HOST_IBASE_H ibase.h PATHS /usr/include /usr/include/firebird
          NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
configure_file(${FIREBIRD_HOST_IBASE_H} ${CMAKE_BINARY_DIR}/firebird-include/ibase.h COPYONLY)
set(FIREBIRD_INCLUDE_DIR ${CMAKE_BINARY_DIR}/firebird-include CACHE PATH "" FORCE)

include(cmake/Layers.cmake)
add_subdirectory(src)
add_subdirectory(packaging/windows)

if(SALSENDCHECK_TESTS)
  enable_testing()
  add_subdirectory(tests/windows)
endif()
