# Resource files: one source per program part, compiled into one file per language
# (NAME + NN + ".res", NAME with the version code, e.g. "dkt645") in the "resource" folder
# beside the programs, where ResMgr looks.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(SUITE_RESCOMPILE "${CMAKE_CURRENT_LIST_DIR}/../platform/office/tools/rescompile")

# suite_add_resources(<target> SOURCE <file.src> NAME <part>645)
function(suite_add_resources target)
  cmake_parse_arguments(arg "" "SOURCE;NAME" "" ${ARGN})
  get_filename_component(source "${arg_SOURCE}" ABSOLUTE)
  set(folder "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/resource")
  string(TOLOWER "${arg_NAME}" name)
  set(outputs "${folder}/${name}01.res" "${folder}/${name}86.res")
  # The pictures a source names lie beside it (or below).
  get_filename_component(source_dir "${source}" DIRECTORY)
  file(GLOB_RECURSE pictures CONFIGURE_DEPENDS "${source_dir}/*.bmp" "${source_dir}/*.xpm" "${source_dir}/*.gif")
  add_custom_command(OUTPUT ${outputs}
    COMMAND "${Python3_EXECUTABLE}" "${SUITE_RESCOMPILE}" "${source}" "${folder}" "${arg_NAME}"
    DEPENDS "${source}" "${SUITE_RESCOMPILE}" ${pictures}
    COMMENT "Compiling resources ${arg_NAME}")
  add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()
