/*
 * Builds the print-setting dialog as a fixed-size window. A font-size spinner and a two-item
 * orientation group sit on the left, with OK and Cancel stacked on the right. The spinner's own
 * text field is exposed as edFontSize. The orientation is read and set through OrientationIndex
 * and SetOrientationIndex, both of which fold any index other than 1 to the first item.
 */
#include "ui/dialogs/uDlgPrintSetting.h"

#include "platform/draw/Fonts.h"
#include "platform/widgets/RadioGroup.h"
#include "platform/widgets/SpinBox.h"
#include "platform/window/DialogPlacement.h"
#include "platform/window/DialogSize.h"
#include "platform/window/TabOrder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TdlgPrintSetting* dlgPrintSetting = nullptr;

TdlgPrintSetting::TdlgPrintSetting(QWidget* parent) : QDialog(parent) {
  setObjectName("dlgPrintSetting");
  platform::CentreOnScreen(*this);
  // The fixed-size hint, together with only the title and close-button hints, gives a window that
  // cannot be resized and has no minimize or maximize button.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFont(platform::FormFont());
  setWindowTitle(QStringLiteral("印刷設定"));

  LabelFontSize = new QLabel(QStringLiteral("フォントサイズ(&F)"), this);
  LabelFontSize->setObjectName("LabelFontSize");
  auto* upDownFontSize = new platform::SpinBox(this);
  UpDownFontSize = upDownFontSize;
  UpDownFontSize->setObjectName("UpDownFontSize");
  // Sizes run from 7 to 100; with wrapping off, stepping past 100 stays at 100 instead of jumping
  // to 7.
  UpDownFontSize->setRange(7, 100);
  UpDownFontSize->setWrapping(false);
  UpDownFontSize->setValue(7);
  UpDownFontSize->setMinimumWidth(57);
  UpDownFontSize->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // edFontSize and UpDownFontSize are therefore one control seen two ways, not two separate
  // widgets.
  edFontSize = upDownFontSize->LineEdit();
  edFontSize->setObjectName("edFontSize");
  LabelFontSize->setBuddy(UpDownFontSize);

  RadioGroupOrientation = new platform::RadioGroup(QStringLiteral("印刷の向き"), this);
  RadioGroupOrientation->setObjectName("RadioGroupOrientation");
  RadioGroupOrientation->SetItems({QStringLiteral("縦(&V)"), QStringLiteral("横(&H)")});
  RadioGroupOrientation->SetItemIndex(0);

  Button1 = new QPushButton(QStringLiteral("OK"), this);
  Button1->setObjectName("Button1");
  Button1->setMinimumSize(75, 25);
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  Button2 = new QPushButton(QStringLiteral("キャンセル"), this);
  Button2->setObjectName("Button2");
  Button2->setMinimumSize(75, 25);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

  // The font size above the orientation, the buttons in a column beside them.
  auto* fontSize = new QHBoxLayout;
  fontSize->addWidget(LabelFontSize);
  fontSize->addWidget(UpDownFontSize);
  auto* left = new QVBoxLayout;
  left->addLayout(fontSize);
  left->addWidget(RadioGroupOrientation, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(Button1);
  right->addWidget(Button2);
  right->addStretch(1);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(16, 16, 10, 16);
  layout->setSpacing(15);
  layout->addLayout(left, 1);
  layout->addLayout(right);
  platform::FitDialogToContents(*this, {277, 173});

  // Tab goes from the spinner to the buttons and only then to the orientation group.
  platform::SetTabOrder({UpDownFontSize, Button1, Button2, RadioGroupOrientation});
}

int TdlgPrintSetting::OrientationIndex() const {
  // Any index other than 1 reads as 0, so the result is always 0 or 1.
  return RadioGroupOrientation->ItemIndex() == 1 ? 1 : 0;
}

void TdlgPrintSetting::SetOrientationIndex(int index) {
  // An index other than 1, including one out of range, selects the first item rather than nothing.
  RadioGroupOrientation->SetItemIndex(index == 1 ? 1 : 0);
}
