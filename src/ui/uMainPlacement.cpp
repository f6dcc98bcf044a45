// The main window's placement, restored at its first showing and written at its destruction.
#include "ui/uMain.h"

#include "ui/Winplace.h"

void TfrmMain::RestoreWindowPlacement() {
  Winplace::RestoreWindowPlacement(*this);
}

void TfrmMain::SaveWindowPlacement() {
  Winplace::SaveWindowPlacement(*this);
}
