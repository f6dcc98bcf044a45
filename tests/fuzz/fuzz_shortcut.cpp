// A shortcut file from outside: read by the main window into its commands' shortcuts, and each
// line of it, and each value after a "=", read as a shortcut text on its own, which must give
// the same key in upper and in lower case.
#include "FuzzSupport.h"

#include "capture/uFileNames.h"
#include "platform/text/ShortCut.h"
#include "ui/dialogs/uDlgAbout.h"
#include "ui/dialogs/uDlgCommSetting.h"
#include "ui/uMain.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

std::string AsciiCase(std::string_view text, bool upper) {
  std::string out(text);
  for (char& c : out) {
    if (upper && c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
    else if (!upper && c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

void ReadShortCut(std::string_view text) {
  const QKeySequence key = platform::TextToShortCut(text);
  if (platform::TextToShortCut(AsciiCase(text, true)) != key ||
      platform::TextToShortCut(AsciiCase(text, false)) != key) {
    std::fprintf(stderr, "\"%.*s\" names another key in another case\n",
                 static_cast<int>(text.size()), text.data());
    std::abort();
  }
}

struct TForms {
  TdlgAbout About;
  TdlgCommSetting CommSetting;
  TfrmMain Main;
};

TForms* gForms = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Initialize();
  gForms = new TForms;
  dlgAbout = &gForms->About;
  dlgCommSetting = &gForms->CommSetting;
  frmMain = &gForms->Main;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::Bytes(data, size);
  const std::string keyFile = uMain::GetKeyIniFileName();
  fuzz::WriteFile(keyFile, bytes);
  gForms->Main.LoadShortCutKeys(keyFile);
  for (std::string_view rest = bytes; !rest.empty();) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    ReadShortCut(line);
    if (const std::size_t eq = line.find('='); eq != std::string_view::npos)
      ReadShortCut(line.substr(eq + 1));
  }
  return 0;
}
