/*
 * An opening is any show event that is not spontaneous.
 */
#include "platform/window/WindowOpening.h"

#include <QShowEvent>

namespace platform {

bool IsOpening(const QShowEvent& event) {
  return !event.spontaneous();
}

}  // namespace platform
