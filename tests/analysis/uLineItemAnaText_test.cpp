#include "analysis/CaptureFixture.h"
#include "analysis/uLineItemAna.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace words;

// The table pins each unit's range. Under 1000 the value is plain ms. Under 60000 it is seconds
// with a three-digit millisecond fraction. Under 3600000 it is minutes with a two-digit seconds
// fraction, so 90000 is 1 min 30 s, or "1.30". Above that it is hours and minutes: 16777215 is 4 h
// 39 min, or "4.39".
TEST(LineTextFunctions, IdleTextAndUnit) {
  struct Case {
    std::uint32_t Ms;
    const char* Value;
    const char* Unit;
  } cases[] = {
      {0, "0", "ms"},           {999, "999", "ms"},       {1000, "1.000", "sec"},
      {1005, "1.005", "sec"},   {1050, "1.050", "sec"},   {1500, "1.500", "sec"},
      {12345, "12.345", "sec"}, {59999, "59.999", "sec"}, {60000, "1.00", "min"},
      {61000, "1.01", "min"},   {90000, "1.30", "min"},   {3599999, "59.59", "min"},
      {3600000, "1.00", "hou"}, {3900000, "1.05", "hou"}, {16777215, "4.39", "hou"},
  };
  for (const Case& c : cases) {
    // A fresh line for each case keeps the unit of an earlier case from leaking through.
    CLineItemAna line;
    EXPECT_EQ(line.IdleText(Idle(c.Ms)), c.Value) << c.Ms;
    // IdleText leaves the unit in IdleUnitText as a side effect, so it is read after the call.
    EXPECT_EQ(line.IdleUnitText, c.Unit) << c.Ms;
  }
}

TEST(LineTextFunctions, FractionsPaddingAndClockFields) {
  EXPECT_EQ(uLineItemAna::TwoDigitFraction(0), ".00");
  EXPECT_EQ(uLineItemAna::TwoDigitFraction(5), ".05");
  EXPECT_EQ(uLineItemAna::TwoDigitFraction(59), ".59");
  EXPECT_EQ(uLineItemAna::ThreeDigitFraction(5), ".005");
  EXPECT_EQ(uLineItemAna::ThreeDigitFraction(50), ".050");
  EXPECT_EQ(uLineItemAna::ThreeDigitFraction(500), ".500");

  // PadText fills with spaces or cuts to the width, and the width counts bytes. The two-byte
  // string fits in 3 with one space, and a width of 0 gives an empty string.
  EXPECT_EQ(CLineItemAna::PadText("CR", 3), "CR ");
  EXPECT_EQ(CLineItemAna::PadText("12.345", 3), "12.");
  EXPECT_EQ(CLineItemAna::PadText("", 2), "  ");
  EXPECT_EQ(CLineItemAna::PadText("\x81\xA0", 3), "\x81\xA0 ");
  EXPECT_EQ(CLineItemAna::PadText("abcdef", 4), "abcd");
  EXPECT_EQ(CLineItemAna::PadText("ab", 0), "");

  // 25 December 13:07 as a minute stamp; the clock fields sit 6 bits lower than in a second stamp.
  const CaptureWord minute = 0x03319347;
  EXPECT_EQ(CLineItemAna::HourText(minute << 6), "13");
  EXPECT_EQ(CLineItemAna::MinuteText(minute << 6), "07");
  const CaptureWord second = SecondStamp(3, 9, 5, 7);
  EXPECT_EQ(CLineItemAna::HourText(second), "09");
  EXPECT_EQ(CLineItemAna::MinuteText(second), "05");
  EXPECT_EQ(CLineItemAna::HourText(0x3F000), "63");
}

// Upper and Lower are the two rows expected after the "before" entry. VisibleIdle and VisibleTime
// decide whether idle words and stamps take a column.
struct TRowCase {
  const char* Name;
  TViewStyle Style;
  bool VisibleIdle;
  bool VisibleTime;
  std::vector<CaptureWord> Words;
  const char* Upper;
  const char* Lower;
};

// gtest prints a case by its name through this, not by its raw fields.
void PrintTo(const TRowCase& c, std::ostream* out) {
  *out << c.Name;
}

