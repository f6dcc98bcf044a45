#include "ui/uDlgPrintSetting.h"

#include <QButtonGroup>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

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
  edFontSize = UpDownFontSize->findChild<QLineEdit*>();
  edFontSize->setObjectName("edFontSize");
  LabelFontSize->setBuddy(UpDownFontSize);

  RadioGroupOrientation = new QGroupBox(QStringLiteral("印刷の向き"), this);
  RadioGroupOrientation->setObjectName("RadioGroupOrientation");
  RadioGroupOrientation->setGeometry(16, 52, 161, 105);
  auto* items = new QVBoxLayout(RadioGroupOrientation);
  RadioGroupOrientation0 = new QRadioButton(QStringLiteral("縦(&V)"), RadioGroupOrientation);
  RadioGroupOrientation0->setObjectName("RadioGroupOrientation0");
  RadioGroupOrientation1 = new QRadioButton(QStringLiteral("横(&H)"), RadioGroupOrientation);
  RadioGroupOrientation1->setObjectName("RadioGroupOrientation1");
  items->addWidget(RadioGroupOrientation0);
  items->addWidget(RadioGroupOrientation1);
  FOrientation = new QButtonGroup(this);
  FOrientation->addButton(RadioGroupOrientation0, 0);
  FOrientation->addButton(RadioGroupOrientation1, 1);
  RadioGroupOrientation0->setChecked(true);

  Button1 = new QPushButton(QStringLiteral("OK"), this);
  Button1->setObjectName("Button1");
  Button1->setGeometry(192, 16, 75, 25);
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  Button2 = new QPushButton(QStringLiteral("キャンセル"), this);
  Button2->setObjectName("Button2");
  Button2->setGeometry(192, 48, 75, 25);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

  setTabOrder(UpDownFontSize, Button1);
  setTabOrder(Button1, Button2);
  setTabOrder(Button2, RadioGroupOrientation0);
}

int TdlgPrintSetting::OrientationIndex() const {
  return FOrientation->checkedId() < 0 ? 0 : FOrientation->checkedId();
}

void TdlgPrintSetting::SetOrientationIndex(int index) {
  (index == 1 ? RadioGroupOrientation1 : RadioGroupOrientation0)->setChecked(true);
}
