#include "platform/Printer.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include <memory>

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

void SetPrinterOrientation(bool landscape) {
  QPrinter& printer = CurrentPrinter();
  const auto wanted = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
  if (!printer.setPageOrientation(wanted))
    throw PrinterError("orientation refused");
}

}  // namespace platform
