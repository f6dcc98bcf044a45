/*
 * Checks the capture-word helpers of uPeliData against tables of cases: the text ByteToText gives
 * a word under each view style, how the predicates and Low24/LowByte split a 32-bit word, which
 * words IsVisible shows under the idle and time settings, the CharName table, and the order of
 * kSignalBits. The fixture makes its own CGlobalVars the global settings for each test, so the
 * view style and visibility settings the loops change reach the code under test. Every loop
 * streams the word in hex with a failure, so the failing row can be found.
 */
#include "capture/uPeliData.h"

#include "settings/uGlobalVars.h"

#include <gtest/gtest.h>

namespace {

class PeliDataTest : public ::testing::Test {
 protected:
  // SetUp and TearDown bracket each test, so the global pointer refers to FVars only while it
  // lives and no later test reads a destroyed fixture.
  void SetUp() override { gGlobalVars = &FVars; }
  void TearDown() override { gGlobalVars = nullptr; }
  CGlobalVars FVars;
};

TEST_F(PeliDataTest, ByteToTextByStyle) {
  // Only the low byte is rendered: 0x0038000D under Ascii gives CR, the name of 0x0D, though its
  // error bits are set. Kanji and KanjiBin print hex like Hex, as does style 9, outside the named
  // styles; Ascii shows bytes from 0x80 up as $ and two hex digits.
  struct Case {
    TViewStyle style;
    CaptureWord word;
    const char* text;
  } cases[] = {
      {TViewStyle::Ascii, 0x41, "A"},
      {TViewStyle::Dec, 0x41, "65"},
      {TViewStyle::Hex, 0x41, "41"},
      {TViewStyle::Kanji, 0x41, "41"},
      {TViewStyle::KanjiBin, 0x41, "41"},
      {TViewStyle::Ascii, 0x0038000D, "CR"},
      {TViewStyle::Ascii, 0x20, "\x81\xA0"},
      {TViewStyle::Ascii, 0x7F, "DEL"},
      {TViewStyle::Ascii, 0x80, "$80"},
      {TViewStyle::Ascii, 0xFF, "$FF"},
      {TViewStyle::Dec, 0xFF, "255"},
      {TViewStyle::Hex, 0x00, "00"},
      {static_cast<TViewStyle>(9), 0xAB, "AB"},
  };
  for (const Case& c : cases) {
    // The style is kept as a byte, so the enum goes through a cast; setting it anew for each row
    // keeps rows independent of their order.
    FVars.SetViewStyle(static_cast<std::uint8_t>(c.style));
    EXPECT_EQ(uPeliData::ByteToText(c.word), c.text) << std::hex << c.word;
  }
}

TEST(PeliDataPredicates, WordTable) {
  // The top byte picks the kind: 0x00 data, 0x01 idle, 0x0A firmware version reply, 0xCF command
  // form reply, while 0x03 and 0x07 are none of them. In the low 24 bits, bit 19 is parity, bit 20
  // framing and bit 21 overrun, and HasError is any of these. Bit 23 set means RD and clear means
  // SD, so even idle words count as SD. Error bits are read from any kind: 0x03319347 has 0x31
  // there, which is bits 16, 20 and 21, so it has framing and overrun but no parity.
  struct Case {
    CaptureWord word;
    bool data, idle, firm, cmdForm, sd, rd, error, parity, framing, overrun;
    std::uint32_t low24, lowByte;
  } cases[] = {
      // word       data   idle   firm   cmd    sd     rd     err    par    frm    ovr
      {0x00000041, true, false, false, false, true, false, false, false, false, false, 0x41, 0x41},
      {0x00800041, true, false, false, false, false, true, false, false, false, false, 0x800041,
       0x41},
      {0x0038000D, true, false, false, false, true, false, true, true, true, true, 0x38000D, 0x0D},
      {0x00080000, true, false, false, false, true, false, true, true, false, false, 0x80000, 0},
      {0x00100000, true, false, false, false, true, false, true, false, true, false, 0x100000, 0},
      {0x00200000, true, false, false, false, true, false, true, false, false, true, 0x200000, 0},
      // bits 16-18 and 22 carry no meaning: no error, no direction
      {0x00470000, true, false, false, false, true, false, false, false, false, false, 0x470000, 0},
      {0x00FFFFFF, true, false, false, false, false, true, true, true, true, true, 0xFFFFFF, 0xFF},
      {0x01000000, false, true, false, false, true, false, false, false, false, false, 0, 0},
      {0x01000005, false, true, false, false, true, false, false, false, false, false, 5, 5},
      {0x0A000123, false, false, true, false, true, false, false, false, false, false, 0x123, 0x23},
      {0xCF000001, false, false, false, true, true, false, false, false, false, false, 1, 1},
      {0x07000000, false, false, false, false, true, false, false, false, false, false, 0, 0},
      {0x03319347, false, false, false, false, true, false, true, false, true, true, 0x319347,
       0x47},
  };
  using namespace uPeliData;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.word);
    EXPECT_EQ(IsDataWord(c.word), c.data);
    EXPECT_EQ(IsIdleWord(c.word), c.idle);
    EXPECT_EQ(IsFirmVersionReply(c.word), c.firm);
    EXPECT_EQ(IsCmdFormReply(c.word), c.cmdForm);
    EXPECT_EQ(IsSd(c.word), c.sd);
    EXPECT_EQ(IsRd(c.word), c.rd);
    EXPECT_EQ(HasError(c.word), c.error);
    EXPECT_EQ(IsParityError(c.word), c.parity);
    EXPECT_EQ(IsFramingError(c.word), c.framing);
    EXPECT_EQ(IsOverrun(c.word), c.overrun);
    EXPECT_EQ(Low24(c.word), c.low24);
    EXPECT_EQ(LowByte(c.word), c.lowByte);
  }
}

