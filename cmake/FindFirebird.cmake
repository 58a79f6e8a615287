# Finds the Firebird client's C header and, when asked for, its library.
#
#   find_package(Firebird REQUIRED [COMPONENTS Client])
#
# Imported targets:
#   Firebird::Headers  ibase.h alone on the include path
#   Firebird::Client   the client library (libfbclient), with the headers
#
# A cross build takes the build machine's ibase.h, which is the same C for every target, and
# copies it alone into the build tree: the cross compiler must see none of the build machine's
# other headers. Firebird_ROOT (a folder holding include/ibase.h) points the search elsewhere.

set(_firebird_search HINTS ${Firebird_ROOT} $ENV{Firebird_ROOT} PATH_SUFFIXES include firebird
                     include/firebird)
if(CMAKE_CROSSCOMPILING)
  find_file(Firebird_HEADER ibase.h ${_firebird_search} PATHS /usr /usr/local
            NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
else()
  find_file(Firebird_HEADER ibase.h ${_firebird_search})
endif()

if("Client" IN_LIST Firebird_FIND_COMPONENTS)
  find_library(Firebird_CLIENT_LIBRARY NAMES fbclient libfbclient.so.2
               HINTS ${Firebird_ROOT} $ENV{Firebird_ROOT} PATH_SUFFIXES lib)
  if(Firebird_CLIENT_LIBRARY)
    set(Firebird_Client_FOUND TRUE)
  endif()
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Firebird REQUIRED_VARS Firebird_HEADER HANDLE_COMPONENTS)
mark_as_advanced(Firebird_HEADER Firebird_CLIENT_LIBRARY)

if(Firebird_FOUND AND NOT TARGET Firebird::Headers)
  if(CMAKE_CROSSCOMPILING)
    set(_firebird_include ${CMAKE_BINARY_DIR}/firebird-include)
    configure_file(${Firebird_HEADER} ${_firebird_include}/ibase.h COPYONLY)
  else()
    get_filename_component(_firebird_include ${Firebird_HEADER} DIRECTORY)
  endif()
  add_library(Firebird::Headers INTERFACE IMPORTED)
  set_target_properties(Firebird::Headers PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${_firebird_include})
endif()

if(Firebird_Client_FOUND AND NOT TARGET Firebird::Client)
  add_library(Firebird::Client UNKNOWN IMPORTED)
  set_target_properties(Firebird::Client PROPERTIES
    IMPORTED_LOCATION ${Firebird_CLIENT_LIBRARY}
    INTERFACE_LINK_LIBRARIES Firebird::Headers)
endif()
