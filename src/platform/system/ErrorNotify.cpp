/*
 * Keeps one process-wide handler in an atomic, so any thread may post while the main thread
 * installs or removes it.
 */
#include "platform/system/ErrorNotify.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<ErrorNotifyHandler> gHandler{nullptr};
}

void SetErrorNotifyHandler(ErrorNotifyHandler handler) {
  gHandler.store(handler);
}

void PostErrorNotify(int errorNumber) {
  if (ErrorNotifyHandler handler = gHandler.load())
    handler(errorNumber);
}

}  // namespace platform
