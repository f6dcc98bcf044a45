/*
 * Tests the settings-file reader and writer against real files in a temporary folder. The read
 * tests load one shared sample, written once with LF and once with CRLF line ends, and check typed
 * lookups, defaults and names matched without regard to case. The write tests start from fixed
 * bytes, call the write, delete and erase methods, and compare the exact bytes of the file
 * afterwards. Each write is already on disk when the call returns, so a fresh IniFile on the same
 * path is used to confirm what was stored. Further cases cover missing, unreadable or garbled
 * files, byte order marks, lone CR line ends, links, permissions and a write that fails part way.
 */
#include "platform/files/IniFile.h"

#include "platform/files/FileStream.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using platform::IniFile;
using testsupport::ReadFileBytes;
using testsupport::TempFolder;
using testsupport::WriteFileBytes;

// One settings file written with either line end.
std::string WithLineEnds(std::string text, bool crlf) {
  // With crlf false the text is returned unchanged.
  if (!crlf)
    return text;
  std::string out;
  for (char c : text) {
    // Each '\n' gets a '\r' put before it, so "A=1\n" becomes "A=1\r\n".
    if (c == '\n')
      out += '\r';
    out += c;
  }
  return out;
}

// The "[vars]" header is lower case while the tests ask for "Vars", so every read of this section
// also checks that section names ignore case.
const char* const kSample =
    "; written by hand\n"
    "[Main]\n"
    "Top=5\n"
    "\n"
    "[vars]\n"
    "Dec=42\n"
    "Neg=-17\n"
    "Hex=0x0F00\n"
    "HexUpper=0XFF\n"
    "Dollar=$10\n"
    "Spaced =  7  \n"
    "Max=2147483647\n"
    "Min=-2147483648\n"
    "TooBig=2147483648\n"
    "Huge=99999999999999999999999\n"
    "HexTooBig=0x100000000\n"
    "HexAll=0xFFFFFFFF\n"
    "Word=abc\n"
    "Tail=12abc\n"
    "Empty=\n"
    "OnlyHex=0x\n"
    "Zero=0\n"
    "One=1\n"
    "Two=2\n"
    "MinusOne=-1\n"
    "Yes=yes\n"
    "Half=0.5\n"
    "Five=5\n"
    "Exp=1e3\n"
    "Comma=0,5\n"
    "NaN=nan\n"
    "Inf=inf\n"
    "Overflow=1e999\n"
    "Text= hello world \n"
    "MixedCase=first\n"
    "mixedcase=second\n"
    "NoEquals\n"
    "[Other]\n"
    "Dec=1\n";

// The bool parameter picks the line ends of the sample: false for LF, true for CRLF, so every read
// test runs on both files.
class IniReadTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    FFile = FFolder.File("pelidrom.ini");
    // Written again for each test, so no test sees what another left behind.
    WriteFileBytes(FFile, WithLineEnds(kSample, GetParam()));
  }
  TempFolder FFolder;
  std::string FFile;
};

TEST_P(IniReadTest, IntegersAndDefaults) {
  const IniFile ini(FFile);
  // Worked values: "0x0F00" is 3840, "$10" is 16, and "Spaced =  7  " gives 7, so spaces around
  // key and value are trimmed. "0xFFFFFFFF" fills 32 bits and reads as -1, but "0x100000000" needs
  // 33 bits and gives the default; in decimal, 2147483648 is past the int range and gives the
  // default too. Min is written as -2147483647 - 1 because the literal 2147483648 does not fit in
  // an int.
  struct Case {
    const char* section;
    const char* key;
    int expected;
  } cases[] = {
      {"Vars", "Dec", 42},
      {"VARS", "dec", 42},  // section and key without regard to case
      {"Vars", "Neg", -17},
      {"Vars", "Hex", 3840},
      {"Vars", "HexUpper", 255},
      {"Vars", "Dollar", 16},
      {"Vars", "Spaced", 7},
      {"Vars", "Max", 2147483647},
      {"Vars", "Min", -2147483647 - 1},
      {"Vars", "TooBig", -99},
      {"Vars", "Huge", -99},
      {"Vars", "HexTooBig", -99},
      {"Vars", "HexAll", -1},
      {"Vars", "Word", -99},
      {"Vars", "Tail", -99},
      {"Vars", "Empty", -99},
      {"Vars", "OnlyHex", -99},
      {"Vars", "Missing", -99},
      {"Vars", "NoEquals", -99},
      {"Vars", "Half", -99},
      {"Main", "Top", 5},
      {"Other", "Dec", 1},
      {"Nowhere", "Dec", -99},
  };
  // The streamed section and key name the failing case in the test output.
  for (const Case& c : cases)
    EXPECT_EQ(ini.ReadInteger(c.section, c.key, -99), c.expected) << c.section << "/" << c.key;
}

