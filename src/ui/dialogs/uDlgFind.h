#pragma once

#include <QDialog>
#include <QStringList>

#include <array>
#include <cstdint>
#include <string>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

// The find dialog; created hidden at program start and shown modally by its command. It collects
// the parameters of a search on three pages (byte values, character errors, line-signal states),
// and keeps its history of search texts and its settings in the section "Find".
class TdlgFind : public QDialog {
 public:
  explicit TdlgFind(QWidget* parent = nullptr);

  // Components, by their form names; the form owns them.
  QTabWidget* PageControl1;
  QWidget* TabSheet1;
  QLabel* LabelWords;
  QComboBox* cbWords;
  QGroupBox* radiosBaseMode;
  QCheckBox* chkCase;
  QWidget* TabSheet2;
  QCheckBox* chkParity;
  QCheckBox* chkFraming;
  QWidget* TabSheet3;
  // In the order SD, RD, RS, CS, DR, CD, ER, CI.
  std::array<QLabel*, 8> LabelSignals;
  std::array<QComboBox*, 8> cbSignals;
  QGroupBox* GroupBoxStart;
  QRadioButton* radStartCursorPos;
  QRadioButton* radStartDataEdge;
  QPushButton* btnFindPrevious;
  QPushButton* btnFindNext;
  QPushButton* CancelBtn;

  // The items of radiosBaseMode: replacing them leaves the group without a selection.
  void SetBaseModeItems(const QStringList& items);
  [[nodiscard]] QStringList BaseModeItems() const;
  // -1 while no item is selected; an index outside the items selects none.
  [[nodiscard]] int BaseModeIndex() const;
  void SetBaseModeIndex(int index);
  // The page captions, page 0 to 2.
  void SetPageCaption(int page, const QString& caption);

  [[nodiscard]] bool IsWordsPage() const;
  [[nodiscard]] bool IsErrorPage() const;
  [[nodiscard]] bool IsStatusPage() const;

  void FormShow();
  void LoadSettings();
  void SaveSettings();
  void AddToHistory(const QString& text);
  void CollectParams();
  void btnFindNextClick();
  void btnFindPreviousClick();
  void radiosBaseModeClick();
  void PageControl1Change();
  void TabSheet3Show();

  // The conversions of the search text. Texts in character form are bytes of code page 932;
  // each raises the integer-conversion error for a token it cannot read.
  [[nodiscard]] static std::string StrToHex(const std::string& s);
  [[nodiscard]] static std::string HexToStr(const std::string& s);
  [[nodiscard]] static std::string DecToHex(const std::string& s);
  [[nodiscard]] static std::string HexToDec(const std::string& s);

  // The radiosBaseMode index in which the text of cbWords is written now.
  std::int32_t FPrevBaseMode = 0;
  // The byte values of the last collected word search, decimal, separated by blanks.
  std::string FWords;
  bool FForward = false;
  bool FFromCursor = false;
  std::uint32_t FErrorMask = 0;
  std::uint32_t FStatusMask = 0;
  std::uint32_t FStatusValue = 0;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildForm();
  // The radio buttons of radiosBaseMode, made anew for the items; the old ones go.
  void MakeBaseModeButtons(const QStringList& items);
  // The buttons, the start position, the page control and then the pages' own controls.
  void LayTabOrder();
  // The text of cbWords converted from one form of radiosBaseMode to another.
  [[nodiscard]] QString ConvertWords(const QString& text, int from, int to) const;

  QButtonGroup* FBaseModeGroup;
  std::array<QRadioButton*, 3> FBaseModeButtons{};
};

extern TdlgFind* dlgFind;
