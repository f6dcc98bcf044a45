/*
 * Builds and runs the long-time monitoring dialog. A drive box and folder list sit on the left;
 * Start, Stop, the progress labels and the space figures sit on the right; Close and a status bar
 * sit below. Each change of the number field or of the drive recomputes the space through
 * ComputeLogSpace, which may lower the number written in the field. Start reads that number, locks
 * the controls through SetLogging and calls the main window's start command. Stop and the closing
 * path through done both call its stop command, and Escape, the close box and Close all reach
 * done.
 */
#include "ui/dialogs/uDlgLongLog.h"

#include "analysis/uLogAnalyzerLong.h"
#include "platform/draw/Fonts.h"
#include "platform/files/Drives.h"
#include "platform/text/ConvertError.h"
#include "platform/text/LocalTime.h"
#include "platform/text/NumberFormat.h"
#include "platform/text/QtText.h"
#include "platform/widgets/DirectoryListBox.h"
#include "platform/widgets/DriveComboBox.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/FileNameLabel.h"
#include "platform/widgets/StatusBar.h"
#include "platform/window/DialogPlacement.h"
#include "platform/window/TabOrder.h"
#include "platform/window/WindowOpening.h"
#include "ui/uMain.h"
#include "ui/uMainTexts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>

TdlgLongLog* dlgLongLog = nullptr;

namespace uDlgLongLog {

TLogSpace ComputeLogSpace(double Free, double NumOfLogs) {
  constexpr auto kFileBytes = static_cast<double>(CLogAnalyzerLong::kFileBytes);
  // Worked example, taking the file size of 8,388,608 bytes the header gives: Free 100,000,000 and
  // 20 logs make LogSpace 167,772,160 and Remain negative. NumOfLogs then becomes trunc(11.92) -
  // 10 = 1, LogSpace becomes 8,388,608 and Remain becomes 91,611,392.
  TLogSpace s{NumOfLogs, kFileBytes * NumOfLogs, 0};
  s.Remain = Free - s.LogSpace;
  // The body runs at most once. If fewer than eleven files fit, the number drops to 0 and Remain
  // becomes Free. Otherwise ten files' worth stays free, so Remain is positive. In both cases the
  // condition then fails.
  while (s.Remain <= 0 && s.NumOfLogs > 0) {
    s.NumOfLogs = std::max(std::trunc(Free / kFileBytes) - 10, 0.0);
    s.LogSpace = kFileBytes * s.NumOfLogs;
    s.Remain = Free - s.LogSpace;
  }
  return s;
}

}  // namespace uDlgLongLog

