#pragma once

namespace test_support {

// Creates the one QApplication of the test program on first call (offscreen under ctest) and
// keeps it for the rest of the run: fonts, printers and widgets need it.
void EnsureGuiApp();

}  // namespace test_support