TEST_P(IniReadTest, BooleansAndFloats) {
  const IniFile ini(FFile);
  // Any integer other than 0 is true, including 2, -1 and a hex value; "yes" is no integer, so
  // both defaults come back unchanged.
  EXPECT_FALSE(ini.ReadBool("Vars", "Zero", true));
  EXPECT_TRUE(ini.ReadBool("Vars", "One", false));
  EXPECT_TRUE(ini.ReadBool("Vars", "Two", false));
  EXPECT_TRUE(ini.ReadBool("Vars", "MinusOne", false));
  EXPECT_TRUE(ini.ReadBool("Vars", "Hex", false));
  EXPECT_TRUE(ini.ReadBool("Vars", "Yes", true));
  EXPECT_FALSE(ini.ReadBool("Vars", "Yes", false));
  EXPECT_TRUE(ini.ReadBool("Vars", "Missing", true));

  // Only finite numbers with a '.' decimal point are read: "1e3" gives 1000 and "Dec=42" gives
  // 42.0, while a comma, nan, inf, an overflowing 1e999, a word or an empty value all give the
  // 9.25 default.
  struct Case {
    const char* key;
    double expected;
  } cases[] = {
      {"Half", 0.5},   {"Five", 5.0},   {"Exp", 1000.0},   {"Dec", 42.0},
      {"Comma", 9.25}, {"NaN", 9.25},   {"Inf", 9.25},     {"Overflow", 9.25},
      {"Word", 9.25},  {"Empty", 9.25}, {"Missing", 9.25},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ini.ReadFloat("Vars", c.key, 9.25), c.expected) << c.key;
}

TEST_P(IniReadTest, StringsSectionsAndKeyOrder) {
  const IniFile ini(FFile);
  // Spaces at both ends of the value are dropped; the one between the words stays.
  EXPECT_EQ(ini.ReadString("Vars", "Text", "x"), "hello world");
  EXPECT_EQ(ini.ReadString("Vars", "MIXEDCASE", "x"), "first");  // the first of equal keys
  EXPECT_EQ(ini.ReadString("Vars", "Empty", "x"), "");
  EXPECT_EQ(ini.ReadString("Vars", "Missing", "x"), "x");
  // SectionExists ignores case; "Comm" is no section of the sample.
  EXPECT_TRUE(ini.SectionExists("MAIN"));
  EXPECT_FALSE(ini.SectionExists("Comm"));
  EXPECT_TRUE(ini.ValueExists("main", "top"));
  // Keys are looked up only within the named section: "Dec" exists elsewhere, but not under Main.
  EXPECT_FALSE(ini.ValueExists("Main", "Dec"));
  EXPECT_EQ(ini.ReadSection("Other"), std::vector<std::string>{"Dec"});
  const std::vector<std::string> keys = ini.ReadSection("Vars");
  // 31 keys in file order: "NoEquals" has no '=' and is left out, while "MixedCase" and
  // "mixedcase" are both listed even though a read finds only the first.
  ASSERT_EQ(keys.size(), 31u);
  EXPECT_EQ(keys.front(), "Dec");
  EXPECT_EQ(keys[8], "TooBig");
  EXPECT_EQ(keys.back(), "mixedcase");
}

INSTANTIATE_TEST_SUITE_P(LineEnds, IniReadTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "CrLf" : "Lf"; });

class IniWriteTest : public ::testing::Test {
 protected:
  TempFolder FFolder;
  // Only a path; the file exists once a test writes it.
  std::string FFile = FFolder.File("pelidrom.ini");
};

// None of these throws: a missing path, a folder where the file should be, and garbled bytes all
// read as an empty file, so defaults come back.
TEST_F(IniWriteTest, MissingOrUnreadableFileGivesDefaults) {
  const IniFile missing(FFolder.File("absent.ini"));
  EXPECT_EQ(missing.ReadInteger("Vars", "Dec", 12), 12);
  EXPECT_FALSE(missing.SectionExists("Vars"));

  std::filesystem::create_directory(FFolder.File("folder.ini"));
  const IniFile folder(FFolder.File("folder.ini"));
  EXPECT_EQ(folder.ReadInteger("Vars", "Dec", 12), 12);

  const char bytes[] = "\0\x01\xff[Vars\n=\n==\n[]\nDec\n\xfe=\x80\n";
  // sizeof bytes - 1 keeps the embedded zero bytes and drops only the terminator, which a
  // std::string made from the pointer alone would cut at the first zero.
  WriteFileBytes(FFile, std::string(bytes, sizeof bytes - 1));
  const IniFile garbage(FFile);
  EXPECT_EQ(garbage.ReadInteger("Vars", "Dec", 12), 12);
  EXPECT_EQ(garbage.ReadString("", "", "d"), "d");
}

