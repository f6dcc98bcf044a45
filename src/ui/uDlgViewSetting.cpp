/*
 * Builds the view-setting dialog at fixed pixel positions. A right column of framed boxes holds
 * font size, idle time, refresh rate, column count and ring size; a left column holds two radio
 * groups and eight line-status check boxes; OK and Cancel sit below. Texts come from the text
 * table's entries for dlgViewSetting. Each show lays down the tab order again and then captions
 * the check boxes from the global settings. A click on the signal-name group instead captions them
 * from the chosen name set, so the names change before OK.
 */
#include "ui/uDlgViewSetting.h"

#include "platform/Fonts.h"
#include "platform/RadioGroup.h"
#include "settings/uGlobalVars.h"
#include "ui/uMainTexts.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>

#include <cstddef>
#include <vector>

TdlgViewSetting* dlgViewSetting = nullptr;

namespace {

// The form's texts are the Japanese ones of the text table.
QString FormText(const char* control) {
  // Looks the text up by form name and control name and converts it from UTF-8.
  return QString::fromUtf8(uMainTexts::DialogFormText("dlgViewSetting", control));
}

// Every label is 18 pixels high; only its position and width vary.
QLabel* MakeLabel(const char* name, const QString& text, QWidget* parent, int x, int y, int width) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setGeometry(x, y, width, 18);
  return label;
}

// The numbers are typed in half-width digits; an input method would only be in the way.
QLineEdit* MakeNumberEdit(const char* name, QWidget* parent, int x, int y, int width) {
  // Every edit is 22 pixels high, the same height as the spinner, so the rows line up.
  auto* edit = new QLineEdit(QString::fromUtf8(name), parent);
  edit->setObjectName(name);
  edit->setAttribute(Qt::WA_InputMethodEnabled, false);
  edit->setGeometry(x, y, width, 22);
  return edit;
}

// Every box sits at x 184 and is 168 by 56; callers step y by 62 (8, 70, 132, 194, 256), leaving 6
// pixels between boxes.
QFrame* MakeBox(QWidget* parent, int y) {
  auto* box = new QFrame(parent);
  box->setFrameShape(QFrame::Box);
  box->setFrameShadow(QFrame::Sunken);
  box->setGeometry(184, y, 168, 56);
  return box;
}

}  // namespace

TdlgViewSetting::TdlgViewSetting(QWidget* parent) : QDialog(parent) {
  setObjectName("dlgViewSetting");
  setWindowTitle(FormText(""));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(360, 384);
  setFont(platform::FormFont());

  // Right column: five framed boxes above the buttons.
  QFrame* fontBox = MakeBox(this, 8);
  LabelFontSize = MakeLabel("LabelFontSize", FormText("LabelFontSize"), fontBox, 8, 6, 152);
  UpDownFontSize = new QSpinBox(fontBox);
  UpDownFontSize->setObjectName("UpDownFontSize");
  // The range bounds what the edit can hold; 12 is only the value before the dialog is filled.
  UpDownFontSize->setRange(7, 60);
  UpDownFontSize->setWrapping(false);
  UpDownFontSize->setValue(12);
  UpDownFontSize->setGeometry(8, 26, 64, 22);
  // The spinner's own line edit is exposed as edFontSize.
  edFontSize = UpDownFontSize->findChild<QLineEdit*>();
  edFontSize->setObjectName("edFontSize");
  LabelFontSize->setBuddy(UpDownFontSize);

  QFrame* idleBox = MakeBox(this, 70);
  LabelIdleTime = MakeLabel("LabelIdleTime", FormText("LabelIdleTime"), idleBox, 8, 6, 152);
  edIdleTime = MakeNumberEdit("edIdleTime", idleBox, 8, 26, 80);
  MakeLabel("LabelIdleTimeUnit", QStringLiteral("msec"), idleBox, 94, 28, 40);
  LabelIdleTime->setBuddy(edIdleTime);

  QFrame* refreshBox = MakeBox(this, 132);
  LabelRefresh = MakeLabel("LabelRefresh", FormText("LabelRefresh"), refreshBox, 8, 6, 152);
  edRefreshRate = MakeNumberEdit("edRefreshRate", refreshBox, 8, 26, 80);
  edRefreshRate->setText(QStringLiteral("1000"));
  MakeLabel("LabelRefreshUnit", QStringLiteral("msec"), refreshBox, 94, 28, 40);
  LabelRefresh->setBuddy(edRefreshRate);

  QFrame* columnBox = MakeBox(this, 194);
  LabelNumOfCol = MakeLabel("LabelNumOfCol", FormText("LabelNumOfCol"), columnBox, 8, 6, 152);
  edNumOfCol = MakeNumberEdit("edNumOfCol", columnBox, 8, 26, 80);
  LabelNumOfCol->setBuddy(edNumOfCol);

  QFrame* ringBox = MakeBox(this, 256);
  LabelRingSize = MakeLabel("LabelRingSize", FormText("LabelRingSize"), ringBox, 8, 6, 152);
  edRingCol = MakeNumberEdit("edRingCol", ringBox, 8, 26, 50);
  MakeLabel("LabelRingX", QStringLiteral("X"), ringBox, 64, 28, 12);
  edRingRow = MakeNumberEdit("edRingRow", ringBox, 78, 26, 50);
  // The label's shortcut moves focus to the first edit of the pair, the one before the X.
  LabelRingSize->setBuddy(edRingCol);

  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setObjectName("OKBtn");
  OKBtn->setGeometry(196, 344, 75, 25);
  OKBtn->setDefault(true);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  CancelBtn = new QPushButton(FormText("CancelBtn"), this);
  CancelBtn->setObjectName("CancelBtn");
  CancelBtn->setGeometry(277, 344, 75, 25);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

  // Left column: the two radio groups above the line-status check boxes.
  rgSignalName = new platform::RadioGroup(FormText("rgSignalName"), this);
  rgSignalName->setObjectName("rgSignalName");
  rgSignalName->setGeometry(8, 8, 168, 64);
  rgSignalName->SetItems({FormText("rgSignalName[0]"), FormText("rgSignalName[1]")});
  rgSignalName->SetItemIndex(0);
  // A click on this group recaptions the check boxes at once, without writing the settings.
  rgSignalName->OnClick = [this] { rgSignalNameClick(); };

  rgLineNumber = new platform::RadioGroup(FormText("rgLineNumber"), this);
  rgLineNumber->setObjectName("rgLineNumber");
  rgLineNumber->setGeometry(8, 80, 168, 64);
  rgLineNumber->SetItems({FormText("rgLineNumber[0]"), FormText("rgLineNumber[1]")});
  rgLineNumber->SetItemIndex(0);

  GroupBoxLineStatus = new QGroupBox(FormText("GroupBoxLineStatus"), this);
  GroupBoxLineStatus->setObjectName("GroupBoxLineStatus");
  GroupBoxLineStatus->setGeometry(8, 152, 168, 224);
  // Pointers to the member pointers, in the same order as LineStatusBoxes, so the loop can set
  // each member. The names from SignalNameSet(true) give each box both its first caption and an
  // object name of chk followed by that name.
  QCheckBox** boxes[] = {&chkSD, &chkRD, &chkRS, &chkCS, &chkDR, &chkCD, &chkER, &chkCI};
  const auto& names = CGlobalVars::SignalNameSet(true);
  for (std::size_t i = 0; i < names.size(); ++i) {
    auto* box = new QCheckBox(QString::fromLatin1(names[i]), GroupBoxLineStatus);
    box->setObjectName(QStringLiteral("chk") + QString::fromLatin1(names[i]));
    // The boxes stack 24 pixels apart from y 20: the eighth is at 188 and ends at 208, inside the
    // 224-high group.
    box->setGeometry(12, 20 + 24 * static_cast<int>(i), 140, 20);
    *boxes[i] = box;
  }
}

