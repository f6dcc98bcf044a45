/*
 * Implements the find dialog, which has three pages. The first searches for words given as hex
 * bytes, decimal numbers or characters. The second searches on parity and framing error flags, and
 * the third on the states of eight line signals. Each opening reloads the history and every choice
 * from the Find section of the settings file. A find button accepts the dialog first, then
 * collects the current page's values into the search fields: words, masks, direction and start
 * point. Word text moves between forms by way of blank-separated hex tokens, and switching the
 * base mode converts the typed text from the previous form to the new one.
 */
#include "ui/dialogs/uDlgFind.h"

#include "capture/uFileNames.h"
#include "capture/uPeliData.h"
#include "capture/uStrLib.h"
#include "platform/draw/Fonts.h"
#include "platform/files/IniFile.h"
#include "platform/text/ConvertError.h"
#include "platform/text/Cp932.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/window/DialogPlacement.h"
#include "platform/window/DialogSize.h"
#include "platform/window/TabOrder.h"
#include "platform/window/WindowOpening.h"
#include "search/uFind.h"
#include "settings/uGlobalVars.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <optional>
#include <vector>

TdlgFind* dlgFind = nullptr;

namespace {

constexpr const char* kSection = "Find";
// History lines are stored under the keys "0" to "9". LoadSettings reads only these ten.
constexpr int kHistoryKeys = 10;
// The signal order matches uPeliData::kSignalBits, the labels, the lists and the settings keys,
// since all of them share the index i.
constexpr std::array<const char*, 8> kSignalKeys{"SD", "RD", "RS", "CS", "DR", "CD", "ER", "CI"};
// The base modes of radiosBaseMode.
constexpr int kHex = 0;
constexpr int kDec = 1;
constexpr int kChars = 2;
// The character form holds at most this many bytes.
constexpr std::size_t kMaxChars = 255;

// The tokens of a blank-separated list; an empty text has none, a blank at its start makes an
// empty first token.
std::vector<std::string> Tokens(const std::string& s) {
  // The do-while takes a first token before Remaining is checked, so a non-empty text always gives
  // at least one token.
  std::vector<std::string> tokens;
  if (s.empty())
    return tokens;
  TCommaStr list;
  list.FSeparator = " ";
  list.SetText(s);
  do
    tokens.push_back(list.GetNext());
  while (list.Remaining() >= 1);
  return tokens;
}

// A blank is added only once the result is non-empty, so empty parts at the start leave no blanks.
std::string Join(const std::vector<std::string>& parts) {
  std::string result;
  for (const std::string& part : parts) {
    if (!result.empty())
      result += ' ';
    result += part;
  }
  return result;
}

// Hexadecimal digits only, at most eight significant ones; from 80000000 up the value is negative.
std::int32_t HexTokenToInt(const std::string& token) {
  std::uint64_t value = 0;
  int significant = 0;
  for (const char c : token) {
    int digit = 0;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else
      platform::RaiseIntegerError("$" + token);
    // Counting starts at the first non-zero digit and counts every digit after it, zeros included.
    if (significant > 0 || digit != 0)
      ++significant;
    if (significant > 8)
      platform::RaiseIntegerError("$" + token);
    value = value * 16 + static_cast<std::uint64_t>(digit);
  }
  // An empty token passes through the loop untouched, so it is refused here.
  if (token.empty())
    platform::RaiseIntegerError("$");
  // At most eight significant digits fit in 32 bits. Reinterpreting them as signed makes 80000000
  // to FFFFFFFF negative.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::string Hex(std::uint32_t value) {
  char text[16];
  // %02X pads to two digits but never cuts. 0x1F4 prints "1F4", and -1 cast to unsigned prints
  // "FFFFFFFF".
  std::snprintf(text, sizeof text, "%02X", value);
  return text;
}

// These ranges are the lead bytes of two-byte characters in code page 932.
bool IsLeadByte(std::int32_t v) {
  return (v >= 0x81 && v <= 0x9F) || (v >= 0xE0 && v <= 0xEF);
}

// Printable ASCII and the one-byte katakana range of code page 932. Control bytes fall in neither
// range.
bool IsSingleByte(std::int32_t v) {
  return (v >= 0x20 && v <= 0x7E) || (v >= 0xA1 && v <= 0xDF);
}

// The bytes of a text in the character form, where a byte without a character of its own shows as
// a kept byte (Cp932ToKeptText); a character outside code page 932 fails as an integer conversion
// would.
std::string CharBytes(const QString& text) {
  std::optional<std::string> bytes = platform::KeptTextToCp932(text);
  if (!bytes)
    platform::RaiseIntegerError(text.toStdString());
  return *bytes;
}

}  // namespace

