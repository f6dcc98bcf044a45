// Captures from the simulated box through the main window's commands, while the capture thread
// runs.
#include "CaptureFiles.h"
#include "analysis/uLineItemAnaHolder.h"
#include "analysis/uRingView.h"
#include "capture/uRingMemory.h"
#include "link/uCommParam.h"
#include "link/uUsbPort.h"
#include "link/uUsbThread.h"
#include "platform/print/Printer.h"
#include "platform/widgets/StatusBar.h"
#include "support/BoxSim.h"
#include "ui/MainWindowFixture.h"
#include "ui/uHistory.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using uitest::MainWindowTest;
using uitest::ModalBoxes;
using uitest::ModalDialogs;
using uitest::TypeFileName;

using FileDialogs = ModalDialogs<QFileDialog>;

// Turns the test's std::string paths into the QString that the dialog answers and the printer
// take.
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// Adds a simulated box process to the window fixture; the box runs under a temporary device root
// and writes what it receives to a trace file, which the tests search for the commands they
// expect.
class CaptureCommandTest : public MainWindowTest {
 protected:
  // Every box gets the trace option appended, so each test passes only its traffic options in
  // extra.
  void StartBox(std::vector<std::string> extra) {
    extra.insert(extra.end(), {"--trace", FTrace});
    // FBox owns the process, so it keeps running until the fixture is destroyed or FBox is
    // replaced.
    FBox = std::make_unique<boxsim::Process>(boxsim::BuiltExecutable(), FRoot.Path(), 0, extra);
  }

  // Waits, taking the window's events meanwhile, until the store holds at least n words.
  static bool WaitForWords(std::int32_t n) {
    // Gives up after 20000 ms and returns false, which the callers turn into a failed assertion.
    return QTest::qWaitFor([n] { return gVMemory->Count() >= n; }, 20000);
  }

  // Stops the capture and waits until its thread has handed over its last words.
  static void StopAndSettle(TfrmMain& form) {
    // The null check covers a port that has no thread at the time of the stop; WaitFor blocks
    // until the thread has finished.
    form.ActionStop->trigger();
    if (gUSBPort->FThread != nullptr)
      gUSBPort->FThread->WaitFor();
  }

  // Declared first so it is built before FTrace takes a file name from it, and destroyed after
  // FBox, whose process uses it.
  boxsim::TempDeviceRoot FRoot;
  std::string FTrace = FRoot.File("trace");
  std::unique_ptr<boxsim::Process> FBox;
};

