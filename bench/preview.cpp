// One print-preview page of a 1000-line capture (16 words a line, Hex, print font size 30) at the
// default zoom 0.5 and at 2.0, the whole rendering as the preview command runs it, the bitmap
// file "tmp.bmp" included: on a 600-dpi A4 PDF printer, and on the system's default printer as
// the program makes it, at that printer's own resolution. Printing one page on the default
// printer as well, its job written to a PDF file instead of the queue. The benchmarks on the
// default printer are skipped without one (scripts/test-printers sets up a queue).
#include "BenchCapture.h"
#include "BenchQtMain.h"

#include "capture/uFileNames.h"
#include "drawing/uDrawParameter.h"
#include "platform/print/Printer.h"
#include "platform/widgets/ScrollBar.h"
#include "views/uDrawingManager.h"
#include "views/uVirtualScreen.h"

#include <QApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kLines = 1000;

enum class Target { Pdf600, DefaultPrinter, DefaultPrinterToFile };

struct Preview {
  Preview(double zoom, Target target) : scrollBar(bar), manager(nullptr, scrollBar) {
    // The current printer is made from the default printer on first use.
    platform::SetCurrentPrinter(nullptr);
    if (target == Target::Pdf600) {
      auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(QString::fromStdString(capture.Path("page.pdf")));
      printer->setResolution(600);
      printer->setPageSize(QPageSize(QPageSize::A4));
      printer->setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Point);
      platform::SetCurrentPrinter(std::move(printer));
    } else if (target == Target::DefaultPrinterToFile) {
      platform::CurrentPrinter().setOutputFileName(
          QString::fromStdString(capture.Path("page.pdf")));
    }
    gGlobalVars->DisplayFontSize = 12;
    gGlobalVars->PrintFontSize = 30;
    gGlobalVars->PreviewZoom = zoom;
    gDrawParameter = &metrics;
    for (int line = 0; line < kLines; ++line) {
      for (CaptureWord i = 0; i < 16; ++i)
        gLogAnalyzer->AddData(((line + i) & 0xFF) | (i % 3 == 0 ? uPeliData::kDirectionRd : 0u));
    }
    gGlobalVars->DispMode = TDispMode::Print;
    manager.SetAutoScroll(false);
    manager.GetScreen().SetTopLine(kLines / 2);
  }
  ~Preview() {
    gDrawParameter = nullptr;
    platform::SetCurrentPrinter(nullptr);
    std::filesystem::remove(uMain::GetTempBitmapFileName());
  }

  TBenchCapture capture;
  CDrawParameter metrics;
  QScrollBar bar{Qt::Vertical};
  platform::ScrollBar scrollBar;
  CDrawingManager manager;
};

double Zoom(const benchmark::State& state) {
  return static_cast<double>(state.range(0)) / 100.0;
}

// The resolution the pages are laid out at, in the report.
void Label(benchmark::State& state) {
  state.SetLabel(std::to_string(platform::GetPrinterMetrics().LogPixelsY) + " dpi");
}

void RenderPreview(benchmark::State& state) {
  Preview p(Zoom(state), Target::Pdf600);
  for (auto _ : state)
    p.manager.RenderPreview();
  Label(state);
}
BENCHMARK(RenderPreview)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

void RenderPreviewOnTheDefaultPrinter(benchmark::State& state) {
  try {
    Preview p(Zoom(state), Target::DefaultPrinter);
    for (auto _ : state)
      p.manager.RenderPreview();
    Label(state);
  } catch (const platform::PrinterError& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(RenderPreviewOnTheDefaultPrinter)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

void PrintPageOnTheDefaultPrinter(benchmark::State& state) {
  try {
    Preview p(0.5, Target::DefaultPrinterToFile);
    for (auto _ : state)
      p.manager.PrintCurrentPage();
    Label(state);
  } catch (const platform::PrinterError& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(PrintPageOnTheDefaultPrinter)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunQtBenchmarks(argc, argv);
}
