#pragma once

#include "analysis/uLineItem.h"
#include "capture/uPeliData.h"
#include "platform/draw/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CCanvas;
class CDrawParameter;
class CLineItemHolder;

// One display line: a contiguous range First..Last of word indices of the store with the number
// of shown words in it. The list keeps lines as TLineRecord; a CLineItemAna is the line being
// filled (the splitter's state) or a copy taken from the list to draw or export it. Final: lines
// are held and copied by value, so nothing may derive from it, though its cells draw virtually.
class CLineItemAna final : public CLineItem {
 public:
  CLineItemAna() = default;
  explicit CLineItemAna(const TLineRecord& record)
      : Count(record.Count), First(record.First), Last(record.Last), Complete(record.Complete) {}

  // Gives the next word of the stream to this line, which must be the list's Current: the new
  // line that follows once this one has ended, nothing while it goes on.
  [[nodiscard]] std::optional<CLineItemAna> Add(CaptureWord w);
  [[nodiscard]] bool IsAtOrAfterHit() const;

  [[nodiscard]] TLineRecord Record() const { return {First, Last, Count, Complete}; }

  // Sets the flag here and, for a copy taken with CLineItemHolder::GetItem, in the list too,
  // unless the list has been rebuilt since.
  void SetComplete(bool complete);

  // Appends the upper (SD) and the lower (RD) row; nothing when the line shows no word.
  void GetTextLines(std::vector<std::string>& lines);
  // The same rows into the given strings, which are emptied first; false when the line shows no
  // word. Lets the export reuse two buffers for every line.
  bool GetTextRows(std::string& upper, std::string& lower);

  [[nodiscard]] static std::string ByteText(CaptureWord w);
  // The value text of an idle gap; its unit is left in IdleUnitText.
  [[nodiscard]] std::string IdleText(CaptureWord w);
  // S left-aligned in Width columns (Width at most 4): filled with blanks or cut.
  [[nodiscard]] static std::string PadText(std::string_view s, int width);
  [[nodiscard]] static std::string HourText(std::uint32_t x);
  [[nodiscard]] static std::string MinuteText(std::uint32_t x);

  // Drawing (uLineItemAnaDraw.cpp), main thread only, in the line's own coordinates: the
  // surface's offset is at the row's left end for the header and at the header's right edge
  // for the body. DrawBody reads the words from the store and marks a full line Complete.
  void DrawHead(CCanvas& Canvas, std::int32_t LineIndex, const CDrawParameter& DP);
  void DrawBody(CCanvas& Canvas, const CDrawParameter& DP);
  void DrawHeadText(CCanvas& Canvas, std::string_view Text, std::int32_t Step);
  void DrawLineState(CCanvas& Canvas, const platform::Rect& R, CaptureWord W,
                     const CDrawParameter& DP);
  void DrawSignal(CCanvas& Canvas, const platform::Rect& R, CaptureWord Bit, CaptureWord Levels,
                  const CDrawParameter& DP);
  virtual void DrawCell(CCanvas& Canvas, const platform::Rect& R, bool Selected, CaptureWord W,
                        const CDrawParameter& DP);
  virtual void DrawDataCell(CCanvas& Canvas, const platform::Rect& R, bool Selected, CaptureWord W,
                            const CDrawParameter& DP);
  virtual void DrawIdleCell(CCanvas& Canvas, const platform::Rect& R, bool Selected, CaptureWord W,
                            const CDrawParameter& DP);
  virtual void DrawSecondStampCell(CCanvas& Canvas, const platform::Rect& R, bool Selected,
                                   CaptureWord W, const CDrawParameter& DP);
  virtual void DrawMinuteStampCell(CCanvas& Canvas, const platform::Rect& R, bool Selected,
                                   CaptureWord W, const CDrawParameter& DP);
  virtual void DrawOtherCell(CCanvas& Canvas, const platform::Rect& R, bool Selected, CaptureWord W,
                             const CDrawParameter& DP);
  virtual void DrawCellFrame(CCanvas& Canvas, const platform::Rect& R, bool Selected);

  std::string IdleUnitText;
  std::int32_t Count = 0;
  std::int32_t HeadTextX = 0;
  std::int32_t HeadTextY = 0;
  std::int32_t SignalSlot = 0;
  std::uint32_t SjisLead = 0;
  std::uint32_t SjisTrail = 0;
  bool SjisPair = false;
  std::int32_t First = 0;
  std::int32_t Last = 0;
  bool Complete = false;

 private:
  friend class CLineItemHolder;
  enum class TTake { Goes, Ended, Split };
  TTake Take(CaptureWord w);

  // Where a copy came from, so that SetComplete reaches the list.
  CLineItemHolder* FOwner = nullptr;
  std::int32_t FIndex = -1;
  std::uint32_t FGeneration = 0;
};

// The next word given to a line gets this index: 0 after the list is cleared, the store's word
// count while the list is in step. Guarded with the capture list (CLineItemHolder::Lock).
extern std::int32_t& gNextWordIndex;
// The current search hit, gHitStart..gHitEnd; gHitEnd = -1: no hit, and gHitStart is where the
// next search steps on from. Main thread only.
extern std::int32_t gHitStart;
extern std::int32_t gHitEnd;

namespace uLineItemAna {

// "." and V, with a leading zero below 10: the minutes of an hour or the seconds of a minute.
[[nodiscard]] std::string TwoDigitFraction(std::uint32_t v);
// "." and V as three digits with leading zeros: the milliseconds of a second.
[[nodiscard]] std::string ThreeDigitFraction(std::uint32_t v);

}  // namespace uLineItemAna
