#pragma once

#include <QDialog>

// The print-setting dialog; created hidden at program start and shown modally by its command.
class TdlgPrintSetting : public QDialog {
 public:
  explicit TdlgPrintSetting(QWidget* parent = nullptr);
};

extern TdlgPrintSetting* dlgPrintSetting;
