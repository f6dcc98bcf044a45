/*
 * Checks the text export of the line view against stored expected files, over every combination of
 * view mode, display style and the idle and time cells, and checks its edge cases: an empty
 * capture, lines with no shown word, the width of the line number, a path that cannot be opened
 * and a write that fails part way. Each test fills the capture through the fixture, sets the
 * global view variables, calls the static ExportText and compares the bytes it reads back.
 */
#include "views/uDrawingManager.h"

#include "analysis/CaptureFixture.h"
#include "platform/files/FileStream.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

using namespace words;

// Folder holding the stored capture and the expected exports, rooted at MONITOR_SOURCE_DIR.
const std::string kData = std::string(MONITOR_SOURCE_DIR) + "/tests/views/data/";

// One export combination: the name parts used both for the expected file and the test name, each
// paired with the enum value it stands for; Cells turns the idle and the time columns on together.
struct TExportCase {
  const char* Mode;
  TViewMode ViewMode;
  const char* Style;
  TViewStyle ViewStyle;
  bool Cells;
};

// Lets gtest print a case by the same name its expected file uses, instead of raw bytes.
void PrintTo(const TExportCase& c, std::ostream* out) {
  *out << c.Mode << "_" << c.Style << (c.Cells ? "_cells" : "_plain");
}

// Builds the full cross product: 4 modes times 5 styles times 2 cell settings gives 40 cases, each
// needing its own expected file.
std::vector<TExportCase> ExportCases() {
  const std::pair<const char*, TViewMode> modes[] = {{"heap", TViewMode::Heap},
                                                     {"packet", TViewMode::SeparateTarget},
                                                     {"cr", TViewMode::Cr},
                                                     {"lf", TViewMode::Lf}};
  const std::pair<const char*, TViewStyle> styles[] = {{"hex", TViewStyle::Hex},
                                                       {"dec", TViewStyle::Dec},
                                                       {"ascii", TViewStyle::Ascii},
                                                       {"kanji", TViewStyle::Kanji},
                                                       {"kanjibin", TViewStyle::KanjiBin}};
  std::vector<TExportCase> cases;
  for (const auto& [mode, viewMode] : modes) {
    for (const auto& [style, viewStyle] : styles) {
      for (bool cells : {false, true})
        cases.push_back({mode, viewMode, style, viewStyle, cells});
    }
  }
  return cases;
}

class ExportFileTest : public CaptureFixture, public ::testing::WithParamInterface<TExportCase> {};

// The capture mixes both directions, control characters, the blank, bytes above 0x7F, errors and
// signal levels, idle gaps above and below the threshold, both time stamps and a word that is
// never shown, so that each file shows every kind of column.
TEST_P(ExportFileTest, MatchesTheExpectedBytes) {
  const TExportCase& c = GetParam();
  FVars->NumOfCol = 4;
  FVars->SetIdleTime(5);
  FVars->SetVisibleIdle(c.Cells);
  FVars->SetVisibleTime(c.Cells);
  FVars->ViewMode = c.ViewMode;
  // SetViewStyle takes the style as a byte, so the enum is cast down.
  FVars->SetViewStyle(static_cast<std::uint8_t>(c.ViewStyle));
  gLogAnalyzer->LoadFromFile(kData + "export_capture.pbin");
  CDrawingManager::ExportText(Path("out.txt"));
  const std::string name =
      std::string("export_") + c.Mode + "_" + c.Style + (c.Cells ? "_cells" : "_plain") + ".txt";
  const std::string expected = ReadFile(kData + name);
  // An empty expected text stops the case here, naming the file, before any comparison.
  ASSERT_FALSE(expected.empty()) << name;
  EXPECT_EQ(ReadFile(Path("out.txt")), expected) << name;
}

// The name generator repeats PrintTo's format, so each instance is named after its expected file,
// e.g. heap_hex_plain.
INSTANTIATE_TEST_SUITE_P(FormatsAndModes, ExportFileTest, ::testing::ValuesIn(ExportCases()),
                         [](const auto& info) {
                           return std::string(info.param.Mode) + "_" + info.param.Style +
                                  (info.param.Cells ? "_cells" : "_plain");
                         });

