// A settings file from outside, read as the program reads it at start: the main window's
// sections "Main", "Vars", "FileHistory" and "Comm" when it is created, its placement when it
// is shown, the find dialog's "Find" when that shows; the settings then used as the program
// uses them: the line view laid out and drawn over a small capture, the ring view switched on
// and off. (Not the print preview: a sheet takes seconds to render, too long for each input.)
// Closing the window writes the file back; reading that again must give every value the program
// held.
#include "FuzzSupport.h"

#include "analysis/uLogAnalyzer.h"
#include "capture/uFileNames.h"
#include "link/uCommParam.h"
#include "settings/uGlobalVars.h"
#include "ui/dialogs/uDlgAbout.h"
#include "ui/dialogs/uDlgCommSetting.h"
#include "ui/dialogs/uDlgFind.h"
#include "ui/uHistory.h"
#include "ui/uMain.h"
#include "views/uDrawingManager.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The stored view settings, as one comparable record.
struct TVarsRecord {
  std::array<std::int64_t, 19> Values{};
  double Zoom = 0;
  static TVarsRecord Of(const CGlobalVars& v) {
    TVarsRecord r;
    r.Values = {v.DisplayFontSize,
                v.PrintFontSize,
                v.PrintOrient,
                v.IdleTime,
                static_cast<int>(v.ViewMode.load()),
                static_cast<int>(v.ViewStyle.load()),
                v.VisibleIdle,
                v.VisibleTime,
                v.VisibleLineState,
                v.VisibleLineStatus,
                v.WrapPageWidth,
                v.WrapTarget,
                v.WrapIdleTime,
                v.SignalNameJis,
                v.LineNumber,
                v.NumOfCol,
                v.RingCol,
                v.RingRow,
                v.KanjiView};
    r.Zoom = v.PreviewZoom;
    return r;
  }
  // The zoom is written with 15 significant digits.
  [[nodiscard]] bool SameAs(const TVarsRecord& o) const {
    return Values == o.Values &&
           (Zoom == o.Zoom || std::fabs(Zoom - o.Zoom) <= 1e-13 * std::fabs(Zoom));
  }
};

void Fail(const char* what) {
  std::fprintf(stderr, "%s read back differs from what the program held\n", what);
  std::abort();
}

// One of each kind of word the line view shows.
constexpr std::array<CaptureWord, 12> kWords{0x41,       0x00800042, 0x0D,       0x01000010,
                                             0x0A,       0x04012345, 0x00808282, 0x008082A0,
                                             0x00080045, 0x0300ABCD, 0x0000FF31, 0x0A000123};

struct TForms {
  TdlgAbout About;
  TdlgCommSetting CommSetting;
  TdlgFind Find;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Initialize();
  static TForms* forms = new TForms;
  dlgAbout = &forms->About;
  dlgCommSetting = &forms->CommSetting;
  dlgFind = &forms->Find;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string iniFile = uMain::GetIniFileName();
  fuzz::WriteFile(iniFile, fuzz::Bytes(data, size));
  std::remove(uMain::GetKeyIniFileName().c_str());

  TVarsRecord held;
  CCommParam heldComm;
  std::vector<std::string> heldHistory;
  {
    auto form = std::make_unique<TfrmMain>();
    frmMain = form.get();
    form->show();
    dlgFind->FormShow();
    for (CaptureWord w : kWords)
      gLogAnalyzer->AddData(w);
    if (gDrawingManager != nullptr) {
      gDrawingManager->Reanalyze();
      gDrawingManager->Draw();
    }
    // The ring view on and off: its size comes from the file.
    form->ActionRingExecute();
    form->ActionRingExecute();
    held = TVarsRecord::Of(*gGlobalVars);
    heldComm.Assign(form->CommParam());
    for (int i = 0; i < gHistory->Count(); ++i)
      heldHistory.push_back(gHistory->GetItem(i));
    form.reset();
    frmMain = nullptr;
  }

  CGlobalVars vars;
  vars.Load(iniFile);
  if (!TVarsRecord::Of(vars).SameAs(held))
    Fail("Vars");
  CCommParam comm;
  comm.LoadFromIni(iniFile);
  if (comm.ToText() != heldComm.ToText() || comm.FTimeStamp != heldComm.FTimeStamp)
    Fail("Comm");
  CHistory history;
  history.Load(iniFile);
  for (int i = 0; i < CHistory::kMaxFiles; ++i) {
    if (history.GetItem(i) != (i < static_cast<int>(heldHistory.size()) ? heldHistory[i] : ""))
      Fail("FileHistory");
  }
  return 0;
}