// Every widget is built here with its page or the dialog as parent. The three pages start without
// a parent and are adopted by PageControl1 in addTab.
TdlgFind::TdlgFind(QWidget* parent)
    : QDialog(parent),
      PageControl1(new QTabWidget(this)),
      TabSheet1(new QWidget),
      LabelWords(new QLabel(QString::fromUtf8("検索語(&S)"), TabSheet1)),
      cbWords(new QComboBox(TabSheet1)),
      radiosBaseMode(new QGroupBox(QString::fromUtf8("検索データの表現"), TabSheet1)),
      chkCase(new QCheckBox("Case", TabSheet1)),
      TabSheet2(new QWidget),
      chkParity(new QCheckBox(QString::fromUtf8("パリティエラー"), TabSheet2)),
      chkFraming(new QCheckBox(QString::fromUtf8("フレーミングエラー"), TabSheet2)),
      TabSheet3(new QWidget),
      GroupBoxStart(new QGroupBox(QString::fromUtf8("検索開始位置"), this)),
      radStartCursorPos(new QRadioButton(QString::fromUtf8("カーソル位置から"), GroupBoxStart)),
      radStartDataEdge(new QRadioButton(QString::fromUtf8("全データの端から"), GroupBoxStart)),
      btnFindPrevious(new QPushButton(QString::fromUtf8("上検索(&P)"), this)),
      btnFindNext(new QPushButton(QString::fromUtf8("下検索(&N)"), this)),
      CancelBtn(new QPushButton(QString::fromUtf8("キャンセル"), this)),
      FBaseModeGroup(new QButtonGroup(this)) {
  BuildForm();
}

