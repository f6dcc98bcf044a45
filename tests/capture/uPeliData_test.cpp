#include "capture/uPeliData.h"

#include "settings/uGlobalVars.h"

#include <gtest/gtest.h>

namespace {

class PeliDataTest : public ::testing::Test {
 protected:
  void SetUp() override { gGlobalVars = &FVars; }
  void TearDown() override { gGlobalVars = nullptr; }
  CGlobalVars FVars;
};

TEST_F(PeliDataTest, ByteToTextByStyle) {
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
    FVars.SetViewStyle(static_cast<std::uint8_t>(c.style));
    EXPECT_EQ(uPeliData::ByteToText(c.word), c.text) << std::hex << c.word;
  }
}

}  // namespace