namespace {

QLabel* MakeLabel(const char* name, const char* text, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName(name);
  return label;
}

// The value labels: numbers right-aligned, and none widens the dialog by its text.
QLabel* MakeValue(const char* name, const char* text, QWidget* parent, bool number) {
  QLabel* label = MakeLabel(name, text, parent);
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // 120 pixels is the floor; FitValue raises it for labels whose widest text is known.
  label->setMinimumWidth(120);
  if (number)
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

// A value label is at least as wide as the widest text it shows, in the dialog's font.
void FitValue(QLabel* label, const char* widest) {
  // Both sides' margin and frame, plus four pixels of slack, so the widest sample text is not
  // clipped. With no margin and no frame this comes to 4.
  const int margin = 2 * label->margin() + 2 * label->frameWidth() + 4;
  // std::max keeps an existing larger minimum, so FitValue only ever raises the width and never
  // lowers it.
  label->setMinimumWidth(
      std::max(label->minimumWidth(),
               label->fontMetrics().horizontalAdvance(QString::fromUtf8(widest)) + margin));
}

QPushButton* MakeButton(const char* name, const char* text, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(name);
  // With autoDefault off, a focused button never becomes the default; Enter is handled in
  // keyPressEvent instead.
  button->setAutoDefault(false);
  return button;
}

using platform::Q;

}  // namespace

TdlgLongLog::TdlgLongLog(QWidget* parent)
    : QDialog(parent),
      btnStart(MakeButton("btnStart", "Start", this)),
      btnStop(MakeButton("btnStop", "Stop", this)),
      btnClose(MakeButton("btnClose", "Close", this)),
      LabelStartTimeL(MakeLabel("LabelStartTimeL", "StartTime", this)),
      LabelStartTime(MakeValue("LabelStartTime", "0000/00/00 00:00:00", this, true)),
      LabelFileNameL(MakeLabel("LabelFileNameL", "FileName", this)),
      LabelFilename(new platform::FileNameLabel(QStringLiteral("-"), this)),
      LabelFileSizeL(MakeLabel("LabelFileSizeL", "FileSize", this)),
      LabelFileSize(MakeValue("LabelFileSize", "-", this, true)),
      LabelTotalFileSizeL(MakeLabel("LabelTotalFileSizeL", "TotalFileSize", this)),
      LabelTotalFileSize(MakeValue("LabelTotalFileSize", "-", this, true)),
      edNumOfLogsLabel(MakeLabel("edNumOfLogsLabel", "NumOfLogs", this)),
      edNumOfLogs(new QLineEdit(QStringLiteral("2"), this)),
      LabelDFS(MakeLabel("LabelDFS", "DiskFreeSpace", this)),
      labelDiskFreeSpace(MakeValue("labelDiskFreeSpace", "-", this, true)),
      LabelLS(MakeLabel("LabelLS", "LogSpace", this)),
      labelLogSpace(MakeValue("labelLogSpace", "-", this, true)),
      LabelDR(MakeLabel("LabelDR", "DiskRemain", this)),
      labelDiskRemain(MakeValue("labelDiskRemain", "-", this, true)),
      DriveComboBox1(new platform::DriveComboBox(this)),
      DirectoryListBox1(new platform::DirectoryListBox(this)),
      StatusBar1(new platform::StatusBar({}, this)) {
  setObjectName("dlgLongLog");
  platform::CentreOnScreen(*this);
  setWindowTitle(QString::fromUtf8(uMainTexts::DialogFormText("dlgLongLog", "")));
  setFont(platform::FormFont());
  setSizeGripEnabled(false);
  resize(560, 360);
  FitValue(LabelStartTime, "0000/00/00 00:00:00");
  // The sample sets the width for a size shown as two seven-digit numbers around a slash.
  FitValue(LabelFileSize, "8388608/8388608");
  LabelFilename->setObjectName("LabelFilename");
  // The file's own name is always shown whole, the folder before it as far as it fits.
  LabelFilename->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // The Ignored policy lets the label shrink below its text, but this minimum still holds it at
  // the width of the sample.
  FitValue(LabelFilename, "\u2026/0000-00-00-000000_000.pbin");
  // Sizes up to a petabyte, grouped in threes.
  for (QLabel* label : {labelDiskFreeSpace, labelLogSpace, labelDiskRemain})
    FitValue(label, "-999,999,999,999,999");
  edNumOfLogs->setObjectName("edNumOfLogs");
  // Digits are typed half-width; an input method would only be in the way.
  edNumOfLogs->setAttribute(Qt::WA_InputMethodEnabled, false);
  edNumOfLogs->setAlignment(Qt::AlignRight);
  edNumOfLogsLabel->setBuddy(edNumOfLogs);
  DriveComboBox1->setObjectName("DriveComboBox1");
  DirectoryListBox1->setObjectName("DirectoryListBox1");
  StatusBar1->setObjectName("StatusBar1");
  // Hands the folder list to the drive box, which is called with it before any change of drive.
  DriveComboBox1->SetDirList(DirectoryListBox1);

  // The drive box, the folder list and the Close button follow the window's size.
  auto* folders = new QVBoxLayout;
  folders->addWidget(DriveComboBox1);
  folders->addWidget(DirectoryListBox1, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnStart);
  buttons->addWidget(btnStop);
  auto* progress = new QGridLayout;
  // Column 1 takes the spare width, so the value labels grow and the captions do not.
  progress->setColumnStretch(1, 1);
  const auto addRow = [](QGridLayout* grid, QLabel* caption, QWidget* value) {
    // Each call appends below the rows already in the grid, so rows appear in the order of the
    // calls.
    const int row = grid->rowCount();
    grid->addWidget(caption, row, 0);
    grid->addWidget(value, row, 1);
  };
  addRow(progress, LabelStartTimeL, LabelStartTime);
  addRow(progress, LabelFileNameL, LabelFilename);
  addRow(progress, LabelFileSizeL, LabelFileSize);
  addRow(progress, LabelTotalFileSizeL, LabelTotalFileSize);
  auto* space = new QGridLayout;
  space->setColumnStretch(1, 1);
  addRow(space, edNumOfLogsLabel, edNumOfLogs);
  addRow(space, LabelDFS, labelDiskFreeSpace);
  addRow(space, LabelLS, labelLogSpace);
  addRow(space, LabelDR, labelDiskRemain);
  auto* right = new QVBoxLayout;
  right->addLayout(buttons);
  right->addSpacing(8);
  right->addLayout(progress);
  right->addSpacing(8);
  right->addLayout(space);
  right->addStretch(1);

  auto* top = new QHBoxLayout;
  top->addLayout(folders, 1);
  top->addLayout(right);
  auto* layout = new QVBoxLayout(this);
  // No bottom margin, so the status bar sits on the window's lower edge.
  layout->setContentsMargins(8, 8, 8, 0);
  layout->addLayout(top, 1);
  layout->addWidget(btnClose);
  layout->addWidget(StatusBar1);

  platform::SetTabOrder(
      {DriveComboBox1, DirectoryListBox1, btnStart, btnStop, edNumOfLogs, btnClose});

  connect(btnStart, &QPushButton::clicked, this,
          [this] { platform::RunGuarded([this] { btnStartClick(); }, this); });
  connect(btnStop, &QPushButton::clicked, this,
          [this] { platform::RunGuarded([this] { btnStopClick(); }, this); });
  connect(btnClose, &QPushButton::clicked, this,
          [this] { platform::RunGuarded([this] { btnCloseClick(); }, this); });
  connect(edNumOfLogs, &QLineEdit::textChanged, this,
          [this] { platform::RunGuarded([this] { edNumOfLogsChange(); }, this); });
  // The drive box reports a change through its OnChange callback rather than through a Qt signal.
  DriveComboBox1->OnChange = [this] {
    platform::RunGuarded([this] { DriveComboBox1Change(); }, this);
  };
}

void TdlgLongLog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // As in the go-to-line dialog, FormShow runs only on an opening and after the base class.
  if (platform::IsOpening(*event))
    platform::RunGuarded([this] { FormShow(); }, this);
}