TEST_F(CaptureCommandTest, ACaptureSetUpInTheDialogIsSavedAndOpenedAgainWordForWord) {
  // 50000 sample words written as a capture file that the box replays.
  const std::vector<CaptureWord> sent = uitest::SampleWords(50000);
  uitest::WriteCapture(FRoot.File("sent.pbin"), sent);
  StartBox({"--traffic", "replay", "--file", FRoot.File("sent.pbin"), "--fast"});
  TfrmMain& form = CreateShown();

  {
    // Sets 115200 baud, 8 data bits and index 1 for both parity and stop bits, which the status
    // bar then shows as O and 1.5.
    ModalDialogs<TdlgCommSetting> dialogs({[](TdlgCommSetting& d) {
      d.cmbBps->setEditText("115200");
      d.cmbDataBits->setEditText("8");
      d.cmbParity->setCurrentIndex(1);
      d.cmbStopBits->setCurrentIndex(1);
      QTest::mouseClick(d.Button1, Qt::LeftButton);
    }});
    form.ActionCommSetting->trigger();
    EXPECT_EQ(dialogs.Shown, 1);
  }
  EXPECT_EQ(form.StatusBar1->PanelText(3), QStringLiteral("115200-8-O-1.5"));

  // While capturing, Start and the line dialog are disabled and only Stop is enabled; after the
  // stop the three swap back.
  form.ActionStart->trigger();
  EXPECT_TRUE(gUSBPort->FActive);
  EXPECT_EQ(form.StatusBar1->PanelText(2), QStringLiteral("Active"));
  EXPECT_FALSE(form.ActionStart->isEnabled());
  EXPECT_TRUE(form.ActionStop->isEnabled());
  EXPECT_FALSE(form.ActionCommSetting->isEnabled());
  // Waits until every sent word is stored before stopping, so the whole store can be compared with
  // the file.
  ASSERT_TRUE(WaitForWords(static_cast<std::int32_t>(sent.size())));
  StopAndSettle(form);
  EXPECT_FALSE(gUSBPort->FActive);
  EXPECT_EQ(form.StatusBar1->PanelText(2), QStringLiteral("Stop"));
  EXPECT_TRUE(form.ActionStart->isEnabled());
  EXPECT_FALSE(form.ActionStop->isEnabled());
  EXPECT_TRUE(form.ActionCommSetting->isEnabled());

  // The box was told 115200 bits per second, odd parity and one and a half stop bits.
  ASSERT_TRUE(boxsim::WaitForText(FTrace, "close 2"));
  const std::string trace = boxsim::ReadFile(FTrace);
  // The three lines must appear consecutively and in this order, not merely each somewhere in the
  // trace.
  EXPECT_NE(trace.find("recv 1 0561C200\nrecv 1 0661C200\nrecv 1 07000000\n"), std::string::npos)
      << trace;
  EXPECT_EQ(uitest::StoreWords(), sent);
  uitest::ExpectLinesInStepWithStore();

  {
    FileDialogs dialogs({TypeFileName("captured")});
    form.ActionSave->trigger();
    EXPECT_EQ(dialogs.Shown, 1);
  }
  // The name typed without an extension is saved in the fixture's directory with .pbin appended.
  EXPECT_EQ(uitest::ReadCapture(Dir() + "captured.pbin"), sent);
  // New empties the store before the open, so equality afterwards comes from the file alone.
  form.ActionNew->trigger();
  EXPECT_EQ(gVMemory->Count(), 0);
  {
    FileDialogs dialogs({TypeFileName(Q(Dir() + "captured.pbin"))});
    form.ActionOpen->trigger();
  }
  EXPECT_EQ(uitest::StoreWords(), sent);
  uitest::ExpectLinesInStepWithStore();
  EXPECT_EQ(gCurrentFileName, Dir() + "captured.pbin");

  // The about box shows what the box reported at the start.
  QString firm, cmdForm;
  {
    ModalDialogs<TdlgAbout> dialogs({[&](TdlgAbout& about) {
      firm = about.LabelFirmVersion->text();
      cmdForm = about.LabelCmdForm->text();
      QTest::mouseClick(about.OKBtn, Qt::LeftButton);
    }});
    form.ActionAbout->trigger();
  }
  EXPECT_EQ(firm, QStringLiteral("FirmVersion 261"));
  EXPECT_EQ(cmdForm, QStringLiteral("CmdForm 1"));
}

