# Each library under src/ shows its users an include root of its own, made in the build tree:
# <root>/<folder>/<header> links to the headers it names public, and to nothing else. Its own
# sources see every header of its folder. So an include of a library that is not linked, or of a
# header a library keeps to itself, does not compile.
#
#   salsendcheck_headers(TARGET PUBLIC header...)
function(salsendcheck_headers target)
  cmake_parse_arguments(H "" "" "PUBLIC" ${ARGN})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/public/${folder} ${root}/private)
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/private/${folder} SYMBOLIC COPY_ON_ERROR)
  foreach(header ${H_PUBLIC})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${root}/public/${folder}/${header}
         SYMBOLIC COPY_ON_ERROR)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root}/public)
  else()
    target_include_directories(${target} PUBLIC ${root}/public PRIVATE ${root}/private)
  endif()
endfunction()

# Lets a test of a library's inside see every header of that library.
#   salsendcheck_test_inside(TEST library...)
function(salsendcheck_test_inside test)
  foreach(library ${ARGN})
    target_include_directories(${test} PRIVATE ${CMAKE_BINARY_DIR}/include/${library}/private)
  endforeach()
endfunction()
