/*
 * Tests text-to-number conversion. The Try forms return success and leave the output unchanged on
 * failure. StrToInt and StrToFloat throw EConvertError with a message that quotes the text.
 * FloatToStr prints up to fifteen significant digits.
 */
#include "platform/text/ConvertError.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using namespace platform;

TEST(ConvertErrorTest, IntegerTexts) {
  // Hex is written with 0x, 0X or $, may follow a sign, and is read as a 32-bit pattern:
  // 0xFFFFFFFF gives -1 and 0x80000000 gives INT_MIN. Decimal must fit an int, so 2147483648
  // fails.
  struct Case {
    const char* text;
    bool ok;
    int value;
  } cases[] = {
      {"0", true, 0},
      {"42", true, 42},
      {" 42 ", true, 42},
      {"+7", true, 7},
      {"-7", true, -7},
      {"0x41", true, 65},
      {"0XfF", true, 255},
      {"$1A", true, 26},
      {"-0x10", true, -16},
      {"0xFFFFFFFF", true, -1},
      {"0x80000000", true, std::numeric_limits<int>::min()},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, std::numeric_limits<int>::min()},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"0x100000000", false, 0},
      {"123456789012345678901234567890", false, 0},
      {"", false, 0},
      {" ", false, 0},
      {"-", false, 0},
      {"0x", false, 0},
      {"$", false, 0},
      {"12abc", false, 0},
      {"1 2", false, 0},
      {"+-1", false, 0},
      {"1.5", false, 0},
      {"abc", false, 0},
  };
  for (const Case& c : cases) {
    // The sentinel shows that a failed parse leaves the value untouched.
    int value = 12345;
    EXPECT_EQ(TryStrToInt(c.text, value), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(value, c.ok ? c.value : 12345) << '"' << c.text << '"';
  }
}

TEST(ConvertErrorTest, FloatTexts) {
  // Only '.' is a decimal point. nan, inf, hex and values that overflow, such as 1e999, are
  // refused.
  struct Case {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"0.5", true, 0.5},  {" 2 ", true, 2.0}, {"+1.75", true, 1.75}, {"-0.25", true, -0.25},
      {"1e3", true, 1e3},  {".5", true, 0.5},  {"0,5", false, 0},     {"", false, 0},
      {"abc", false, 0},   {"1.5x", false, 0}, {"nan", false, 0},     {"inf", false, 0},
      {"1e999", false, 0}, {"0x10", false, 0},
  };
  for (const Case& c : cases) {
    double value = 9.0;
    EXPECT_EQ(TryStrToFloat(c.text, value), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(value, c.ok ? c.value : 9.0) << '"' << c.text << '"';
  }
}

// Even empty text is quoted in the message, as ''.
TEST(ConvertErrorTest, FailedConversionsRaiseWithTheText) {
  EXPECT_EQ(StrToInt("0x20"), 32);
  EXPECT_EQ(StrToFloat("1.25"), 1.25);
  try {
    (void)StrToInt("4G");
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'4G' は整数ではありません");
  }
  try {
    (void)StrToInt("");
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'' は整数ではありません");
  }
  try {
    (void)StrToFloat("x.5");
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'x.5' は浮動小数点数ではありません");
  }
}

// Fifteen digits turn 1/3 into fifteen threes. 123456789012345678 switches to an exponent, rounded
// to 1.23456789012346e+17.
TEST(ConvertErrorTest, FloatToStrWritesAPointAndFifteenDigits) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0.5, "0.5"},   {0.25, "0.25"}, {2.0, "2"},
      {1.75, "1.75"}, {0.1, "0.1"},   {1.0 / 3.0, "0.333333333333333"},
      {-1.5, "-1.5"}, {0.0, "0"},     {123456789012345678.0, "1.23456789012346e+17"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FloatToStr(c.value), c.text);
  double back = 0;
  // 0.1+0.2 is slightly above 0.3; printed with fifteen digits it becomes "0.3", which reads back
  // as 0.3.
  ASSERT_TRUE(TryStrToFloat(FloatToStr(0.1 + 0.2), back));
  EXPECT_DOUBLE_EQ(back, 0.3);
}

}  // namespace