void TdlgLongLog::keyPressEvent(QKeyEvent* event) {
  // Ending a logging session takes a deliberate act.
  if (event->matches(QKeySequence::Cancel) && !btnClose->isEnabled()) {
    // Accepting and returning keeps the event from QDialog::keyPressEvent, which would reject the
    // dialog on Escape.
    event->accept();
    return;
  }
  // No button is the default, so Enter in the number field presses none; on a button it
  // presses that button, as in every other dialog.
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Keypad Enter carries KeypadModifier; masking it out lets that key count as plain Enter, while
  // Shift+Enter or Ctrl+Enter go to the base class.
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if (enter && modifiers == Qt::NoModifier) {
    if (auto* button = qobject_cast<QPushButton*>(focusWidget());
        button != nullptr && button->isEnabled()) {
      event->accept();
      button->click();
      return;
    }
  }
  QDialog::keyPressEvent(event);
}

void TdlgLongLog::done(int result) {
  // FormClose runs before QDialog::done hides the dialog and records the result.
  platform::RunGuarded([this] { FormClose(); }, this);
  QDialog::done(result);
}

void TdlgLongLog::FormShow() {
  // Each opening resets Start to enabled and Stop to disabled, whatever state the previous showing
  // left.
  btnStart->setEnabled(true);
  btnStop->setEnabled(false);
  // Drives mounted and folders made since the last showing appear.
  DriveComboBox1->Refresh();
}

