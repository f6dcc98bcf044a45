// Reports that the sanitizers give for libraries outside the project, which are not built with
// them.
// - fontconfig keeps its configuration and font caches for the life of the process and never
//   frees them; Qt's text rendering loads it in every widget test.
// - Qt's own worker threads (its thread pool) share reference-counted data through atomics in
//   code the thread sanitizer cannot see, so every such hand-over looks like a race.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

extern "C" const char* __tsan_default_suppressions() {
  return "race:libQt6Core.so\nrace:libQt6Gui.so\nrace:libQt6Widgets.so\n";
}