void TdlgFind::BuildForm() {
  setObjectName("dlgFind");
  platform::CentreOnScreen(*this);
  setWindowTitle(QString::fromUtf8("検索"));
  setFont(platform::FormFont());

  PageControl1->setObjectName("PageControl1");
  // Every page caption shows whole: the dialog grows to the tabs instead of scrolling them.
  PageControl1->setUsesScrollButtons(false);
  PageControl1->setElideMode(Qt::ElideNone);
  TabSheet1->setObjectName("TabSheet1");
  TabSheet2->setObjectName("TabSheet2");
  TabSheet3->setObjectName("TabSheet3");
  PageControl1->addTab(TabSheet1, QString::fromUtf8("単語検索"));
  PageControl1->addTab(TabSheet2, QString::fromUtf8("エラー検索"));
  PageControl1->addTab(TabSheet3, QString::fromUtf8("ラインステータス検索"));

  // Words page.
  LabelWords->setObjectName("LabelWords");
  cbWords->setObjectName("cbWords");
  cbWords->setEditable(true);
  // The list never grows by itself, because AddToHistory alone orders and removes its items.
  cbWords->setInsertPolicy(QComboBox::NoInsert);
  // The history tells texts apart byte for byte; the default completer would replace a typed
  // "ab" by a history item "AB" when Enter is pressed.
  cbWords->completer()->setCaseSensitivity(Qt::CaseSensitive);
  cbWords->setMaxVisibleItems(10);
  LabelWords->setBuddy(cbWords);
  radiosBaseMode->setObjectName("radiosBaseMode");
  // The group box gets an empty grid here. MakeBaseModeButtons fills its first row.
  new QGridLayout(radiosBaseMode);
  MakeBaseModeButtons(
      {QString::fromUtf8("16進"), QString::fromUtf8("10進"), QString::fromUtf8("文字列")});
  // The hex form is checked until LoadSettings sets the stored form.
  SetBaseModeIndex(0);
  chkCase->setObjectName("chkCase");
  // chkCase stays hidden, but its state is still loaded, saved and placed in the tab order.
  chkCase->setVisible(false);
  auto* words = new QVBoxLayout(TabSheet1);
  words->addWidget(LabelWords);
  words->addWidget(cbWords);
  words->addWidget(radiosBaseMode);
  words->addWidget(chkCase);
  words->addStretch();

  // Errors page.
  chkParity->setObjectName("chkParity");
  chkFraming->setObjectName("chkFraming");
  auto* errors = new QVBoxLayout(TabSheet2);
  errors->addWidget(chkParity);
  errors->addWidget(chkFraming);
  errors->addStretch();

  // Line-status page.
  auto* status = new QFormLayout(TabSheet3);
  for (std::size_t i = 0; i < kSignalKeys.size(); ++i) {
    // Each label starts out with its key. TabSheet3Show replaces it with the configured signal
    // name every time the page opens.
    LabelSignals[i] = new QLabel(kSignalKeys[i], TabSheet3);
    LabelSignals[i]->setObjectName(QString("Label") + kSignalKeys[i]);
    cbSignals[i] = new QComboBox(TabSheet3);
    cbSignals[i]->setObjectName(QString("cb") + kSignalKeys[i]);
    cbSignals[i]->addItems({"-", "0", "1"});
    // The items mean: "-" ignores the signal, while "0" and "1" require that value. No item is
    // selected until LoadSettings sets one.
    cbSignals[i]->setCurrentIndex(-1);
    status->addRow(LabelSignals[i], cbSignals[i]);
  }
  // The filter catches the page's own show events so the signal names can be refreshed there.
  TabSheet3->installEventFilter(this);

  GroupBoxStart->setObjectName("GroupBoxStart");
  radStartCursorPos->setObjectName("radStartCursorPos");
  radStartDataEdge->setObjectName("radStartDataEdge");
  radStartCursorPos->setChecked(true);
  auto* start = new QVBoxLayout(GroupBoxStart);
  start->addWidget(radStartCursorPos);
  start->addWidget(radStartDataEdge);

  btnFindPrevious->setObjectName("btnFindPrevious");
  btnFindNext->setObjectName("btnFindNext");
  CancelBtn->setObjectName("CancelBtn");
  btnFindNext->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnFindPrevious);
  buttons->addWidget(btnFindNext);
  buttons->addWidget(CancelBtn);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl1);
  layout->addWidget(GroupBoxStart);
  layout->addLayout(buttons);
  // The contents are fitted to a size of 296 x 364. LayTabOrder runs only after all buttons exist.
  platform::FitDialogToContents(*this, {296, 364});
  LayTabOrder();

  // The modal result is set before the handler runs, so the dialog closes with it even when the
  // handler fails.
  connect(btnFindNext, &QPushButton::clicked, this, [this] {
    accept();
    platform::RunGuarded([this] { btnFindNextClick(); }, parentWidget());
  });
  connect(btnFindPrevious, &QPushButton::clicked, this, [this] {
    accept();
    platform::RunGuarded([this] { btnFindPreviousClick(); }, parentWidget());
  });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  // idClicked fires only on a user click, not on setChecked. This is why SetBaseModeIndex never
  // converts text and LoadSettings records FPrevBaseMode itself.
  connect(FBaseModeGroup, &QButtonGroup::idClicked, this,
          [this](int) { platform::RunGuarded([this] { radiosBaseModeClick(); }, this); });
  // Switching to the words page selects its text and focuses the list.
  connect(PageControl1, &QTabWidget::currentChanged, this,
          [this](int) { platform::RunGuarded([this] { PageControl1Change(); }, this); });
}

void TdlgFind::SetBaseModeItems(const QStringList& items) {
  MakeBaseModeButtons(items);
  // The new buttons take the old ones' place in the tab order.
  LayTabOrder();
}

void TdlgFind::MakeBaseModeButtons(const QStringList& items) {
  // This relies on the grid that BuildForm gave radiosBaseMode.
  auto* grid = static_cast<QGridLayout*>(radiosBaseMode->layout());
  // Deleting a button also takes it out of FBaseModeGroup and the grid. Nulling the slot keeps
  // BaseModeItems and LayTabOrder from touching it.
  for (QRadioButton*& button : FBaseModeButtons) {
    delete button;
    button = nullptr;
  }
  // The group has its three forms; further items have no meaning here.
  for (qsizetype i = 0; i < items.size() && i < static_cast<qsizetype>(FBaseModeButtons.size());
       ++i) {
    auto* button = new QRadioButton(items[i], radiosBaseMode);
    // The id equals the position, so checkedId gives 0, 1 and 2, which are kHex, kDec and kChars.
    FBaseModeGroup->addButton(button, static_cast<int>(i));
    grid->addWidget(button, 0, static_cast<int>(i));
    FBaseModeButtons[static_cast<std::size_t>(i)] = button;
  }
}

