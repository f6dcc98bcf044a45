#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace platform {
class RadioGroup;
}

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
  platform::RadioGroup* RadioGroupOrientation = nullptr;
};

extern TdlgPrintSetting* dlgPrintSetting;
