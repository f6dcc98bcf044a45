#pragma once

#include <QFont>

namespace platform {

// The forms' font: proportional, Japanese-capable, 12 pixels high.
[[nodiscard]] QFont FormFont();

}  // namespace platform
