#pragma once

#include <QDialog>

// The find dialog; created hidden at program start and shown modally by its command.
class TdlgFind : public QDialog {
 public:
  explicit TdlgFind(QWidget* parent = nullptr);
};

extern TdlgFind* dlgFind;
