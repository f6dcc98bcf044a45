// LeakSanitizer reads these when it starts. Fontconfig keeps its configuration and caches
// until the process ends and frees them only in FcFini, which Qt does not call.
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
