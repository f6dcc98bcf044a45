/*
 * Builds the fixed-size print-setting dialog at set pixel positions: a font-size spinner limited
 * to 7 to 100, a two-item orientation radio group starting on item 0, and OK and Cancel buttons
 * wired to accept and reject. The global pointer starts null. OrientationIndex and
 * SetOrientationIndex fold every index other than 1 into 0, so the group never reports or shows
 * anything but portrait or landscape.
 */
#include "ui/uDlgPrintSetting.h"

#include "platform/RadioGroup.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

TdlgPrintSetting* dlgPrintSetting = nullptr;

TdlgPrintSetting::TdlgPrintSetting(QWidget* parent) : QDialog(parent) {
  setObjectName("dlgPrintSetting");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(277, 173);
  QFont font(QStringLiteral("IPAPGothic"));
  font.setPixelSize(12);
  setFont(font);
  setWindowTitle(QStringLiteral("印刷設定"));

  LabelFontSize = new QLabel(QStringLiteral("フォントサイズ(&F)"), this);
  LabelFontSize->setObjectName("LabelFontSize");
  LabelFontSize->setGeometry(16, 20, 100, 16);
  UpDownFontSize = new QSpinBox(this);
  UpDownFontSize->setObjectName("UpDownFontSize");
  UpDownFontSize->setRange(7, 100);
  UpDownFontSize->setWrapping(false);
  UpDownFontSize->setValue(7);
  UpDownFontSize->setGeometry(120, 16, 57, 22);
  // edFontSize is the line edit the spinner creates for itself, not a separate control, so its
  // text and the spinner's value are one.
  edFontSize = UpDownFontSize->findChild<QLineEdit*>();
  edFontSize->setObjectName("edFontSize");
  LabelFontSize->setBuddy(UpDownFontSize);

  RadioGroupOrientation = new platform::RadioGroup(QStringLiteral("印刷の向き"), this);
  RadioGroupOrientation->setObjectName("RadioGroupOrientation");
  RadioGroupOrientation->setGeometry(16, 52, 161, 105);
  RadioGroupOrientation->SetItems({QStringLiteral("縦(&V)"), QStringLiteral("横(&H)")});
  RadioGroupOrientation->SetItemIndex(0);

  Button1 = new QPushButton(QStringLiteral("OK"), this);
  Button1->setObjectName("Button1");
  Button1->setGeometry(192, 16, 75, 25);
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  Button2 = new QPushButton(QStringLiteral("キャンセル"), this);
  Button2->setObjectName("Button2");
  Button2->setGeometry(192, 48, 75, 25);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

  // Tab runs from the spinner to OK, then Cancel, then the orientation group.
  setTabOrder(UpDownFontSize, Button1);
  setTabOrder(Button1, Button2);
  setTabOrder(Button2, RadioGroupOrientation);
}

int TdlgPrintSetting::OrientationIndex() const {
  // Any item index other than 1, including no selection, reads as 0.
  return RadioGroupOrientation->ItemIndex() == 1 ? 1 : 0;
}

void TdlgPrintSetting::SetOrientationIndex(int index) {
  RadioGroupOrientation->SetItemIndex(index == 1 ? 1 : 0);
}
