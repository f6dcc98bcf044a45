/*
 * Tests CGlobalVars: its values as constructed, Load from the [Vars] section of an ini file, Save
 * as a new file or in place in an existing one, and the setters and getters that derive or bound
 * values. Take copies the compared fields into a Snapshot so one EXPECT_EQ covers them all, and
 * PrintTo lets gtest print that record when it differs. Load matches section and key names without
 * regard to case, keeps readable values unchecked and uses the default for unreadable or missing
 * ones.
 */
#include "settings/uGlobalVars.h"

#include "platform/files/FileStream.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

namespace {

using testsupport::ReadFileBytes;
using testsupport::TempFolder;
using testsupport::WriteFileBytes;

// The stored and derived fields, compared as one record.
struct Snapshot {
  // The field order matters: kDefaults and the created record are built by aggregate
  // initialisation in this order, and the defaulted operator== compares member by member.
  int DisplayFontSize, PrintFontSize;
  double PreviewZoom;
  int PrintOrient, IdleTime, ViewMode, ViewStyle;
  bool KanjiView, VisibleIdle, VisibleTime, VisibleLineState;
  int VisibleLineStatus;
  bool WrapPageWidth, WrapIdleTime, WrapTarget, SignalNameJis, LineNumber;
  int NumOfCol, RingCol, RingRow;
  std::array<std::string, 8> SignalNames;
  bool operator==(const Snapshot&) const = default;
};

// ViewMode and ViewStyle are read with load() and cast to int, so the record holds plain values it
// can compare and print.
Snapshot Take(const CGlobalVars& v) {
  return {v.DisplayFontSize,
          v.PrintFontSize,
          v.PreviewZoom,
          v.PrintOrient,
          v.IdleTime,
          static_cast<int>(v.ViewMode.load()),
          static_cast<int>(v.ViewStyle.load()),
          v.KanjiView,
          v.VisibleIdle,
          v.VisibleTime,
          v.VisibleLineState,
          v.VisibleLineStatus,
          v.WrapPageWidth,
          v.WrapIdleTime,
          v.WrapTarget,
          v.SignalNameJis,
          v.LineNumber,
          v.NumOfCol,
          v.RingCol,
          v.RingRow,
          v.SignalNames};
}

// gtest finds this by argument-dependent lookup for Snapshot; only the first and last signal names
// are printed.
void PrintTo(const Snapshot& s, std::ostream* os) {
  *os << "{font " << s.DisplayFontSize << "/" << s.PrintFontSize << " zoom " << s.PreviewZoom
      << " orient " << s.PrintOrient << " idle " << s.IdleTime << " mode " << s.ViewMode
      << " style " << s.ViewStyle << " kanji " << s.KanjiView << " vis " << s.VisibleIdle
      << s.VisibleTime << s.VisibleLineState << " status " << s.VisibleLineStatus << " wrap "
      << s.WrapPageWidth << s.WrapIdleTime << s.WrapTarget << " jis " << s.SignalNameJis << " line "
      << s.LineNumber << " col " << s.NumOfCol << " ring " << s.RingCol << "x" << s.RingRow
      << " names " << s.SignalNames[0] << ".." << s.SignalNames[7] << "}";
}

// The two name sets that SetSignalNameJis chooses between, index for index.
const std::array<std::string, 8> kJis{"SD", "RD", "RS", "CS", "DR", "CD", "ER", "CI"};
const std::array<std::string, 8> kEia{"TxD", "RxD", "RTS", "CTS", "DSR", "DCD", "DTR", "RI"};

// The values of a missing file.
const Snapshot kDefaults{12,     30,   0.5,   0,     1,    0,    0,  false, false, false, false,
                         0x0F00, true, false, false, true, true, 16, 80,    24,    kJis};

// FFile is initialised after FFolder because members are built in declaration order; each test
// gets its own folder.
class GlobalVarsTest : public ::testing::Test {
 protected:
  TempFolder FFolder;
  std::string FFile = FFolder.File("pelidrom.ini");
  CGlobalVars FVars;
};

// The constructor does not apply the defaults that Load does: font sizes, zoom and ring size are
// zero, SignalNameJis is false with the EIA names, and LineNumber is true.
TEST_F(GlobalVarsTest, CreatedValues) {
  const Snapshot created{0,      0,    0.0,   0,     1,     0,    0,  false, false, false, false,
                         0x0F00, true, false, false, false, true, 16, 0,     0,     kEia};
  EXPECT_EQ(Take(FVars), created);
  EXPECT_EQ(FVars.DispMode, TDispMode::Normal);
  EXPECT_FALSE(FVars.NoPrinter);
  EXPECT_EQ(FVars.PacketTarget, 0);
}

TEST_F(GlobalVarsTest, MissingFileOrSectionGivesDefaults) {
  FVars.Load(FFolder.File("absent.ini"));
  EXPECT_EQ(Take(FVars), kDefaults);
  // This test program has no printer: applying the orientation failed quietly.
  EXPECT_TRUE(FVars.NoPrinter);

  // The file has sections Main and Varsity but no Vars, so DisplayFontSize=99 is ignored; a fresh
  // object keeps FVars's values from hiding that.
  WriteFileBytes(FFile, "[Main]\nDisplayFontSize=99\n[Varsity]\nNumOfCol=3\n");
  CGlobalVars other;
  other.Load(FFile);
  EXPECT_EQ(Take(other), kDefaults);
}

TEST_F(GlobalVarsTest, SaveWritesTheKeysInOrderAndLoadGivesThemBack) {
  // SetFontSize writes PrintFontSize in Print mode and DisplayFontSize otherwise: 9 goes to the
  // display size, 22 to the print size.
  FVars.SetFontSize(9);
  FVars.DispMode = TDispMode::Print;
  FVars.SetFontSize(22);
  FVars.DispMode = TDispMode::Normal;
  FVars.PreviewZoom = 0.75;
  FVars.SetPrintOrient(1);
  FVars.SetIdleTime(250);
  FVars.ViewMode = TViewMode::Lf;
  FVars.SetViewStyle(4);
  FVars.SetVisibleIdle(true);
  FVars.SetVisibleTime(true);
  FVars.SetVisibleLineState(true);
  // 0xC100 is saved in decimal, as 49408.
  FVars.SetVisibleLineStatus(0xC100);
  FVars.WrapPageWidth = false;
  FVars.WrapIdleTime = true;
  FVars.WrapTarget = true;
  FVars.SetSignalNameJis(false);
  FVars.LineNumber = false;
  FVars.NumOfCol = 32;
  FVars.RingCol = 100;
  FVars.RingRow = 50;
  // Set only to show below that Save does not store it.
  FVars.PacketTarget = 1;
  FVars.Save(FFile);
  // The file order is not the Snapshot order: ViewMode comes before IdleTime and WrapTarget before
  // WrapIdleTime.
  EXPECT_EQ(ReadFileBytes(FFile),
            "[Vars]\n"
            "DisplayFontSize=9\n"
            "PrintFontSize=22\n"
            "PreviewZoom=0.75\n"
            "PrintOrient=1\n"
            "ViewMode=3\n"
            "IdleTime=250\n"
            "ViewStyle=4\n"
            "VisibleIdle=1\n"
            "VisibleTime=1\n"
            "VisibleLineState=1\n"
            "VisibleLineStatus=49408\n"
            "WrapPageWidth=0\n"
            "WrapTarget=1\n"
            "WrapIdleTime=1\n"
            "SignalNameJis=0\n"
            "LineNumber=0\n"
            "NumOfCol=32\n"
            "RingCol=100\n"
            "RingRow=50\n");
  CGlobalVars loaded;
  loaded.Load(FFile);
  EXPECT_EQ(Take(loaded), Take(FVars));
  EXPECT_EQ(loaded.PacketTarget, 0);  // never stored
}

// Keys already present keep their line, value and spelling, numofcol included; the unknown key
// stays; the missing keys are added at the end of the Vars section, ahead of the blank line before
// [Comm]; the other sections are left as they were.
TEST_F(GlobalVarsTest, SaveUpdatesAnExistingFileInPlace) {
  WriteFileBytes(FFile,
                 "[Main]\nLanguage=1\n\n[Vars]\nRingRow=7\nunknown=x\nnumofcol=3\n\n"
                 "[Comm]\nBaudrate=9600\n");
  FVars.Load(FFile);
  EXPECT_EQ(FVars.RingRow, 7);
  EXPECT_EQ(FVars.NumOfCol, 3);
  FVars.Save(FFile);
  EXPECT_EQ(ReadFileBytes(FFile),
            "[Main]\nLanguage=1\n\n[Vars]\nRingRow=7\nunknown=x\nnumofcol=3\n"
            "DisplayFontSize=12\nPrintFontSize=30\nPreviewZoom=0.5\nPrintOrient=0\nViewMode=0\n"
            "IdleTime=1\nViewStyle=0\nVisibleIdle=0\nVisibleTime=0\nVisibleLineState=0\n"
            "VisibleLineStatus=3840\nWrapPageWidth=1\nWrapTarget=0\nWrapIdleTime=0\n"
            "SignalNameJis=1\nLineNumber=1\nRingCol=80\n\n[Comm]\nBaudrate=9600\n");
}

// viewstyle=259 keeps only its low byte, 3, saved back as 3; any non-zero number reads as true and
// "on" as false; 0xFF00 is read as hex; " 12 " is read despite its blanks; an overflowing,
// non-numeric or empty value takes the default; PreviewZoom 5 and IdleTime -1 are kept though out
// of range.
TEST_F(GlobalVarsTest, LoadTakesValuesUncheckedAndUnreadableOnesAsDefaults) {
  WriteFileBytes(FFile,
                 "[VARS]\r\n"
                 "viewstyle=259\r\n"
                 "ViewMode=257\r\n"
                 "VisibleIdle=2\r\n"
                 "VisibleTime=-1\r\n"
                 "VisibleLineState=on\r\n"
                 "PreviewZoom=5\r\n"
                 "VisibleLineStatus=0xFF00\r\n"
                 "IdleTime=-1\r\n"
                 "DisplayFontSize=99999999999\r\n"
                 "PrintFontSize=abc\r\n"
                 "NumOfCol=0\r\n"
                 "RingRow=1000\r\n"
                 "RingCol= 12 \r\n"
                 "SignalNameJis=0\r\n"
                 "LineNumber=\r\n");
  FVars.Load(FFile);
  EXPECT_EQ(FVars.ViewStyle, TViewStyle::Kanji);
  EXPECT_TRUE(FVars.KanjiView);
  EXPECT_EQ(FVars.ViewMode, TViewMode::SeparateTarget);
  EXPECT_TRUE(FVars.VisibleIdle);
  EXPECT_TRUE(FVars.VisibleTime);
  EXPECT_FALSE(FVars.VisibleLineState);
  EXPECT_EQ(FVars.PreviewZoom, 5.0);
  EXPECT_EQ(FVars.VisibleLineStatus, 0xFF00);
  EXPECT_EQ(FVars.IdleTime, -1);
  EXPECT_EQ(FVars.DisplayFontSize, 12);
  EXPECT_EQ(FVars.PrintFontSize, 30);
  EXPECT_EQ(FVars.NumOfCol, 0);
  EXPECT_EQ(FVars.RingRow, 1000);
  EXPECT_EQ(FVars.RingCol, 12);
  EXPECT_FALSE(FVars.SignalNameJis);
  EXPECT_EQ(FVars.SignalNames, kEia);
  EXPECT_TRUE(FVars.LineNumber);

  // The rewrite keeps the file's CRLF endings and the lowercase key, and writes the true read from
  // 2 as 1.
  FVars.Save(FFile);
  CGlobalVars reread;
  reread.Load(FFile);
  EXPECT_TRUE(reread.VisibleIdle);
  EXPECT_NE(ReadFileBytes(FFile).find("VisibleIdle=1\r\n"), std::string::npos);
  EXPECT_NE(ReadFileBytes(FFile).find("viewstyle=3\r\n"), std::string::npos);

  // Load recomputes KanjiView from the new ViewStyle rather than keeping the true from before, and
  // the unreadable zoom falls back to 0.5.
  WriteFileBytes(FFile, "[Vars]\nPreviewZoom=abc\nViewStyle=2\n");
  FVars.Load(FFile);
  EXPECT_EQ(FVars.PreviewZoom, 0.5);
  EXPECT_EQ(FVars.ViewStyle, TViewStyle::Ascii);
  EXPECT_FALSE(FVars.KanjiView);
}

// Save throws platform::FileError when the folder does not exist.
TEST_F(GlobalVarsTest, SaveIntoAMissingFolderRaises) {
  EXPECT_THROW(FVars.Save(FFolder.File("missing/pelidrom.ini")), platform::FileError);
}

// Steps of 0.25 stop at 0.25 below and 2.0 above; a value outside that range, NaN or infinity
// leaves the zoom at 2.0.
TEST_F(GlobalVarsTest, PreviewZoomStaysWithinItsRange) {
  FVars.PreviewZoom = 0.5;
  FVars.SetPreviewZoom(FVars.PreviewZoom - 0.25);
  EXPECT_EQ(FVars.PreviewZoom, 0.25);
  FVars.SetPreviewZoom(FVars.PreviewZoom - 0.25);
  EXPECT_EQ(FVars.PreviewZoom, 0.25);
  FVars.SetPreviewZoom(1.75);
  FVars.SetPreviewZoom(FVars.PreviewZoom + 0.25);
  EXPECT_EQ(FVars.PreviewZoom, 2.0);
  FVars.SetPreviewZoom(FVars.PreviewZoom + 0.25);
  EXPECT_EQ(FVars.PreviewZoom, 2.0);
  for (double refused : {5.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                         std::numeric_limits<double>::infinity()}) {
    FVars.SetPreviewZoom(refused);
    EXPECT_EQ(FVars.PreviewZoom, 2.0) << refused;
  }
}

// GetPreviewZoom bounds the stored value when it is read: anything above 2.0, infinity included,
// gives 2.0; a positive value below 0.25 such as 0.1 is returned as it is; zero, negatives and NaN
// give the default 0.5.
TEST_F(GlobalVarsTest, AStoredZoomOutsideItsRangeIsUsedAtItsLimitOrAsTheDefault) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    double stored;
    double used;
  } cases[] = {
      {0.5, 0.5}, {0.1, 0.1},   {2.0, 2.0},  {2.25, 2.0},  {50.0, 2.0}, {kInf, 2.0},
      {0.0, 0.5}, {-0.25, 0.5}, {-1.0, 0.5}, {-kInf, 0.5}, {kNaN, 0.5},
  };
  for (const Case& c : cases) {
    FVars.PreviewZoom = c.stored;
    EXPECT_EQ(FVars.GetPreviewZoom(), c.used) << c.stored;
  }
  // Loading and saving keep the stored value as it is.
  WriteFileBytes(FFile, "[Vars]\nPreviewZoom=50\n");
  FVars.Load(FFile);
  EXPECT_EQ(FVars.PreviewZoom, 50.0);
  EXPECT_EQ(FVars.GetPreviewZoom(), 2.0);
}

