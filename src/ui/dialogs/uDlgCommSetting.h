#pragma once

#include "link/uCommParam.h"

#include <QDialog>

#include <cstdint>
#include <string>

class QComboBox;
class QLabel;
class QPushButton;

// The line-parameter dialog; created hidden at program start and shown modally by its command.
// It edits a copy of the line parameters, which its caller takes over after OK.
class TdlgCommSetting : public QDialog {
 public:
  // The payload of the set-up words carries the rate in 20 bits.
  static constexpr std::uint32_t kRateLimit = 1u << 20;

  explicit TdlgCommSetting(QWidget* parent = nullptr);

  // Fills the dialog from Source before it is shown.
  void Setup(const CCommParam& source);
  [[nodiscard]] const CCommParam& CommParam() const { return FCommParam; }

  // OK: takes the entries into the copy and closes the dialog confirmed. A rate the box cannot
  // be told, or data bits that are no number, are refused with a message instead; the dialog
  // then stays open on the entry, and the copy keeps every value it had.
  void Button1Click();

  // Components, by their form names; the dialog owns them.
  QLabel* LabelBps;
  QComboBox* cmbBps;
  QLabel* LabelDataBits;
  QComboBox* cmbDataBits;
  QLabel* LabelParity;
  QComboBox* cmbParity;
  QLabel* LabelStopBits;
  QComboBox* cmbStopBits;
  QLabel* LabelTimeStamp;
  QComboBox* cmbTimeStamp;
  QPushButton* Button1;
  QPushButton* Button2;

  // The refusal of a rate, in the chosen language; "%1" stands for the typed text. Set by the
  // text table.
  std::string MsgBaudrateRefused;

 private:
  // The entry that was refused keeps the focus, its text selected for retyping.
  void Refuse(QComboBox* entry, const std::string& message);

  CCommParam FCommParam;
};

extern TdlgCommSetting* dlgCommSetting;
