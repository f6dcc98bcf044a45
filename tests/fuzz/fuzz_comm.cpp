// The line-parameter dialog's texts: the rate and data-bits entries as typed and the three lists'
// choices, taken with OK into line parameters and on into the set-up words for the box; and the
// separated-text splitter on any text with any separator.
//
// Input: a byte of list choices, the rate text, the data-bits text and the separator, each up
// to a zero byte, then the text to split.
#include "FuzzSupport.h"

#include "capture/uStrLib.h"
#include "link/uCommParam.h"
#include "link/uUsbPort.h"
#include "ui/dialogs/uDlgCommSetting.h"

#include <QComboBox>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

TdlgCommSetting& Dialog() {
  return fuzz::Form(dlgCommSetting, [](TdlgCommSetting& d) {
    d.MsgBaudrateRefused = "'%1' is no rate the box can be told.";
  });
}

QString Text(std::string_view bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// A list choice from two bits: none (-1) or one of the first three items.
int Choice(std::uint8_t bits) {
  return static_cast<int>(bits & 3) - 1;
}

void EnterParameters(std::uint8_t choices, std::string_view rate, std::string_view dataBits) {
  TdlgCommSetting& dialog = Dialog();
  dialog.Setup(CCommParam());
  dialog.cmbBps->setEditText(Text(rate));
  dialog.cmbDataBits->setEditText(Text(dataBits));
  dialog.cmbParity->setCurrentIndex(Choice(choices));
  dialog.cmbStopBits->setCurrentIndex(Choice(choices >> 2));
  dialog.cmbTimeStamp->setCurrentIndex(Choice(choices >> 4));
  dialog.setResult(QDialog::Rejected);
  dialog.Button1Click();
  const CCommParam& param = dialog.CommParam();
  if (dialog.result() == QDialog::Accepted && !param.FCustom &&
      param.FBaudrate >= TdlgCommSetting::kRateLimit) {
    std::fprintf(stderr, "rate %u taken\n", param.FBaudrate);
    std::abort();
  }
  (void)param.ToText();
  (void)CUSBPort::SetupBlock(param);
}

// Each token takes at least one character of the rest, so the splitting ends.
void Split(std::string_view separator, std::string_view text) {
  TCommaStr list;
  list.FSeparator = std::string(separator);
  list.SetText(std::string(text));
  std::size_t calls = 0;
  do {
    (void)list.GetNext();
    if (++calls > text.size() + 1) {
      std::fprintf(stderr, "%zu tokens from %zu characters\n", calls, text.size());
      std::abort();
    }
  } while (list.Remaining() >= 1);
  if (list.Count() != static_cast<std::int32_t>(text.empty() ? 0 : calls) || list.Text() != text) {
    std::fprintf(stderr, "count %d after %zu tokens\n", list.Count(), calls);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Initialize();
  (void)Dialog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(fuzz::Bytes(data, size));
  const std::uint8_t choices = input.Byte();
  const std::string_view rate = input.Text();
  const std::string_view dataBits = input.Text();
  const std::string_view separator = input.Text();
  const std::string_view text = input.Rest();
  EnterParameters(choices, rate, dataBits);
  Split(separator, text);
  Split(" ", text);
  return 0;
}
