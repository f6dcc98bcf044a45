/*
 * Judges darkness by the window colour's HSL lightness, below one half counting as dark.
 */
#include "platform/draw/Ground.h"

#include <QColor>
#include <QPalette>

namespace platform {

bool IsDarkGround(const QPalette& palette) {
  return palette.color(QPalette::Window).lightnessF() < 0.5;
}

}  // namespace platform
