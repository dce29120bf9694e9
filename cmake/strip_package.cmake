# Run by cpack once the package's files are staged: strips each ELF file the way Debian's
# packages are stripped, the symbols and the compiler's .comment and .note sections, which
# the program never reads. Shared objects keep what their loader needs.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(path ${staged})
  if(IS_SYMLINK "${path}")
    continue()
  endif()
  file(READ "${path}" magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "7f454c46")
    continue()
  endif()
  set(how)
  if(path MATCHES "\\.so$")
    set(how --strip-unneeded)
  endif()
  execute_process(COMMAND "${CPACK_ZQ_STRIP}" ${how} --remove-section=.comment
                          --remove-section=.note "${path}"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot strip ${path}")
  endif()
endforeach()