void TdlgLongLog::FormClose() {
  if (frmMain != nullptr)
    frmMain->ActionLongStopExecute();
}

void TdlgLongLog::btnStartClick() {
  // Recomputing first lets ComputeLogSpace lower the field's number before it is read, whenever
  // the drive's free space is known.
  edNumOfLogsChange();
  FNumOfLogs = platform::StrToInt(edNumOfLogs->text().toStdString());
  // A count of zero or less, including one lowered to 0 on a nearly full drive, leaves logging
  // unstarted and the controls unlocked.
  if (FNumOfLogs <= 0)
    return;
  SetLogging(true);
  const platform::TLocalTime t = platform::LocalTime();
  char text[32];
  // Nineteen characters plus the terminator fit in the 32-byte buffer; snprintf truncates rather
  // than writing past it.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.Year, t.Month, t.Day, t.Hour,
                t.Minute, t.Second);
  LabelStartTime->setText(QString::fromLatin1(text));
  if (frmMain != nullptr)
    frmMain->ActionLongStartExecute();
}

void TdlgLongLog::SetLogging(bool logging) {
  // While logging, Close is disabled, and that is the state keyPressEvent checks to ignore Escape.
  btnClose->setEnabled(!logging);
  btnStart->setEnabled(!logging);
  edNumOfLogs->setEnabled(!logging);
  btnStop->setEnabled(logging);
}

void TdlgLongLog::btnStopClick() {
  if (frmMain != nullptr)
    frmMain->ActionLongStopExecute();
}

void TdlgLongLog::btnCloseClick() {
  // accept goes through the overridden done, so this button also reaches FormClose.
  accept();
}

void TdlgLongLog::DriveComboBox1Change() {
  // Another drive has other free space, so the figures and possibly the number are recomputed.
  edNumOfLogsChange();
}

void TdlgLongLog::edNumOfLogsChange() {
  const std::int64_t free = platform::DiskFreeSpace(DriveComboBox1->Drive());
  // The number is read as a real value here, while Start reads it as an integer.
  const double n = platform::StrToFloat(edNumOfLogs->text().toStdString());
  if (free < 0) {
    // A drive whose free space cannot be read: nothing to show, and the number stays.
    for (QLabel* label : {labelDiskFreeSpace, labelLogSpace, labelDiskRemain})
      label->setText(QStringLiteral("-"));
    return;
  }
  const uDlgLongLog::TLogSpace space = uDlgLongLog::ComputeLogSpace(static_cast<double>(free), n);
  // Only a lowered number rewrites the field. In the example at ComputeLogSpace, a typed 20
  // becomes "1".
  if (space.NumOfLogs != n) {
    char text[32];
    // %.0f writes the whole number without decimals, giving 1 rather than 1.000000.
    std::snprintf(text, sizeof text, "%.0f", space.NumOfLogs);
    // Runs this computation once more, which finds the same values.
    edNumOfLogs->setText(QString::fromLatin1(text));
  }
  // The free space is shown as a double through FormatThousands, the same way as the two computed
  // sizes.
  labelDiskFreeSpace->setText(Q(platform::FormatThousands(static_cast<double>(free))));
  labelLogSpace->setText(Q(platform::FormatThousands(space.LogSpace)));
  labelDiskRemain->setText(Q(platform::FormatThousands(space.Remain)));
}
