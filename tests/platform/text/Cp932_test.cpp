#include "platform/text/Cp932.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::Cp932ToQString;
using platform::QStringToCp932;

TEST(Cp932, DecodesTheRowsOfTheCodePage) {
  struct Case {
    const char* bytes;
    const char16_t* text;
  } cases[] = {
      {"\x82\xA0", u"\u3042"},  // hiragana a
      {"\x81\xA0", u"\u25A1"},  // the white square that names the blank
      {"\x88\x9F", u"\u4E9C"},  // first kanji of level 1
      {"\x87\x40", u"\u2460"},  // NEC row 13: circled one
      {"\xFA\x40", u"\u2170"},  // IBM extension: small roman one
      {"\xED\x40", u"\u7E8A"},  // NEC-selected IBM extension
      {"\xB1", u"\uFF71"},      // half-width katakana
      {"\x5C\x7E", u"\\~"},     // backslash and tilde, not yen and overline
      {"A\x82\xA0"
       "B",
       u"A\u3042B"},                            // mixed with ASCII
      {"\x80", u"\u30FB"},                      // no character
      {"\xA0\xFD\xFF", u"\u30FB\u30FB\u30FB"},  // one mark per byte
      {"A\x82", u"A\u30FB"},                    // a lead byte without its trail
      {"\x82\x20", u"\u30FB "},                 // a lead byte before a byte outside the trail range
      {"\x85\x40"
       "A",
       u"\u30FB"
       "A"},  // an unassigned pair is one mark
      {"", u""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Cp932ToQString(c.bytes), QString::fromUtf16(c.text)) << c.bytes;
}

// The converter's own answer for every byte below 0x80, read past a pair that forces the slow
// path, must be the code point itself: that is what the ASCII shortcut relies on.
TEST(Cp932, AsciiBytesAreTheirOwnCodePoints) {
  for (int b = 0; b < 0x80; ++b) {
    const char byte = static_cast<char>(b);
    const std::string viaConverter = std::string("\x82\xA0") + byte;
    const QString text = Cp932ToQString(viaConverter);
    ASSERT_EQ(text.size(), 2) << b;
    EXPECT_EQ(text[1].unicode(), b);
    EXPECT_EQ(Cp932ToQString(std::string(1, byte)), QString(QChar(b))) << b;
  }
}

TEST(Cp932, EncodesAndRefusesWhatHasNoCode) {
  EXPECT_EQ(QStringToCp932(QString::fromUtf16(u"\u3042A\u2460")), std::string("\x82\xA0"
                                                                              "A\x87\x40"));
  EXPECT_EQ(QStringToCp932(QString()), std::string());
  EXPECT_EQ(QStringToCp932(QString::fromUtf16(u"A\u20AC")), std::nullopt);     // euro sign
  EXPECT_EQ(QStringToCp932(QString::fromUtf16(u"\U0001F600")), std::nullopt);  // beyond the BMP
}

TEST(Cp932, FileNamesInUtf8BecomeCodePageTextWithAMarkForWhatHasNone) {
  struct Case {
    const char* utf8;
    std::string cp932;
  } const cases[] = {
      {"/data/capture.pbin", "/data/capture.pbin"},
      {"/data/\xE3\x81\x82.pbin", "/data/\x82\xA0.pbin"},
      // The euro sign and a character beyond the BMP each give one U+30FB.
      {"a\xE2\x82\xAC\xF0\x9F\x98\x80"
       "b",
       "a\x81\x45\x81\x45"
       "b"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::Utf8ToCp932Text(c.utf8), c.cp932) << c.utf8;
}

TEST(Cp932, RoundTripsEveryAssignedPairOfTheKanjiRows) {
  int pairs = 0;
  for (int lead = 0x88; lead <= 0x9F; ++lead) {
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F)
        continue;
      const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
      const QString text = Cp932ToQString(bytes);
      ASSERT_EQ(text.size(), 1);
      if (text[0].unicode() == 0x30FB)
        continue;
      ++pairs;
      EXPECT_EQ(QStringToCp932(text), bytes) << std::hex << lead << ' ' << trail;
    }
  }
  EXPECT_GT(pairs, 4000);
}

TEST(Cp932, KeptTextShowsWhatComesBackAndMarksEveryOtherByte) {
  struct Case {
    std::string bytes;
    const char16_t* text;
  } const cases[] = {
      {"AB", u"AB"},
      {"\x82\xA0\xB1", u"\u3042\uFF71"},
      {"\x82\x20", u"\uF782\uF720"},            // a trail byte outside the trail range
      {"\x82\x7F", u"\uF782\uF77F"},            // ... that is a control character as well
      {"\x85\x40", u"\uF785\uF740"},            // an unassigned pair
      {"\xED\x40", u"\uF7ED\uF740"},            // the NEC-selected code of what 0xFA 0x5C is
      {"\x87\x90", u"\uF787\uF790"},            // the NEC code of what 0x81 0xE0 is
      {"\x82", u"\uF782"},                      // a lead byte at the end
      {"\x80\xA0\xFD", u"\uF780\uF7A0\uF7FD"},  // bytes without a character
      {"\x0D\x0A\x09", u"\uF70D\uF70A\uF709"},  // control characters never break the text
      {"\x82\x82\x41", u"\uFF42A"},             // a trail byte may be a lead byte
      {"", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::Cp932ToKeptText(c.bytes), QString::fromUtf16(c.text)) << c.bytes;
    EXPECT_EQ(platform::KeptTextToCp932(QString::fromUtf16(c.text)), c.bytes) << c.bytes;
  }
  // Typed text converts as the page codes it; a marked byte may stand anywhere in it.
  EXPECT_EQ(platform::KeptTextToCp932(QString::fromUtf16(u"\u3042\uF782 x")),
            std::string("\x82\xA0\x82 x"));
  EXPECT_EQ(platform::KeptTextToCp932(QString::fromUtf16(u"\uF782\u20AC")), std::nullopt);
}

TEST(Cp932, KeptTextGivesBackEveryByteAndEveryPair) {
  for (int first = 1; first <= 0xFF; ++first) {
    for (int second = 0; second <= 0xFF; ++second) {
      const std::string bytes =
          second == 0 ? std::string(1, static_cast<char>(first))
                      : std::string{static_cast<char>(first), static_cast<char>(second)};
      const QString text = platform::Cp932ToKeptText(bytes);
      ASSERT_EQ(platform::KeptTextToCp932(text), bytes) << std::hex << first << ' ' << second;
    }
  }
}

}  // namespace
