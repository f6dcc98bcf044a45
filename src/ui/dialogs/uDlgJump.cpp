/*
 * Builds the go-to-line dialog: a caption tied to a number field, with OK and Cancel below. OK is
 * the default button, so Enter accepts. Each opening empties the field and gives it the focus, so
 * every use starts from a blank entry.
 */
#include "ui/dialogs/uDlgJump.h"

#include "platform/draw/Fonts.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/window/DialogPlacement.h"
#include "platform/window/DialogSize.h"
#include "platform/window/TabOrder.h"
#include "platform/window/WindowOpening.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

TdlgJump* dlgJump = nullptr;

TdlgJump::TdlgJump(QWidget* parent)
    : QDialog(parent),
      LabelLineNumber(new QLabel(QString::fromUtf8("行番号(&L)"), this)),
      edNumber(new QLineEdit("1", this)),
      OKBtn(new QPushButton("OK", this)),
      CancelBtn(new QPushButton(QString::fromUtf8("キャンセル"), this)) {
  setObjectName("dlgJump");
  platform::CentreOnScreen(*this);
  setWindowTitle(QString::fromUtf8("指定行への移動"));
  setFont(platform::FormFont());
  LabelLineNumber->setObjectName("LabelLineNumber");
  edNumber->setObjectName("edNumber");
  OKBtn->setObjectName("OKBtn");
  CancelBtn->setObjectName("CancelBtn");
  // The caption's L shortcut moves the focus to the number field.
  LabelLineNumber->setBuddy(edNumber);
  OKBtn->setDefault(true);

  auto* layout = new QGridLayout(this);
  layout->addWidget(LabelLineNumber, 0, 0);
  layout->addWidget(edNumber, 0, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons, 1, 0, 1, 2);
  platform::FitDialogToContents(*this, {186, 72});
  platform::SetTabOrder({edNumber, OKBtn, CancelBtn});

  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TdlgJump::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // FormShow runs only for a show that IsOpening reports as an opening, and only after the base
  // class has handled the event.
  if (platform::IsOpening(*event))
    platform::RunGuarded([this] { FormShow(); }, this);
}

void TdlgJump::FormShow() {
  // Clearing removes both the starting text "1" and any number left from the last use.
  edNumber->clear();
  edNumber->setFocus();
}