// With no file, sections appear in the order first written and keys in write order, a blank line
// parts two sections, bools are stored as 1 and 0, and lines end in LF.
TEST_F(IniWriteTest, NewFileListsKeysInWriteOrder) {
  IniFile ini(FFile);
  ini.WriteInteger("Vars", "B", 2);
  ini.WriteInteger("Vars", "A", 1);
  ini.WriteBool("Main", "On", true);
  ini.WriteBool("Vars", "Off", false);
  ini.WriteFloat("Vars", "Zoom", 0.25);
  ini.WriteString("Main", "Name", "a b");
  EXPECT_EQ(ReadFileBytes(FFile), "[Vars]\nB=2\nA=1\nOff=0\nZoom=0.25\n\n[Main]\nOn=1\nName=a b\n");
}

// Lines the writer does not own, such as comments, "odd line" and "Top = 5" with its spaces, come
// back byte for byte.
TEST_F(IniWriteTest, WritingKeepsOtherLinesAndAppendsAtSectionEnd) {
  WriteFileBytes(FFile,
                 "; comment\n"
                 "[Main]\n"
                 "Top = 5\n"
                 "# note\n"
                 "odd line\n"
                 "\n"
                 "[VARS]\n"
                 "DisplayFontSize=10\n"
                 "Unknown=keep\n"
                 "\n"
                 "[Comm]\n"
                 "Baud=9600");  // no line end at the end of the file
  IniFile ini(FFile);
  ini.WriteInteger("vars", "DISPLAYFONTSIZE", 14);  // matched without regard to case
  ini.WriteInteger("Vars", "PrintFontSize", 30);    // new: after the section's last key
  ini.WriteInteger("Main", "Left", 1);              // new: after "Top", before the comment
  ini.WriteInteger("Comm", "Parity", 0);            // new, at the end of the file
  ini.WriteString("FileHistory", "File0", "/a.pbin");
  // A changed key keeps its spelling and the "[VARS]" header keeps its case. A new key goes right
  // after the section's last key line, so "Left" lands before "# note". The last line "Baud=9600"
  // gets a line end before "Parity" is added, and the new section follows a blank line.
  EXPECT_EQ(ReadFileBytes(FFile),
            "; comment\n"
            "[Main]\n"
            "Top = 5\n"
            "Left=1\n"
            "# note\n"
            "odd line\n"
            "\n"
            "[VARS]\n"
            "DisplayFontSize=14\n"
            "Unknown=keep\n"
            "PrintFontSize=30\n"
            "\n"
            "[Comm]\n"
            "Baud=9600\n"
            "Parity=0\n"
            "\n"
            "[FileHistory]\n"
            "File0=/a.pbin\n");
  // Read through a new object, so the value comes from the file and not from what the writer held.
  EXPECT_EQ(IniFile(FFile).ReadInteger("Vars", "DisplayFontSize", 0), 14);
}

TEST_F(IniWriteTest, CrLfFileStaysCrLf) {
  WriteFileBytes(FFile, "[Vars]\r\nA=1\r\n\r\n[Main]\r\nB=2\r\n");
  IniFile ini(FFile);
  ini.WriteInteger("Vars", "A", 3);
  ini.WriteInteger("Vars", "C", 4);
  // Both the changed line and the added one end in CRLF, like the rest of the file.
  EXPECT_EQ(ReadFileBytes(FFile), "[Vars]\r\nA=3\r\nC=4\r\n\r\n[Main]\r\nB=2\r\n");
}

