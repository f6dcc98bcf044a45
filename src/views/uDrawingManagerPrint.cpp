// Print preview and printing of the line view manager: the same redraw as the screen, onto the
// preview bitmap or the printer, with the page header and footer.
#include "views/uDrawingManager.h"

#include "capture/uFileNames.h"
#include "drawing/uCanvas.h"
#include "platform/draw/Bitmap.h"
#include "platform/print/Printer.h"
#include "platform/print/PrinterCanvas.h"
#include "platform/text/Cp932.h"
#include "settings/uGlobalVars.h"
#include "views/uVirtualScreen.h"

#include <limits>
#include <optional>
#include <string>

namespace {

// Ends the print job when its pages are left, also by a failure while one is drawn.
class TPrintJob {
 public:
  TPrintJob() : FPrinter(platform::CurrentPrinterCanvas()) { FPrinter.BeginDoc(); }
  ~TPrintJob() { FPrinter.EndDoc(); }
  TPrintJob(const TPrintJob&) = delete;
  TPrintJob& operator=(const TPrintJob&) = delete;

  // The next page goes on a sheet of its own.
  void NextSheet() { FPrinter.NewPage(); }

 private:
  platform::PrinterCanvas& FPrinter;
};

}  // namespace

// The jobs of one print command: a job for each page, or one job for all of them when the
// printer has an output file, which every job would write anew.
class CDrawingManager::TPrintJobs {
 public:
  TPrintJobs() : FJobPerPage(!platform::PrinterWritesFile()) {}

  // Before a page is drawn: a job starts, or the one running goes on to a new sheet.
  void StartPage() {
    if (FJob) {
      FJob->NextSheet();
    } else {
      FJob.emplace();
    }
  }
  // After a page is drawn: its job ends when each page has its own.
  void EndPage() {
    if (FJobPerPage)
      FJob.reset();
  }

 private:
  bool FJobPerPage;
  std::optional<TPrintJob> FJob;
};

void CDrawingManager::RenderPreview() {
  CCanvas& canvas = GetCanvas();
  canvas.SetPreviewMode(1.0, gGlobalVars->GetPreviewZoom());
  SetupView(canvas.GetContentWidth(), canvas.GetContentHeight());
  FScreen->AlignTopLineToPage();
  InvalidateView();
  Draw();
  // A line wider than the content is cut at its edge here; on paper it runs into the margin.
  canvas.WhiteOutsideContent();
  DrawHeaderFooter();
  canvas.PlacePreviewOnPaper();
  canvas.WhiteOutsidePrintable();
  canvas.FramePreviewPaper();
  canvas.GetPreviewBitmap().SaveToFile(uMain::GetTempBitmapFileName());
}

void CDrawingManager::DrawHeaderFooter() {
  CCanvas& canvas = GetCanvas();
  canvas.SetOffset({0, 0});
  // File names are UTF-8 here, while the surface draws code page 932 like every display line.
  canvas.TextOutAligned(canvas.GetHeaderRect(), platform::Utf8ToCp932Text(gCurrentFileName), 1.0,
                        plRight);
  const std::string footer =
      std::to_string(GetCurrentPage()) + "/" + std::to_string(GetPageCount());
  canvas.TextOutAligned(canvas.GetFooterRect(), footer, 0.0, plCenter);
}

void CDrawingManager::LayOutForPrinter() {
  CCanvas& canvas = GetCanvas();
  canvas.SetPrinterMode(1.0);
  SetupView(canvas.GetContentWidth(), canvas.GetContentHeight());
}

void CDrawingManager::LayOutPrintedPage() {
  LayOutForPrinter();
  FScreen->AlignTopLineToPage();
  // Each page goes on a fresh sheet, so lines left complete by an earlier one are drawn again.
  InvalidateLines(FScreen->GetTopLine(), FScreen->GetBottomLine());
}

void CDrawingManager::PrintCurrentPage() {
  TPrintJobs jobs;
  PrintPage(jobs);
}

void CDrawingManager::PrintAll() {
  // Cut at the last page of the printer's layout, which PrintPages counts.
  PrintPages(0, std::numeric_limits<std::int32_t>::max());
}

void CDrawingManager::PrintPages(std::int32_t FromPage, std::int32_t ToPage) {
  // The pages are counted as the printer will print them: the print dialog may have brought
  // another printer, paper or orientation than the preview was laid out for.
  LayOutForPrinter();
  // A range that starts beyond the last page prints nothing.
  if (FromPage >= GetPageCount())
    ToPage = GetPageCount() - 1;
  if (ToPage >= GetPageCount())
    ToPage = GetPageCount() - 1;
  TPrintJobs jobs;
  for (std::int32_t page = FromPage; page <= ToPage; ++page) {
    FAutoScroll = false;
    GoToPage(page);
    PrintPage(jobs);
  }
}

void CDrawingManager::PrintPage(TPrintJobs& Jobs) {
  LayOutPrintedPage();
  Jobs.StartPage();
  Draw();
  DrawHeaderFooter();
  Jobs.EndPage();
}