TEST_F(CaptureCommandTest, NewSaveAndOpenDuringACaptureKeepTheStoreAndTheLinesInStep) {
  // Written before the window exists and opened later, in the middle of the capture.
  const std::vector<CaptureWord> old = uitest::SampleWords(40000, 11);
  uitest::WriteCapture(Dir() + "old.pbin", old);
  StartBox({"--traffic", "generated", "--fast"});
  TfrmMain& form = CreateShown();
  form.ActionStart->trigger();
  ASSERT_TRUE(gUSBPort->FActive);
  // 100000 words first, so New is tried on a store that already holds data.
  ASSERT_TRUE(WaitForWords(100000));

  // New: the capture goes on into an empty, untitled store.
  form.ActionNew->trigger();
  EXPECT_TRUE(gCurrentFileName.empty());
  EXPECT_TRUE(gUSBPort->FActive);
  // New emptied the store, so this waits for 50000 words that arrived after it.
  ASSERT_TRUE(WaitForWords(50000));

  // Save As: the file holds the words stored up to some moment, in order.
  {
    FileDialogs dialogs({TypeFileName("during")});
    form.ActionSaveAs->trigger();
  }
  const std::vector<CaptureWord> saved = uitest::ReadCapture(Dir() + "during.pbin");
  // The file holds at least the 50000 words already waited for; more may have arrived before the
  // save ran.
  EXPECT_GE(saved.size(), 50000u);
  // The store keeps growing after the save; 1000 further words show the capture went on, and the
  // saved words must still be its prefix.
  ASSERT_TRUE(WaitForWords(static_cast<std::int32_t>(saved.size()) + 1000));
  const std::vector<CaptureWord> later = uitest::StoreWords();
  ASSERT_GE(later.size(), saved.size());
  EXPECT_TRUE(std::equal(saved.begin(), saved.end(), later.begin()));

  // Open: the file's words, then the words that went on arriving.
  form.OpenLogFile(Dir() + "old.pbin");
  // The open replaces the store with the file's words and the capture goes on appending to them,
  // so the count must pass the file's size plus 50000.
  ASSERT_TRUE(WaitForWords(static_cast<std::int32_t>(old.size()) + 50000));
  StopAndSettle(form);
  const std::vector<CaptureWord> store = uitest::StoreWords();
  ASSERT_GT(store.size(), old.size());
  EXPECT_TRUE(std::equal(old.begin(), old.end(), store.begin()));
  uitest::ExpectLinesInStepWithStore();
  EXPECT_EQ(gCurrentFileName, Dir() + "old.pbin");
  // The history lists the most recent file first: the opened file ahead of the file saved before
  // it.
  EXPECT_EQ(gHistory->GetItem(0), Dir() + "old.pbin");
  EXPECT_EQ(gHistory->GetItem(1), Dir() + "during.pbin");
}

// The words of a file the box replays endlessly: the store holds them over and over, in order.
void ExpectRepeatsOf(const std::vector<CaptureWord>& sent, const std::vector<CaptureWord>& store) {
  // Word i is compared with sent word i modulo the sent count, so a dropped, doubled or swapped
  // word fails at its first place; the assertion stops there instead of reporting every later
  // word.
  for (std::size_t i = 0; i < store.size(); ++i)
    ASSERT_EQ(store[i], sent[i % sent.size()]) << "word " << i;
}

TEST_F(CaptureCommandTest, StoppingWithTheRingViewOnLeavesItAndMergesEveryWordInOrder) {
  // A count no page or line length divides, so that a word out of place shows.
  const std::vector<CaptureWord> sent = uitest::SampleWords(10007);
  uitest::WriteCapture(FRoot.File("sent.pbin"), sent);
  // The repeat option of 0 gives the endless replay that ExpectRepeatsOf checks against.
  StartBox({"--traffic", "replay", "--file", FRoot.File("sent.pbin"), "--repeat", "0", "--fast"});
  TfrmMain& form = CreateShown();
  form.ActionStart->trigger();
  ASSERT_TRUE(gUSBPort->FActive);
  ASSERT_TRUE(WaitForWords(20000));
  // The ring view is switched on mid-capture; the words that arrive afterwards are counted in
  // gRingMemory.
  form.ActionRing->trigger();
  ASSERT_EQ(gGlobalVars->DispMode.load(), TDispMode::Ring);
  const auto ringCount = [] {
    // The lock from MainLock is held for the whole lambda while FCount is read; -1 stands for no
    // ring memory yet.
    const std::unique_lock lock = gLineItemAnaHolder->MainLock();
    return gRingMemory != nullptr ? gRingMemory->FCount : -1;
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return ringCount() >= 30000; }, 20000));
  // Store count before the stop; the ring's words must be merged on top of it.
  const std::int32_t stored = gVMemory->Count();

  StopAndSettle(form);
  EXPECT_FALSE(gUSBPort->FActive);
  EXPECT_EQ(gGlobalVars->DispMode.load(), TDispMode::Normal);
  EXPECT_EQ(gRingMemory, nullptr);
  EXPECT_EQ(gRingView, nullptr);
  EXPECT_FALSE(form.ActionRing->isChecked());
  EXPECT_FALSE(form.ScrollBar1->isHidden());
  const std::vector<CaptureWord> store = uitest::StoreWords();
  // The store must grow by at least the 30000 ring words, so the ring's contents reached the store
  // on the stop, and ExpectRepeatsOf shows they came in sent order.
  EXPECT_GE(store.size(), static_cast<std::size_t>(stored) + 30000);
  ExpectRepeatsOf(sent, store);
  uitest::ExpectLinesInStepWithStore();
  // Nothing arrives after the stop.
  QTest::qWait(200);
  // The count after a 200 ms wait with events processed must equal the store read before it.
  EXPECT_EQ(gVMemory->Count(), static_cast<std::int32_t>(store.size()));
}

