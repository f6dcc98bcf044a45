#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>

class QPrinter;

namespace platform {

// No usable printer: none is installed, or printing is unavailable in this process.
class PrinterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The current printer: the system's default CUPS printer until the user picks another, on the
// printer's own default paper and at its own resolution, the default that its queue reports
// (600 dpi when it reports none); a queue picked in the print dialog brings its own. Created on
// first use, main thread only; raises PrinterError when there is none.
[[nodiscard]] QPrinter& CurrentPrinter();

// Makes the printer the current one as it stands, its resolution included (the user picked it,
// or a test); null forgets the current printer and its orientation. Not while a print job runs.
void SetCurrentPrinter(std::unique_ptr<QPrinter> printer);

// Applies the orientation to the current printer, and to any printer that follows it as the
// default; raises PrinterError when there is none.
void SetPrinterOrientation(bool landscape);

// Brings the current printer in line with the system before pages are laid out: while it
// follows the default printer and another printer became the default, that one becomes the
// current printer; a CUPS printer takes its own default paper again, as the print dialog gives
// it each time, and the orientation last set. True when the page geometry may have changed.
// Not while a print job runs; nothing while no printer was made yet.
bool RefreshCurrentPrinter();

// Whether the current printer has an output file name (the print dialog's file entry): its jobs
// are written to that file, and a second job would write it anew. A queue whose own backend
// writes files has none. Raises PrinterError when there is no printer.
[[nodiscard]] bool PrinterWritesFile();

// The device capabilities of a sheet in printer dots: the paper's size, the offset of the
// printable area from the paper's corner, the resolution, and the orientation.
struct PrinterMetrics {
  std::int32_t PhysicalWidth = 0;
  std::int32_t PhysicalHeight = 0;
  std::int32_t PhysicalOffsetX = 0;
  std::int32_t PhysicalOffsetY = 0;
  std::int32_t LogPixelsX = 0;
  std::int32_t LogPixelsY = 0;
  bool Landscape = false;
};

// Of the current printer; raises PrinterError when there is none.
[[nodiscard]] PrinterMetrics GetPrinterMetrics();
[[nodiscard]] PrinterMetrics GetPrinterMetrics(QPrinter& printer);

}  // namespace platform
