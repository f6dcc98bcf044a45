// One print-preview page of a 1000-line capture (16 words a line, Hex, print font size 30) on a
// 600-dpi A4 PDF printer, at the default zoom 0.5 and at 2.0: the whole rendering as the
// preview command runs it, the bitmap file "tmp.bmp" included.
#include "BenchCapture.h"
#include "BenchQtMain.h"

#include "capture/uFileNames.h"
#include "drawing/uDrawParameter.h"
#include "platform/Printer.h"
#include "platform/ScrollBar.h"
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

namespace {

constexpr int kLines = 1000;

struct Preview {
  explicit Preview(double zoom) : scrollBar(bar), manager(nullptr, scrollBar) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(capture.Path("page.pdf")));
    printer->setResolution(600);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Point);
    platform::SetCurrentPrinter(std::move(printer));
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

void RenderPreview(benchmark::State& state) {
  Preview p(static_cast<double>(state.range(0)) / 100.0);
  for (auto _ : state)
    p.manager.RenderPreview();
}
BENCHMARK(RenderPreview)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunQtBenchmarks(argc, argv);
}
