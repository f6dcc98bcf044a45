/*
 * Tests CCommParam: its defaults, the short text from ToText, Assign, and the "Comm" section that
 * LoadFromIni reads and SaveToIni writes. File tests write raw ini text with Write into a
 * temporary folder, load it, and check all six fields through ExpectFields.
 */
#include "link/uCommParam.h"

#include "support/BoxSim.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// The expected values of the six fields, in the order ExpectFields compares them: rate, data bits,
// parity code, stop-bit code, time-stamp mode and custom flag.
struct Fields {
  std::uint32_t baudrate;
  int byteSize, parity, stopBits, timeStamp;
  bool custom;
};

void ExpectFields(const CCommParam& p, const Fields& f) {
  EXPECT_EQ(p.FBaudrate, f.baudrate);
  EXPECT_EQ(p.FByteSize, f.byteSize);
  EXPECT_EQ(p.FParity, f.parity);
  EXPECT_EQ(p.FStopBits, f.stopBits);
  EXPECT_EQ(p.FTimeStamp, f.timeStamp);
  EXPECT_EQ(p.FCustom, f.custom);
}

class CommParamFileTest : public ::testing::Test {
 protected:
  void Write(const std::string& text) { std::ofstream(FFile, std::ios::binary) << text; }

  boxsim::TempFolder FDir;
  std::string FFile = FDir.File("pelidrom.ini");
};

TEST(CommParamTest, CreatedWithTheDefaults) {
  CCommParam p;
  ExpectFields(p, {9600, 8, 0, 0, 0, false});
  EXPECT_EQ(p.ToText(), "9600-8-N-1");
}

// In the text, parity codes 0, 1 and 2 show as N, O and E, and stop-bit codes 0, 1 and 2 show as
// 1, 1.5 and 2. FCustom puts "CUSTOM" in place of the rate. Per these cases, parity 5 shows as N
// and stop code 7 as 1.5. 263 & 0xFF is 7, so the byte-size setter gets 7.
TEST(CommParamTest, ShortText) {
  struct Case {
    std::uint32_t baudrate;
    int byteSize, parity, stopBits;
    bool custom;
    const char* text;
  } cases[] = {
      {9600, 8, 0, 0, false, "9600-8-N-1"},
      {9600, 7, 2, 2, true, "CUSTOM-7-E-2"},
      {115200, 8, 1, 1, false, "115200-8-O-1.5"},
      {300, 5, 5, 7, false, "300-5-N-1.5"},  // codes a hand-edited file can bring
      {3000000000u, 8, 0, 0, false, "3000000000-8-N-1"},
      {19200, 263 & 0xFF, 0, 2, false, "19200-7-N-2"},
  };
  for (const Case& c : cases) {
    CCommParam p;
    p.SetBaudrate(c.baudrate);
    p.SetByteSize(static_cast<std::uint8_t>(c.byteSize));
    p.SetParity(static_cast<std::uint8_t>(c.parity));
    p.SetStopBits(static_cast<std::uint8_t>(c.stopBits));
    p.FCustom = c.custom;
    EXPECT_EQ(p.ToText(), c.text);
  }
}

TEST(CommParamTest, AssignCopiesAllFieldsFromItsOwnClassOnly) {
  CCommParam source;
  source.SetBaudrate(115200);
  source.SetByteSize(7);
  source.SetParity(2);
  source.SetStopBits(1);
  source.SetTimeStamp(2);
  source.FCustom = true;
  CCommParam target;
  target.Assign(source);
  ExpectFields(target, {115200, 7, 2, 1, 2, true});

  // Other is a TPersistent but not a CCommParam, so assigning it must leave every field as it was.
  class Other : public platform::TPersistent {};
  target.Assign(Other());
  ExpectFields(target, {115200, 7, 2, 1, 2, true});
}

TEST_F(CommParamFileTest, MissingFileOrSectionGivesTheDefaults) {
  CCommParam p;
  // The 1200 set here is replaced by 9600 even when no file exists, so loading resets missing
  // values to the defaults. A file holding only another section does the same.
  p.SetBaudrate(1200);
  p.LoadFromIni(FFile);  // no file
  ExpectFields(p, {9600, 8, 0, 0, 0, false});
  Write("[Main]\nBaudrate=1200\n");
  p.LoadFromIni(FFile);
  ExpectFields(p, {9600, 8, 0, 0, 0, false});
  EXPECT_EQ(p.ToText(), "9600-8-N-1");
}

// Section and key names match in any case. Values keep their low eight bits: bytesize 263 gives 7
// and timestamp 258 gives 2. Baudrate -1294967296 plus 2^32 gives 3000000000, and ByteSIze -1
// gives 255.
TEST_F(CommParamFileTest, ReadsKeysWithoutRegardToCaseAndKeepsTheLowEightBits) {
  struct Case {
    const char* section;
    Fields expected;
  } cases[] = {
      {"[Comm]\nBaudrate=38400\nByteSIze=7\nParity=1\nStopBits=2\nCustom=1\nTimeStamp=1\n",
       {38400, 7, 1, 2, 1, true}},
      {"[comm]\nbaudrate=4800\nbytesize=263\nPARITY=5\nstopbits=7\ncustom=0\ntimestamp=258\n",
       {4800, 7, 5, 7, 2, false}},
      // Values that do not parse give the defaults.
      {"[Comm]\nBaudrate=fast\nByteSIze=\nParity=x\nStopBits=1.5\nCustom=yes\nTimeStamp=-\n",
       {9600, 8, 0, 0, 0, false}},
      {"[Comm]\nBaudrate=-1294967296\nByteSIze=-1\n", {3000000000u, 255, 0, 0, 0, false}},
  };
  for (const Case& c : cases) {
    Write(c.section);
    CCommParam p;
    p.LoadFromIni(FFile);
    ExpectFields(p, c.expected);
  }
}

// SaveToIni keeps the existing "[Main]" section, adds a blank line, and writes "[Comm]" keys in
// the fixed order Baudrate, ByteSIze, Parity, StopBits, Custom, TimeStamp, with ByteSIze spelled
// as it stands.
TEST_F(CommParamFileTest, WritesTheSectionInKeyOrderAndReadsItBack) {
  Write("[Main]\nLeft=3\n");
  CCommParam p;
  p.SetBaudrate(57600);
  p.SetByteSize(7);
  p.SetParity(2);
  p.SetStopBits(2);
  p.SetTimeStamp(1);
  p.FCustom = true;  // the rate stays kept behind the custom rate
  p.SaveToIni(FFile);
  EXPECT_EQ(boxsim::ReadFile(FFile),
            "[Main]\nLeft=3\n\n[Comm]\nBaudrate=57600\nByteSIze=7\nParity=2\nStopBits=2\n"
            "Custom=1\nTimeStamp=1\n");
  CCommParam q;
  q.LoadFromIni(FFile);
  ExpectFields(q, {57600, 7, 2, 2, 1, true});
  EXPECT_EQ(q.ToText(), "CUSTOM-7-E-2");

  q.FCustom = false;
  // A rate above 2^31 must come back unchanged from the file.
  q.SetBaudrate(3000000000u);
  q.SaveToIni(FFile);
  CCommParam r;
  r.LoadFromIni(FFile);
  ExpectFields(r, {3000000000u, 7, 2, 2, 1, false});
}

}  // namespace
