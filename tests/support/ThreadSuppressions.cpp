// ThreadSanitizer reads these when it starts. Qt's own worker threads (its thread pool) share
// reference-counted data through atomics in Qt's code, which is not built with the sanitizer,
// so every such hand-over looks like a race. GLib, under Qt's event loop, is not built with it
// either: its allocator's hand-over of a block between threads has been reported so.
extern "C" const char* __tsan_default_suppressions();

extern "C" const char* __tsan_default_suppressions() {
  return "race:libQt6Core.so\nrace:libQt6Gui.so\nrace:libQt6Widgets.so\nrace:libglib-2.0.so\n";
}
