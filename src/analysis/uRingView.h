#pragma once

#include "capture/uPeliData.h"

// The ring view: the data bytes of a ring capture as text rows of a fixed screen, overwritten
// row by row. Only the entry the sinks use is here so far; its rows and painting join it here.
class CRingView {
 public:
  CRingView() = default;
  CRingView(const CRingView&) = delete;
  CRingView& operator=(const CRingView&) = delete;

  // Takes one word; runs on the capture thread, under the capture list's lock when the normal
  // sink calls it.
  void AddWord(CaptureWord w);
  // Brings the view's bitmap up to date when needed and shows it; main thread only.
  void Paint();
};

// Exists only while the ring view is on.
extern CRingView* gRingView;