QStringList TdlgFind::BaseModeItems() const {
  QStringList items;
  for (QRadioButton* button : FBaseModeButtons) {
    if (button != nullptr)
      items.append(button->text());
  }
  return items;
}

int TdlgFind::BaseModeIndex() const {
  // Returns -1 when no button is checked.
  return FBaseModeGroup->checkedId();
}

// An index out of range, or a slot without a button, unchecks every button instead.
void TdlgFind::SetBaseModeIndex(int index) {
  QRadioButton* target = index >= 0 && index < static_cast<int>(FBaseModeButtons.size())
                             ? FBaseModeButtons[static_cast<std::size_t>(index)]
                             : nullptr;
  if (target != nullptr) {
    target->setChecked(true);
    return;
  }
  // An exclusive group will not uncheck its checked button. Exclusivity is lifted for the loop and
  // restored afterwards.
  FBaseModeGroup->setExclusive(false);
  for (QRadioButton* button : FBaseModeButtons) {
    if (button != nullptr)
      button->setChecked(false);
  }
  FBaseModeGroup->setExclusive(true);
}

void TdlgFind::SetPageCaption(int page, const QString& caption) {
  PageControl1->setTabText(page, caption);
}

// The page indices follow the addTab order: 0 words, 1 errors, 2 line status.
bool TdlgFind::IsWordsPage() const {
  return PageControl1->currentIndex() == 0;
}

bool TdlgFind::IsErrorPage() const {
  return PageControl1->currentIndex() == 1;
}

bool TdlgFind::IsStatusPage() const {
  return PageControl1->currentIndex() == 2;
}

void TdlgFind::LayTabOrder() {
  // The page control goes just before its tab bar, to which it hands the focus; anywhere else
  // it would send Tab from the last control of a page back to the tab bar.
  std::vector<QWidget*> order{
      btnFindNext,  btnFindPrevious,        CancelBtn, radStartCursorPos, radStartDataEdge,
      PageControl1, PageControl1->tabBar(), cbWords};
  // Empty slots are skipped, as happens when fewer than three items were given.
  for (QRadioButton* button : FBaseModeButtons) {
    if (button != nullptr)
      order.push_back(button);
  }
  order.push_back(chkCase);
  order.push_back(chkParity);
  order.push_back(chkFraming);
  for (QComboBox* combo : cbSignals)
    order.push_back(combo);
  platform::SetTabOrder(order);
}

void TdlgFind::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // FormShow runs only for a show event that platform::IsOpening accepts.
  if (platform::IsOpening(*event))
    platform::RunGuarded([this] { FormShow(); }, this);
}

// Every event is passed on. The filter only adds TabSheet3Show when the status page opens.
bool TdlgFind::eventFilter(QObject* watched, QEvent* event) {
  if (watched == TabSheet3 && event->type() == QEvent::Show &&
      platform::IsOpening(*static_cast<QShowEvent*>(event)))
    platform::RunGuarded([this] { TabSheet3Show(); }, this);
  return QDialog::eventFilter(watched, event);
}

// The list is cleared before LoadSettings, so every opening reads the history anew. The edit text
// then shows the newest entry, or nothing when the history is empty.
void TdlgFind::FormShow() {
  cbWords->clear();
  cbWords->setEditText("");
  LoadSettings();
  cbWords->setEditText(cbWords->count() > 0 ? cbWords->itemText(0) : QString());
  // Called directly, since opening on a page that is already current emits no currentChanged.
  PageControl1Change();
}

