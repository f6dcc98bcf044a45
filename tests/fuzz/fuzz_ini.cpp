// A settings file from outside through the readers of each of its sections, without the main
// window: the settings object's "Vars", the line parameters' "Comm", the recent files, the find
// dialog's "Find" and a window placement; the view settings then used to lay out and draw a
// line view over a small capture at the display and the print font size. Then one of the
// program's keys written with a value from the input: it reads back as written and every other
// key of the file reads as before.
//
// Input: the file up to a zero byte, a byte choosing the key, then the value.
#include "CaptureScope.h"
#include "FuzzSupport.h"

#include "capture/uFileNames.h"
#include "link/uCommParam.h"
#include "platform/files/IniFile.h"
#include "ui/Winplace.h"
#include "ui/dialogs/uDlgFind.h"
#include "ui/uHistory.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct TKey {
  const char* Section;
  const char* Key;
};

// Keys the program reads and writes, one or more of each section.
constexpr std::array<TKey, 16> kKeys{{
    {"Main", "PathLog"},
    {"Main", "RefreshRate"},
    {"Vars", "DisplayFontSize"},
    {"Vars", "PreviewZoom"},
    {"Vars", "NumOfCol"},
    {"Vars", "ViewMode"},
    {"Comm", "Baudrate"},
    {"Comm", "ByteSIze"},
    {"FileHistory", "0"},
    {"FileHistory", "4"},
    {"Find", "0"},
    {"Find", "base_mode"},
    {"Find", "SD"},
    {"TfrmMain", "PlaceNormalPos.Right"},
    {"TfrmMain", "PlaceShowCmd"},
    {"ShortCutKeys", "Open"},
}};

// One of each kind of word the line view shows.
constexpr std::array<CaptureWord, 12> kWords{0x41,       0x00800042, 0x0D,       0x01000010,
                                             0x0A,       0x04012345, 0x00808282, 0x008082A0,
                                             0x00080045, 0x0300ABCD, 0x0000FF31, 0x0A000123};

TdlgFind& FindDialog() {
  static TdlgFind* dialog = new TdlgFind;
  return *dialog;
}

QWidget& PlacedWindow() {
  static QWidget* window = new QWidget;
  return *window;
}

void ReadEverySection(const std::string& fileName) {
  fuzz::CaptureScope scope(fuzz::Dir() + "0tmp.vm");
  CGlobalVars& vars = scope.Vars();
  vars.Load(fileName);
  CDrawingManager& manager = scope.Manager();
  for (CaptureWord w : kWords)
    gLogAnalyzer->AddData(w);
  manager.Reanalyze();
  manager.SetupView(fuzz::CaptureScope::kWidth, fuzz::CaptureScope::kHeight);
  manager.Draw();
  vars.DispMode = TDispMode::Print;
  manager.SetupView(fuzz::CaptureScope::kWidth, fuzz::CaptureScope::kHeight);
  vars.DispMode = TDispMode::Normal;

  CCommParam comm;
  comm.LoadFromIni(fileName);
  (void)comm.ToText();
  CHistory history;
  history.Load(fileName);
  history.Add("/tmp/new.pbin");
  FindDialog().LoadSettings();
  Winplace::ReadWindowPlacement(PlacedWindow(), "TfrmMain");
}

using TSnapshot = std::array<std::optional<std::string>, kKeys.size()>;

TSnapshot Snapshot(const std::string& fileName) {
  const platform::IniFile ini(fileName);
  TSnapshot values;
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    if (ini.ValueExists(kKeys[i].Section, kKeys[i].Key))
      values[i] = ini.ReadString(kKeys[i].Section, kKeys[i].Key, "");
  }
  return values;
}

// A value as reading gives it back: without the blanks around it.
std::string Trimmed(std::string_view value) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!value.empty() && blank(value.front()))
    value.remove_prefix(1);
  while (!value.empty() && blank(value.back()))
    value.remove_suffix(1);
  return std::string(value);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Initialize();
  (void)FindDialog();
  (void)PlacedWindow();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(fuzz::Bytes(data, size));
  const std::string_view file = input.Text();
  const std::size_t chosen = input.Byte() % kKeys.size();
  const std::string_view value = input.Rest();
  // The writer keeps a value up to its first line break, so that no value adds a line.
  const std::string_view line = value.substr(0, value.find_first_of("\r\n"));

  const std::string fileName = uMain::GetIniFileName();
  fuzz::WriteFile(fileName, file);
  ReadEverySection(fileName);

  const TSnapshot before = Snapshot(fileName);
  {
    platform::IniFile ini(fileName);
    ini.WriteString(kKeys[chosen].Section, kKeys[chosen].Key, value);
  }
  const TSnapshot after = Snapshot(fileName);
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    const std::optional<std::string> expected = i == chosen ? Trimmed(line) : before[i];
    if (after[i] != expected) {
      std::fprintf(stderr, "[%s] %s reads \"%s\", not \"%s\"\n", kKeys[i].Section, kKeys[i].Key,
                   after[i].value_or("(none)").c_str(), expected.value_or("(none)").c_str());
      std::abort();
    }
  }
  ReadEverySection(fileName);
  return 0;
}