TEST_F(CaptureCommandTest, ThePrintPreviewDuringACaptureStopsItFirst) {
  // A PDF printer of the test's own: the preview needs a printer, not a queue.
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(Q(Dir() + "preview.pdf"));
  platform::SetCurrentPrinter(std::move(printer));
  const std::vector<CaptureWord> sent = uitest::SampleWords(10007);
  uitest::WriteCapture(FRoot.File("sent.pbin"), sent);
  StartBox({"--traffic", "replay", "--file", FRoot.File("sent.pbin"), "--repeat", "0", "--fast"});
  TfrmMain& form = CreateShown();
  form.ActionStart->trigger();
  ASSERT_TRUE(WaitForWords(20000));

  // The preview command stops the capture itself: the port is inactive and the status reads Stop
  // as soon as the trigger returns.
  form.ActionPrintPreview->trigger();
  EXPECT_EQ(gGlobalVars->DispMode.load(), TDispMode::Print);
  EXPECT_FALSE(gUSBPort->FActive);
  EXPECT_EQ(form.StatusBar1->PanelText(2), QStringLiteral("Stop"));
  // The box was told to stop before the preview was drawn, and nothing arrives any more.
  ASSERT_TRUE(boxsim::WaitForText(FTrace, "close 2"));
  // The stop command must be followed directly by close 2 in the trace.
  EXPECT_NE(boxsim::ReadFile(FTrace).find("recv 2 08000000\nclose 2"), std::string::npos);
  const std::int32_t count = gVMemory->Count();
  QTest::qWait(200);
  EXPECT_EQ(gVMemory->Count(), count);
  ExpectRepeatsOf(sent, uitest::StoreWords());
  uitest::ExpectLinesInStepWithStore();
  // A non-null pixmap in Image1 shows that the preview was drawn.
  EXPECT_FALSE(form.Image1->pixmap().isNull());

  // Back in the line view the capture can start again.
  form.ActionPrintPreviewEnd->trigger();
  EXPECT_TRUE(form.ActionStart->isEnabled());
  EXPECT_FALSE(form.ActionStop->isEnabled());
  Destroy();
  // Cleared after Destroy so later tests do not find this printer.
  platform::SetCurrentPrinter(nullptr);
}

TEST_F(CaptureCommandTest, ExitDuringACaptureStopsTheBoxBeforeTheWindowIsGone) {
  StartBox({"--traffic", "generated"});
  TfrmMain& form = CreateShown();
  form.ActionStart->trigger();
  ASSERT_TRUE(gUSBPort->FActive);
  // Waits until the box has received this command, so the exit comes after the capture is under
  // way at the box.
  ASSERT_TRUE(boxsim::WaitForText(FTrace, "recv 2 07000000"));
  ModalBoxes boxes;
  // Exit is queued so it runs inside exec; the guard ends the loop with 1 after 20 seconds if exit
  // does not.
  QTimer::singleShot(0, form.ActionExit, &QAction::trigger);
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  guard.start(20000);
  EXPECT_EQ(QApplication::exec(), 0);
  guard.stop();
  EXPECT_TRUE(boxes.Boxes.empty());
  Destroy();
  ASSERT_TRUE(boxsim::WaitForText(FTrace, "close 2"));
  // After Destroy the trace must show the stop command directly followed by close 2, and the
  // settings file must hold the [Comm] section.
  EXPECT_NE(boxsim::ReadFile(FTrace).find("recv 2 08000000\nclose 2"), std::string::npos);
  EXPECT_NE(ReadFile("pelidrom.ini").find("[Comm]"), std::string::npos);
}

}  // namespace
