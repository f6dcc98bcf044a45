#pragma once

#include <QDialog>

// The line-parameter dialog; created hidden at program start and shown modally by its command.
class TdlgCommSetting : public QDialog {
 public:
  explicit TdlgCommSetting(QWidget* parent = nullptr);
};

extern TdlgCommSetting* dlgCommSetting;
