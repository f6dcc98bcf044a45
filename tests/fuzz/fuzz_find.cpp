// The find dialog's texts and the go-to-line text: the search text typed in one form, switched
// between the forms, collected into the byte values of a search and searched for, with the
// error and line-signal searchers, over a small capture that the rest of the input gives; the
// go-to-line text read as the command reads it and scrolled to.
//
// Input: a byte of choices (form typed in, three form switches), a byte of search choices
// (page, direction, start, error and signal choices), the search text (UTF-8) up to a zero
// byte, the go-to-line text up to a zero byte, then the capture's words.
#include "CaptureScope.h"
#include "FuzzSupport.h"

#include "analysis/uLineItemAna.h"
#include "capture/uFileNames.h"
#include "platform/text/ConvertError.h"
#include "search/uFind.h"
#include "ui/dialogs/uDlgFind.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QString>
#include <QTabWidget>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t kMaxWords = 512;

TdlgFind& Dialog() {
  return fuzz::Form(dlgFind);
}

// The static conversions on the raw bytes: each either converts or raises the conversion error.
void ConvertRaw(const std::string& text) {
  const auto guarded = [](auto convert) {
    try {
      (void)convert();
    } catch (const platform::EConvertError&) {
    }
  };
  guarded([&] { return TdlgFind::StrToHex(text); });
  guarded([&] { return TdlgFind::HexToStr(text); });
  guarded([&] { return TdlgFind::DecToHex(text); });
  guarded([&] { return TdlgFind::HexToDec(text); });
  guarded([&] { return TdlgFind::HexToDec(TdlgFind::StrToHex(text)); });
  std::int32_t value = 0;
  (void)uFind::TryTokenToInt(text, value);
}

// The bytes of Raw that the character form can hold: single-byte characters, and lead bytes with
// the byte after them whatever it is, up to the form's 255 bytes; a zero ends a text.
std::string KeepableBytes(std::string_view raw) {
  const auto single = [](unsigned char c) {
    return (c >= 0x20 && c <= 0x7E) || (c >= 0xA1 && c <= 0xDF);
  };
  const auto lead = [](unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF);
  };
  std::string kept;
  for (std::size_t i = 0; i < raw.size() && kept.size() < 254; ++i) {
    const auto c = static_cast<unsigned char>(raw[i]);
    if (single(c)) {
      kept += raw[i];
    } else if (lead(c) && i + 1 < raw.size() && raw[i + 1] != '\0') {
      kept += raw.substr(i, 2);
      ++i;
    }
  }
  return kept;
}

// Hexadecimal, then the character form, then hexadecimal again gives the bytes typed.
void CheckCharacterFormKeepsBytes(TdlgFind& dialog, std::string_view raw) {
  const std::string hex = TdlgFind::StrToHex(KeepableBytes(raw));
  dialog.SetBaseModeIndex(0);
  dialog.FPrevBaseMode = 0;
  dialog.cbWords->setEditText(QString::fromStdString(hex));
  dialog.SetBaseModeIndex(2);
  dialog.radiosBaseModeClick();
  dialog.SetBaseModeIndex(0);
  dialog.radiosBaseModeClick();
  const std::string back = dialog.cbWords->currentText().toStdString();
  if (back != hex) {
    std::fprintf(stderr, "\"%s\" came back from the character form as \"%s\"\n", hex.c_str(),
                 back.c_str());
    std::abort();
  }
}

// What the find command does after the dialog closed with a button.
void Search(const TdlgFind& dialog) {
  std::unique_ptr<CFind> finder;
  if (dialog.IsWordsPage())
    finder = std::make_unique<CFindWords>();
  else if (dialog.IsErrorPage())
    finder = std::make_unique<CFindError>();
  else
    finder = std::make_unique<CFindStatus>();
  CFindParam& param = finder->FParam;
  param.FWords = dialog.FWords;
  param.FForward = dialog.FForward;
  param.FFromCursor = dialog.FFromCursor;
  param.FErrorMask = dialog.FErrorMask;
  param.FStatusMask = dialog.FStatusMask;
  param.FStatusValue = dialog.FStatusValue;
  try {
    bool found = finder->FindFirst();
    for (int i = 0; i < 4 && found; ++i)
      found = finder->FindNext();
    found = finder->FindPrevious();
    if (found && (gHitStart < 0 || gHitEnd < gHitStart || gHitEnd >= gVMemory->Count())) {
      std::fprintf(stderr, "hit %d..%d outside the %d words\n", gHitStart, gHitEnd,
                   gVMemory->Count());
      std::abort();
    }
    if (found && gDrawingManager != nullptr)
      gDrawingManager->GoToFirstMatch();
  } catch (const platform::EConvertError&) {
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
  const std::uint8_t forms = input.Byte();
  const std::uint8_t choices = input.Byte();
  const std::string text(input.Text());
  const std::string jumpText(input.Text());
  const std::string_view words = input.Rest();

  const std::string& dir = fuzz::Dir();
  // Each run starts from a settings file without the history of the runs before it.
  std::remove(uMain::GetIniFileName().c_str());
  fuzz::CaptureScope scope(dir + "0tmp.vm");
  for (std::size_t at = 0; at + 4 <= words.size() && at / 4 < kMaxWords; at += 4) {
    CaptureWord w = 0;
    std::memcpy(&w, words.data() + at, 4);
    gLogAnalyzer->AddData(w);
  }
  gHitStart = 0;
  gHitEnd = -1;

  ConvertRaw(text);
  ConvertRaw(jumpText);

  TdlgFind& dialog = Dialog();
  dialog.FormShow();
  CheckCharacterFormKeepsBytes(dialog, text);
  dialog.SetBaseModeIndex(forms % 3);
  dialog.FPrevBaseMode = dialog.BaseModeIndex();
  dialog.cbWords->setEditText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  for (int i = 0; i < 3; ++i) {
    dialog.SetBaseModeIndex((forms >> (2 + 2 * i)) & 3);
    dialog.radiosBaseModeClick();
  }
  dialog.PageControl1->setCurrentIndex(choices % 3);
  dialog.chkParity->setChecked((choices & 0x04) != 0);
  dialog.chkFraming->setChecked((choices & 0x08) != 0);
  for (std::size_t i = 0; i < dialog.cbSignals.size(); ++i)
    dialog.cbSignals[i]->setCurrentIndex(static_cast<int>((choices >> (i % 4)) % 3));
  (choices & 0x10 ? dialog.radStartCursorPos : dialog.radStartDataEdge)->setChecked(true);
  try {
    if (choices & 0x20)
      dialog.btnFindNextClick();
    else
      dialog.btnFindPreviousClick();
    Search(dialog);
  } catch (const platform::EConvertError&) {
  }

  // The go-to-line command: a line number that is no integer raises, a negative one is ignored.
  try {
    const std::int32_t line = uFind::TokenToInt(jumpText);
    if (line >= 0) {
      scope.Manager().ScrollTo(line);
      scope.Manager().Draw();
    }
  } catch (const platform::EConvertError&) {
  }
  return 0;
}
