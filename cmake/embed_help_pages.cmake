# Writes OUTPUT: a C++ table of the help pages in PAGE_DIR (*.html), keyed by file name, so
# that the command-line tool carries the same pages the editor's help window shows.
file(GLOB pages "${PAGE_DIR}/*.html")
list(SORT pages)
set(table "")
foreach(page ${pages})
  get_filename_component(name "${page}" NAME)
  string(REGEX REPLACE "\\.html$" "" key "${name}")
  file(READ "${page}" text)
  string(FIND "${text}" ")zqhelp\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${page} holds the text that ends the embedded string")
  endif()
  string(APPEND table "    {\"${key}\", R\"zqhelp(${text})zqhelp\"},\n")
endforeach()
file(WRITE "${OUTPUT}.new"
  "// Generated from resources/help/messages/ by cmake/embed_help_pages.cmake.\n"
  "#include \"cli/help_pages.h\"\n\n"
  "namespace zq::cli {\nnamespace {\n\n"
  "constexpr HelpPage kPages[] = {\n${table}};\n\n"
  "} // namespace\n\n"
  "std::span<const HelpPage> Help_pages()\n{\n    return kPages;\n}\n\n"
  "} // namespace zq::cli\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
