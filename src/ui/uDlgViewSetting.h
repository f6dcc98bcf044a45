#pragma once

#include <QDialog>

// The view-setting dialog; created hidden at program start and shown modally by its command.
class TdlgViewSetting : public QDialog {
 public:
  explicit TdlgViewSetting(QWidget* parent = nullptr);
};

extern TdlgViewSetting* dlgViewSetting;
