#include "platform/print/Printer.h"

#include "platform/print/PrinterResolution.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include <memory>
#include <utility>

namespace platform {
namespace {

std::unique_ptr<QPrinter> gPrinter;
// The default printer the current one was made for; empty when it was set from outside. Once
// the current printer has another name, the user picked that one in the print dialog.
QString gDefaultName;
bool gLandscape = false;
// The printer whose own resolution the current printer has: the print dialog may put another
// in its place, which brings its own.
QString gResolutionName;

// For a queue that reports no resolution of its own.
constexpr int kResolutionWhenNoneReported = 600;

QPageLayout::Orientation Orientation(bool landscape) {
  return landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// The print dialog sets a CUPS printer to its default paper whenever it opens; the pages laid
// out before it must already be on that paper. A printer writing a file has no such default.
bool ApplyOwnPaper(QPrinter& printer) {
  if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty())
    return false;
  const QPageSize paper = QPrinterInfo::printerInfo(printer.printerName()).defaultPageSize();
  if (!paper.isValid() || paper.isEquivalentTo(printer.pageLayout().pageSize()))
    return false;
  return printer.setPageSize(paper);
}

// The queue is asked only when the printer changes: asking takes the scheduler some
// milliseconds, too long for every preview rendering.
bool ApplyOwnResolution(QPrinter& printer) {
  if (printer.printerName() == gResolutionName)
    return false;
  gResolutionName = printer.printerName();
  if (printer.outputFormat() != QPrinter::NativeFormat || gResolutionName.isEmpty())
    return false;
  const int dpi = QueueDefaultResolution(gResolutionName).value_or(kResolutionWhenNoneReported);
  if (printer.resolution() == dpi)
    return false;
  printer.setResolution(dpi);
  return true;
}

bool ApplyOrientation(QPrinter& printer) {
  if (printer.pageLayout().orientation() == Orientation(gLandscape))
    return false;
  if (!printer.setPageOrientation(Orientation(gLandscape)))
    throw PrinterError("orientation refused");
  return true;
}

void MakeDefaultPrinter(const QPrinterInfo& info) {
  auto printer = std::make_unique<QPrinter>(info, QPrinter::PrinterResolution);
  gResolutionName.clear();
  ApplyOwnResolution(*printer);
  ApplyOwnPaper(*printer);
  ApplyOrientation(*printer);
  gPrinter = std::move(printer);
  gDefaultName = gPrinter->printerName();
}

}  // namespace

QPrinter& CurrentPrinter() {
  if (!gPrinter) {
    // Printer support needs the GUI application; tools and tests without one have no printer.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
      throw PrinterError("no application for printing");
    }
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
      const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
      if (all.isEmpty())
        throw PrinterError("no printer installed");
      info = all.front();
    }
    MakeDefaultPrinter(info);
  }
  ApplyOwnResolution(*gPrinter);
  return *gPrinter;
}

void SetCurrentPrinter(std::unique_ptr<QPrinter> printer) {
  gLandscape = printer && printer->pageLayout().orientation() == QPageLayout::Landscape;
  gResolutionName = printer ? printer->printerName() : QString();
  gPrinter = std::move(printer);
  gDefaultName.clear();
}

void SetPrinterOrientation(bool landscape) {
  QPrinter& printer = CurrentPrinter();
  gLandscape = landscape;
  ApplyOrientation(printer);
}

bool RefreshCurrentPrinter() {
  if (!gPrinter)
    return false;
  if (!gDefaultName.isEmpty() && gPrinter->printerName() == gDefaultName) {
    const QString name = QPrinterInfo::defaultPrinterName();
    if (!name.isEmpty() && name != gDefaultName) {
      const QPrinterInfo info = QPrinterInfo::printerInfo(name);
      if (!info.isNull()) {
        MakeDefaultPrinter(info);
        return true;
      }
    }
  }
  const bool resolution = ApplyOwnResolution(*gPrinter);
  const bool paper = ApplyOwnPaper(*gPrinter);
  const bool orientation = ApplyOrientation(*gPrinter);
  return resolution || paper || orientation;
}

bool PrinterWritesFile() {
  return !CurrentPrinter().outputFileName().isEmpty();
}

PrinterMetrics GetPrinterMetrics() {
  return GetPrinterMetrics(CurrentPrinter());
}

PrinterMetrics GetPrinterMetrics(QPrinter& printer) {
  // Device pixels are the printer's dots at its resolution; the page rectangle is the printable
  // area, where the printer's own drawing origin lies.
  const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
  const QRectF page = printer.pageRect(QPrinter::DevicePixel);
  PrinterMetrics metrics;
  metrics.PhysicalWidth = qRound(paper.width());
  metrics.PhysicalHeight = qRound(paper.height());
  metrics.PhysicalOffsetX = qRound(page.left() - paper.left());
  metrics.PhysicalOffsetY = qRound(page.top() - paper.top());
  metrics.LogPixelsX = printer.resolution();
  metrics.LogPixelsY = printer.resolution();
  metrics.Landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
  return metrics;
}

}  // namespace platform
