#pragma once

#include <string>

namespace platform {

// The value rounded to a whole number, its digits grouped with the thousands separator of the
// user's locale (the first of LC_ALL, LC_NUMERIC and LANG that is set); the C and POSIX locales
// group nothing.
[[nodiscard]] std::string FormatThousands(double value);

}  // namespace platform
