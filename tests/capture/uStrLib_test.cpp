/*
 * Tests the string and container helpers: TCommaStr tokenising, BeforeSeparator and
 * AfterSeparator, the CFifo of unowned pointers, ChangeFileExt, and the file names placed beside
 * the executable. TCommaStr is used as the search uses it: set FSeparator, call SetText, then take
 * GetNext while Remaining is at least 1. GetNext moves FRest on and counts tokens in FCount.
 */
#include "capture/uStrLib.h"

#include "capture/uFileNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

struct SplitCase {
  const char* separator;
  const char* text;
  std::vector<std::string> tokens;
};

// Splits the way the search does: a token, then Remaining says whether another follows.
std::vector<std::string> Split(TCommaStr& s) {
  std::vector<std::string> tokens;
  while (s.Remaining() >= 1)
    tokens.push_back(s.GetNext());
  return tokens;
}

TEST(CommaStrTest, SplitTable) {
  // After a match GetNext skips one character and trims what follows, so a longer separator leaves
  // its tail behind: "xabyab" split by "ab" gives "x", then from "byab" gives "by", then "b".
  const SplitCase cases[] = {
      {" ", "41 42 43", {"41", "42", "43"}},
      {" ", "41   42", {"41", "42"}},      // blanks after a separator are trimmed
      {" ", " 41 42", {"", "41", "42"}},   // the text itself is not trimmed
      {" ", "41 42 ", {"41", "42"}},       // a blank at the end gives no token
      {" ", "41 \t\r\n42", {"41", "42"}},  // controls are trimmed like blanks
      {" ", "41", {"41"}},
      {" ", "", {}},
      {",", "41 42 43", {"41 42 43"}},  // the separator of creation, left unchanged
      {",", "1,2,,3", {"1", "2", "", "3"}},
      {",", "1, 2", {"1", "2"}},
      {"ab", "xabyab", {"x", "by", "b"}},  // one character skipped: "b" starts each rest
  };
  for (const SplitCase& c : cases) {
    TCommaStr s;
    s.FSeparator = c.separator;
    s.SetText(c.text);
    EXPECT_EQ(s.FText, c.text);
    EXPECT_EQ(Split(s), c.tokens) << '"' << c.text << "\" by \"" << c.separator << '"';
    // FCount counts the tokens taken since SetText, which resets it, as the next test shows.
    EXPECT_EQ(s.FCount, static_cast<std::int32_t>(c.tokens.size()));
    EXPECT_EQ(s.Remaining(), 0);
  }
}

TEST(CommaStrTest, StateAndEmptyRest) {
  TCommaStr s;
  EXPECT_EQ(s.FSeparator, ",");
  EXPECT_EQ(s.GetNext(), "");  // never set
  EXPECT_EQ(s.FCount, 0);
  s.FSeparator = " ";
  s.SetText("41 42 43");
  EXPECT_EQ(s.GetNext(), "41");
  EXPECT_EQ(s.FRest, "42 43");
  // Remaining is the length of FRest: "42 43" is five characters.
  EXPECT_EQ(s.Remaining(), 5);
  EXPECT_EQ(s.GetNext(), "42");
  EXPECT_EQ(s.GetNext(), "43");
  EXPECT_EQ(s.Remaining(), 0);
  EXPECT_EQ(s.GetNext(), "");  // an empty rest changes nothing
  EXPECT_EQ(s.FCount, 3);
  s.SetText("7");
  EXPECT_EQ(s.FCount, 0);
  EXPECT_EQ(s.FText, "7");
}

TEST(StrLibTest, SeparatorFunctions) {
  // BeforeSeparator gives the text before the first match, or all of it when there is none.
  // AfterSeparator gives the text after the match, again skipping only one character ("1ab2" split
  // by "ab" gives "b2"), or an empty string when there is none. An empty separator never matches.
  struct Case {
    const char* sep;
    const char* s;
    const char* before;
    const char* after;
  } cases[] = {
      {",", "a,b,c", "a", "b,c"}, {",", "abc", "abc", ""}, {",", ",x", "", "x"},
      {",", "x,", "x", ""},       {"", "abc", "abc", ""},  {"ab", "1ab2", "1", "b2"},
      {"ab", "1a2", "1a2", ""},   {" ", "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(uStrLib::BeforeSeparator(c.sep, c.s), c.before) << c.sep << "|" << c.s;
    EXPECT_EQ(uStrLib::AfterSeparator(c.sep, c.s), c.after) << c.sep << "|" << c.s;
  }
}

TEST(FifoTest, FirstInFirstOutWithoutOwnership) {
  // The fifo holds pointers without owning them. Pop on an empty fifo gives nullptr, a popped
  // pointer pushed again comes out last, and Clear leaves the pointed-to values alone.
  CFifo<int> fifo;
  EXPECT_EQ(fifo.Pop(), nullptr);  // empty: nothing, no error
  int a = 1, b = 2, c = 3;
  fifo.Push(&a);
  fifo.Push(&b);
  fifo.Push(&c);
  EXPECT_EQ(fifo.Count(), 3);
  EXPECT_EQ(fifo.Items(), (std::vector<const int*>{&a, &b, &c}));
  EXPECT_EQ(fifo.Pop(), &a);
  fifo.Push(&a);
  EXPECT_EQ(fifo.Pop(), &b);
  EXPECT_EQ(fifo.Pop(), &c);
  EXPECT_EQ(fifo.Pop(), &a);
  EXPECT_EQ(fifo.Pop(), nullptr);
  fifo.Push(&b);
  fifo.Clear();
  EXPECT_EQ(fifo.Count(), 0);
  EXPECT_EQ(b, 2);
}

TEST(FileNamesTest, ChangeFileExtReplacesOnlyTheLastExtensionOfTheName) {
  // Only a dot in the last path component starts an extension, and the last such dot counts:
  // "trace.tar.gz" keeps ".tar", "a.b/trace" gains an extension, and a name starting with a dot
  // loses the whole name.
  struct Case {
    const char* Name;
    const char* Expected;
  } cases[] = {
      {"trace", "trace.pbin"},
      {"trace.txt", "trace.pbin"},
      {"trace.pbin", "trace.pbin"},
      {"a.b/trace", "a.b/trace.pbin"},
      {"/log/run.1/trace.tar.gz", "/log/run.1/trace.tar.pbin"},
      {"/log/.hidden", "/log/.pbin"},
      {"trace.", "trace.pbin"},
      {"", ".pbin"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(uStrLib::ChangeFileExt(c.Name, ".pbin"), c.Expected) << c.Name;
}

TEST(FileNamesTest, BesideTheExecutable) {
  // The expected folder is the canonical build directory with a trailing slash, so links in its
  // path do not spoil the compare.
  const std::string folder =
      std::filesystem::canonical(std::filesystem::path(MONITOR_BINARY_DIR)).string() + "/";
  EXPECT_EQ(uStrLib::GetAppPath(), folder);
  EXPECT_EQ(uMain::GetIniFileName(), folder + "pelidrom.ini");
  EXPECT_EQ(uMain::GetKeyIniFileName(), folder + "key.ini");
  EXPECT_EQ(uMain::GetTempBitmapFileName(), folder + "tmp.bmp");
}

}  // namespace
