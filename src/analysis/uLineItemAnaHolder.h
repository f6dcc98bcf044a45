#pragma once

#include "analysis/uLineItemAna.h"
#include "analysis/uLineItemHolder.h"
#include "capture/uPeliData.h"

#include <cstdint>

// The capture's display lines, ending with the line being filled. Rebuilt by the sink from the
// store after a change of the splitting, after a load and when the ring view is left.
class CLineItemAnaHolder : public CLineItemHolder {
 public:
  CLineItemAnaHolder();
  ~CLineItemAnaHolder() override;

  // One empty line; gNextWordIndex 0 and no search hit. Under Lock() or alone.
  void Clear() override;
  // Gives the next stored word to Current; a line that ends is followed by a new Current.
  // Under Lock(), or by the rebuilding thread while FRebuilding keeps the capture thread off.
  void AddWord(CaptureWord w);
  // The first line at or after the search hit, -1 when none is. Takes Lock() per batch of
  // lines: lines before the end never change, so the scan needs no single long hold.
  [[nodiscard]] std::int32_t FindHitLine() const;

  // The line being filled; always the last line of the list too.
  CLineItemAna Current;

 private:
  // The list's copy of Current, kept in step word by word.
  TLineRecord* FCurrentRecord = nullptr;
};

extern CLineItemAnaHolder* gLineItemAnaHolder;
