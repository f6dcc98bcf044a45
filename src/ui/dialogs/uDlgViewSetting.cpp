/*
 * Builds the view-setting dialog with captions from the text table. The left column holds radio
 * groups for the signal-name set and for line numbering, above eight line-status check boxes. The
 * right column holds framed boxes for font size, idle time, refresh rate, column count and ring
 * size, above OK and Cancel. The check boxes are reached through LineStatusBoxes in one fixed
 * order, which the captions and the tab order both use. Each opening sets the captions from the
 * global signal names, and a click on the name group swaps in the chosen set.
 */
#include "ui/dialogs/uDlgViewSetting.h"

#include "platform/draw/Fonts.h"
#include "platform/widgets/RadioGroup.h"
#include "platform/widgets/SpinBox.h"
#include "platform/window/DialogPlacement.h"
#include "platform/window/DialogSize.h"
#include "platform/window/TabOrder.h"
#include "platform/window/WindowOpening.h"
#include "settings/uGlobalVars.h"
#include "ui/uMainTexts.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cstddef>
#include <vector>

TdlgViewSetting* dlgViewSetting = nullptr;

namespace {

// The form's texts are the Japanese ones of the text table.
QString FormText(const char* control) {
  return QString::fromUtf8(uMainTexts::DialogFormText("dlgViewSetting", control));
}

QLabel* MakeLabel(const char* name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

// The numbers are typed in half-width digits; an input method would only be in the way.
QLineEdit* MakeNumberEdit(const char* name, QWidget* parent, int width) {
  auto* edit = new QLineEdit(QString::fromUtf8(name), parent);
  edit->setObjectName(name);
  edit->setAttribute(Qt::WA_InputMethodEnabled, false);
  edit->setFixedWidth(width);
  return edit;
}

// A framed box of the right column: its caption above a row of fields.
QFrame* MakeBox(QWidget* parent, QLabel*& caption, const char* name, QHBoxLayout*& fields) {
  auto* box = new QFrame(parent);
  box->setFrameShape(QFrame::Box);
  box->setFrameShadow(QFrame::Sunken);
  // caption and fields are out parameters: the caller receives the caption label and the row to
  // fill. The caption text is looked up by the label's own name.
  caption = MakeLabel(name, FormText(name), box);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(8, 6, 8, 6);
  layout->setSpacing(2);
  layout->addWidget(caption);
  fields = new QHBoxLayout;
  layout->addLayout(fields);
  return box;
}

void AddUnit(QHBoxLayout* fields, const char* name, const QString& text, QWidget* parent) {
  // The unit label is not stored; only its parent and the layout keep it.
  fields->addWidget(MakeLabel(name, text, parent));
}

}  // namespace

TdlgViewSetting::TdlgViewSetting(QWidget* parent) : QDialog(parent) {
  setObjectName("dlgViewSetting");
  platform::CentreOnScreen(*this);
  setWindowTitle(FormText(""));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFont(platform::FormFont());

  // Right column: five framed boxes above the buttons.
  QHBoxLayout* fields = nullptr;
  QFrame* fontBox = MakeBox(this, LabelFontSize, "LabelFontSize", fields);
  auto* upDownFontSize = new platform::SpinBox(fontBox);
  UpDownFontSize = upDownFontSize;
  UpDownFontSize->setObjectName("UpDownFontSize");
  UpDownFontSize->setRange(7, 60);
  UpDownFontSize->setWrapping(false);
  UpDownFontSize->setValue(12);
  UpDownFontSize->setMinimumWidth(64);
  UpDownFontSize->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  edFontSize = upDownFontSize->LineEdit();
  edFontSize->setObjectName("edFontSize");
  LabelFontSize->setBuddy(UpDownFontSize);
  fields->addWidget(UpDownFontSize);
  fields->addStretch(1);

  QFrame* idleBox = MakeBox(this, LabelIdleTime, "LabelIdleTime", fields);
  edIdleTime = MakeNumberEdit("edIdleTime", idleBox, 80);
  LabelIdleTime->setBuddy(edIdleTime);
  fields->addWidget(edIdleTime);
  AddUnit(fields, "LabelIdleTimeUnit", QStringLiteral("msec"), idleBox);
  fields->addStretch(1);

  QFrame* refreshBox = MakeBox(this, LabelRefresh, "LabelRefresh", fields);
  edRefreshRate = MakeNumberEdit("edRefreshRate", refreshBox, 80);
  // Of the number edits, only the refresh rate gets a starting value here: 1000 msec.
  edRefreshRate->setText(QStringLiteral("1000"));
  LabelRefresh->setBuddy(edRefreshRate);
  fields->addWidget(edRefreshRate);
  AddUnit(fields, "LabelRefreshUnit", QStringLiteral("msec"), refreshBox);
  fields->addStretch(1);

  QFrame* columnBox = MakeBox(this, LabelNumOfCol, "LabelNumOfCol", fields);
  edNumOfCol = MakeNumberEdit("edNumOfCol", columnBox, 80);
  LabelNumOfCol->setBuddy(edNumOfCol);
  fields->addWidget(edNumOfCol);
  fields->addStretch(1);

  QFrame* ringBox = MakeBox(this, LabelRingSize, "LabelRingSize", fields);
  edRingCol = MakeNumberEdit("edRingCol", ringBox, 50);
  edRingRow = MakeNumberEdit("edRingRow", ringBox, 50);
  // The caption's shortcut goes to the column edit. The X label between the two edits is plain
  // text.
  LabelRingSize->setBuddy(edRingCol);
  fields->addWidget(edRingCol);
  AddUnit(fields, "LabelRingX", QStringLiteral("X"), ringBox);
  fields->addWidget(edRingRow);
  fields->addStretch(1);

  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setObjectName("OKBtn");
  OKBtn->setMinimumSize(75, 25);
  OKBtn->setDefault(true);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  CancelBtn = new QPushButton(FormText("CancelBtn"), this);
  CancelBtn->setObjectName("CancelBtn");
  CancelBtn->setMinimumSize(75, 25);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

  // Left column: the two radio groups above the line-status check boxes.
  rgSignalName = new platform::RadioGroup(FormText("rgSignalName"), this);
  rgSignalName->setObjectName("rgSignalName");
  rgSignalName->SetItems({FormText("rgSignalName[0]"), FormText("rgSignalName[1]")});
  rgSignalName->SetItemIndex(0);
  // Only rgSignalName has a click handler; a click re-captions the check boxes at once.
  rgSignalName->OnClick = [this] { rgSignalNameClick(); };

  rgLineNumber = new platform::RadioGroup(FormText("rgLineNumber"), this);
  rgLineNumber->setObjectName("rgLineNumber");
  rgLineNumber->SetItems({FormText("rgLineNumber[0]"), FormText("rgLineNumber[1]")});
  rgLineNumber->SetItemIndex(0);

  GroupBoxLineStatus = new QGroupBox(FormText("GroupBoxLineStatus"), this);
  GroupBoxLineStatus->setObjectName("GroupBoxLineStatus");
  auto* statusLayout = new QVBoxLayout(GroupBoxLineStatus);
  statusLayout->setContentsMargins(12, 4, 12, 4);
  statusLayout->setSpacing(4);
  // Pointers to the member pointers let the loop store each new box in its own field, in the order
  // SD to CI.
  QCheckBox** boxes[] = {&chkSD, &chkRD, &chkRS, &chkCS, &chkDR, &chkCD, &chkER, &chkCI};
  // true picks the same set that item 0 of rgSignalName picks in rgSignalNameClick, matching the
  // starting selection.
  const auto& names = CGlobalVars::SignalNameSet(true);
  for (std::size_t i = 0; i < names.size(); ++i) {
    auto* box = new QCheckBox(QString::fromLatin1(names[i]), GroupBoxLineStatus);
    // The object name joins "chk" and the signal name.
    box->setObjectName(QStringLiteral("chk") + QString::fromLatin1(names[i]));
    statusLayout->addWidget(box);
    *boxes[i] = box;
  }
  statusLayout->addStretch(1);

  auto* left = new QVBoxLayout;
  left->addWidget(rgSignalName);
  left->addWidget(rgLineNumber);
  left->addWidget(GroupBoxLineStatus, 1);
  auto* right = new QVBoxLayout;
  for (QFrame* box : {fontBox, idleBox, refreshBox, columnBox, ringBox})
    right->addWidget(box);
  right->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  right->addLayout(buttons);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(8);
  layout->addLayout(left, 1);
  // Both columns get equal shares of any spare width.
  layout->addLayout(right, 1);
  platform::FitDialogToContents(*this, {360, 384});
  // LayTabOrder needs every widget to exist, so it runs after all of them are built.
  LayTabOrder();
}

std::array<QCheckBox*, 8> TdlgViewSetting::LineStatusBoxes() const {
  // This is the same order as the boxes array in the constructor, so index i names the same box in
  // both.
  return {chkSD, chkRD, chkRS, chkCS, chkDR, chkCD, chkER, chkCI};
}

void TdlgViewSetting::LayTabOrder() {
  // Order: font size, idle time, the check boxes, the radio buttons, OK and Cancel, and then the
  // remaining edits.
  std::vector<QWidget*> order{UpDownFontSize, edIdleTime};
  for (QCheckBox* box : LineStatusBoxes())
    order.push_back(box);
  for (const platform::RadioGroup* group : {rgSignalName, rgLineNumber}) {
    // The condition declares and tests the button together, so the loop takes each button from
    // index 0 until Button(i) gives null.
    for (int i = 0; QRadioButton* button = group->Button(i); ++i)
      order.push_back(button);
  }
  for (QWidget* w : {static_cast<QWidget*>(OKBtn), static_cast<QWidget*>(CancelBtn),
                     static_cast<QWidget*>(edRefreshRate), static_cast<QWidget*>(edNumOfCol),
                     static_cast<QWidget*>(edRingCol), static_cast<QWidget*>(edRingRow)})
    order.push_back(w);
  platform::SetTabOrder(order);
}

void TdlgViewSetting::showEvent(QShowEvent* event) {
  // Here FormShow runs before QDialog::showEvent, the reverse of the order in the other dialogs'
  // showEvent.
  if (platform::IsOpening(*event))
    FormShow();
  QDialog::showEvent(event);
}

void TdlgViewSetting::FormShow() {
  UpdateSignalCaptions();
}

void TdlgViewSetting::UpdateSignalCaptions() {
  // Without the global settings object, the captions keep whatever they already show.
  if (gGlobalVars == nullptr)
    return;
  const std::array<QCheckBox*, 8> boxes = LineStatusBoxes();
  for (std::size_t i = 0; i < boxes.size(); ++i)
    boxes[i]->setText(QString::fromStdString(gGlobalVars->SignalNames[i]));
}

void TdlgViewSetting::rgSignalNameClick() {
  // Item 0 picks the set passed as true, the one that gave the constructor's captions.
  const auto& names = CGlobalVars::SignalNameSet(rgSignalName->ItemIndex() == 0);
  const std::array<QCheckBox*, 8> boxes = LineStatusBoxes();
  for (std::size_t i = 0; i < boxes.size(); ++i)
    boxes[i]->setText(QString::fromLatin1(names[i]));
}