void TdlgFind::LoadSettings() {
  {
    const platform::IniFile ini(uMain::GetIniFileName());
    for (int i = 0; i < kHistoryKeys; ++i) {
      const std::string text = ini.ReadString(kSection, std::to_string(i), "");
      if (!text.empty())
        cbWords->addItem(QString::fromStdString(text));
    }
    // A missing key gives the hex form.
    const int mode = ini.ReadInteger(kSection, "base_mode", kHex);
    // Above the last form: the character form; below 0: none.
    SetBaseModeIndex(mode > kChars ? kChars : mode);
    // The defaults are: case on, parity on, framing off.
    chkCase->setChecked(ini.ReadBool(kSection, "case", true));
    chkParity->setChecked(ini.ReadBool(kSection, "Parity", true));
    chkFraming->setChecked(ini.ReadBool(kSection, "Framing", false));
    for (std::size_t i = 0; i < kSignalKeys.size(); ++i) {
      const int item = ini.ReadInteger(kSection, kSignalKeys[i], 0);
      // A stored index outside 0..2 leaves the signal unselected.
      cbSignals[i]->setCurrentIndex(item >= 0 && item <= 2 ? item : -1);
    }
  }
  // Recorded here so the first base-mode click converts from the loaded form. The setChecked above
  // emitted no idClicked.
  FPrevBaseMode = BaseModeIndex();
}

void TdlgFind::SaveSettings() {
  platform::IniFile ini(uMain::GetIniFileName());
  for (int i = 0; i < cbWords->count(); ++i)
    ini.WriteString(kSection, std::to_string(i), cbWords->itemText(i).toStdString());
  // Writes -1 when no form is checked, which LoadSettings reads back as no form.
  ini.WriteInteger(kSection, "base_mode", BaseModeIndex());
  ini.WriteBool(kSection, "case", chkCase->isChecked());
  ini.WriteBool(kSection, "Parity", chkParity->isChecked());
  ini.WriteBool(kSection, "Framing", chkFraming->isChecked());
  // An unselected signal is written as -1, which LoadSettings turns back into no selection.
  for (std::size_t i = 0; i < kSignalKeys.size(); ++i)
    ini.WriteInteger(kSection, kSignalKeys[i], cbSignals[i]->currentIndex());
}

void TdlgFind::AddToHistory(const QString& text) {
  // The edit text belongs to the list's current item; keep it while the items move.
  const QString edit = cbWords->currentText();
  // The loop runs backwards so a removal does not shift items still to be checked. Every copy of
  // the text is removed, not just the first.
  for (int i = cbWords->count() - 1; i >= 0; --i) {
    if (cbWords->itemText(i) == text)
      cbWords->removeItem(i);
  }
  // The text moves to the top, so FormShow shows it first on the next opening.
  cbWords->insertItem(0, text);
  cbWords->setEditText(edit);
}

void TdlgFind::CollectParams() {
  FFromCursor = radStartCursorPos->isChecked();
  FErrorMask = 0;
  FStatusMask = 0;
  FStatusValue = 0;
  // Only the current page's fields are filled. The others stay at the 0 set above, and FWords
  // changes only on the words page.
  if (IsErrorPage()) {
    if (chkParity->isChecked())
      FErrorMask |= uPeliData::kParityError;
    if (chkFraming->isChecked())
      FErrorMask |= uPeliData::kFramingError;
  } else if (IsStatusPage()) {
    for (std::size_t i = 0; i < cbSignals.size(); ++i) {
      const int item = cbSignals[i]->currentIndex();
      // Item 1 ("0") puts the signal's bit in the mask only, and item 2 ("1") puts it in both the
      // mask and the value. For example, item 2 on signal 0 alone gives mask = value =
      // kSignalBits[0].
      if (item == 1 || item == 2)
        FStatusMask |= uPeliData::kSignalBits[i];
      if (item == 2)
        FStatusValue |= uPeliData::kSignalBits[i];
    }
  } else {
    const QString text = cbWords->currentText();
    // An empty text leaves FWords as it was and saves nothing.
    if (text.isEmpty())
      return;
    AddToHistory(text);
    // Saved before any conversion, so the history keeps the text even when a conversion below
    // throws.
    SaveSettings();
    switch (BaseModeIndex()) {
      case kHex:
        // Every form ends as decimal tokens. Hex "0A 41" becomes "10 65".
        FWords = HexToDec(text.toStdString());
        break;
      case kChars:
        // Characters become bytes, then hex, then decimal. "A" gives "41" and then "65".
        FWords = HexToDec(StrToHex(CharBytes(text)));
        break;
      default:
        // The decimal form, and the case of no form checked, take the text as typed.
        FWords = text.toStdString();
        break;
    }
  }
}

void TdlgFind::btnFindNextClick() {
  CollectParams();
  // Set after CollectParams, so a conversion that throws leaves the direction as it was.
  FForward = true;
}

