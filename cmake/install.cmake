# Installing: `cmake --install build --prefix P` and `cpack -G DEB`. The editor lives in a
# folder of its own with its converters beside it, where it looks for them; the command in
# the programs' folder is a link to it. The desktop entry, the area type and the icons go
# where the desktop looks for them.
include(GNUInstallDirs)
# Named after the package, as Debian keeps it.
set(ZQ_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/zqcheck)
include(cmake/man_pages.cmake)

install(TARGETS zqcheck-cli zqcheck-lsp RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
zq_add_man_page(zqcheck-cli "check ZQMUD area files as the server's loader reads them")
zq_add_man_page(zqcheck-lsp "check ZQMUD area files as you type, in any editor")
# Completion of its options, formats, message kinds and files, where bash and zsh look.
install(FILES resources/completion/zqcheck-cli.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME zqcheck-cli)
install(FILES resources/completion/_zqcheck-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
install(DIRECTORY resources/help/ DESTINATION ${ZQ_DOC_DIR}/help)
install(FILES README.md DESTINATION ${ZQ_DOC_DIR})
# Debian's place for them: the licence terms and the history, compressed.
install(FILES resources/debian/copyright DESTINATION ${ZQ_DOC_DIR})
set(changelog ${CMAKE_BINARY_DIR}/changelog)
add_custom_command(OUTPUT ${changelog}.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/resources/debian/changelog ${changelog}
  COMMAND ${ZQ_GZIP} -9nf ${changelog}
  DEPENDS resources/debian/changelog
  VERBATIM)
add_custom_target(changelog ALL DEPENDS ${changelog}.gz)
install(FILES ${changelog}.gz DESTINATION ${ZQ_DOC_DIR})
# The example areas the manual pages name, for a first check.
install(FILES examples/midgaard-docks.are examples/common-mistakes.are
        DESTINATION ${ZQ_DOC_DIR}/examples)

if(TARGET zqcheck)
  set(ZQ_PROGRAM_DIR ${CMAKE_INSTALL_LIBDIR}/zqcheck)
  install(TARGETS zqcheck RUNTIME DESTINATION ${ZQ_PROGRAM_DIR})
  zq_add_man_page(zqcheck "edit and check ZQMUD area files")
  file(RELATIVE_PATH program_link /${CMAKE_INSTALL_BINDIR} /${ZQ_PROGRAM_DIR}/zqcheck)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install)
  file(CREATE_LINK ${program_link} ${CMAKE_BINARY_DIR}/install/zqcheck SYMBOLIC)
  install(FILES ${CMAKE_BINARY_DIR}/install/zqcheck DESTINATION ${CMAKE_INSTALL_BINDIR})

  # Every converter library and helper program the converters folder builds.
  if(EXISTS ${PROJECT_SOURCE_DIR}/converters/CMakeLists.txt)
    get_property(converter_targets DIRECTORY converters PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${converter_targets})
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "MODULE_LIBRARY" OR type STREQUAL "EXECUTABLE")
        install(TARGETS ${target} LIBRARY DESTINATION ${ZQ_PROGRAM_DIR}/converters
                                  RUNTIME DESTINATION ${ZQ_PROGRAM_DIR}/converters)
      endif()
    endforeach()
  endif()

  install(FILES resources/desktop/zqcheck.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES resources/desktop/zqcheck.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
  include(cmake/icons.cmake)
  set(theme ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
  zq_add_icon(zqcheck apps zqcheck ${theme})
  zq_add_icon(document-area mimetypes text-x-zq-area ${theme})
  zq_add_icon(document-default mimetypes zqcheck-document ${theme})

  # What software centres show: the metainfo, its links and screenshots on the program's web
  # site (ZQCHECK_HOMEPAGE), where resources/appstream/screenshots/ is to be served.
  set(metainfo org.zqcheck.zqcheck.metainfo.xml)
  configure_file(resources/appstream/${metainfo}.in ${CMAKE_BINARY_DIR}/${metainfo} @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

set(CPACK_PACKAGE_NAME zqcheck)
set(CPACK_PACKAGE_VENDOR ZQCheck)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Editor and syntax checker for ZQMUD area files")
# Lines under 80 characters, as Debian's tools show them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "ZQCheck opens the area files of the ZQMUD game server in an editor and checks\n"
  "them the way the server's loader reads them: every section, the vnums that\n"
  "resets refer to, and a report with the line of each finding. A world of areas\n"
  "is cross-checked for exits, resets and vnums between them.\n"
  "\n"
  "zqcheck-cli checks areas from scripts and continuous integration, with output\n"
  "as compiler messages, JSON or SARIF; zqcheck-lsp checks them as you type in any\n"
  "editor with a language server client. The editor also reads and writes text,\n"
  "rich text and Windows Write files, and reads Word for Windows 6.0 documents.")
set(ZQCHECK_MAINTAINER "ZQCheck developers <maintainers@zqcheck.invalid>" CACHE STRING
  "The package's maintainer, as Name <address>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ZQCHECK_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Stripped after staging, as Debian strips (cmake/strip_package.cmake).
set(CPACK_STRIP_FILES OFF)
set(CPACK_ZQ_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/strip_package.cmake)
# The libraries the programs link are found by dpkg-shlibdeps; the SVG icon plugin is loaded
# at run time, so no program links it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS libqt6svg6)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils")
include(CPack)
