# suite_export_for(PROGRAM LIBRARIES target... [PATTERNS glob...])
#   Linux: the program's dynamic symbol table holds only the symbols that the given shared
#   libraries name, defined or undefined, and the program defines (plus the C names matching
#   PATTERNS). A component library loaded at run time so binds to the program's copy of the
#   code they both carry (one toolkit, one configuration store), and the loader has no other
#   symbols of the program to consider. The list is made from the libraries' own symbol
#   tables each time one of them is built.

set(SUITE_EXPORT_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/dynamic-list.cmake")

function(suite_export_for program)
  cmake_parse_arguments(E "" "" "LIBRARIES;PATTERNS" ${ARGN})
  set(list "${CMAKE_CURRENT_BINARY_DIR}/${program}.dynamic-list")
  set(files)
  foreach(library ${E_LIBRARIES})
    list(APPEND files "$<TARGET_FILE:${library}>")
  endforeach()
  string(REPLACE ";" "|" files "${files}")
  string(REPLACE ";" "|" patterns "${E_PATTERNS}")
  add_custom_command(OUTPUT "${list}"
    COMMAND "${CMAKE_COMMAND}" "-DNM=${CMAKE_NM}" "-DOUTPUT=${list}" "-DLIBRARIES=${files}" "-DPATTERNS=${patterns}"
      -P "${SUITE_EXPORT_SCRIPT}"
    DEPENDS ${E_LIBRARIES} "${SUITE_EXPORT_SCRIPT}"
    COMMENT "Listing the symbols ${program} exports" VERBATIM)
  add_custom_target(${program}_dynamic_list DEPENDS "${list}")
  add_dependencies(${program} ${program}_dynamic_list)
  target_link_options(${program} PRIVATE "LINKER:--dynamic-list=${list}")
  set_property(TARGET ${program} APPEND PROPERTY LINK_DEPENDS "${list}")
endfunction()
