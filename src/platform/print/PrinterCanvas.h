#pragma once

#include "platform/draw/Canvas.h"

#include <memory>

namespace platform {

// The canvas of the current printer, in printer dots from the corner of the printable area.
// Colours, pen and font may be set at any time and texts measured; drawing needs a print job
// and raises PrinterError outside one. A job starts on its first sheet. A printer cannot be
// read back, so it is never the source of a copy.
class PrinterCanvas : public Canvas {
 public:
  PrinterCanvas();
  ~PrinterCanvas() override;

  // Starts a job on the current printer; raises PrinterError when that fails.
  void BeginDoc();
  // Ends the job and sends it to the printer; nothing when none runs.
  void EndDoc();
  // Ends the sheet and goes on to a new one in the same job; raises PrinterError outside a job
  // or when the printer refuses.
  void NewPage();
  [[nodiscard]] bool Printing() const;

 protected:
  [[nodiscard]] QPainter* ActivePainter() override;
  [[nodiscard]] QImage* Pixels() override { return nullptr; }
  [[nodiscard]] QPaintDevice* MetricsDevice() override;

 private:
  std::unique_ptr<QPainter> FPainter;
};

// The one canvas of the current printer; raises PrinterError when there is no printer.
[[nodiscard]] PrinterCanvas& CurrentPrinterCanvas();

}  // namespace platform
