/*
 * Builds the line-parameter dialog and moves values between its entries and a private CCommParam
 * copy. Setup copies the caller's parameters in and shows them: the rate and data bits as edit
 * texts, and parity, stop bits and time stamp as list indices equal to their codes. Button1Click
 * parses and checks the rate and the data bits first. Only when both pass does it write every
 * entry into the copy and accept. Otherwise Refuse shows the message and puts the focus back on
 * the entry at fault.
 */
#include "ui/dialogs/uDlgCommSetting.h"

#include "platform/draw/Fonts.h"
#include "platform/text/ConvertError.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/window/DialogPlacement.h"
#include "platform/window/DialogSize.h"
#include "platform/window/TabOrder.h"
#include "ui/uMainTexts.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

TdlgCommSetting* dlgCommSetting = nullptr;

namespace {

// Typed into the rate list in any letter case, this word marks a custom rate. A custom copy keeps
// its numeric rate unchanged.
constexpr const char* kCustom = "CUSTOM";

// The offered rates. The list is editable, so any other whole number from 0 up to kRateLimit - 1
// is accepted as well.
const QStringList kRates{
    "50",    "75",    "100",   "110",   "135",    "150",    "200",    "300",   "600",
    "1200",  "1800",  "2000",  "2400",  "3200",   "3600",   "4800",   "7200",  "8000",
    "9600",  "10400", "12000", "12800", "14400",  "16000",  "16800",  "19200", "24000",
    "26400", "28800", "32000", "33600", "38400",  "46000",  "48000",  "50000", "56000",
    "57600", "64000", "72000", "76800", "115200", "153600", "230400",
};

// Every list takes its object name from the form. Only the rate and data-bit lists are made
// editable.
QComboBox* MakeList(QWidget* parent, const char* name, const QStringList& items, bool editable) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  combo->setEditable(editable);
  // A typed value is taken as it stands and never joins the items.
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->addItems(items);
  return combo;
}

// The label text comes from the dialog text table under the label's own name. The buddy lets the
// label's mnemonic move the focus to its list.
QLabel* MakeLabel(QWidget* parent, const char* name, QWidget* buddy) {
  auto* label =
      new QLabel(QString::fromUtf8(uMainTexts::DialogFormText("dlgCommSetting", name)), parent);
  label->setObjectName(name);
  label->setBuddy(buddy);
  return label;
}

// For example, a stored parity code of 5 with three items gives index -1, and the list shows
// empty.
void SelectItem(QComboBox* combo, int index) {
  // A code that only a hand-edited file can bring selects nothing.
  combo->setCurrentIndex(index < combo->count() ? index : -1);
}

}  // namespace

// MsgBaudrateRefused starts out as the Japanese entry of the rate refusal.
TdlgCommSetting::TdlgCommSetting(QWidget* parent)
    : QDialog(parent), MsgBaudrateRefused(uMainTexts::kBaudrateRefused.Japanese) {
  setObjectName("dlgCommSetting");
  platform::CentreOnScreen(*this);
  setWindowTitle(QString::fromUtf8(uMainTexts::DialogFormText("dlgCommSetting", "")));
  setFont(platform::FormFont());

  cmbBps = MakeList(this, "cmbBps", kRates, true);
  cmbDataBits = MakeList(this, "cmbDataBits", {"7", "8"}, true);
  cmbParity = MakeList(this, "cmbParity", {"None", "Odd", "Even"}, false);
  cmbStopBits = MakeList(this, "cmbStopBits", {"1", "1.5", "2"}, false);
  cmbTimeStamp = MakeList(this, "cmbTimeStamp", {"None", "Date", "Time"}, false);
  LabelBps = MakeLabel(this, "LabelBps", cmbBps);
  LabelDataBits = MakeLabel(this, "LabelDataBits", cmbDataBits);
  LabelParity = MakeLabel(this, "LabelParity", cmbParity);
  LabelStopBits = MakeLabel(this, "LabelStopBits", cmbStopBits);
  LabelTimeStamp = MakeLabel(this, "LabelTimeStamp", cmbTimeStamp);
  Button1 = new QPushButton(QStringLiteral("OK"), this);
  Button1->setObjectName("Button1");
  Button1->setDefault(true);
  Button2 = new QPushButton(QStringLiteral("Cancel"), this);
  Button2->setObjectName("Button2");

  auto* grid = new QGridLayout;
  grid->addWidget(LabelBps, 0, 0);
  grid->addWidget(cmbBps, 0, 1);
  grid->addWidget(LabelDataBits, 1, 0);
  grid->addWidget(cmbDataBits, 1, 1);
  grid->addWidget(LabelParity, 2, 0);
  grid->addWidget(cmbParity, 2, 1);
  grid->addWidget(LabelStopBits, 3, 0);
  grid->addWidget(cmbStopBits, 3, 1);
  // The bevel between the four line settings and the time stamps.
  auto* bevel = new QFrame(this);
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFrameShadow(QFrame::Sunken);
  grid->addWidget(bevel, 4, 0, 1, 2);
  grid->addWidget(LabelTimeStamp, 5, 0);
  grid->addWidget(cmbTimeStamp, 5, 1);
  grid->setColumnMinimumWidth(1, 120);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  // A fixed border: the dialog keeps the size of its contents.
  platform::FitDialogToContents(*this, QSize());

  platform::SetTabOrder(
      {cmbBps, cmbDataBits, cmbParity, cmbStopBits, cmbTimeStamp, Button1, Button2});

  // OK goes through Button1Click so the entries can be refused. Cancel rejects at once and leaves
  // the copy untouched.
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  // FCommParam is default-constructed before the body runs, so the entries show its defaults until
  // a caller's own Setup.
  Setup(FCommParam);
}