TEST_F(IniWriteTest, LinesEndAtCrLfLfOrALoneCr) {
  using namespace std::string_literals;
  // Read: no value holds a line break. Written back (one key changed, one added), every line
  // ends as the first line did, and what the program held reads back the same.
  struct Case {
    const char* name;
    // std::string with the s literals lets a case hold a zero byte, which a const char* would cut
    // short.
    std::string before;
    std::string a;  // [S] a
    std::string b;  // [S] b
    std::string after;
  } cases[] = {
      {"CrLf", "[S]\r\na=1\r\nb=x y\r\n", "1", "x y", "[S]\r\na=3\r\nb=x y\r\nc=4\r\n"},
      {"Lf", "[S]\na=1\nb=x y\n", "1", "x y", "[S]\na=3\nb=x y\nc=4\n"},
      {"LoneCrInALine", "[S]\na=/B & c.pbin\r\0b=\r\nb=2\n"s, "/B & c.pbin", "2",
       "[S]\na=3\n\0b=\nb=2\nc=4\n"s},
      {"CrAtTheEnd", "[S]\r\na=1\r\nb=2\r", "1", "2", "[S]\r\na=3\r\nb=2\r\nc=4\r\n"},
      {"CrOnly", "[S]\ra=1\rb=2\r\r[T]\rd=5\r", "1", "2", "[S]\ra=3\rb=2\rc=4\r\r[T]\rd=5\r"},
      {"CrOnlyWithoutLastEnd", "[S]\ra=1\rb=2", "1", "2", "[S]\ra=3\rb=2\rc=4\r"},
      {"CrThenCrLf", "[S]\r\na=1\r\r\nb=2\r\n", "1", "2", "[S]\r\na=3\r\n\r\nb=2\r\nc=4\r\n"},
  };
  // In LoneCrInALine the CR after "c.pbin" ends the line of a, so the following line with its zero
  // byte is not taken as b, which reads "2". Because the first line ends in LF, every line written
  // back ends in LF. In CrThenCrLf a CR followed by CRLF counts as two line ends, leaving an empty
  // line.
  for (const Case& c : cases) {
    WriteFileBytes(FFile, c.before);
    IniFile ini(FFile);
    EXPECT_EQ(ini.ReadString("S", "a", "-"), c.a) << c.name;
    EXPECT_EQ(ini.ReadString("S", "b", "-"), c.b) << c.name;
    const std::string heldB = ini.ReadString("S", "b", "-");
    ini.WriteInteger("S", "a", 3);
    ini.WriteInteger("S", "c", 4);
    // Writing back the value just read must leave b's line as it was, apart from its line end.
    ini.WriteString("S", "b", heldB);
    EXPECT_EQ(ReadFileBytes(FFile), c.after) << c.name;
    const IniFile reread(FFile);
    EXPECT_EQ(reread.ReadString("S", "b", "-"), heldB) << c.name;
    EXPECT_EQ(reread.ReadInteger("S", "c", 0), 4) << c.name;
  }
}

// DeleteKey("a", "X") removes x=1 from [A] regardless of case, and EraseSection removes "[B]" and
// z=3 up to the next header, keeping "; c", which sits before [B]. A missing key or section leaves
// the file as it was.
TEST_F(IniWriteTest, DeleteKeyAndEraseSection) {
  WriteFileBytes(FFile, "[A]\nx=1\ny=2\n; c\n[B]\nz=3\n[C]\nw=4\n");
  IniFile ini(FFile);
  ini.DeleteKey("a", "X");
  ini.EraseSection("b");
  ini.DeleteKey("C", "missing");
  ini.EraseSection("missing");
  EXPECT_EQ(ReadFileBytes(FFile), "[A]\ny=2\n; c\n[C]\nw=4\n");
}

TEST_F(IniWriteTest, ReplacingKeepsPermissionsAndFollowsLinks) {
  const std::string real = FFolder.File("real.ini");
  WriteFileBytes(real, "[Vars]\nA=1\n");
  ::chmod(real.c_str(), 0640);
  // FFile is a link to real.ini, so the write must go through to the target.
  std::filesystem::create_symlink(real, FFile);
  IniFile(FFile).WriteInteger("Vars", "A", 2);
  EXPECT_TRUE(std::filesystem::is_symlink(FFile));
  EXPECT_EQ(ReadFileBytes(real), "[Vars]\nA=2\n");
  struct stat st {};
  ASSERT_EQ(::stat(real.c_str(), &st), 0);
  // The mask 07777 compares the permission bits together with setuid, setgid and sticky, so none
  // may be added or dropped.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FFolder.Path()),
                          std::filesystem::directory_iterator()),
            2);
}

