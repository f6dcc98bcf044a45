#pragma once

#include "analysis/uLogAnalyzerSuper.h"
#include "capture/uPeliData.h"

#include <cstdint>
#include <string>

// The normal sink: stores arriving words and splits them into display lines, or in the ring
// display mode hands them to the ring and the ring view. It owns nothing; it works on gVMemory,
// gLineItemAnaHolder, gRingMemory and gRingView, under the capture lock of the line list
// (CLineItemHolder::Lock, where the locking order is written down). AddData runs on the capture
// thread, everything else on the main thread, also while a capture runs.
class CLogAnalyzer : public CLogAnalyzerSuper {
 public:
  CLogAnalyzer() = default;
  CLogAnalyzer(const CLogAnalyzer&) = delete;
  CLogAnalyzer& operator=(const CLogAnalyzer&) = delete;

  // The store's word count; the ring's words are not counted.
  [[nodiscard]] std::int32_t GetCount() override;
  // Drops the word while the store reports a failed page write, except in the ring mode.
  void AddData(CaptureWord w) override;

  // Empties the lines, the store and, when it exists, the ring (not the ring view).
  void Clear();
  // Raises platform::FileError when the file cannot be opened; the store is then empty and the
  // list holds one empty line. False when only the words before a failure were loaded; the lines
  // then hold those.
  bool LoadFromFile(const std::string& fileName);
  // Raises platform::FileError when the file cannot be created; false when not every word could
  // be written.
  bool SaveToFile(const std::string& fileName);
  // Splits every stored word again, after a change of the splitting or of the shown words.
  void Reanalyze();
  // Re-splits the store and appends the ring's words, oldest first; the display mode has been
  // set back from Ring before, and the ring and the ring view are freed only after it.
  void MergeRing();

 private:
  // A word went to the ring and the ring has not been merged since. Words arriving after the
  // display mode has left Ring but before the merge go to the ring too, so that the store keeps
  // the order of capture. Guarded by the capture lock.
  bool FRingPending = false;
};

extern CLogAnalyzer* gLogAnalyzer;