void TdlgCommSetting::Setup(const CCommParam& source) {
  FCommParam.Assign(source);
  // A custom copy shows the marker word in place of its rate. Otherwise the stored rate is shown
  // as decimal text.
  cmbBps->setEditText(FCommParam.FCustom ? QString::fromLatin1(kCustom)
                                         : QString::number(FCommParam.FBaudrate));
  cmbDataBits->setEditText(QString::number(FCommParam.FByteSize));
  SelectItem(cmbParity, FCommParam.FParity);
  SelectItem(cmbStopBits, FCommParam.FStopBits);
  SelectItem(cmbTimeStamp, FCommParam.FTimeStamp);
}

void TdlgCommSetting::Button1Click() {
  // Everything is read and checked before anything is taken, so a refusal changes nothing.
  const QString rateText = cmbBps->currentText();
  const bool custom = rateText.compare(QLatin1String(kCustom), Qt::CaseInsensitive) == 0;
  int rate = 0;
  // The rate must parse and lie in 0 .. kRateLimit - 1. For example, 1048575 passes and 1048576 (1
  // << 20) is refused. The unsigned comparison is reached only after rate < 0 has been ruled out.
  if (!custom && (!platform::TryStrToInt(rateText.toStdString(), rate) || rate < 0 ||
                  static_cast<std::uint32_t>(rate) >= kRateLimit)) {
    // The %1 in the message is replaced by the text exactly as typed, so the user sees what was
    // refused.
    Refuse(cmbBps, QString::fromStdString(MsgBaudrateRefused).arg(rateText).toStdString());
    return;
  }
  int dataBits = 0;
  try {
    // StrToInt throws EConvertError on text that is no number. Its message is shown unchanged.
    dataBits = platform::StrToInt(cmbDataBits->currentText().toStdString());
  } catch (const platform::EConvertError& e) {
    Refuse(cmbDataBits, e.what());
    return;
  }

  // Reached only when both checks have passed, so every value below is taken in a single pass.
  FCommParam.FCustom = custom;
  // A custom rate leaves FBaudrate as it was. Only the flag records the choice.
  if (!custom)
    FCommParam.SetBaudrate(static_cast<std::uint32_t>(rate));
  FCommParam.SetByteSize(static_cast<std::uint8_t>(dataBits));
  // A list without a selection keeps the code it was set up with.
  if (cmbParity->currentIndex() >= 0)
    FCommParam.SetParity(static_cast<std::uint8_t>(cmbParity->currentIndex()));
  if (cmbStopBits->currentIndex() >= 0)
    FCommParam.SetStopBits(static_cast<std::uint8_t>(cmbStopBits->currentIndex()));
  if (cmbTimeStamp->currentIndex() >= 0)
    FCommParam.SetTimeStamp(static_cast<std::uint8_t>(cmbTimeStamp->currentIndex()));
  accept();
}

void TdlgCommSetting::Refuse(QComboBox* entry, const std::string& message) {
  platform::ShowErrorBox(message, this);
  entry->setFocus();
  // Only an editable list has a line edit. For a fixed list, only the focus moves.
  if (QLineEdit* edit = entry->lineEdit())
    edit->selectAll();
}
