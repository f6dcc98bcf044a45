#pragma once

namespace platform {

// The user's default language is Japanese: the first of LC_ALL, LC_MESSAGES and LANG that is set
// (and not empty, as for the C library) begins with "ja".
[[nodiscard]] bool IsDefaultLanguageJapanese();

}  // namespace platform
