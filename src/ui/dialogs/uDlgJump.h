#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The go-to-line dialog; created hidden at program start and shown modally by its command. It asks
// for the number of a display line.
class TdlgJump : public QDialog {
 public:
  explicit TdlgJump(QWidget* parent = nullptr);

  // Components, by their form names; the form owns them.
  QLabel* LabelLineNumber;
  QLineEdit* edNumber;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;

  void FormShow();

 protected:
  void showEvent(QShowEvent* event) override;
};

extern TdlgJump* dlgJump;
