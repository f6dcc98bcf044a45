#pragma once

#include "ui/uMain.h"

// Shows the hourglass for as long as it lives, so the cursor comes back however the slow
// operation ends.
class TWaitScope {
 public:
  explicit TWaitScope(TfrmMain& form) : FForm(form) { FForm.BeginWait(); }
  ~TWaitScope() { FForm.EndWait(); }
  TWaitScope(const TWaitScope&) = delete;
  TWaitScope& operator=(const TWaitScope&) = delete;

 private:
  TfrmMain& FForm;
};
