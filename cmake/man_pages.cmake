# Manual pages: each program's --help and --version text, made into a page by help2man at
# build time, with the sections --help has no room for (examples, files) from
# resources/man/PROGRAM.h2m. Compressed as Debian keeps them.
find_program(ZQ_HELP2MAN help2man REQUIRED)
find_program(ZQ_GZIP gzip REQUIRED)

# Builds and installs PROGRAM.1.gz for the program target PROGRAM; `summary` is the line
# after the name in the page's NAME section.
function(zq_add_man_page program summary)
  set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
  set(include ${PROJECT_SOURCE_DIR}/resources/man/${program}.h2m)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${ZQ_HELP2MAN} --no-info --section=1 --name=${summary} --include=${include}
            --output=${page} $<TARGET_FILE:${program}>
    COMMAND ${ZQ_GZIP} -9nf ${page}
    DEPENDS ${program} ${include}
    COMMENT "Writing the manual page ${program}(1)"
    VERBATIM)
  add_custom_target(${program}_man_page ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