TEST_F(IniWriteTest, FailedWriteRaisesAndKeepsTheOldFile) {
  // The folder "missing" is never made, so the write cannot create the file.
  IniFile noFolder(FFolder.File("missing/pelidrom.ini"));
  try {
    noFolder.WriteInteger("Vars", "A", 1);
    FAIL() << "no error";
  } catch (const platform::FileError& e) {
    EXPECT_EQ(e.FileName(), FFolder.File("missing/pelidrom.ini"));
    // The path appears both in FileName() and in the message.
    EXPECT_NE(std::string(e.what()).find("missing/pelidrom.ini"), std::string::npos);
  }

  // A file system that takes no more than 64 bytes per file stands in for a full disk.
  const std::string old = "[Vars]\nA=1\n[Main]\nB=2\n";
  WriteFileBytes(FFile, old);
  IniFile ini(FFile);
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Past RLIMIT_FSIZE the kernel sends SIGXFSZ, which by default ends the process; ignored, the
  // over-long write fails with an error instead.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  bool raised = false;
  try {
    // The new content is the 22 old bytes plus a 106-byte line, well over the 64-byte limit.
    ini.WriteString("Vars", "Long", std::string(100, 'x'));
  } catch (const platform::FileError&) {
    raised = true;
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_TRUE(raised);
  EXPECT_EQ(ReadFileBytes(FFile), old);
}

TEST_F(IniWriteTest, ByteOrderMarkIsSkippedAndKept) {
  // The mark hides nothing: the first section is found and written in place, not appended again.
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  } cases[] = {
      {"Lf", "\xEF\xBB\xBF[Vars]\nA=1\n[Main]\nB=2\n",
       "\xEF\xBB\xBF[Vars]\nA=3\nC=4\n[Main]\nB=2\n"},
      {"CrLf", "\xEF\xBB\xBF[Vars]\r\nA=1\r\n", "\xEF\xBB\xBF[Vars]\r\nA=3\r\nC=4\r\n"},
      {"KeyFirst", "\xEF\xBB\xBF; note\n[vars]\nA=1\n", "\xEF\xBB\xBF; note\n[vars]\nA=3\nC=4\n"},
      {"NoMark", "[Vars]\nA=1\n", "[Vars]\nA=3\nC=4\n"},
  };
  // KeyFirst puts a comment line between the mark and "[vars]", and its lower-case header is kept
  // on writing.
  for (const Case& c : cases) {
    WriteFileBytes(FFile, c.before);
    IniFile ini(FFile);
    EXPECT_TRUE(ini.SectionExists("Vars")) << c.name;
    EXPECT_EQ(ini.ReadInteger("Vars", "A", 0), 1) << c.name;
    ini.WriteInteger("Vars", "A", 3);
    ini.WriteInteger("Vars", "C", 4);
    EXPECT_EQ(ReadFileBytes(FFile), c.after) << c.name;
  }
  // Only a mark at the very start is one.
  WriteFileBytes(FFile, "[Main]\n\xEF\xBB\xBF[Vars]\nA=1\n");
  // After the first line the mark is ordinary bytes, so that line is no "[Vars]" header.
  EXPECT_FALSE(IniFile(FFile).SectionExists("Vars"));
}

TEST_F(IniWriteTest, AValueIsWrittenUpToItsFirstLineBreak) {
  WriteFileBytes(FFile, "[Find]\n0=old\n\n[Comm]\nBaudrate=9600\n");
  struct Case {
    std::string value;
    std::string stored;
  } cases[] = {
      {"41\n[Comm]\nBaudrate=5", "41"},
      {"41\r\n[Comm]", "41"},
      {"41\r[Comm]", "41"},
      {"\n[Comm]", ""},
      {"a=b [c]", "a=b [c]"},
  };
  for (const Case& c : cases) {
    // From the second pass on, key "1" already exists, so the same expected bytes also show it is
    // replaced in place, not duplicated.
    IniFile ini(FFile);
    ini.WriteString("Find", "0", c.value);
    ini.WriteString("Find", "1", c.value);  // a new key too
    EXPECT_EQ(ReadFileBytes(FFile),
              "[Find]\n0=" + c.stored + "\n1=" + c.stored + "\n\n[Comm]\nBaudrate=9600\n")
        << c.stored;
    const IniFile reread(FFile);
    EXPECT_EQ(reread.ReadString("Find", "1", "x"), c.stored);
    // [Comm] still holds 9600 and [Find] exactly two keys, so no line from a value became a
    // section or key.
    EXPECT_EQ(reread.ReadInteger("Comm", "Baudrate", 0), 9600);
    EXPECT_EQ(reread.ReadSection("Find"), (std::vector<std::string>{"0", "1"}));
  }
  // A new section gets one line per key as well.
  IniFile ini(FFile);
  ini.WriteString("FileHistory", "File0", "/a\n[Vars]\nNumOfCol=1");
  EXPECT_EQ(IniFile(FFile).ReadString("FileHistory", "File0", ""), "/a");
  EXPECT_FALSE(IniFile(FFile).SectionExists("Vars"));
}

}  // namespace
