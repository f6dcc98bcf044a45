#pragma once

#include <QString>

#include <string>

namespace platform {

// The system's texts are UTF-8 std::strings; the widgets take QStrings.
inline QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

}  // namespace platform