void TdlgFind::btnFindPreviousClick() {
  CollectParams();
  FForward = false;
}

// Converts by way of hex. The source form is turned into hex tokens, then into the target:
// characters "AB" give "41 42", and to decimal that is "65 66".
QString TdlgFind::ConvertWords(const QString& text, int from, int to) const {
  std::string hex;
  switch (from) {
    case kChars:
      hex = StrToHex(CharBytes(text));
      break;
    case kDec:
      hex = DecToHex(text.toStdString());
      break;
    // The hex form, and any other code, take the text as hex already.
    default:
      hex = text.toStdString();
      break;
  }
  switch (to) {
    case kChars:
      // Kept byte for byte: a lead byte before an invalid trail byte, or one of two codes of the
      // same character, would otherwise come back as other bytes.
      return platform::Cp932ToKeptText(HexToStr(hex));
    case kDec:
      return QString::fromStdString(HexToDec(hex));
    default:
      return QString::fromStdString(hex);
  }
}

void TdlgFind::radiosBaseModeClick() {
  const int mode = BaseModeIndex();
  // Clicking the already checked form changes nothing.
  if (mode == FPrevBaseMode)
    return;
  // A text that does not convert is cleared instead of being left in the old form.
  try {
    cbWords->setEditText(ConvertWords(cbWords->currentText(), FPrevBaseMode, mode));
  } catch (const platform::EConvertError&) {
    cbWords->setEditText("");
  }
  // Updated even after a failed conversion, so the emptied text counts as being in the new form.
  FPrevBaseMode = mode;
}

void TdlgFind::PageControl1Change() {
  if (!IsWordsPage())
    return;
  // Selecting the whole text lets typing replace the last search.
  cbWords->lineEdit()->selectAll();
  cbWords->setFocus();
}

// The names are read on each opening of the page, so changes to gGlobalVars show up the next time.
void TdlgFind::TabSheet3Show() {
  for (std::size_t i = 0; i < LabelSignals.size(); ++i)
    LabelSignals[i]->setText(QString::fromStdString(gGlobalVars->SignalNames[i]));
}

// Each byte, taken as unsigned, becomes two hex digits. "A" followed by byte 0x82 gives "41 82".
std::string TdlgFind::StrToHex(const std::string& s) {
  std::vector<std::string> parts;
  for (const char c : s)
    parts.push_back(Hex(static_cast<unsigned char>(c)));
  return Join(parts);
}

// A token that is neither a single byte nor a lead byte is skipped. For example, "41 00 42" gives
// "AB".
std::string TdlgFind::HexToStr(const std::string& s) {
  const std::vector<std::string> tokens = Tokens(s);
  std::string bytes;
  for (std::size_t k = 0; k < tokens.size() && bytes.size() < kMaxChars; ++k) {
    const std::int32_t v = HexTokenToInt(tokens[k]);
    if (IsSingleByte(v)) {
      bytes += static_cast<char>(v);
    } else if (IsLeadByte(v)) {
      // A lead byte in the last token has no trail, so it is refused.
      if (k + 1 >= tokens.size())
        platform::RaiseIntegerError("$");
      // Only the low 8 bits of the trail are kept, and the trail is taken whatever its range.
      const std::int32_t trail = HexTokenToInt(tokens[++k]);
      // A pair that would cross the limit is dropped whole.
      if (bytes.size() + 2 > kMaxChars)
        break;
      bytes += static_cast<char>(v);
      bytes += static_cast<char>(trail & 0xFF);
    }
  }
  // Only a trail byte can be zero here. The text ends just before it.
  if (const std::size_t zero = bytes.find('\0'); zero != std::string::npos)
    bytes.resize(zero);
  return bytes;
}

std::string TdlgFind::DecToHex(const std::string& s) {
  std::vector<std::string> parts;
  // Each decimal token becomes unsigned hex. A negative number prints as eight digits.
  for (const std::string& token : Tokens(s))
    parts.push_back(Hex(static_cast<std::uint32_t>(uFind::TokenToInt(token))));
  return Join(parts);
}

// For example, "FF 80000000" gives "255 -2147483648".
std::string TdlgFind::HexToDec(const std::string& s) {
  std::vector<std::string> parts;
  for (const std::string& token : Tokens(s))
    parts.push_back(std::to_string(HexTokenToInt(token)));
  return Join(parts);
}
