/*
 * Follows the C library's order: the first non-empty variable alone decides, so LC_ALL=C outweighs
 * LANG=ja_JP.
 */
#include "platform/text/Language.h"

#include <cstdlib>
#include <string_view>

namespace platform {

bool IsDefaultLanguageJapanese() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0')
      return std::string_view(value).substr(0, 2) == "ja";
  }
  return false;
}

}  // namespace platform