TEST_F(PeliDataTest, VisibilityBySettings) {
  // A data word always shows. An idle word shows only with visible-idle on and its low 24 bits,
  // the gap, at least the idle time. Words of kinds 0x03 and 0x04 show only with visible-time on,
  // and box replies and commands never show, whatever the settings.
  struct Case {
    bool visibleIdle;
    int idleTime;
    bool visibleTime;
    CaptureWord word;
    bool visible;
  } cases[] = {
      {false, 1, false, 0x00000041, true},                                       // data: always
      {true, 5, true, 0x00FFFFFF, true},    {true, 5, false, 0x01000005, true},  // gap 5 >= 5
      {true, 5, false, 0x01000004, false},                                       // gap 4 < 5
      {true, 0, false, 0x01000000, true},    // threshold 0: every gap
      {true, -1, false, 0x01FFFFFF, false},  // -1 compares as the largest unsigned number
      {false, 0, true, 0x01000005, false},   // idle off, whatever the time setting
      {false, 0, true, 0x03319347, true},   {false, 0, true, 0x04000000, true},
      {true, 0, false, 0x03319347, false},  {true, 0, false, 0x04123456, false},
      {true, 0, true, 0x0A000123, false},  // box replies and commands: never
      {true, 0, true, 0xCF000001, false},   {true, 0, true, 0x07000000, false},
      {true, 0, true, 0x02000001, false},   {true, 0, true, 0xFF000000, false},
  };
  for (const Case& c : cases) {
    FVars.SetVisibleIdle(c.visibleIdle);
    FVars.SetIdleTime(c.idleTime);
    FVars.SetVisibleTime(c.visibleTime);
    EXPECT_EQ(uPeliData::IsVisible(c.word), c.visible)
        << std::hex << c.word << std::dec << " idle " << c.visibleIdle << "/" << c.idleTime
        << " time " << c.visibleTime;
  }
}

// Index 0x20 holds its own two-byte entry, so the loop over printable characters starts at 33 and
// stops before 0x7F, which is named DEL.
TEST(PeliDataCharName, Table) {
  const char* const controls[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                    "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                    "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                    "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
  for (int i = 0; i < 32; ++i)
    EXPECT_EQ(uPeliData::CharName[i], controls[i]) << i;
  EXPECT_EQ(uPeliData::CharName[0x20], "\x81\xA0");
  for (int i = 33; i < 127; ++i)
    EXPECT_EQ(uPeliData::CharName[i], std::string(1, static_cast<char>(i))) << i;
  EXPECT_EQ(uPeliData::CharName[65], "A");
  EXPECT_EQ(uPeliData::CharName[0x7F], "DEL");
}

TEST(PeliDataSignals, LevelBitsInSignalOrder) {
  // SD, RD, RS, CS, DR, CD, ER, CI
  const CaptureWord expected[8] = {0x8000, 0x4000, 0x0100, 0x0200, 0x0400, 0x2000, 0x0800, 0x1000};
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(uPeliData::kSignalBits[static_cast<std::size_t>(i)], expected[i]) << i;
}

}  // namespace