std::vector<TRowCase> RowCases() {
  const TViewStyle hex = TViewStyle::Hex;
  const TViewStyle dec = TViewStyle::Dec;
  const TViewStyle ascii = TViewStyle::Ascii;
  const TViewStyle kanji = TViewStyle::Kanji;
  const TViewStyle kanjiBin = TViewStyle::KanjiBin;
  // Hex columns are 3 wide and filled on the row of the word's direction, with blanks on the other
  // row. Ascii and Dec columns are 4 wide, as is Kanji once time stamps are visible. Idle columns
  // put the value on the upper row and the unit on the lower, each cut to 3 characters. Stamps put
  // the hour on the upper row and the minute on the lower.
  return {
      {"HexSdThenRd", hex, false, false, {Sd(0x41), Rd(0x0D)}, " 41   ", "    0D"},
      {"HexErrorsAndSignalsNotShown", hex, false, false, {0x003FFF41}, " 41", "   "},
      {"AsciiCr", ascii, false, false, {Sd(0x0D)}, " CR ", "    "},
      {"AsciiHighByte", ascii, false, false, {Sd(0xE9)}, " $E9", "    "},
      {"AsciiBlankSign", ascii, false, false, {Rd(0x20)}, "    ", " \x81\xA0 "},
      {"AsciiNamesCutToThree", ascii, false, false, {Sd(0x7F), Sd(0x41)}, " DEL A  ", "        "},
      {"Dec", dec, false, false, {Sd(255), Rd(7)}, " 255    ", "     7  "},
      {"KanjiExportsHex", kanji, false, false, {Sd(0x82), Sd(0xA0)}, " 82 A0", "      "},
      {"KanjiBinExportsHex", kanjiBin, false, false, {Rd(0x41)}, "   ", " 41"},
      {"KanjiWithTimeStampsTakesThree", kanji, false, true, {Sd(0x82)}, " 82 ", "    "},
      {"IdleSecondsCut", hex, true, false, {Idle(1500)}, " 1.5", " sec"},
      {"IdleMilliseconds", hex, true, false, {Idle(999)}, " 999", " ms "},
      {"IdleTwelveSeconds", dec, true, false, {Idle(12345)}, " 12.", " sec"},
      {"IdleHours", ascii, true, false, {Idle(3900000)}, " 1.0", " hou"},
      {"MinuteStamp", hex, false, true, {MinuteStamp(12, 24, 4, 13)}, " 04 ", " 13 "},
      {"SecondStamp", hex, false, true, {SecondStamp(3, 12, 34, 56)}, " 12 ", " 34 "},
      {"HiddenWordsAddNoColumn",
       hex,
       false,
       false,
       {Sd(0x41), Idle(2000), SecondStamp(1, 2, 3, 4), kOther, Rd(0x42)},
       " 41   ",
       "    42"},
      {"Mixed",
       hex,
       true,
       true,
       {Sd(0x41), Idle(60000), Rd(0xFF), SecondStamp(1, 23, 59, 0)},
       " 41  1.0     23 ",
       "     min FF  59 "},
  };
}

class TextRowTest : public CaptureFixture, public ::testing::WithParamInterface<TRowCase> {};

TEST_P(TextRowTest, RowsOfOneLine) {
  const TRowCase& c = GetParam();
  // The style is passed as its underlying byte value.
  FVars->SetViewStyle(static_cast<std::uint8_t>(c.Style));
  FVars->SetVisibleIdle(c.VisibleIdle);
  FVars->SetVisibleTime(c.VisibleTime);
  Feed(c.Words);
  // A single line guarantees that item 0 covers every word fed.
  ASSERT_EQ(gLineItemAnaHolder->GetCount(), 1);
  std::optional<CLineItemAna> line = gLineItemAnaHolder->GetItem(0);
  // The row list starts non-empty to show that GetTextLines appends and keeps what is already
  // there.
  std::vector<std::string> rows{"before"};
  line->GetTextLines(rows);
  EXPECT_EQ(rows, (std::vector<std::string>{"before", c.Upper, c.Lower}));
}

INSTANTIATE_TEST_SUITE_P(Formats, TextRowTest, ::testing::ValuesIn(RowCases()),
                         [](const auto& info) { return std::string(info.param.Name); });

using TextRowsTest = CaptureFixture;

TEST_F(TextRowsTest, EmptyLineAddsNothingWhateverItsRange) {
  FVars->NumOfCol = 2;
  Feed({Sd(1), Sd(2), Idle(5), kOther});
  ASSERT_EQ(gLineItemAnaHolder->GetCount(), 2);
  std::optional<CLineItemAna> line = gLineItemAnaHolder->GetItem(1);
  EXPECT_EQ(line->Record(), (TLineRecord{3, 3, 0}));
  std::vector<std::string> rows;
  line->GetTextLines(rows);
  EXPECT_TRUE(rows.empty());
}

// Sixteen bytes alternating Sd and Rd take 16 columns of 3, so each row is 48 characters: even
// bytes on the upper row, odd bytes on the lower.
TEST_F(TextRowsTest, FullHexLineGivesRowsOf48Bytes) {
  std::vector<CaptureWord> w;
  for (std::uint32_t i = 0; i < 16; ++i)
    w.push_back(i % 2 ? Rd(i) : Sd(i));
  Feed(w);
  std::vector<std::string> rows;
  gLineItemAnaHolder->GetItem(0)->GetTextLines(rows);
  ASSERT_EQ(rows.size(), 2U);
  EXPECT_EQ(rows[0], " 00    02    04    06    08    0A    0C    0E   ");
  EXPECT_EQ(rows[1], "    01    03    05    07    09    0B    0D    0F");
}

// The 1000 hidden idle words between two shown bytes add no column, so the line still has two.
TEST_F(TextRowsTest, LongRangeOfHiddenWordsIsReadThrough) {
  std::vector<CaptureWord> w{Sd(0xAA)};
  w.insert(w.end(), 1000, Idle(3));
  w.push_back(Rd(0xBB));
  Feed(w);
  std::vector<std::string> rows;
  gLineItemAnaHolder->GetItem(0)->GetTextLines(rows);
  EXPECT_EQ(rows, (std::vector<std::string>{" AA   ", "    BB"}));
}

}  // namespace
