/*
 * Drives the main window's line-parameter, start, stop, about and exit commands while no simulated
 * box is present, answering each modal dialog or message box through the fixture's helpers. Each
 * test creates the window, triggers an action and checks the status bar panels, the enabled state
 * of the commands, the window's comm parameters and the settings file pelidrom.ini. ModalDialogs
 * takes one answer per showing of its dialog and counts the showings in Shown, while ModalBoxes
 * records every message box shown during its lifetime. Settings written before the window is
 * created are the ones it starts from, and some are written back only when Destroy tears the
 * window down.
 */
#include "link/uCommParam.h"
#include "link/uUsbPort.h"
#include "platform/widgets/StatusBar.h"
#include "support/BoxSim.h"
#include "ui/MainWindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

namespace {

using uitest::MainWindowTest;
using uitest::ModalBoxes;
using uitest::ModalDialogs;

// Holds the five label texts the about box showed, so they can be checked after its modal loop has
// returned.
struct AboutSeen {
  QString Title, Version, DeviceIndex, FirmVersion, CmdForm;
};

// Answers the about box, recording what it shows.
ModalDialogs<TdlgAbout>::Answer ReadAbout(AboutSeen& seen) {
  // The lambda captures the caller's record by reference, so that AboutSeen must outlive the
  // showing; clicking OK is what ends the modal loop.
  return [&seen](TdlgAbout& about) {
    seen = {about.windowTitle(), about.LabelAppVersion->text(), about.LabelDeviceIndex->text(),
            about.LabelFirmVersion->text(), about.LabelCmdForm->text()};
    QTest::mouseClick(about.OKBtn, Qt::LeftButton);
  };
}

// The temporary device root is a member, so it exists before each test body runs and is removed
// only after the fixture's tear-down.
class MonitorCommandTest : public MainWindowTest {
 protected:
  // No box is present.
  boxsim::TempDeviceRoot FRoot;
};

TEST_F(MonitorCommandTest, TheLineParameterDialogStartsFromTheWindowsParametersAndOkKeepsItsEdit) {
  // Written before the window exists so the window starts from it: 4800 baud, 7 data bits and
  // parity 2, which the status bar shows as E, with no stop-bit key, which shows as 1.
  WriteFile("pelidrom.ini", "[Comm]\nBaudrate=4800\nByteSIze=7\nParity=2\n");
  TfrmMain& form = CreateShown();
  EXPECT_EQ(form.StatusBar1->PanelText(3), QStringLiteral("4800-7-E-1"));
  QString shownRate;
  {
    // The single answer records the rate the dialog first shows, types a custom rate, picks index
    // 2 for both stop bits and time stamp, and presses Button1, which acts as OK here.
    ModalDialogs<TdlgCommSetting> dialogs({[&](TdlgCommSetting& d) {
      shownRate = d.cmbBps->currentText();
      d.cmbBps->setEditText("custom");
      d.cmbStopBits->setCurrentIndex(2);
      d.cmbTimeStamp->setCurrentIndex(2);
      QTest::mouseClick(d.Button1, Qt::LeftButton);
    }});
    form.ActionCommSetting->trigger();
    EXPECT_EQ(dialogs.Shown, 1);
  }
  EXPECT_EQ(shownRate, QStringLiteral("4800"));
  // The custom rate keeps the rate behind it, and the status bar shows CUSTOM in its place.
  EXPECT_EQ(form.CommParam().ToText(), "CUSTOM-7-E-2");
  // Typing custom does not replace the numeric rate: FBaudrate keeps 4800, and the file below
  // gains Custom=1 beside Baudrate=4800.
  EXPECT_EQ(form.CommParam().FBaudrate, 4800u);
  EXPECT_EQ(form.CommParam().FTimeStamp, 2);
  EXPECT_EQ(form.StatusBar1->PanelText(3), QStringLiteral("CUSTOM-7-E-2"));
  // Written at once, not only at exit.
  EXPECT_NE(ReadFile("pelidrom.ini")
                .find("[Comm]\nBaudrate=4800\nByteSIze=7\nParity=2\nStopBits=2\nCustom=1\n"
                      "TimeStamp=2\n"),
            std::string::npos)
      << ReadFile("pelidrom.ini");

  // Cancel leaves the parameters and the settings file untouched.
  const std::string ini = ReadFile("pelidrom.ini");
  {
    // Button2 acts as Cancel, so the typed 9600 must reach neither the parameters nor the file.
    ModalDialogs<TdlgCommSetting> dialogs({[](TdlgCommSetting& d) {
      d.cmbBps->setEditText("9600");
      QTest::mouseClick(d.Button2, Qt::LeftButton);
    }});
    form.ActionCommSetting->trigger();
  }
  EXPECT_EQ(form.CommParam().ToText(), "CUSTOM-7-E-2");
  EXPECT_EQ(ReadFile("pelidrom.ini"), ini);

  // A refused rate keeps the dialog open; the user corrects it and confirms.
  {
    ModalBoxes boxes;
    // Two answers for two showings: OK with 1048576 is refused by a message box and the dialog
    // comes back with that text kept; the second answer enters one less, which is accepted.
    ModalDialogs<TdlgCommSetting> dialogs({[](TdlgCommSetting& d) {
                                             d.cmbBps->setEditText("1048576");
                                             QTest::mouseClick(d.Button1, Qt::LeftButton);
                                           },
                                           [](TdlgCommSetting& d) {
                                             EXPECT_EQ(d.cmbBps->currentText(), "1048576");
                                             d.cmbBps->setEditText("1048575");
                                             QTest::mouseClick(d.Button1, Qt::LeftButton);
                                           }});
    form.ActionCommSetting->trigger();
    EXPECT_EQ(dialogs.Shown, 2);
    // Only the refusal is a message box; the second showing of the dialog is counted by
    // ModalDialogs, not here.
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_TRUE(boxes.Boxes[0].Text.startsWith(QStringLiteral("'1048576' is no rate")));
  }
  EXPECT_EQ(form.CommParam().ToText(), "1048575-7-E-2");
}

TEST_F(MonitorCommandTest, AStartWithoutABoxFailsAndLeavesTheCommandsAsTheyWere) {
  TfrmMain& form = CreateShown();
  EXPECT_TRUE(form.ActionStart->isEnabled());
  EXPECT_FALSE(form.ActionStop->isEnabled());
  EXPECT_TRUE(form.ActionCommSetting->isEnabled());
  // ModalBoxes must exist before the trigger so the error box gets answered instead of blocking
  // the test.
  ModalBoxes boxes;
  form.ActionStart->trigger();
  ASSERT_EQ(boxes.Boxes.size(), 1u);
  EXPECT_EQ(boxes.Boxes[0].Text, QStringLiteral("E001:USB Open Faild"));
  EXPECT_EQ(boxes.Boxes[0].Icon, QMessageBox::Critical);
  EXPECT_TRUE(form.ActionStart->isEnabled());
  EXPECT_FALSE(form.ActionStop->isEnabled());
  EXPECT_TRUE(form.ActionCommSetting->isEnabled());
  EXPECT_EQ(form.StatusBar1->PanelText(2), QStringLiteral("Stop"));

  // Stop while idle only brings the status up to date.
  form.StatusBar1->SetPanelText(2, "stale");
  // Called directly rather than through the action, since ActionStop is disabled while idle and Qt
  // ignores a trigger on a disabled action.
  form.ActionStopExecute();
  EXPECT_EQ(form.StatusBar1->PanelText(2), QStringLiteral("Stop"));
  EXPECT_TRUE(form.ActionStart->isEnabled());
  EXPECT_FALSE(form.ActionStop->isEnabled());
}

TEST_F(MonitorCommandTest, TheAboutBoxShowsUnknownBoxValuesUntilABoxAnswered) {
  // One pass per device index; the window is destroyed at the end of each pass so the next pass
  // creates a fresh one that reads the new gDeviceIndex.
  for (int index : {0, 1}) {
    SCOPED_TRACE(index);
    gDeviceIndex = index;
    TfrmMain& form = CreateShown();
    AboutSeen seen;
    {
      ModalDialogs<TdlgAbout> dialogs({ReadAbout(seen)});
      form.ActionAbout->trigger();
      EXPECT_EQ(dialogs.Shown, 1);
    }
    EXPECT_EQ(seen.Title, QStringLiteral("&About Pelidrom"));
    EXPECT_EQ(seen.Version, QStringLiteral(" Version 1.21"));
    EXPECT_EQ(seen.DeviceIndex, QStringLiteral("DeviceIndex %1").arg(index));
    EXPECT_EQ(seen.FirmVersion, QStringLiteral("FirmVersion ?"));
    EXPECT_EQ(seen.CmdForm, QStringLiteral("CmdForm ?"));

    // What the box link read decides; a command format without reply shows as -1.
    gUSBPort->FFirmVersion = 0x105;
    // Stands for what the link would have read; 0x105 from the line above appears in decimal as
    // 261.
    gUSBPort->FCmdForm = -1;
    {
      ModalDialogs<TdlgAbout> dialogs({ReadAbout(seen)});
      form.ActionAbout->trigger();
    }
    EXPECT_EQ(seen.FirmVersion, QStringLiteral("FirmVersion 261"));
    EXPECT_EQ(seen.CmdForm, QStringLiteral("CmdForm -1"));
    Destroy();
  }
}

TEST_F(MonitorCommandTest, ExitEndsTheMessageLoopWithoutTheQuestionAndTheSettingsAreWritten) {
  TfrmMain& form = CreateShown();
  ModalBoxes boxes;
  // Queued with a zero timeout so the exit command runs only once QApplication::exec below has
  // started the loop it has to end.
  QTimer::singleShot(0, form.ActionExit, &QAction::trigger);
  // Should the command not end the loop, the test fails instead of waiting for ever.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  guard.start(20000);
  // exec returns 0 when the exit command ends the loop and 1 when the guard fires first.
  EXPECT_EQ(QApplication::exec(), 0);
  guard.stop();
  EXPECT_TRUE(boxes.Boxes.empty());
  // Exit has ended the loop, yet the settings file is written only when Destroy tears the window
  // down.
  EXPECT_FALSE(Exists("pelidrom.ini"));
  Destroy();
  EXPECT_NE(ReadFile("pelidrom.ini").find("[FileHistory]"), std::string::npos);
  // No 0tmp.vm may be left behind once the window is gone.
  EXPECT_FALSE(Exists("0tmp.vm"));
}

}  // namespace
