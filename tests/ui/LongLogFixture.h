#pragma once

#include "analysis/uLogAnalyzerLong.h"
#include "analysis/uRingView.h"
#include "link/uUsbPort.h"
#include "link/uUsbThread.h"
#include "platform/files/Drives.h"
#include "platform/system/Timer.h"
#include "platform/text/LocalTime.h"
#include "platform/widgets/DirectoryListBox.h"
#include "support/BoxSim.h"
#include "support/TempFolder.h"
#include "ui/MainWindowFixture.h"
#include "ui/dialogs/uDlgLongLog.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace uitest {

// The enabled states of the dialog's Start, Stop and Close buttons and its number.
struct Buttons {
  bool Start, Stop, Close, Edit;
  bool operator==(const Buttons&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Buttons& b) {
  return out << "{start " << b.Start << ", stop " << b.Stop << ", close " << b.Close << ", edit "
             << b.Edit << "}";
}

// The main window with the long-time dialog, a log folder of its own on a drive of its own (the
// only one the dialog offers), and a simulated box on demand.
class LongLogTest : public MainWindowTest {
 protected:
  static constexpr std::int64_t kFile = CLogAnalyzerLong::kFileBytes;

  void SetUp() override {
    MainWindowTest::SetUp();
    std::filesystem::create_directories(Logs());
    gDrives = {Drive()};
    platform::SetLogDrivesSource([] { return gDrives; });
    gFree = 1000 * kFile;
    platform::SetDiskFreeSpaceSource([](const std::string& path) -> std::int64_t {
      return path == gDrives.front() ? gFree : -1;
    });
    FDialog = std::make_unique<TdlgLongLog>();
    dlgLongLog = FDialog.get();
    // The stored long-time folder: the dialog opens on it.
    WriteFile("pelidrom.ini", "[Main]\nPathLong=" + Logs() + "\n");
  }

  void TearDown() override {
    MainWindowTest::TearDown();
    dlgLongLog = nullptr;
    FDialog.reset();
    platform::SetLogDrivesSource(nullptr);
    platform::SetDiskFreeSpaceSource(nullptr);
    platform::SetLocalTimeSource(nullptr);
  }

  [[nodiscard]] std::string Drive() const { return FDrive.Path().string(); }
  [[nodiscard]] std::string Logs() const { return Drive() + "/logs"; }

  // The names of the files in the log folder, in name order.
  [[nodiscard]] std::vector<std::string> LogFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Logs()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  void StartBox(std::vector<std::string> extra) {
    FBox = std::make_unique<boxsim::Process>(boxsim::BuiltExecutable(), FRoot.Path(), 0, extra);
  }

  // Runs the long-time command; the answer drives the dialog and closes it. False when the
  // dialog did not come, or came without an answer left.
  bool RunLongTime(TfrmMain& form, std::function<void(TdlgLongLog&)> answer) {
    ModalDialogs<TdlgLongLog> driver({std::move(answer)});
    form.ActionModeLong->trigger();
    return driver.Shown == 1 && driver.Unanswered == 0;
  }

  // Waits, taking events (and the ticks), until the condition holds; false at the deadline.
  static bool WaitFor(const std::function<bool()>& condition, int ms = 60000) {
    return QTest::qWaitFor(condition, ms);
  }

  // Until the capture thread of the last capture has ended.
  static void Settle() {
    if (gUSBPort->FThread != nullptr)
      gUSBPort->FThread->WaitFor();
  }

  static Buttons State(const TdlgLongLog& d) {
    return {d.btnStart->isEnabled(), d.btnStop->isEnabled(), d.btnClose->isEnabled(),
            d.edNumOfLogs->isEnabled()};
  }
  static constexpr Buttons kStopped{true, false, true, true};
  static constexpr Buttons kLogging{false, true, false, false};

  static inline std::vector<std::string> gDrives;
  static inline std::int64_t gFree = 0;
  testsupport::TempFolder FDrive;
  boxsim::TempDeviceRoot FRoot;
  std::unique_ptr<boxsim::Process> FBox;
  std::unique_ptr<TdlgLongLog> FDialog;
};

}  // namespace uitest
