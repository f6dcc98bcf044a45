#include "platform/text/NumberFormat.h"

#include <QLocale>
#include <QString>

#include <cstdlib>
#include <string_view>

namespace platform {
namespace {

// Read at every call: the user's locale as the C library would take it, not the one Qt cached
// when the application started.
QLocale UserNumberLocale() {
  for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
      continue;
    const std::string_view text(value);
    if (text == "C" || text == "POSIX" || text.substr(0, 2) == "C.")
      break;
    // "ja_JP.UTF-8": the part before the code set names the locale.
    QLocale locale(QString::fromUtf8(text.substr(0, text.find('.'))));
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale;
  }
  return QLocale::c();
}

}  // namespace

std::string FormatThousands(double value) {
  return UserNumberLocale().toString(value, 'f', 0).toStdString();
}

}  // namespace platform