using ExportTest = CaptureFixture;

// The file is first filled with three words, so the test shows the export truncates an existing
// file rather than leaving or appending to it.
TEST_F(ExportTest, EmptyCaptureGivesAnEmptyFile) {
  WriteWords(Path("out.txt"), {1, 2, 3});
  CDrawingManager::ExportText(Path("out.txt"));
  ASSERT_TRUE(std::filesystem::exists(Path("out.txt")));
  EXPECT_EQ(std::filesystem::file_size(Path("out.txt")), 0U);
}

// Three words give four line items, but only the blocks with shown words reach the file, numbered
// 0 and 1 with no number spent on the idle.
TEST_F(ExportTest, LinesWithoutShownWordsTakeNoNumber) {
  FVars->NumOfCol = 0;
  Feed({Sd(0x41), Idle(5), Rd(0x42)});
  ASSERT_EQ(gLineItemAnaHolder->GetCount(), 4);
  CDrawingManager::ExportText(Path("out.txt"));
  EXPECT_EQ(ReadFile(Path("out.txt")),
            "         0 SD: 41\r\n         0 RD:   \r\n\r\n"
            "         1 SD:   \r\n         1 RD: 42\r\n\r\n");
}

TEST_F(ExportTest, NumberFieldIsTenCharacters) {
  FVars->NumOfCol = 1;
  std::vector<CaptureWord> w;
  for (std::uint32_t i = 0; i < 11; ++i)
    w.push_back(Sd(i));
  Feed(w);
  CDrawingManager::ExportText(Path("out.txt"));
  const std::string text = ReadFile(Path("out.txt"));
  // Each word gives a block of an SD line and an RD line, each 10 + 4 + 3 + 2 = 19 bytes (number,
  // label, data, CRLF), then a blank CRLF: 40 bytes per block.
  ASSERT_EQ(text.size(), 11U * (10 + 4 + 3 + 2 + 10 + 4 + 3 + 2 + 2));
  EXPECT_EQ(text.substr(0, 14), "         0 SD:");
  // The last 40 bytes are the final block, with 10 right-aligned in the ten-character field.
  EXPECT_EQ(text.substr(text.size() - 40), "        10 SD: 0A\r\n        10 RD:   \r\n\r\n");
}

// A folder that does not exist makes the open fail; the error must carry the path both in its
// message and in FileName, and no file may be left behind.
TEST_F(ExportTest, UnwritablePathRaisesAnErrorNamingTheFile) {
  Feed({Sd(1)});
  const std::string name = Path("no-such-folder/out.txt");
  try {
    CDrawingManager::ExportText(name);
    FAIL() << "no error";
  } catch (const platform::FileError& e) {
    EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    EXPECT_EQ(e.FileName(), name);
  }
  EXPECT_FALSE(std::filesystem::exists(name));
}

TEST_F(ExportTest, FailedWriteRaisesAndKeepsWhatWasWritten) {
  FVars->NumOfCol = 1;
  std::vector<CaptureWord> w;
  for (std::uint32_t i = 0; i < 5000; ++i)
    w.push_back(i % 2 ? Rd(i & 0xFF) : Sd(i & 0xFF));
  Feed(w);
  CDrawingManager::ExportText(Path("full.txt"));
  const std::string full = ReadFile(Path("full.txt"));
  // 5000 one-word blocks of 40 bytes give 200000 bytes, twice the limit set below.
  ASSERT_EQ(full.size(), 5000U * 40);

  // The file may not grow past 100000 bytes, far into the export.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Past RLIMIT_FSIZE the kernel sends SIGXFSZ, which kills the process by default; ignoring it
  // makes the write fail with an error instead.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  limited.rlim_cur = 100000;
  // Only the soft limit is lowered, so the saved limits can be put back.
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  std::string error;
  try {
    CDrawingManager::ExportText(Path("cut.txt"));
  } catch (const platform::FileError& e) {
    error = e.what();
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_NE(error.find(Path("cut.txt")), std::string::npos) << error;
  // What was written before the failure stays: the file holds exactly the first 100000 bytes of
  // the full export.
  EXPECT_EQ(ReadFile(Path("cut.txt")), full.substr(0, 100000));
}

}  // namespace
