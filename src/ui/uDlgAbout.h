#pragma once

#include <QDialog>

class QLabel;

// The about box; created hidden at program start and shown modally by its command.
class TdlgAbout : public QDialog {
 public:
  explicit TdlgAbout(QWidget* parent = nullptr);

  QLabel* LabelAppVersion;
};

extern TdlgAbout* dlgAbout;
