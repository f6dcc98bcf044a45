#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QSpinBox;

namespace platform {
class RadioGroup;
}  // namespace platform

// The view-setting dialog; created hidden at program start and shown modally by its command,
// which fills every control from the settings before each use and applies them after OK. The
// dialog itself keeps nothing between uses.
class TdlgViewSetting : public QDialog {
 public:
  explicit TdlgViewSetting(QWidget* parent = nullptr);

  // Components, by their form names; the form owns them. The font size's edit is the edit
  // part of its up-down spinner, which keeps the value within 7 to 60.
  QLabel* LabelFontSize;
  QSpinBox* UpDownFontSize;
  QLineEdit* edFontSize;
  QLabel* LabelIdleTime;
  QLineEdit* edIdleTime;
  QGroupBox* GroupBoxLineStatus;
  QCheckBox* chkSD;
  QCheckBox* chkRD;
  QCheckBox* chkRS;
  QCheckBox* chkCS;
  QCheckBox* chkDR;
  QCheckBox* chkCD;
  QCheckBox* chkER;
  QCheckBox* chkCI;
  platform::RadioGroup* rgSignalName;
  platform::RadioGroup* rgLineNumber;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QLabel* LabelRefresh;
  QLineEdit* edRefreshRate;
  QLabel* LabelNumOfCol;
  QLineEdit* edNumOfCol;
  QLabel* LabelRingSize;
  QLineEdit* edRingCol;
  QLineEdit* edRingRow;

  // The line-status check boxes in the order SD, RD, RS, CS, DR, CD, ER, CI.
  [[nodiscard]] std::array<QCheckBox*, 8> LineStatusBoxes() const;

  void FormShow();
  // The check boxes take the signal names of the settings.
  void UpdateSignalCaptions();
  // The check boxes take the names of the style selected in the dialog, before OK.
  void rgSignalNameClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The radio groups keep their place in it when the text table gives them new items.
  void LayTabOrder();
};

extern TdlgViewSetting* dlgViewSetting;
