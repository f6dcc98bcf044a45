#pragma once

#include <QtGlobal>

#include <cstddef>

namespace platform {

// Copies `count` rows of `bytes` bytes from the rows at `from`, `fromStride` bytes apart, to the
// rows at `to`, `toStride` bytes apart. Within one picture the rows move `shift` rows down (up
// when negative; 0 between two pictures), and no row is overwritten before it is read: rows
// moving up are copied from the top; rows moving down in blocks of as many rows as they move,
// from the bottom block to the top one, each block from its top row. Walking rows from the
// bottom instead reads a large picture backwards, which the memory serves at half the speed.
// memmove takes care of an overlap within a row.
void CopyRows(uchar* to, qsizetype toStride, const uchar* from, qsizetype fromStride, int count,
              std::size_t bytes, int shift);

}  // namespace platform
