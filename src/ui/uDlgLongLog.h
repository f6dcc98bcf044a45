#pragma once

#include <QDialog>

// The long-time monitoring dialog; created hidden at program start and shown modally by its
// command.
class TdlgLongLog : public QDialog {
 public:
  explicit TdlgLongLog(QWidget* parent = nullptr);
};

extern TdlgLongLog* dlgLongLog;
