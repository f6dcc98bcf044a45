#pragma once

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The print-setting dialog: the font size of the current display mode and the paper
// orientation. It has no code of its own; its command fills it and reads it back. Created
// hidden at program start and shown modally by its command.
class TdlgPrintSetting : public QDialog {
 public:
  explicit TdlgPrintSetting(QWidget* parent = nullptr);

  // The selected item of RadioGroupOrientation: 0 portrait, 1 landscape.
  [[nodiscard]] int OrientationIndex() const;
  void SetOrientationIndex(int index);

  // The edit tied to the spinner: the spinner's own text field.
  QLineEdit* edFontSize = nullptr;
  QLabel* LabelFontSize = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QSpinBox* UpDownFontSize = nullptr;
  QGroupBox* RadioGroupOrientation = nullptr;
  // The group's items, named after it with their index.
  QRadioButton* RadioGroupOrientation0 = nullptr;
  QRadioButton* RadioGroupOrientation1 = nullptr;

 private:
  QButtonGroup* FOrientation = nullptr;
};

extern TdlgPrintSetting* dlgPrintSetting;
