#pragma once

#include <cstdint>

// The base of a display line.
class CLineItem {};

// What a line list keeps of each display line: a range of word indices, its count of shown
// words and its redraw flag. The words stay in the store and the drawing and export scratch
// fields live only in the CLineItemAna being worked on, so a line costs 16 bytes.
struct TLineRecord {
  std::int32_t First = 0;
  std::int32_t Last = 0;
  std::int32_t Count = 0;
  bool Complete = false;

  friend bool operator==(const TLineRecord&, const TLineRecord&) = default;
};
