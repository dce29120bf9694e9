// Leaks the sanitizer pass does not count: what system libraries keep for the whole process,
// such as the font library's caches, filled the first time a text is laid out.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