std::array<QCheckBox*, 8> TdlgViewSetting::LineStatusBoxes() const {
  return {chkSD, chkRD, chkRS, chkCS, chkDR, chkCD, chkER, chkCI};
}

void TdlgViewSetting::showEvent(QShowEvent* event) {
  // The radio buttons are made anew whenever the text table sets their items, so the tab order
  // is laid down again each time.
  std::vector<QWidget*> order{UpDownFontSize, edIdleTime};
  for (QCheckBox* box : LineStatusBoxes())
    order.push_back(box);
  for (const platform::RadioGroup* group : {rgSignalName, rgLineNumber}) {
    // The loop stops at the first null from Button(i), so every item the group currently has joins
    // the order.
    for (int i = 0; QRadioButton* button = group->Button(i); ++i)
      order.push_back(button);
  }
  for (QWidget* w : {static_cast<QWidget*>(OKBtn), static_cast<QWidget*>(CancelBtn),
                     static_cast<QWidget*>(edRefreshRate), static_cast<QWidget*>(edNumOfCol),
                     static_cast<QWidget*>(edRingCol), static_cast<QWidget*>(edRingRow)})
    order.push_back(w);
  // Each widget is chained after the one before it, so the list's order is the Tab order.
  for (std::size_t i = 1; i < order.size(); ++i)
    setTabOrder(order[i - 1], order[i]);
  // The captions are set before the base handler completes the show.
  FormShow();
  QDialog::showEvent(event);
}

void TdlgViewSetting::FormShow() {
  UpdateSignalCaptions();
}

void TdlgViewSetting::UpdateSignalCaptions() {
  // Until the global settings exist, the captions are left as they are.
  if (gGlobalVars == nullptr)
    return;
  const std::array<QCheckBox*, 8> boxes = LineStatusBoxes();
  for (std::size_t i = 0; i < boxes.size(); ++i)
    boxes[i]->setText(QString::fromStdString(gGlobalVars->SignalNames[i]));
}

void TdlgViewSetting::rgSignalNameClick() {
  // Item 0 selects SignalNameSet(true), the set the constructor uses; any other item selects the
  // other set.
  const auto& names = CGlobalVars::SignalNameSet(rgSignalName->ItemIndex() == 0);
  const std::array<QCheckBox*, 8> boxes = LineStatusBoxes();
  for (std::size_t i = 0; i < boxes.size(); ++i)
    boxes[i]->setText(QString::fromLatin1(names[i]));
}
