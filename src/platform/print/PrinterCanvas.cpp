/*
 * Runs print jobs on the current printer through a QPainter that the canvas owns: BeginDoc opens
 * it, NewPage advances the sheet, and EndDoc or the destructor ends it. A job runs exactly while
 * the painter exists.
 */
#include "platform/print/PrinterCanvas.h"

#include "platform/print/Printer.h"

#include <QPainter>
#include <QPrinter>

namespace platform {

PrinterCanvas::PrinterCanvas() = default;

PrinterCanvas::~PrinterCanvas() {
  EndDoc();
}

void PrinterCanvas::BeginDoc() {
  if (Printing())
    throw PrinterError("a print job is already running");
  auto painter = std::make_unique<QPainter>();
  // The painter is kept only once begin succeeds, so a failed start leaves no job running.
  if (!painter->begin(&CurrentPrinter()))
    throw PrinterError("the print job could not start");
  FPainter = std::move(painter);
}

void PrinterCanvas::EndDoc() {
  if (FPainter) {
    FPainter->end();
    FPainter.reset();
  }
}

void PrinterCanvas::NewPage() {
  if (!Printing())
    throw PrinterError("printing is not in progress");
  if (!CurrentPrinter().newPage())
    throw PrinterError("the printer refused a new page");
}

bool PrinterCanvas::Printing() const {
  return FPainter != nullptr;
}

QPainter* PrinterCanvas::ActivePainter() {
  if (!FPainter)
    throw PrinterError("printing is not in progress");
  return FPainter.get();
}

QPaintDevice* PrinterCanvas::MetricsDevice() {
  return &CurrentPrinter();
}

PrinterCanvas& CurrentPrinterCanvas() {
  // The printer is asked for on every call, so a missing printer raises PrinterError even after
  // the canvas exists.
  static PrinterCanvas canvas;
  (void)CurrentPrinter();
  return canvas;
}

}  // namespace platform
