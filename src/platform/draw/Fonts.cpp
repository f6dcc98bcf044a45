/*
 * Builds a new font on each call, so a caller may alter its copy freely.
 */
#include "platform/draw/Fonts.h"

namespace platform {

QFont FormFont() {
  QFont font(QStringLiteral("IPAPGothic"));
  font.setPixelSize(12);
  return font;
}

}  // namespace platform
