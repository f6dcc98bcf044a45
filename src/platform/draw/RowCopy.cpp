/*
 * Copies pixel rows between pictures or within one, ordering the copies so that overlapping rows
 * are read before they are overwritten.
 */
#include "platform/draw/RowCopy.h"

#include <algorithm>
#include <cstring>

namespace platform {

void CopyRows(uchar* to, qsizetype toStride, const uchar* from, qsizetype fromStride, int count,
              std::size_t bytes, int shift) {
  const auto copy = [&](int begin, int end) {
    for (int row = begin; row < end; ++row)
      std::memmove(to + row * toStride, from + row * fromStride, bytes);
  };
  if (shift <= 0) {
    copy(0, count);
    return;
  }
  // With count 5 and shift 2 this copies rows 3-4, then 1-2, then 0.
  for (int end = count; end > 0; end -= shift)
    copy(std::max(0, end - shift), end);
}

}  // namespace platform
