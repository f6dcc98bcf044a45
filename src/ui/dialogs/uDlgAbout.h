#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The about box; created hidden at program start and shown modally by its command, which fills
// the labels of the box link's values first.
class TdlgAbout : public QDialog {
 public:
  explicit TdlgAbout(QWidget* parent = nullptr);

  // Components, by their form names; the dialog owns them.
  QLabel* Image1;
  QLabel* LabelAppVersion;
  QLabel* LabelDeviceIndex;
  QLabel* LabelFirmVersion;
  QLabel* LabelCmdForm;
  QPushButton* OKBtn;
};

extern TdlgAbout* dlgAbout;
