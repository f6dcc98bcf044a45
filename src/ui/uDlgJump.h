#pragma once

#include <QDialog>

// The go-to-line dialog; created hidden at program start and shown modally by its command.
class TdlgJump : public QDialog {
 public:
  explicit TdlgJump(QWidget* parent = nullptr);
};

extern TdlgJump* dlgJump;
