#include "analysis/uRingView.h"

CRingView* gRingView = nullptr;

void CRingView::AddWord(CaptureWord /*w*/) {
  // The view keeps no rows yet.
}

void CRingView::Paint() {
  // Nothing to show until the view keeps rows.
}