// The value is kept even though no printer takes it; the failure shows only in NoPrinter.
TEST_F(GlobalVarsTest, PrintOrientWithoutPrinter) {
  FVars.SetPrintOrient(2);
  EXPECT_EQ(FVars.PrintOrient, 2);
  EXPECT_TRUE(FVars.NoPrinter);
}

// Only Print mode uses the print size; Ring mode reads and writes the display size like Normal.
TEST_F(GlobalVarsTest, FontSizeFollowsTheDisplayMode) {
  FVars.DisplayFontSize = 12;
  FVars.PrintFontSize = 30;
  struct Case {
    TDispMode mode;
    int read;
  } cases[] = {{TDispMode::Normal, 12}, {TDispMode::Print, 30}, {TDispMode::Ring, 12}};
  for (const Case& c : cases) {
    FVars.DispMode = c.mode;
    EXPECT_EQ(FVars.GetFontSize(), c.read);
  }
  FVars.DispMode = TDispMode::Print;
  FVars.SetFontSize(40);
  FVars.DispMode = TDispMode::Ring;
  FVars.SetFontSize(14);
  EXPECT_EQ(FVars.PrintFontSize, 40);
  EXPECT_EQ(FVars.DisplayFontSize, 14);
}

// The row count is the number of set bits among bits 8 to 15: 0x8100 has bits 8 and 15, giving 2;
// 0x18000 has bits 15 and 16, and only bit 15 counts, giving 1; -1 gives 8.
TEST_F(GlobalVarsTest, DerivedValues) {
  struct StatusCase {
    int status;
    int rows;
  } statuses[] = {{0x0F00, 4}, {0xFF00, 8}, {0x00FF, 0}, {0x18000, 1}, {-1, 8}, {0x8100, 2}};
  for (const StatusCase& c : statuses) {
    FVars.SetVisibleLineStatus(c.status);
    EXPECT_EQ(FVars.CountVisibleLineStatus(), c.rows) << std::hex << c.status;
  }
  // KanjiView is true only for styles 3 and 4; any byte value, 255 included, is stored as given.
  struct StyleCase {
    std::uint8_t style;
    bool kanji;
  } styles[] = {{0, false}, {1, false}, {2, false}, {3, true}, {4, true}, {5, false}, {255, false}};
  for (const StyleCase& c : styles) {
    FVars.SetViewStyle(c.style);
    EXPECT_EQ(static_cast<int>(FVars.ViewStyle.load()), c.style);
    // int{} prints the uint8_t style as a number rather than as a character.
    EXPECT_EQ(FVars.KanjiView, c.kanji) << int{c.style};
  }
  FVars.SetSignalNameJis(true);
  EXPECT_EQ(FVars.SignalNames, kJis);
  FVars.SetSignalNameJis(false);
  EXPECT_EQ(FVars.SignalNames, kEia);
  EXPECT_EQ(FVars.SignalNames[6], "DTR");
  EXPECT_EQ(FVars.SignalNames[7], "RI");
}

}  // namespace
