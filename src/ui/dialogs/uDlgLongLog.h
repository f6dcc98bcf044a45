#pragma once

#include <QDialog>

#include <cstdint>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

namespace platform {
class DirectoryListBox;
class DriveComboBox;
class FileNameLabel;
class StatusBar;
}  // namespace platform

namespace uDlgLongLog {

// The disk space that NumOfLogs log files of 8,388,608 bytes take on a drive with Free bytes
// available. A number that does not fit is lowered to what fits while leaving room for ten more
// files, never below 0; a number of 0 or less stays as it is.
struct TLogSpace {
  double NumOfLogs;
  double LogSpace;
  double Remain;
};
[[nodiscard]] TLogSpace ComputeLogSpace(double Free, double NumOfLogs);

}  // namespace uDlgLongLog

// The long-time monitoring dialog; created hidden at program start and shown modally by its
// command over the ring view. The user picks the folder and the number of log files to keep,
// sees the disk space they take, and starts and stops logging through the main window's
// commands; the main window's refresh tick shows the progress in its labels. Every way of
// closing it stops logging first; while logging, only Stop and the close box end it.
class TdlgLongLog : public QDialog {
 public:
  explicit TdlgLongLog(QWidget* parent = nullptr);

  // Components, by their form names; the form owns them.
  QPushButton* btnStart;
  QPushButton* btnStop;
  QPushButton* btnClose;
  QLabel* LabelStartTimeL;
  QLabel* LabelStartTime;
  QLabel* LabelFileNameL;
  platform::FileNameLabel* LabelFilename;
  QLabel* LabelFileSizeL;
  QLabel* LabelFileSize;
  QLabel* LabelTotalFileSizeL;
  QLabel* LabelTotalFileSize;
  QLabel* edNumOfLogsLabel;
  QLineEdit* edNumOfLogs;
  QLabel* LabelDFS;
  QLabel* labelDiskFreeSpace;
  QLabel* LabelLS;
  QLabel* labelLogSpace;
  QLabel* LabelDR;
  QLabel* labelDiskRemain;
  platform::DriveComboBox* DriveComboBox1;
  platform::DirectoryListBox* DirectoryListBox1;
  platform::StatusBar* StatusBar1;

  // The number of log files to keep, taken from edNumOfLogs by Start.
  std::int32_t FNumOfLogs = 0;

  void FormShow();
  void FormClose();
  void btnStartClick();
  void btnStopClick();
  void btnCloseClick();
  void DriveComboBox1Change();
  // The space computation; raises the conversion error for a text that is no number.
  void edNumOfLogsChange();
  // The buttons and the number field while logging runs, or while it does not.
  void SetLogging(bool logging);

 protected:
  void showEvent(QShowEvent* event) override;
  // Escape stands for Close and, like it, does nothing while logging runs; Enter presses the
  // button that has the focus.
  void keyPressEvent(QKeyEvent* event) override;
  // Every way of closing ends here: Close, the close box and Escape.
  void done(int result) override;
};

extern TdlgLongLog* dlgLongLog;
