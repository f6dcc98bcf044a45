#include "platform/Printer.h"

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

bool ApplyOrientation(QPrinter& printer) {
  if (printer.pageLayout().orientation() == Orientation(gLandscape))
    return false;
  if (!printer.setPageOrientation(Orientation(gLandscape)))
    throw PrinterError("orientation refused");
  return true;
}

void MakeDefaultPrinter(const QPrinterInfo& info) {
  auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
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
  return *gPrinter;
}

void SetCurrentPrinter(std::unique_ptr<QPrinter> printer) {
  gLandscape = printer && printer->pageLayout().orientation() == QPageLayout::Landscape;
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
  const bool paper = ApplyOwnPaper(*gPrinter);
  const bool orientation = ApplyOrientation(*gPrinter);
  return paper || orientation;
}

PrinterMetrics GetPrinterMetrics() {
  return GetPrinterMetrics(CurrentPrinter());
}

PrinterMetrics GetPrinterMetrics(QPrinter& printer) {
  // Device pixels of a high-resolution printer are its dots; the page rectangle is the
  // printable area, where the printer's own drawing origin lies.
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
