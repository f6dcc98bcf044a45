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
}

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
    gPrinter = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  }
  return *gPrinter;
}

void SetCurrentPrinter(std::unique_ptr<QPrinter> printer) {
  gPrinter = std::move(printer);
}

void SetPrinterOrientation(bool landscape) {
  QPrinter& printer = CurrentPrinter();
  const auto wanted = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
  if (!printer.setPageOrientation(wanted))
    throw PrinterError("orientation refused");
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
